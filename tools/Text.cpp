/*
 * Text helpers for messages and the picture. printable escapes and shortens raw bytes, countOf and
 * listOrNothing build count phrases, and nearestOf picks the candidate closest in edit distance.
 */
#include "tools/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7e;
const std::string kCutMark = "...";

// Levenshtein distance with one row of memory.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // row[j] holds the distance from the first i characters of a to the first j of b, and diagonal
    // keeps the previous row's value at j-1; "cat" against "cut" ends at 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string printable(const std::string& text, std::size_t limit) {
    std::string out;
    for (const char c : text) {
        // The limit is checked before each byte, so an escape can push the output past it by up to
        // three characters. The cut mark appears only when input remains: "abcd" with limit 3
        // gives "abc...", and "abc" gives "abc".
        if (out.size() >= limit) return out + kCutMark;
        if (c >= kFirstPrintable && c <= kLastPrintable) {
            out += c;
        } else {
            char escaped[5];
            // Five bytes hold a backslash, "x", two hex digits and the terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

std::string countOf(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

std::string listOrNothing(const std::vector<std::string>& items) {
    if (items.empty()) return kNothing;
    std::string out = items[0];
    for (std::size_t i = 1; i < items.size(); ++i) out += ", " + items[i];
    return out;
}

std::string nearestOf(const std::string& word, const std::vector<std::string>& candidates) {
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& c : candidates) {
        const std::size_t d = editDistance(word, c);
        // The strict comparison keeps the earliest candidate among equal distances.
        if (best.empty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}
