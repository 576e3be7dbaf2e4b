#include "tools/JsonError.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "tools/Text.h"

namespace {

using nlohmann::json;

// The parser quotes what it last read; a long quote says no more.
constexpr std::size_t kReasonLimit = 160;

// Walks the text without building anything, keeping the place it is at as
// a path ("calls[2].flag"). It stops at the first syntax error, keeping its
// byte position and reason (the parser's own exceptions carry no position
// for some errors, a number out of the double range). It also keeps the
// first key an object repeats, where the parser would let the last win.
class JsonWalker : public nlohmann::json_sax<json> {
  public:
    bool failed = false;
    std::size_t position = 0;  // bytes read when the error was found
    std::string reason;
    std::string repeatedKey;  // path of the first repeated key

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        value();
        levels_.emplace_back(true);
        return true;
    }
    bool key(string_t& k) override {
        levels_.back().key = k;
        if (!levels_.back().keys.insert(k).second && repeatedKey.empty()) repeatedKey = path();
        return true;
    }
    bool end_object() override { return end(); }
    bool start_array(std::size_t) override {
        value();
        levels_.emplace_back(false);
        return true;
    }
    bool end_array() override { return end(); }
    bool parse_error(std::size_t at, const std::string&, const json::exception& e) override {
        failed = true;
        position = at;
        reason = e.what();
        return false;
    }

  private:
    // One object or array being read.
    struct Level {
        explicit Level(bool isObject) : object(isObject) {}
        bool object;
        std::string key;             // objects: the current member's key
        std::set<std::string> keys;  // objects: the keys seen
        std::size_t values = 0;      // arrays: the values seen
    };

    bool value() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().values;
        return true;
    }
    bool end() {
        levels_.pop_back();
        return true;
    }
    std::string path() const {
        std::string out;
        for (const Level& level : levels_) {
            if (level.object)
                out += (out.empty() ? "" : ".") + printable(level.key);
            else
                out += "[" + std::to_string(level.values - 1) + "]";
        }
        return out;
    }

    std::vector<Level> levels_;
};

// The parser's message without its "[json.exception...] parse error at
// line L, column C: syntax error while parsing value - " preamble, which
// this tool says in its own words.
std::string plainReason(std::string what) {
    if (!what.empty() && what[0] == '[') {
        const std::size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    for (const char* preamble :
         {"syntax error while parsing value - ", "syntax error while parsing object key - ",
          "syntax error while parsing object separator - "})
        if (what.rfind(preamble, 0) == 0) what.erase(0, std::string(preamble).size());
    return what;
}

}  // namespace

JsonError jsonErrorIn(const std::string& text) {
    JsonWalker locator;
    json::sax_parse(text, &locator);
    JsonError error;
    if (!locator.failed) return error;
    // The position counts the offending byte itself (end of input counts as
    // one more byte), so it sits at index position - 1.
    const std::size_t at = std::min(text.size(), locator.position > 0 ? locator.position - 1 : 0);
    std::size_t lineStart = 0;
    error.line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] != '\n') continue;
        ++error.line;
        lineStart = i + 1;
    }
    error.found = true;
    error.column = at - lineStart + 1;
    error.reason = printable(plainReason(locator.reason), kReasonLimit);
    return error;
}

std::string repeatedKeyIn(const std::string& text) {
    JsonWalker walker;
    json::sax_parse(text, &walker);
    return walker.repeatedKey;
}
