#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Small text helpers for the kvclip host's messages and picture.

// The text with every byte outside printable ASCII written as \xNN and cut
// to limit characters ("..." marks the cut): scene files and file names
// reach the terminal and the picture, and must not carry control sequences
// or broken UTF-8 there.
std::string printable(const std::string& text, std::size_t limit = 80);

// "1 point", "3 points", "0 points".
std::string countOf(std::size_t n, const char* one, const char* many);

// What listOrNothing says of an empty list.
constexpr const char* kNothing = "nothing";

// Items joined with ", "; kNothing when there are none.
std::string listOrNothing(const std::vector<std::string>& items);

// The candidate with the fewest single-character edits from word (the first
// of equals); empty when there are no candidates.
std::string nearestOf(const std::string& word, const std::vector<std::string>& candidates);
