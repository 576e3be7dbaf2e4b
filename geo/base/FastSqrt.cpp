/*
 * Computes a square root from an inverse-root estimate built on the high word of v's bit pattern,
 * keeping the low word.
 */
#include "geo/base/FastSqrt.h"

#include <cmath>
#include <cstdint>
#include <cstring>

double FastSqrt(double v) {
    if (std::fabs(1.0 - v) < 1e-300) return 1.0;
    if (std::fabs(v) < 1e-300) return 0.0;

    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t high = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t estimate = (0xBFCD4600u - high) >> 1;
    bits = (static_cast<std::uint64_t>(estimate) << 32) | (bits & 0xFFFFFFFFu);
    double y;
    std::memcpy(&y, &bits, sizeof y);

    // Grouping and step count are fixed: the results are compared bit for bit.
    const double half = 0.5 * v;
    // Each step is Newton's update for 1/sqrt(v); multiplying by v afterwards turns that into
    // sqrt(v).
    for (int step = 0; step < 4; ++step) y = y * (1.5 - half * y * y);
    return y * v;
}
