/*
 * Tests two conversions from double to integer: truncation to int32 that returns the int32 minimum
 * for anything out of range, and a floor clamped into an index range.
 */
#include "geo/base/NumericConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(TruncToInt32, TruncatesInsideAndGivesMinOutside) {
    struct Case {
        double in;
        std::int32_t out;
    };
    // Values truncate toward zero. From -2147483648.0 downward, from 2147483648.0 upward, and for
    // infinity and NaN, the result is the int32 minimum.
    const Case cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, kMin},
        {-2147483648.0, kMin},
        {-2147483648.9, kMin},
        {-2147483649.0, kMin},
        {3e9, kMin},
        {-1e300, kMin},
        {std::numeric_limits<double>::infinity(), kMin},
        {std::nan(""), kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(truncToInt32(c.in), c.out) << c.in;
}

TEST(ClampedFloorIndex, StaysInRange) {
    EXPECT_EQ(clampedFloorIndex(2.5, 0, 5), 2);
    EXPECT_EQ(clampedFloorIndex(-0.5, 0, 5), 0);
    EXPECT_EQ(clampedFloorIndex(1e30, 0, 5), 5);
    EXPECT_EQ(clampedFloorIndex(-1e30, 0, 5), 0);
    // NaN clamps to the lower bound, and the upper bound 5 is itself a valid result.
    EXPECT_EQ(clampedFloorIndex(std::nan(""), 0, 5), 0);
    EXPECT_EQ(clampedFloorIndex(5.0, 0, 5), 5);
}

}  // namespace
