#include "geo/base/CRealFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "geo/base/CLinearFunction.h"
#include "geo/base/GeoStatus.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A function given by closures for its value and derivative.
class Lambda : public CRealFunction {
  public:
    Lambda(double start, double end, std::function<double(double)> f,
           std::function<double(double)> df, double period = 0)
        : CRealFunction(start, end), m_f(f), m_df(df), m_period(period) {}
    CRealFunction* Clone() const override { return new Lambda(*this); }
    double Period() const override { return m_period; }
    long EvaluateDerivative(double t, double& value, double& derivative) const override {
        ++evaluations;
        value = m_f(t);
        derivative = m_df(t);
        return GEO_OK;
    }
    mutable int evaluations = 0;

  private:
    std::function<double(double)> m_f, m_df;
    double m_period;
};

// Only the base behaviour (both evaluations unsupported).
class Bare : public CRealFunction {
  public:
    CRealFunction* Clone() const override { return new Bare(*this); }
};

TEST(CRealFunction, BaseHasDefaultsAndNoEvaluation) {
    const Bare f;
    EXPECT_EQ(f.Start(), 0.0);
    EXPECT_EQ(f.End(), 0.0);
    EXPECT_EQ(f.Period(), 0.0);
    double v, d, root;
    EXPECT_EQ(f.EvaluateValue(0, v), GEO_NOT_SUPPORTED);
    EXPECT_EQ(f.EvaluateDerivative(0, v, d), GEO_NOT_SUPPORTED);
    EXPECT_EQ(f.FindRoot(0.3, root), GEO_NOT_SUPPORTED);
}

TEST(CRealFunction, FindRootReachesKnownRoots) {
    struct Case {
        const char* name;
        Lambda f;
        double guess;
        double root;
    };
    const Case cases[] = {
        {"cos on [0,3]",
         Lambda(
             0, 3, [](double t) { return std::cos(t); }, [](double t) { return -std::sin(t); }),
         1.0, kPi / 2},
        {"t^3 - 2",
         Lambda(
             0, 2, [](double t) { return t * t * t - 2; }, [](double t) { return 3 * t * t; }),
         1.0, std::cbrt(2.0)},
        {"exp(t) - 3",
         Lambda(
             -5, 5, [](double t) { return std::exp(t) - 3; }, [](double t) { return std::exp(t); }),
         0.0, std::log(3.0)},
        // The first step overshoots below the domain and is clamped to 0.5.
        {"atan(t - 1) from 3",
         Lambda(
             0.5, 3, [](double t) { return std::atan(t - 1); },
             [](double t) { return 1 / (1 + (t - 1) * (t - 1)); }),
         3.0, 1.0},
    };
    for (const Case& c : cases) {
        double root = 0;
        EXPECT_EQ(c.f.FindRoot(c.guess, root), GEO_OK) << c.name;
        EXPECT_NEAR(root, c.root, 1e-12) << c.name;
    }
}

TEST(CRealFunction, FindRootOnLinearFunctionTakesOneStep) {
    const CLinearFunction f(0, 1, -1, 1);
    double root = 0;
    EXPECT_EQ(f.FindRoot(0.9, root), GEO_OK);
    EXPECT_EQ(root, 0.5);
}

TEST(CRealFunction, FindRootFailures) {
    double root = 0;
    // No root at all.
    const Lambda noRoot(
        -10, 10, [](double t) { return t * t + 1; }, [](double t) { return 2 * t; });
    EXPECT_EQ(noRoot.FindRoot(0.5, root), GEO_NO_RESULT);
    EXPECT_LE(noRoot.evaluations, 20);
    // Flat derivative at the guess: stops at once.
    const Lambda flat(
        -1, 1, [](double) { return 1.0; }, [](double) { return 0.0; });
    EXPECT_EQ(flat.FindRoot(0.0, root), GEO_NO_RESULT);
    EXPECT_EQ(flat.evaluations, 1);
    EXPECT_EQ(root, 0.0);
    // The root lies below the domain: clamped once, then stuck at the start.
    const Lambda outside(
        0, 1, [](double t) { return t + 5; }, [](double) { return 1.0; });
    EXPECT_EQ(outside.FindRoot(0.5, root), GEO_NO_RESULT);
    EXPECT_EQ(outside.evaluations, 2);
}

// A root found outside the domain is no success, even where the value at
// the domain end before the stuck step was within the tolerance: the roots
// of these lines lie 1e-7 beyond an end, where each value is 1e-10.
TEST(CRealFunction, FindRootOutsideTheDomainIsNoResult) {
    struct Case {
        const char* name;
        double guess;
        double (*f)(double);
    };
    const Case cases[] = {
        {"stuck at the start", 0.5, [](double t) { return 1e-3 * t + 1e-10; }},
        {"stuck at the end", 0.5, [](double t) { return 1e-3 * (t - 1) - 1e-10; }},
        {"exact root as guess", 1 + 1e-7, [](double t) { return 1e-3 * (t - 1) - 1e-10; }},
    };
    for (const Case& c : cases) {
        const Lambda f(0, 1, c.f, [](double) { return 1e-3; });
        double root = 0.5;
        EXPECT_EQ(f.FindRoot(c.guess, root), GEO_NO_RESULT) << c.name;
    }
}

TEST(CRealFunction, FindRootRespectsIterationLimitAndStopsOnTinyValue) {
    // Newton on t^2 converges only linearly to the double root 0; |f| <= 1e-9
    // is reached long before |f| <= 1e-15, and the limit of 20 stops it.
    const Lambda square(
        -1, 1, [](double t) { return t * t; }, [](double t) { return 2 * t; });
    double root = 0;
    EXPECT_EQ(square.FindRoot(1.0, root), GEO_OK);
    EXPECT_EQ(square.evaluations, 20);
    EXPECT_NEAR(root, 0.0, std::ldexp(1.0, -19));
    // An exact root stops after one evaluation without a step.
    const Lambda line(
        -1, 1, [](double t) { return t - 0.25; }, [](double) { return 1.0; });
    EXPECT_EQ(line.FindRoot(0.25, root), GEO_OK);
    EXPECT_EQ(line.evaluations, 1);
}

TEST(CRealFunction, PullIntoDomainClampsOnceThenReportsStuck) {
    const CLinearFunction f(0, 1, 0, 1);
    int atStart = 0, atEnd = 0;
    double t = -0.5;
    EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(atStart, 1);
    t = -0.1;
    EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), 1);
    // A value back inside clears the flag again.
    t = 0.5;
    EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), 0);
    EXPECT_EQ(atStart, 0);
    t = 1.5;
    EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), 0);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(atEnd, 1);
    t = 1.2;
    EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), 1);
    // Within 1e-9 of an end counts as inside and is left alone.
    atStart = atEnd = 0;
    t = -0.9e-9;
    EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), 0);
    EXPECT_EQ(t, -0.9e-9);
}

TEST(CRealFunction, PullIntoDomainWrapsPeriodicFunctions) {
    struct Case {
        double period;
        double t;
        int result;
        double expected;  // when result is 0
    };
    const double twoPi = 2 * kPi;
    const Case cases[] = {
        {twoPi, -1, 0, twoPi - 1},
        {twoPi, twoPi + 1, 0, 1},
        {twoPi, 3 * twoPi + 0.5, 0, 0.5},
        // Periods that cannot wrap: the iterate is stuck, never an endless loop.
        {-twoPi, -1, 1, 0},
        {NAN, -1, 1, 0},
        {INFINITY, 8, 1, 0},
        {twoPi, -1e300, 1, 0},  // adding the period no longer changes t
        {twoPi, -1e15, 1, 0},   // more periods than a root search could mean
    };
    for (const Case& c : cases) {
        const Lambda f(
            0, twoPi, [](double t) { return std::sin(t); }, [](double t) { return std::cos(t); },
            c.period);
        int atStart = 0, atEnd = 0;
        double t = c.t;
        EXPECT_EQ(f.PullIntoDomain(t, atStart, atEnd), c.result) << c.period << " " << c.t;
        if (c.result == 0) {
            EXPECT_NEAR(t, c.expected, 1e-14) << c.period << " " << c.t;
        }
    }
}

TEST(CRealFunction, FindRootWithHugeStepOnPeriodicFunctionEnds) {
    // f' is tiny, so the first step is about 1e15: wrapping that back one
    // period at a time would not end in any useful time.
    const Lambda f(
        0, 2 * kPi, [](double t) { return std::cos(t) + 1e6; }, [](double) { return 2e-9; },
        2 * kPi);
    double root = 0;
    EXPECT_EQ(f.FindRoot(1.0, root), GEO_NO_RESULT);
}

TEST(CRealFunction, SolveTrigRootsSatisfyTheEquation) {
    struct Case {
        double a, b, c;
        int count;
    };
    const Case cases[] = {
        {1, 0, 0, 2},
        {1, 0, -1, 1},
        {1, 0, -2, 0},
        {1, 0, 1, 1},
        {3, 4, 2, 2},
        {-2, 5, -1, 2},
        {0, 1, 0.5, 2},
        {3, 4, 5, 1},
        {3, 4, -5, 1},
        {3, 4, 5.0000001, 0},
        {1, 1, std::sqrt(2.0) * (1 + 5e-10), 1},  // within the double-root band
    };
    for (const Case& c : cases) {
        int count = -1;
        double angle1 = NAN, angle2 = NAN;
        ASSERT_EQ(CRealFunction::SolveTrig(c.a, c.b, c.c, count, angle1, angle2), GEO_OK);
        ASSERT_EQ(count, c.count) << c.a << " " << c.b << " " << c.c;
        const double r = std::hypot(c.a, c.b);
        const double roots[] = {angle1, angle2};
        for (int i = 0; i < count; ++i) {
            const double residual = c.a * std::cos(roots[i]) + c.b * std::sin(roots[i]) + c.c;
            // A double root is only located to about sqrt of the band.
            const double tolerance = count == 1 ? 1e-8 * r : 1e-14 * r;
            EXPECT_NEAR(residual, 0.0, tolerance) << c.a << " " << c.b << " " << c.c;
        }
        if (count == 2) {
            EXPECT_LT(angle1, angle2);
        }
    }
}

TEST(CRealFunction, SolveTrigStatedCases) {
    int count = 0;
    double a1 = 0, a2 = 0;
    CRealFunction::SolveTrig(1, 0, 0, count, a1, a2);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(a1, -kPi / 2);
    EXPECT_DOUBLE_EQ(a2, kPi / 2);
    CRealFunction::SolveTrig(1, 0, -1, count, a1, a2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a1, 0.0);
    CRealFunction::SolveTrig(1, 0, 1, count, a1, a2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a1, kPi);
    EXPECT_EQ(CRealFunction::SolveTrig(1e-10, 0, 1, count, a1, a2), GEO_NOT_SUPPORTED);
    EXPECT_EQ(count, 0);
}

}  // namespace
