/*
 * Converts doubles to 32-bit integers with explicit range checks, so no out-of-range cast is ever
 * executed.
 */
#include "geo/base/NumericConvert.h"

#include <cmath>
#include <limits>

std::int32_t truncToInt32(double v) {
    // Exclusive bounds: trunc(v) fits exactly when -2^31 - 1 < v < 2^31.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t clampedFloorIndex(double t, std::int32_t lo, std::int32_t hi) {
    if (!(t >= static_cast<double>(lo))) return lo;  // also NaN
    // A value at or above hi, for example 7.9 with hi 5, returns hi before floor or the cast runs.
    if (t >= static_cast<double>(hi)) return hi;
    return static_cast<std::int32_t>(std::floor(t));
}
