#pragma once

#include <cstddef>
#include <string>

// Where and why text is not valid JSON. Lines and columns count from 1,
// columns in bytes.
struct JsonError {
    bool found = false;  // false: the text is valid JSON
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;  // the parser's words, printable, e.g. "unexpected ','"
};

// The first error in text; meant for text the JSON parser has refused.
JsonError jsonErrorIn(const std::string& text);

// The path of the first key an object in text repeats ("calls[2].flag"), or
// empty when none is. The JSON parser keeps the last of them silently.
std::string repeatedKeyIn(const std::string& text);
