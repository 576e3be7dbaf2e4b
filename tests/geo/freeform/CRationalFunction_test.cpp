/*
 * Tests CRationalFunction, which builds a one-dimensional curve from sample parameters, values and
 * slopes, then evaluates values and derivatives on it. Each test builds through Make, which turns
 * std::vector inputs into CRealArray and reports through an out status. The tests then inspect
 * either the underlying CNURBS (knots, weights, control points) or the results of EvaluateValue
 * and EvaluateDerivative. Bad samples must yield a status and a null Curve(), after which both
 * evaluators return GEO_NOT_SUPPORTED without writing their outputs. Clone must produce a copy
 * with its own curve that still evaluates after the source is destroyed.
 */
#include "geo/freeform/CRationalFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace {

// Adds the values in order, giving the array form the constructor takes.
CRealArray Array(const std::vector<double>& values) {
    CRealArray a;
    for (double v : values) a.Add(v);
    return a;
}

// The constructor writes status; callers seed it with -9 before each call so each check reads what
// this construction wrote.
std::unique_ptr<CRationalFunction> Make(const std::vector<double>& t, const std::vector<double>& f,
                                        const std::vector<double>& d, long& status) {
    return std::make_unique<CRationalFunction>(Array(t), Array(f), Array(d), status);
}

// Samples of g and its derivative at the parameters t.
struct Samples {
    std::vector<double> t, f, d;
};
Samples Sample(const std::function<double(double)>& g, const std::function<double(double)>& dg,
               const std::vector<double>& t) {
    // t is copied as given, and f and d gain one entry per parameter, so all three vectors stay
    // the same length.
    Samples s{t, {}, {}};
    for (double x : t) {
        s.f.push_back(g(x));
        s.d.push_back(dg(x));
    }
    return s;
}

TEST(CRationalFunction, TwoSamplesOfAStraightLine) {
    long status = -9;
    auto f = Make({0, 1}, {0, 2}, {2, 2}, status);
    ASSERT_EQ(status, GEO_OK);
    // Curve() returns a base pointer; the cast gives the NURBS view needed for knots, weights and
    // control points, and the test fails if the curve is another type.
    const auto* curve = dynamic_cast<const CNURBS*>(f->Curve());
    ASSERT_NE(curve, nullptr);
    // Knots 0, 0, 0.5, 1: the last is the vector's end, not a stored knot.
    const CKnots& knots = *curve->Knots();
    // Count covers only stored knots, so a degree-1 curve over one sample span shows three.
    ASSERT_EQ(knots.Count(), 3);
    EXPECT_EQ(knots.Degree(), 1);
    EXPECT_EQ(knots[0], 0.0);
    EXPECT_EQ(knots[1], 0.0);
    EXPECT_EQ(knots[2], 0.5);
    EXPECT_EQ(knots.Span(), 1.0);
    EXPECT_EQ(curve->Weights(), nullptr);  // every weight 1
    // The middle control point lies at the midpoint knot 0.5, with x halfway between the sample
    // values 0 and 2.
    const C3Point expected[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    ASSERT_EQ(curve->ControlPointCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(curve->ControlPoint(i), expected[i]) << i;
    EXPECT_EQ(f->Start(), 0.0);
    EXPECT_EQ(f->End(), 1.0);
    double value = 0.0, slope = 0.0;
    // The samples lie on f = 2t, so at 0.3 the value is 0.6 and the slope is the sample slope 2.
    ASSERT_EQ(f->EvaluateDerivative(0.3, value, slope), GEO_OK);
    EXPECT_NEAR(value, 0.6, 1e-15);
    EXPECT_NEAR(slope, 2.0, 1e-15);
    // Values clamp into the domain; derivatives do not.
    ASSERT_EQ(f->EvaluateValue(5.0, value), GEO_OK);
    // 5 is taken to the end 1, giving f(1) = 2; -5 is taken to the start 0, giving 0.
    EXPECT_EQ(value, 2.0);
    ASSERT_EQ(f->EvaluateValue(-5.0, value), GEO_OK);
    EXPECT_EQ(value, 0.0);
}

// Monotone samples (rising and falling, uneven steps, slopes far apart):
// every sample and its slope reproduced, the function monotone in between
// and its derivative continuous across the knots.
TEST(CRationalFunction, MonotoneSamplesAreReproducedWithTheirSlopes) {
    // Every set has all slopes of one sign, matching the direction its values move, which the
    // constructor requires.
    const Samples sets[] = {
        Sample([](double x) { return x * x * x + x; }, [](double x) { return 3 * x * x + 1; },
               {-2, -1.5, -0.2, 0, 0.1, 1, 3}),
        Sample([](double x) { return std::exp(-x); }, [](double x) { return -std::exp(-x); },
               {0, 0.5, 1, 2.5, 6}),
        Sample([](double x) { return std::atan(x); }, [](double x) { return 1 / (1 + x * x); },
               {-30, -1, 0, 0.01, 0.02, 40}),
        Sample([](double x) { return std::sqrt(x); }, [](double x) { return 0.5 / std::sqrt(x); },
               {1e-4, 1, 100, 1e4}),
    };
    for (const Samples& s : sets) {
        long status = -9;
        auto f = Make(s.t, s.f, s.d, status);
        ASSERT_EQ(status, GEO_OK);
        EXPECT_EQ(f->Start(), s.t.front());
        EXPECT_EQ(f->End(), s.t.back());
        for (size_t i = 0; i < s.t.size(); ++i) {
            double value = 0.0, slope = 0.0, only = 0.0;
            ASSERT_EQ(f->EvaluateDerivative(s.t[i], value, slope), GEO_OK);
            ASSERT_EQ(f->EvaluateValue(s.t[i], only), GEO_OK);
            // The tolerance is relative with a floor of 1e-13, so samples at zero such as f(0) = 0
            // are still checked tightly.
            EXPECT_NEAR(value, s.f[i], 1e-13 * (1 + std::fabs(s.f[i]))) << i;
            // Both evaluators must give exactly the same value at the same parameter.
            EXPECT_EQ(value, only);
            // The tolerance is purely relative; no slope here is zero, so the bound never
            // collapses to zero.
            EXPECT_NEAR(slope, s.d[i], 1e-11 * std::fabs(s.d[i])) << i;
        }
        // The direction of travel comes from the first slope, which every other slope shares.
        const double sign = s.d[0] > 0 ? 1.0 : -1.0;
        for (size_t i = 1; i < s.t.size(); ++i) {
            const double a = s.t[i - 1], b = s.t[i];
            double previous = s.f[i - 1];
            // There are 64 steps per interval, each compared with the previous value starting from
            // the left sample, so the function must rise (or fall) strictly at every step, the
            // right sample included.
            for (int k = 1; k <= 64; ++k) {
                double value = 0.0;
                f->EvaluateValue(a + (b - a) * k / 64, value);
                EXPECT_GT(sign * (value - previous), 0.0) << i << " " << k;
                previous = value;
            }
            // Both sides of the middle knot and of the sample knot.
            for (double knot : {(a + b) / 2, b}) {
                // The probe step is scaled to the interval so it stays inside even the 0.01-wide
                // gaps of the atan set.
                const double h = 1e-7 * (b - a);
                double v1, d1, v2, d2;
                f->EvaluateDerivative(knot - h, v1, d1);
                // At the last sample the right probe would leave the domain, where derivatives are
                // not clamped, so it is pinned to the end.
                f->EvaluateDerivative(std::fmin(knot + h, s.t.back()), v2, d2);
                // A kink at the knot would show as a slope jump larger than this relative bound.
                EXPECT_NEAR(d1, d2, 1e-5 * std::fabs(d1)) << knot;
            }
        }
    }
}

// A ratio of two linear functions lies in the interpolant's own space: its
// samples give back the function everywhere (an oracle independent of the
// construction).
TEST(CRationalFunction, ReproducesARatioOfLinearFunctions) {
    // By the quotient rule, dg = (2(x+3) - (2x+1)) / (x+3)^2 = 5 / (x+3)^2. x+3 stays positive on
    // [-2, 10], so g rises throughout and its samples are accepted.
    auto g = [](double x) { return (2 * x + 1) / (x + 3); };
    auto dg = [](double x) { return 5 / ((x + 3) * (x + 3)); };
    const Samples s = Sample(g, dg, {-2, -1, 0.5, 4, 10});
    long status = -9;
    auto f = Make(s.t, s.f, s.d, status);
    ASSERT_EQ(status, GEO_OK);
    for (int k = 0; k <= 600; ++k) {
        // There are 601 points from -2 to 10 in steps of 0.02, covering the samples and every gap
        // between them.
        const double x = -2 + 12.0 * k / 600;
        double value = 0.0, slope = 0.0;
        ASSERT_EQ(f->EvaluateDerivative(x, value, slope), GEO_OK);
        EXPECT_NEAR(value, g(x), 1e-14) << x;
        EXPECT_NEAR(slope, dg(x), 1e-12) << x;
    }
}

TEST(CRationalFunction, BadSamplesGiveAStatusAndNoCurve) {
    const double nan = std::nan("");
    struct Case {
        std::vector<double> t, f, d;
        long expected;
    };
    // Each row gives GEO_OUT_OF_RANGE; the last five put a NaN or an infinity into the parameters,
    // the values or the slopes.
    const Case cases[] = {
        {{0}, {0}, {1}, GEO_OUT_OF_RANGE},                     // one sample
        {{0, 1}, {0}, {1, 1}, GEO_OUT_OF_RANGE},               // values short
        {{0, 1}, {0, 1}, {1}, GEO_OUT_OF_RANGE},               // slopes short
        {{0, 1, 2}, {0, 2, 1}, {1, 1, 1}, GEO_OUT_OF_RANGE},   // values not monotone
        {{0, 1, 2}, {0, 1, 2}, {1, -1, 1}, GEO_OUT_OF_RANGE},  // slopes of mixed sign
        {{0, 1, 2}, {0, 1, 2}, {1, 0, 1}, GEO_OUT_OF_RANGE},   // a flat slope
        {{0, 1, 2}, {2, 1, 0}, {1, 1, 1}, GEO_OUT_OF_RANGE},   // falling values, rising slopes
        {{0, 1, 1}, {0, 1, 2}, {1, 1, 1}, GEO_OUT_OF_RANGE},   // parameters repeat
        {{0, 2, 1}, {0, 1, 2}, {1, 1, 1}, GEO_OUT_OF_RANGE},   // parameters go back
        {{0, 1}, {0, 1}, {0, 1}, GEO_OUT_OF_RANGE},            // first slope zero
        {{0, nan}, {0, 1}, {1, 1}, GEO_OUT_OF_RANGE},
        {{0, 1}, {0, nan}, {1, 1}, GEO_OUT_OF_RANGE},
        {{0, 1}, {0, 1}, {1, nan}, GEO_OUT_OF_RANGE},
        {{0, 1}, {0, 1}, {nan, 1}, GEO_OUT_OF_RANGE},
        {{0, 1}, {0, HUGE_VAL}, {1, 1}, GEO_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        long status = -9;
        auto f = Make(c.t, c.f, c.d, status);
        // The message prints only the size and the last entries, enough to tell which row failed.
        EXPECT_EQ(status, c.expected) << c.t.size() << " " << c.f.back() << " " << c.d.back();
        EXPECT_EQ(f->Curve(), nullptr);
        // The outputs are preset to 7 so the check below shows that failed evaluations leave them
        // unwritten.
        double value = 7.0, slope = 7.0;
        EXPECT_EQ(f->EvaluateValue(0.5, value), GEO_NOT_SUPPORTED);
        EXPECT_EQ(f->EvaluateDerivative(0.5, value, slope), GEO_NOT_SUPPORTED);
        EXPECT_EQ(value, 7.0);
    }
    // More samples than a knot vector holds.
    std::vector<double> t;
    // 2501 samples give GEO_INVALID_DATA while 2500 build, which pins the accepted limit at 2500.
    for (int i = 0; i < 2501; ++i) t.push_back(i);
    long status = -9;
    // The values equal the parameters and every slope is 1, so the data are valid and only the
    // count can fail.
    auto f = Make(t, t, std::vector<double>(t.size(), 1.0), status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
    EXPECT_EQ(f->Curve(), nullptr);
    t.pop_back();
    f = Make(t, t, std::vector<double>(t.size(), 1.0), status);
    EXPECT_EQ(status, GEO_OK);
}

// Slopes 1 and 1e20: the end weight is 1e-10, a pole for the evaluation.
TEST(CRationalFunction, DenominatorNearZero) {
    long status = -9;
    auto f = Make({0, 1}, {0, 1}, {1, 1e20}, status);
    ASSERT_EQ(status, GEO_OK);
    double value = 7.0, slope = 7.0;
    // At the domain end the value fails with GEO_DENOMINATOR_ZERO and the derivative with
    // GEO_SINGULAR, without writing value; the start still evaluates.
    EXPECT_EQ(f->EvaluateValue(1.0, value), GEO_DENOMINATOR_ZERO);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(f->EvaluateDerivative(1.0, value, slope), GEO_SINGULAR);
    EXPECT_EQ(f->EvaluateValue(0.0, value), GEO_OK);
    EXPECT_EQ(value, 0.0);
}

TEST(CRationalFunction, CloneOwnsItsCurve) {
    long status = -9;
    // Three samples with differing slopes give the copy a nontrivial curve to match.
    auto f = Make({0, 1, 3}, {1, 2, 5}, {0.5, 2, 1}, status);
    ASSERT_EQ(status, GEO_OK);
    std::unique_ptr<CRealFunction> copy(f->Clone());
    ASSERT_NE(copy, nullptr);
    double a = 0.0, b = 0.0;
    f->EvaluateValue(2.2, a);
    const CCurve* original = f->Curve();
    // The source is destroyed before the copy is evaluated, so the copy cannot depend on the
    // source's curve.
    f.reset();
    ASSERT_EQ(copy->EvaluateValue(2.2, b), GEO_OK);
    EXPECT_EQ(a, b);
    // A different curve pointer shows that the copy holds its own curve rather than sharing it.
    EXPECT_NE(static_cast<CRationalFunction*>(copy.get())->Curve(), original);
    EXPECT_EQ(copy->Start(), 0.0);
    EXPECT_EQ(copy->End(), 3.0);
    // A default-constructed function has no curve; its clone is still a new object and reports
    // GEO_NOT_SUPPORTED.
    CRationalFunction empty;
    std::unique_ptr<CRealFunction> emptyCopy(empty.Clone());
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_EQ(emptyCopy->EvaluateValue(0.0, a), GEO_NOT_SUPPORTED);
}

}  // namespace
