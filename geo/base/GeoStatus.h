#pragma once

#include <cstdint>

// Status codes returned by the geometry library. A status result is a
// `long` (0 is success); every 32-bit quantity that is stored or serialized
// is std::int32_t instead.
enum : long {
    GEO_OK = 0,
    GEO_DENOMINATOR_ZERO = 1,  // a rational function's value alone hit a pole
    GEO_NO_MEMORY = 2,
    GEO_NO_RESULT = 14,       // no such point or crossing; cast another probe
    GEO_OUT_OF_RANGE = 2100,  // parameter beyond use, or output array too small
    GEO_SIZE_LIMIT = 2101,    // more than 5000 knots or control points
    GEO_INVALID_DATA = 2102,  // negative count, inconsistent knots, bad degree
    GEO_DEGENERATE = 2103,    // near-zero vector where a direction is needed
    GEO_SINGULAR = 2104,      // near-zero determinant or denominator
    GEO_OUT_OF_TOLERANCE = 2105,
    GEO_NOT_SUPPORTED = -1,  // default body of a virtual operation
};
