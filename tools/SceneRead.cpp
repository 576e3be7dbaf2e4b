/*
 * Reads scene JSON strictly into a Scene, recording warnings for input that parses but draws
 * nothing. parseScene rejects malformed JSON with a line and column from jsonErrorIn, then
 * repeated keys via repeatedKeyIn, before readScene walks the document. readScene checks every
 * object's keys against the known ones and reads region, caps and calls through one Reader, which
 * spends a shared point budget and appends warnings directly to scene.warnings. Any error throws
 * SceneError with a "place: message" string; parseScene catches it and empties the scene, so a
 * failure leaves neither partial calls nor warnings.
 */
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "tools/JsonError.h"
#include "tools/Scene.h"
#include "tools/Text.h"

namespace {

using nlohmann::json;

// Thrown only inside this file and turned into parseScene's error message.
struct SceneError {
    std::string message;
};

// Being [[noreturn]] lets callers such as coordinate and opNamed end on fail without a return
// statement.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SceneError{where + ": " + what};
}

// The place of a member: "calls[3].points", or just the key at the top.
std::string pathOf(const std::string& where, const std::string& key) {
    // The key comes from the scene text, so it passes through printable before entering a message.
    // For example, ("", "regoin") gives just the key and ("caps", "7") gives "caps.7".
    return where.empty() ? printable(key) : where + "." + printable(key);
}

// A misspelt key would otherwise drop what it holds without a word (a lost
// "region" lets every line pass unclipped), so every key must be known.
void checkKeys(const json& obj, const std::vector<std::string>& known, const std::string& where) {
    // The first unknown key met in the object's iteration order ends the parse; later ones are not
    // reported.
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        fail(pathOf(where, key),
             "unknown key; the nearest known key is \"" + nearestOf(key, known) + "\"");
    }
}

// One operation of the format: its name and the keys its call object has.
struct OpForm {
    const char* name;
    SceneCall::Op op;
    std::vector<std::string> keys;
};

// Each keys list is exactly what checkKeys accepts for that operation, so "op" must be in every
// list. The function-local static builds the table once, on first use.
const std::vector<OpForm>& opForms() {
    static const std::vector<OpForm> forms = {
        {"point", SceneCall::Op::Point, {"op", "at"}},
        {"polyline", SceneCall::Op::Polyline, {"op", "points"}},
        {"polygon", SceneCall::Op::Polygon, {"op", "points", "flag"}},
        {"region", SceneCall::Op::Region, {"op", "rings"}},
        {"beginPath", SceneCall::Op::BeginPath, {"op"}},
        {"endPath", SceneCall::Op::EndPath, {"op"}},
        {"fillPath", SceneCall::Op::FillPath, {"op"}},
        {"fillPathUnflagged", SceneCall::Op::FillPathUnflagged, {"op"}},
        {"strokePath", SceneCall::Op::StrokePath, {"op"}},
    };
    return forms;
}

// Names are gathered during the scan so an unknown one can be answered with the nearest known
// operation; matching is exact and case-sensitive.
const OpForm& opNamed(const json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "expected the operation name as a string");
    const std::string& s = v.get_ref<const std::string&>();
    std::vector<std::string> names;
    for (const OpForm& form : opForms()) {
        if (s == form.name) return form;
        names.push_back(form.name);
    }
    fail(where, "unknown operation \"" + printable(s) + "\"; the nearest known operation is \"" +
                    nearestOf(s, names) + "\"");
}

class Reader {
  public:
    explicit Reader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // nlohmann keeps non-negative integers as unsigned and negative ones as signed, so each branch
    // is range-checked in its own type: 3000000000 fails the unsigned check, -5 passes the signed
    // one, and 1.5 or a string gets the second message.
    std::int32_t coordinate(const json& v, const std::string& where) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                const auto u = v.get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return static_cast<std::int32_t>(u);
            } else {
                const auto s = v.get<std::int64_t>();
                if (s >= std::numeric_limits<std::int32_t>::min() &&
                    s <= std::numeric_limits<std::int32_t>::max())
                    return static_cast<std::int32_t>(s);
            }
            fail(where, "coordinate outside the 32-bit device range");
        }
        fail(where, "expected an integer device coordinate");
    }

    tagPOINT point(const json& v, const std::string& where) {
        if (!v.is_array() || v.size() != 2) fail(where, "expected a point [x, y]");
        // One budget spans the region and every call, so kMaxScenePoints limits the whole scene's
        // vertex count.
        if (pointsLeft_ == 0) fail(where, "too many points in the scene");
        --pointsLeft_;
        return tagPOINT{coordinate(v[0], where + "[0]"), coordinate(v[1], where + "[1]")};
    }

    std::vector<tagPOINT> points(const json& v, const std::string& where) {
        if (!v.is_array()) fail(where, "expected an array of points");
        std::vector<tagPOINT> out;
        // Capped at the remaining budget so a huge array length cannot force a huge allocation
        // before point() rejects the excess.
        out.reserve(std::min<std::size_t>(v.size(), pointsLeft_));
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(point(v[i], where + "[" + std::to_string(i) + "]"));
        return out;
    }

    std::vector<std::vector<tagPOINT>> rings(const json& v, const std::string& where) {
        // Null reads as no rings, the same as leaving the region out.
        if (v.is_null()) return {};
        if (!v.is_array()) fail(where, "expected an array of rings");
        std::vector<std::vector<tagPOINT>> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string ringWhere = where + "[" + std::to_string(i) + "]";
            out.push_back(points(v[i], ringWhere));
            // Ring 0 is passed as the first ring, whose rules differ from the others.
            warnShortRing(out.back().size(), i == 0, ringWhere);
        }
        return out;
    }

    void warn(const std::string& where, const std::string& what) {
        warnings_.push_back(where + ": " + what);
    }

  private:
    // Only the first ring's two corners mean something (their rectangle, for
    // points and lines); any other ring needs three points to enclose area.
    void warnShortRing(std::size_t n, bool first, const std::string& where) {
        // Worked cases: a first ring of 0 points warns that points and lines pass unclipped; a
        // first ring of 1 point warns of no area; a first ring of 2 points gets no warning; any
        // later ring of 0, 1 or 2 points warns of no area; 3 or more never warns.
        if (n == 0 && first)
            warn(where, "an empty first ring: points and lines pass unclipped");
        else if (n < 2 || (n == 2 && !first))
            warn(where, "a ring of " + countOf(n, "point", "points") + " encloses no area");
    }

    std::size_t pointsLeft_ = kMaxScenePoints;
    // Refers to scene.warnings, so the Reader must not outlive the scene it was built for.
    std::vector<std::string>& warnings_;
};

const json& member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where, std::string("missing field \"") + key + "\"");
    return *it;
}

// Calls the module refuses outright: worth drawing (nothing), worth a word.
void warnShortCall(Reader& r, const SceneCall& call, const std::string& where) {
    // Only polygons under 3 points and empty polylines are warned about; a polyline with a single
    // point gets no warning.
    constexpr std::size_t kPolygonMinimum = 3;
    if (call.op == SceneCall::Op::Polygon && call.points.size() < kPolygonMinimum)
        r.warn(where + " (polygon)", countOf(call.points.size(), "point", "points") +
                                         "; a polygon needs at least 3, so the module refuses "
                                         "it and draws nothing");
    if (call.op == SceneCall::Op::Polyline && call.points.empty())
        r.warn(where + " (polyline)", "no points; the module refuses it and draws nothing");
}

SceneCall readCall(Reader& r, const json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "expected a call object");
    // The op is read before the keys are checked because it decides which keys are allowed; a
    // missing or unknown op fails first.
    const OpForm& form = opNamed(member(v, "op", where), where + ".op");
    checkKeys(v, form.keys, where);
    SceneCall call;
    call.op = form.op;
    switch (call.op) {
        case SceneCall::Op::Point:
            call.points.push_back(r.point(member(v, "at", where), where + ".at"));
            break;
        case SceneCall::Op::Polyline:
            call.points = r.points(member(v, "points", where), where + ".points");
            break;
        case SceneCall::Op::Polygon: {
            call.points = r.points(member(v, "points", where), where + ".points");
            auto it = v.find("flag");
            if (it != v.end()) {
                if (!it->is_boolean()) fail(where + ".flag", "expected true or false");
                call.flag = it->get<bool>();
            }
            break;
        }
        case SceneCall::Op::Region:
            call.rings = r.rings(member(v, "rings", where), where + ".rings");
            break;
        default:
            break;
    }
    // Warnings are added after the fields are read, so they describe the values actually parsed.
    warnShortCall(r, call, where);
    return call;
}

std::int32_t capCode(const std::string& key, const std::string& where) {
    char* end = nullptr;
    errno = 0;
    // errno is cleared first because strtoll only sets it on overflow; the end check rejects
    // trailing text such as "12a", and "99999999999" parses but fails the int32 range check.
    const long long code = std::strtoll(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || errno != 0 ||
        code < std::numeric_limits<std::int32_t>::min() ||
        code > std::numeric_limits<std::int32_t>::max())
        fail(where, "capability code \"" + printable(key) + "\" is not a 32-bit integer");
    return static_cast<std::int32_t>(code);
}

void readCaps(Reader& r, const json& caps, Scene& scene) {
    if (!caps.is_object()) fail("caps", "expected an object {\"code\": [answer, value]}");
    for (const auto& [key, v] : caps.items()) {
        const std::string where = pathOf("caps", key);
        const std::int32_t code = capCode(key, where);
        if (!v.is_array() || v.size() != 2 || !v[0].is_boolean())
            fail(where, "expected [true|false, value]");
        // Values go through coordinate for the int32 range only and spend no point budget; keys
        // such as "7" and "07" name the same code, so the one read later overwrites the earlier.
        scene.caps[code] = {v[0].get<bool>(), r.coordinate(v[1], where + "[1]")};
    }
}

void readScene(const json& doc, Scene& scene) {
    if (!doc.is_object()) fail("scene", "expected a JSON object at the top level");
    // An empty place makes pathOf report a bare top-level key, such as "regoin".
    checkKeys(doc, {"region", "caps", "calls"}, "");
    Reader r(scene.warnings);
    if (auto it = doc.find("region"); it != doc.end()) scene.region = r.rings(*it, "region");
    if (auto it = doc.find("caps"); it != doc.end()) readCaps(r, *it, scene);
    // Region and caps are optional; calls is required.
    const json& calls = member(doc, "calls", "scene");
    if (!calls.is_array()) fail("calls", "expected an array of calls");
    // The count is checked before any call is read, so an oversized array fails without parsing
    // its elements.
    if (calls.size() > kMaxSceneCalls) fail("calls", "too many calls");
    for (std::size_t i = 0; i < calls.size(); ++i)
        scene.calls.push_back(readCall(r, calls[i], "calls[" + std::to_string(i) + "]"));
}

}  // namespace

bool parseScene(const std::string& text, Scene& scene, std::string& error) {
    // The scene is cleared up front so every failure path, including the two that return before
    // readScene, leaves it empty.
    scene = Scene{};
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        const JsonError e = jsonErrorIn(text);
        // When jsonErrorIn cannot locate the error, only the generic message is given.
        error = e.found ? "line " + std::to_string(e.line) + ", column " +
                              std::to_string(e.column) + ": not valid JSON: " + e.reason
                        : "not valid JSON";
        return false;
    }
    // Checked on the text because the parsed document keeps a single value per key; a non-empty
    // result names the place of the repeated key.
    if (const std::string repeated = repeatedKeyIn(text); !repeated.empty()) {
        error = repeated + ": key given twice; only one may be";
        return false;
    }
    try {
        readScene(doc, scene);
    } catch (const SceneError& e) {
        error = e.message;
        // Cleared again to drop the calls and warnings read before the error.
        scene = Scene{};
        return false;
    }
    return true;
}
