/*
 * Tests FastSqrt against fixed bit-exact results and against std::sqrt over random inputs,
 * checking its worst error in units of the last place and its behaviour at the extremes.
 */
#include "geo/base/FastSqrt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

TEST(FastSqrt, StatedResultsAreBitExact) {
    struct Case {
        double in;
        double out;
    };
    // Some expected roots are deliberately not correctly rounded: the root of 9 comes out one unit
    // above 3.
    const Case cases[] = {
        {1.0, 1.0},
        {0.0, 0.0},
        {4.0, 2.0},  // fails when the Newton steps are contracted into FMA
        {16.0, 4.0},
        {9.0, 3.0000000000000004},
        {2.0, 1.4142135623730949},
    };
    for (const Case& c : cases) EXPECT_EQ(FastSqrt(c.in), c.out) << c.in;
    // One unit below the correctly rounded root of 2.
    EXPECT_EQ(FastSqrt(2.0), std::nextafter(std::sqrt(2.0), 0.0));
}

TEST(FastSqrt, StaysWithinItsErrorOfStdSqrt) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-996, 1022);  // 1e-300 .. DBL_MAX
    double worstUlps = 0.0;
    for (int i = 0; i < 200000; ++i) {
        // A mantissa in [1, 2) scaled by a random power of two spreads the samples evenly across
        // exponents.
        const double v = std::ldexp(mantissa(rng), exponent(rng));
        const double exact = std::sqrt(v);
        const double ulp = std::nextafter(exact, INFINITY) - exact;
        worstUlps = std::max(worstUlps, std::fabs(FastSqrt(v) - exact) / ulp);
    }
    EXPECT_LE(worstUlps, 4.0);
    EXPECT_EQ(FastSqrt(1.7976931348623157e308), std::sqrt(1.7976931348623157e308));
    // An input below the sampled range returns exactly 0.
    EXPECT_EQ(FastSqrt(0.9e-300), 0.0);
}

}  // namespace
