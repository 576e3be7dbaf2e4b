#pragma once

#include <cstdint>

// The host's device point: two 32-bit signed integers, x then y. Every
// primitive the renderer clips arrives and leaves in this form.
struct tagPOINT {
    std::int32_t x;  // device column
    std::int32_t y;  // device row
};

// The host's double-precision 2D point.
struct tagWCPoint {
    double x;  // first coordinate
    double y;  // second coordinate
};

static_assert(sizeof(tagPOINT) == 8, "tagPOINT is two 32-bit integers");
static_assert(sizeof(tagWCPoint) == 16, "tagWCPoint is two doubles");
