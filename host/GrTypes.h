#pragma once

#include <cstdint>

// Plain records the host's renderer interface passes around. They mirror the
// host platform's layouts, so they stay standard-layout with no padding games.

// tagPOINT (the device point, two 32-bit integers) and tagWCPoint (a
// double-precision 2D point) are shared with the geometry library, which
// converts both to its own points.
#include "geo/base/DevicePoint.h"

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
