/*
 * Turns scene JSON into a Scene and replays a Scene into a renderer. parseScene parses the text
 * without exceptions, then readScene walks the document with one Reader, whose point budget is
 * shared by the initial region and every call. Any structural problem throws SceneError, which
 * parseScene catches, turning it into a "place: message" string and resetting the scene. playScene
 * sets the initial region only when rings were given, then issues each call to the renderer in
 * scene order, building a fresh CGrPolygonRegion for every region change.
 */
#include "tools/Scene.h"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Thrown only inside this file and turned into parseScene's error message.
struct SceneError {
    // Already formatted as "where: what" by fail, so parseScene copies it unchanged.
    std::string message;
};

// Because it is [[noreturn]], functions such as coordinate and opNamed can end on a fail call
// without a return statement.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SceneError{where + ": " + what};
}

// Holds one point budget for the whole parse, so kMaxScenePoints limits the scene's total vertex
// count rather than each array separately.
class Reader {
  public:
    std::size_t pointsLeft = kMaxScenePoints;

    // nlohmann keeps non-negative integers as unsigned and negative ones as signed, so each branch
    // is range-checked in its own type. For example, 3000000000 is unsigned and above the int32
    // maximum, so it fails with the range message; -5 takes the signed branch and passes; 1.5 or
    // "7" is not an integer and gets the second message.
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
        // The budget is taken per point before its coordinates are read; once it reaches zero
        // every further point fails, whichever array it is in.
        if (pointsLeft == 0) fail(where, "too many points in the scene");
        --pointsLeft;
        return tagPOINT{coordinate(v[0], where + "[0]"), coordinate(v[1], where + "[1]")};
    }

    std::vector<tagPOINT> points(const json& v, const std::string& where) {
        if (!v.is_array()) fail(where, "expected an array of points");
        std::vector<tagPOINT> out;
        // The reservation is capped at the remaining budget, so an array claiming a huge length
        // cannot force a huge allocation before point() rejects the excess.
        out.reserve(std::min<std::size_t>(v.size(), pointsLeft));
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(point(v[i], where + "[" + std::to_string(i) + "]"));
        return out;
    }

    std::vector<std::vector<tagPOINT>> rings(const json& v, const std::string& where) {
        // A null value reads as no rings, the same as leaving the region out; a Region call
        // holding null therefore sets a region with no rings.
        if (v.is_null()) return {};
        if (!v.is_array()) fail(where, "expected an array of rings");
        std::vector<std::vector<tagPOINT>> out;
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(points(v[i], where + "[" + std::to_string(i) + "]"));
        return out;
    }
};

// Callers check that obj is an object first; a missing key becomes a parse error that names the
// enclosing place.
const json& member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where, std::string("missing field \"") + key + "\"");
    return *it;
}

SceneCall::Op opNamed(const json& v, const std::string& where) {
    static const std::pair<const char*, SceneCall::Op> names[] = {
        {"point", SceneCall::Op::Point},
        {"polyline", SceneCall::Op::Polyline},
        {"polygon", SceneCall::Op::Polygon},
        {"region", SceneCall::Op::Region},
        {"beginPath", SceneCall::Op::BeginPath},
        {"endPath", SceneCall::Op::EndPath},
        {"fillPath", SceneCall::Op::FillPath},
        {"fillPathUnflagged", SceneCall::Op::FillPathUnflagged},
        {"strokePath", SceneCall::Op::StrokePath},
    };
    // Matching is exact and case-sensitive: "Point" is an unknown operation.
    if (!v.is_string()) fail(where, "expected the operation name as a string");
    const std::string& s = v.get_ref<const std::string&>();
    for (const auto& n : names)
        if (s == n.first) return n.second;
    fail(where, "unknown operation \"" + s + "\"");
}

// The op is read first because it decides which other member is required; members the op does not
// use are not read here. A polygon without "flag" keeps the default true, and the path operations
// carry no data.
SceneCall readCall(Reader& r, const json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "expected a call object");
    SceneCall call;
    call.op = opNamed(member(v, "op", where), where + ".op");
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
    return call;
}

// JSON object keys are always strings, so capability codes arrive as decimal text. errno is
// cleared first because strtoll only sets it on overflow; the end check rejects trailing text such
// as "12a", and "99999999999" parses but exceeds the int32 range, so both fail.
std::int32_t capCode(const std::string& key, const std::string& where) {
    char* end = nullptr;
    errno = 0;
    const long long code = std::strtoll(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || errno != 0 ||
        code < std::numeric_limits<std::int32_t>::min() ||
        code > std::numeric_limits<std::int32_t>::max())
        fail(where, "capability code \"" + key + "\" is not a 32-bit integer");
    return static_cast<std::int32_t>(code);
}

void readScene(const json& doc, Scene& scene) {
    if (!doc.is_object()) fail("scene", "expected a JSON object at the top level");
    Reader r;
    // Region and caps are optional; only calls is required.
    if (auto it = doc.find("region"); it != doc.end()) scene.region = r.rings(*it, "region");
    if (auto it = doc.find("caps"); it != doc.end()) {
        if (!it->is_object()) fail("caps", "expected an object {\"code\": [answer, value]}");
        for (const auto& [key, v] : it->items()) {
            const std::string where = "caps." + key;
            const std::int32_t code = capCode(key, where);
            if (!v.is_array() || v.size() != 2 || !v[0].is_boolean())
                fail(where, "expected [true|false, value]");
            // Capability values go through coordinate for the int32 range check but are not
            // points, so they spend none of the point budget. Keys such as "7" and "07" name the
            // same code, and the one read later overwrites the earlier.
            scene.caps[code] = {v[0].get<bool>(), r.coordinate(v[1], where + "[1]")};
        }
    }
    const json& calls = member(doc, "calls", "scene");
    if (!calls.is_array()) fail("calls", "expected an array of calls");
    // The count is checked before any call is read, so an oversized array fails without parsing
    // its elements.
    if (calls.size() > kMaxSceneCalls) fail("calls", "too many calls");
    for (std::size_t i = 0; i < calls.size(); ++i)
        scene.calls.push_back(readCall(r, calls[i], "calls[" + std::to_string(i) + "]"));
}

}  // namespace

// The scene is cleared up front so a failure never leaves a previous scene's data behind, and
// cleared again on SceneError to drop what was partly read.
bool parseScene(const std::string& text, Scene& scene, std::string& error) {
    scene = Scene{};
    // With exceptions off, bad JSON yields a discarded value instead of throwing.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "scene: not valid JSON";
        return false;
    }
    try {
        readScene(doc, scene);
    } catch (const SceneError& e) {
        error = e.message;
        scene = Scene{};
        return false;
    }
    return true;
}

#include "host/CGrPolygonRegion.h"
#include "host/KvGrRenderer.h"

namespace {

// The region is a local, so the pointer handed to setClipRgn is only valid until this function
// returns. An empty ring list still produces and sets a region, one with no rings.
void setRegion(KvGrRenderer& renderer, const std::vector<std::vector<tagPOINT>>& rings) {
    CGrPolygonRegion region;
    for (const auto& ring : rings) region.addRing(ring);
    renderer.setClipRgn(&region);
}

}  // namespace

void playScene(const Scene& scene, KvGrRenderer& renderer) {
    // With no initial rings the renderer is left with whatever clip it already had.
    if (!scene.region.empty()) setRegion(renderer, scene.region);
    for (const SceneCall& c : scene.calls) {
        const long n = static_cast<long>(c.points.size());
        switch (c.op) {
            case SceneCall::Op::Point:
                // readCall always stores exactly one point for a Point call, so points[0] exists.
                renderer.pointOut(c.points[0]);
                break;
            case SceneCall::Op::Polyline:
                // The count is converted to long, the count type these renderer calls take.
                renderer.polylineOut(c.points.data(), n);
                break;
            case SceneCall::Op::Polygon:
                renderer.polygonOut(c.points.data(), n, c.flag);
                break;
            case SceneCall::Op::Region:
                setRegion(renderer, c.rings);
                break;
            case SceneCall::Op::BeginPath:
                renderer.beginPath();
                break;
            case SceneCall::Op::EndPath:
                renderer.endPath();
                break;
            case SceneCall::Op::FillPath:
                renderer.fillPath();
                break;
            case SceneCall::Op::FillPathUnflagged:
                renderer.fillPathUnflagged();
                break;
            case SceneCall::Op::StrokePath:
                renderer.strokePath();
                break;
        }
    }
}
