#pragma once

#include <cstdint>

// Plain records the host's renderer interface passes around. They mirror the
// host platform's layouts, so they stay standard-layout with no padding games.

// A device point: whole pixels, x then y. Every primitive the clip renderer
// cuts arrives and leaves in this form.
struct tagPOINT {
    std::int32_t x;  // device column
    std::int32_t y;  // device row
};
static_assert(sizeof(tagPOINT) == 8, "tagPOINT is two 32-bit integers");

// A point in model (world) coordinates.
struct tagWCPoint {
    double x;  // model x
    double y;  // model y
    double z;  // model z (0 for planar drawings)
};

// A device point kept in double precision (sub-pixel positions).
struct tagDPoint {
    double x;  // device column, fractional
    double y;  // device row, fractional
};

// A device rectangle; right and bottom are exclusive.
struct tagRECT {
    std::int32_t left;    // first column
    std::int32_t top;     // first row
    std::int32_t right;   // one past the last column
    std::int32_t bottom;  // one past the last row
};
