/*
 * Tests a linear function on a domain [start, end] that maps start to a and end to b. It checks
 * value and derivative inside and outside the domain, the default unit domain, a near-empty domain
 * that is refused, and a clone used through its base class.
 */
#include "geo/base/CLinearFunction.h"

#include <gtest/gtest.h>

#include <memory>

#include "geo/base/GeoStatus.h"

namespace {

TEST(CLinearFunction, InterpolatesAndExtrapolates) {
    struct Case {
        double start, end, a, b, t;
        double value, derivative;
    };
    // Worked example: start 0, end 2, a 10, b 20 give slope (20 - 10) / 2 = 5, so t 3 yields 10 +
    // 5 * 3 = 25. The reversed domain gives slope (0 - 4) / (-1 - 1) = 2, so t 0 yields 4 + 2 * (0
    // - 1) = 2.
    const Case cases[] = {
        {0, 2, 10, 20, 0.5, 12.5, 5}, {0, 2, 10, 20, 3, 25, 5},  // beyond the end
        {0, 2, 10, 20, -2, 0, 5},                                // before the start
        {1, -1, 4, 0, 0, 2, 2},                                  // reversed domain
        {0, 1, 0, 1, 0.25, 0.25, 1},
    };
    for (const Case& c : cases) {
        const CLinearFunction f(c.start, c.end, c.a, c.b);
        double value = -1, derivative = -1;
        EXPECT_EQ(f.EvaluateDerivative(c.t, value, derivative), GEO_OK);
        EXPECT_DOUBLE_EQ(value, c.value) << c.t;
        EXPECT_DOUBLE_EQ(derivative, c.derivative) << c.t;
        double only = -1;
        EXPECT_EQ(f.EvaluateValue(c.t, only), GEO_OK);
        EXPECT_EQ(only, value);
    }
    const CLinearFunction identity;
    EXPECT_EQ(identity.Start(), 0.0);
    EXPECT_EQ(identity.End(), 1.0);
}

TEST(CLinearFunction, DegenerateDomainHasNoSlope) {
    const CLinearFunction f(1, 1 + 5e-10, 3, 8);
    double value = 0, derivative = 7;
    // A span of 5e-10 counts as degenerate: value falls back to a and the derivative is set to 0
    // even though the status is an error.
    EXPECT_EQ(f.EvaluateDerivative(5, value, derivative), GEO_NOT_SUPPORTED);
    EXPECT_EQ(value, 3.0);
    EXPECT_EQ(derivative, 0.0);
    EXPECT_EQ(f.EvaluateValue(5, value), GEO_NOT_SUPPORTED);
}

TEST(CLinearFunction, CloneIsAnIndependentCopy) {
    const CLinearFunction f(0, 2, 10, 20);
    std::unique_ptr<CRealFunction> g(f.Clone());
    ASSERT_NE(g, nullptr);
    double value = 0;
    g->EvaluateValue(1, value);
    EXPECT_EQ(value, 15.0);
    EXPECT_EQ(g->End(), 2.0);
}

}  // namespace
