/*
 * Tests the base curve behaviour through TestCircle and TestPolynomialCurve, whose closed forms
 * give exact expected values. Integration is checked as a six-node rule by counting the calls of a
 * Polynomial integrand. Length, arc-length sampling and sampling error then build on it with
 * polynomial curves whose lengths are known. Curvature, domain wrapping, break and seed queries,
 * nearest-point fallback and equal-interval sampling are checked case by case. Linearization goes
 * through Walk, which records what LinearizeRange sends to a RecordingSink, so each chord can be
 * measured by its sagitta. The last tests cover the byte form of the base part and what a copy
 * keeps.
 */
#include "geo/curves/CCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CRealFunction.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CSpeed.h"
#include "geo/curves/Lcg15.h"
#include "support/TestCurves.h"

using testcurves::kPi;
using testcurves::RecordingSink;
using testcurves::TestCircle;
using testcurves::TestPolynomialCurve;

namespace {

// sum c_i t^i on the real line.
class Polynomial : public CRealFunction {
  public:
    explicit Polynomial(std::vector<double> c) : m_c(std::move(c)) {}
    // The clone copies calls and failAt along with the coefficients, so a cloned integrand keeps
    // counting from where this one stood.
    CRealFunction* Clone() const override { return new Polynomial(*this); }
    // Counts every call, including the failing one. With failAt = 3, calls 1 to 3 write a value
    // and call 4 returns 2103 without touching value.
    long EvaluateValue(double t, double& value) const override {
        ++calls;
        if (failAt >= 0 && calls > failAt) return 2103;
        // Order 0 of the helper, so the value of the polynomial itself.
        value = TestPolynomialCurve::Derivative(m_c, 0, t);
        return GEO_OK;
    }
    // Mutable because EvaluateValue is const and still has to count.
    mutable int calls = 0;
    // The default of -1 turns failure off.
    int failAt = -1;  // evaluations past this many fail

  private:
    std::vector<double> m_c;
};

// Exact integral of sum c_i t^i over [a, b] in long double.
long double ExactIntegral(const std::vector<double>& c, long double a, long double b) {
    long double sum = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        // Term by term antiderivative c_i t^(i+1)/(i+1) taken between a and b. For c = {1}, a = 0
        // and b = 2 this gives 2.
        sum += c[i] * (std::pow(b, i + 1) - std::pow(a, i + 1)) / (i + 1);
    }
    return sum;
}

}  // namespace

// Pins the generator to its first five outputs from seed 0, so any change to its arithmetic shows
// here.
TEST(Lcg15, ClassicSequenceFromSeedZero) {
    Lcg15 random(0);
    const int expected[] = {38, 7719, 21238, 2437, 8855};
    for (int v : expected) EXPECT_EQ(random.Next(), v);
}

// A six-node Gauss-Legendre rule integrates degree 2*6-1 = 11 exactly. Each degree up to 11 is
// tried with random coefficients in [-3, 3], from a fixed seed so that runs repeat.
TEST(CCurveIntegrate, ExactForPolynomialsUpToDegreeEleven) {
    // The circle only hosts Integrate; its geometry plays no part in the result.
    const TestCircle anyCurve(1.0, 0.0, 1.0);
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> coef(-3.0, 3.0);
    for (int degree = 0; degree <= 11; ++degree) {
        std::vector<double> c(degree + 1);
        for (double& v : c) v = coef(gen);
        const double a = -0.7;
        const double b = 1.9;
        Polynomial f(c);
        double result = 0.0;
        ASSERT_EQ(anyCurve.Integrate(f, a, b, result), GEO_OK);
        const long double exact = ExactIntegral(c, a, b);
        long double scale = 0;  // size of the terms, for a relative bound
        // 1.9 is the larger endpoint magnitude, so each term bounds what that monomial can
        // contribute to the rounding.
        for (size_t i = 0; i < c.size(); ++i) scale += std::fabs(c[i]) * std::pow(1.9L, i + 1);
        EXPECT_NEAR(result, static_cast<double>(exact), 1e-13 * static_cast<double>(scale))
            << "degree " << degree;
        // Exactly six calls means one rule over the whole interval, with no subdivision and no
        // adaptive retry.
        EXPECT_EQ(f.calls, 6);
    }
}

TEST(CCurveIntegrate, DegreeTwelveMissesByTheGaussLegendreErrorTerm) {
    // For six nodes on [0, 1]: exact - Q = (6!)^4 / (13 (12!)^3) * f^(12), and
    // f^(12) = 12! for t^12. Only the true six-point rule lands on it.
    std::vector<double> c(13, 0.0);
    c[12] = 1.0;
    Polynomial f(c);
    const TestCircle anyCurve(1.0, 0.0, 1.0);
    double result = 0.0;
    ASSERT_EQ(anyCurve.Integrate(f, 0.0, 1.0, result), GEO_OK);
    const long double f6 = 720.0L;
    const long double f12 = 479001600.0L;
    // One factor of 12! cancels against f^(12) = 12!, which leaves (6!)^4 / (13 (12!)^2). The
    // exact integral of t^12 on [0, 1] is 1/13.
    const long double error = f6 * f6 * f6 * f6 / (13.0L * f12 * f12);
    EXPECT_NEAR(1.0 / 13.0 - result, static_cast<double>(error), 1e-13);
}

TEST(CCurveIntegrate, FirstFailingEvaluationStopsTheSum) {
    Polynomial f({1.0});
    // Calls 1 to 3 succeed and call 4 fails.
    f.failAt = 3;
    const TestCircle anyCurve(1.0, 0.0, 1.0);
    double result = -1.0;
    // The integrand's own failure code comes back unchanged.
    EXPECT_EQ(anyCurve.Integrate(f, 0.0, 2.0, result), 2103);
    // No call is made after the failing one.
    EXPECT_EQ(f.calls, 4);
    // One full node pair was summed: 2 * w0 * (1 + 1).
    EXPECT_DOUBLE_EQ(result, 2.0 * 0.085662246189585 * 2.0);
}

TEST(CCurveLength, QuadratureOfPolynomialSpeedIsExact) {
    // x = t^k on [0, 1] runs monotonically from 0 to 1: length 1 for every
    // speed k t^(k-1) up to degree 11 (ten pieces, six nodes each).
    for (int k = 1; k <= 12; ++k) {
        // Only the coefficient of t^k is set, so x = t^k while y and z stay 0.
        std::vector<double> x(k + 1, 0.0);
        x[k] = 1.0;
        TestPolynomialCurve curve(x, {0.0}, {0.0});
        double length = 0.0;
        ASSERT_EQ(curve.Length(length), GEO_OK);
        EXPECT_NEAR(length, 1.0, 1e-14) << k;
    }
    // And between parameters: x = t^3 from 0.5 to 2 has length 8 - 0.125.
    TestPolynomialCurve cubic({0, 0, 0, 1}, {0.0}, {0.0}, 0.0, 3.0);
    double length = 0.0;
    ASSERT_EQ(cubic.GetLengthBetween(0.5, 2.0, length), GEO_OK);
    EXPECT_NEAR(length, 7.875, 1e-13);
    // Equal parameters must give exactly zero, not a tiny quadrature remainder.
    ASSERT_EQ(cubic.GetLengthBetween(1.25, 1.25, length), GEO_OK);
    EXPECT_EQ(length, 0.0);
}

TEST(CCurveLength, GenericPathMatchesSegmentDistances) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    for (int i = 0; i < 50; ++i) {
        const C3Point a(u(gen), u(gen), u(gen));
        const C3Point b(u(gen), u(gen), u(gen));
        const CLine line(a, b);
        double generic = 0.0;
        // The qualified call skips CLine's own Length and runs the generic quadrature. The
        // constant speed of a segment makes it exact up to rounding.
        ASSERT_EQ(line.CCurve::Length(generic), GEO_OK);
        // The distance is taken in long double so the reference is more accurate than the result
        // it checks.
        const long double dx = (long double)b.x - a.x, dy = (long double)b.y - a.y,
                          dz = (long double)b.z - a.z;
        const double exact = static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
        EXPECT_NEAR(generic, exact, 1e-12 * exact);
    }
}

TEST(CSpeed, LengthOfTheDerivative) {
    TestCircle circle(2.5, 0.0, 1.0);
    // CSpeed takes its domain from the curve: Start and End below match the circle's 0 and 1.
    CSpeed speed(circle);
    EXPECT_EQ(speed.Start(), 0.0);
    EXPECT_EQ(speed.End(), 1.0);
    double v = 0.0;
    ASSERT_EQ(speed.EvaluateValue(0.3, v), GEO_OK);
    // A TestCircle's speed equals its radius, so 2.5 at every t.
    EXPECT_NEAR(v, 2.5, 1e-15);
    double d = 0.0;
    EXPECT_EQ(speed.EvaluateDerivative(0.3, v, d), GEO_NOT_SUPPORTED);
    CRealFunction* copy = speed.Clone();
    ASSERT_NE(copy, nullptr);
    // The clone points at the same circle object, not at a copy of it.
    EXPECT_EQ(static_cast<CSpeed*>(copy)->Curve(), &circle);
    delete copy;
    // The last constructor argument makes the circle refuse parameters outside [0, 1]. CSpeed
    // passes that refusal on as GEO_OUT_OF_RANGE at t = 2.
    TestCircle strict(1.0, 0.0, 1.0, 1.0, false, true);
    CSpeed refused(strict);
    EXPECT_EQ(refused.EvaluateValue(2.0, v), GEO_OUT_OF_RANGE);
}

TEST(CCurveCurvature, CircleIsOneOverRadiusSignedByOrientation) {
    const C3Vector up(0, 0, 1);
    const C3Vector down(0, 0, -1);
    struct Case {
        double radius, sign;
        const C3Vector* normal;
        double expected;
    } cases[] = {
        {2.0, 1.0, nullptr, 0.5}, {2.0, -1.0, nullptr, -0.5}, {0.25, 1.0, &up, 4.0},
        {0.25, 1.0, &down, -4.0}, {10.0, -1.0, &down, 0.1},
    };
    for (const Case& c : cases) {
        const TestCircle circle(c.radius, 0.0, 2 * kPi, c.sign);
        for (double t : {0.0, 0.4, 2.0, 5.5}) {
            C3Point point;
            C3Vector tangent;
            double curvature = 0.0;
            double speed = 0.0;
            ASSERT_EQ(circle.EvaluateCurvature(t, point, tangent, curvature, &speed, c.normal),
                      GEO_OK);
            // The tolerance is relative to 1/radius, so small and large circles are held to the
            // same digits.
            EXPECT_NEAR(curvature, c.expected, 1e-12 * std::fabs(c.expected));
            EXPECT_NEAR(speed, c.radius, 1e-12 * c.radius);
            EXPECT_NEAR(tangent.X(), -std::sin(t), 1e-12);
            // The unit tangent's y part flips with the orientation sign.
            EXPECT_NEAR(tangent.Y(), c.sign * std::cos(t), 1e-12);
            double alone = 0.0;
            ASSERT_EQ(circle.Curvature(t, alone, c.normal), GEO_OK);
            // Curvature alone must agree bit for bit with the value from the full evaluation.
            EXPECT_EQ(alone, curvature);
        }
    }
}

TEST(CCurveCurvature, CuspTakesTheSecondDerivativeDirection) {
    // (t^3, t^2): zero speed at 0, second derivative (0, 2).
    TestPolynomialCurve cusp({0, 0, 0, 1}, {0, 0, 1}, {0.0}, -1.0, 1.0);
    C3Point point(9, 9, 9);
    C3Vector tangent;
    double curvature = 0.0;
    double speed = -1.0;
    ASSERT_EQ(cusp.EvaluateCurvature(0.0, point, tangent, curvature, &speed, nullptr), GEO_OK);
    // At zero speed the curvature is reported as the 1e30 sentinel instead of dividing by zero.
    EXPECT_EQ(curvature, 1e30);
    EXPECT_EQ(speed, 0.0);
    // The tangent falls back to the unit second derivative (0, 2)/2 = (0, 1).
    EXPECT_EQ(tangent.AsPoint().x, 0.0);
    EXPECT_EQ(tangent.AsPoint().y, 1.0);
    EXPECT_EQ(point.x, 0.0);

    // (t^3, 0): both derivatives vanish.
    TestPolynomialCurve flat({0, 0, 0, 1}, {0.0}, {0.0}, -1.0, 1.0);
    speed = -1.0;
    EXPECT_EQ(flat.EvaluateCurvature(0.0, point, tangent, curvature, &speed, nullptr),
              GEO_DEGENERATE);
    // On GEO_DEGENERATE speed is left as it was, yet curvature is still set to the sentinel.
    EXPECT_EQ(speed, -1.0);
    EXPECT_EQ(curvature, 1e30);

    // A curve without derivatives passes the failure on.
    const CLine line(C3Point(0, 0, 0), C3Point(1, 0, 0));
    EXPECT_EQ(line.CCurve::Curvature(0.5, curvature, nullptr), GEO_OK);
    EXPECT_EQ(curvature, 0.0);
}

TEST(CCurveDomain, PullIntoDomainWrapsSnapsAndRefuses) {
    const TestCircle periodic(1.0, 0.0, 2 * kPi, 1.0, true);
    const TestCircle open(1.0, 0.0, 2 * kPi);
    const double p = 2 * kPi;
    struct Case {
        const TestCircle* curve;
        double t;
        int result;
        double expected;
    } cases[] = {
        {&periodic, 2.5 * p, 1, 2.5 * p - 2 * p},
        {&periodic, -0.5 * p, 1, -0.5 * p + p},
        {&periodic, p + 5e-10, 1, p},
        {&periodic, -5e-10, 1, 0.0},
        {&periodic, 1000.5 * p, 0, 1000.5 * p},
        {&open, 2.5 * p, 0, 2.5 * p},
        {&open, p + 5e-10, 1, p},
        {&open, -2e-9, 0, -2e-9},
    };
    for (const Case& c : cases) {
        double t = c.t;
        // A refusal returns 0 and leaves t exactly as it was.
        EXPECT_EQ(c.curve->PullIntoDomain(t), c.result) << c.t;
        EXPECT_EQ(t, c.expected) << c.t;
    }
}

namespace {

// A periodic curve so far from 0 that one period is lost in the parameter's
// rounding: wrapping must give up instead of looping.
class FarPeriodic : public TestCircle {
  public:
    // Near 1e17 adjacent doubles are 16 apart, so 1e17 + 16 is the next double and adding or
    // subtracting the period 1 rounds back to the same value.
    FarPeriodic() : TestCircle(1.0, 1e17, 1e17 + 16.0) {}
    double Period() const override { return 1.0; }
};

}  // namespace

TEST(CCurveDomain, PullIntoDomainGivesUpWhenAPeriodCannotMoveT) {
    const FarPeriodic curve;
    // t lies two spacings past the end. Subtracting 1 leaves it unchanged, so the wrap must stop
    // and return 0.
    double t = 1e17 + 32.0;
    EXPECT_EQ(curve.PullIntoDomain(t), 0);
    EXPECT_EQ(t, 1e17 + 32.0);
}

TEST(CCurveQueries, EndsBreaksSeedsAndPredicates) {
    const TestCircle arc(1.0, 0.5, 2.0);
    const TestCircle full(1.0, 0.0, 2 * kPi, 1.0, true);
    EXPECT_EQ(arc.Closed(), 0);
    EXPECT_EQ(full.Closed(), 1);
    EXPECT_EQ(arc.Bounded(), 1);
    // A start of -1e30 counts as unbounded.
    EXPECT_EQ(TestCircle(1.0, -1e30, 0.0).Bounded(), 0);
    EXPECT_EQ(arc.Degenerate(), 0);
    // A parameter span of 5e-10 on a unit circle is treated as degenerate.
    EXPECT_EQ(TestCircle(1.0, 1.0, 1.0 + 5e-10).Degenerate(), 1);
    EXPECT_EQ(arc.Type(), TYPE_OTHER);
    EXPECT_EQ(arc.Complexity(), 10000000);

    // The call allocates the array and the caller deletes it.
    CRealArray* breaks = nullptr;
    ASSERT_EQ(arc.GetBreakParameters(0, breaks), GEO_OK);
    // An open arc's breaks are its two ends, 0.5 and 2.
    ASSERT_EQ(breaks->Size(), 2);
    EXPECT_EQ((*breaks)[0], 0.5);
    EXPECT_EQ((*breaks)[1], 2.0);
    delete breaks;
    ASSERT_EQ(full.GetBreakParameters(0, breaks), GEO_OK);
    // The periodic full circle has no breaks.
    EXPECT_EQ(breaks->Size(), 0);
    delete breaks;

    double next = 0.0;
    EXPECT_EQ(arc.NextBreakParameter(1.0, next), GEO_NO_RESULT);
    // With no break after 1.0 the call still writes the domain end while returning GEO_NO_RESULT.
    EXPECT_EQ(next, 2.0);

    CRealArray seeds;
    ASSERT_EQ(arc.GetSeedParameters(seeds, nullptr, nullptr), GEO_OK);
    // Five seeds evenly spaced over [0.5, 2], in steps of 0.375.
    const double expected[] = {0.5, 0.875, 1.25, 1.625, 2.0};
    ASSERT_EQ(seeds.Size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(seeds[i], expected[i]);
    const double from = 1.0;
    seeds.SetSize(0);
    // With a start given the seeds cover [1, 2] instead, in steps of 0.25.
    ASSERT_EQ(arc.GetSeedParameters(seeds, &from, nullptr), GEO_OK);
    EXPECT_EQ(seeds[0], 1.0);
    EXPECT_EQ(seeds[4], 2.0);

    // The pointer starts at the arc itself. The call replaces it with a new NURBS curve, which the
    // test owns and deletes.
    CCurve* result = &const_cast<TestCircle&>(arc);
    EXPECT_EQ(arc.Approximate(1e-3, result), GEO_OK);
    EXPECT_EQ(result->Type(), TYPE_NURBS);
    delete result;
}

// A curve whose nearest-point search finds nothing, so the ends decide.
class NoFootArc : public TestCircle {
  public:
    NoFootArc() : TestCircle(1.0, 0.0, kPi / 2) {}  // (1, 0) to (0, 1)
    // A nearest-point search that always finds nothing, which leaves GetNearestPoint only the end
    // points.
    long PullBack(C3Point, C3Point&, double&, double&, double, double) const override {
        return GEO_NO_RESULT;
    }
};

TEST(CCurveNearest, FallsBackToTheNearerEndPoint) {
    const NoFootArc arc;
    C3Point nearest;
    double t = -1.0, distance = 0.0;
    // (2, 0) is 1 from the start (1, 0) and sqrt(5) from the end (0, 1), so the start wins.
    EXPECT_EQ(arc.GetNearestPoint(C3Point(2, 0, 0), nearest, t, distance, 0), GEO_OK);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(distance, 1.0, 1e-15);
    // skipStart still reports the end point when it is the nearest...
    EXPECT_EQ(arc.GetNearestPoint(C3Point(0, 3, 0), nearest, t, distance, 1), GEO_OK);
    EXPECT_EQ(t, kPi / 2);
    EXPECT_NEAR(distance, 2.0, 1e-15);
    // ...and never the start.
    EXPECT_EQ(arc.GetNearestPoint(C3Point(2, 0, 0), nearest, t, distance, 1), GEO_OK);
    EXPECT_EQ(t, kPi / 2);
}

TEST(CCurveSampling, EqualIntervalCountsOpenAndClosed) {
    const TestCircle open(1.0, 0.0, kPi);
    const TestCircle closed(1.0, 0.0, 2 * kPi);
    CPointArray points;
    CRealArray params;
    // Four intervals over [0, pi] give the three inner points at pi/4, pi/2 and 3pi/4. The middle
    // one is (0, 1).
    ASSERT_EQ(open.GetPointsWithEqualInterval(4, points, params), GEO_OK);
    ASSERT_EQ(points.Size(), 3);
    EXPECT_DOUBLE_EQ(params[0], kPi / 4);
    EXPECT_NEAR(points[1].x, 0.0, 1e-15);
    EXPECT_NEAR(points[1].y, 1.0, 1e-15);
    ASSERT_EQ(closed.GetPointsWithEqualInterval(4, points, params), GEO_OK);
    // On a closed curve the end is kept in place of the start, giving points at pi/2, pi, 3pi/2
    // and 2pi.
    ASSERT_EQ(points.Size(), 4);
    EXPECT_EQ(points[3] == C3Point(1, 0, 0), 1);
    EXPECT_EQ(params[3], 2 * kPi);
    // A single interval on a closed curve has no point besides the end that closes it, so the
    // result is empty.
    ASSERT_EQ(closed.GetPointsWithEqualInterval(1, points, params), GEO_OK);
    EXPECT_EQ(points.Size(), 0);
    EXPECT_EQ(closed.GetPointsWithEqualInterval(0, points, params), GEO_INVALID_DATA);

    // Earlier contents are replaced, not appended to.
    points.Add(C3Point());
    ASSERT_EQ(open.GetPointsWithEqualInterval(3, points, params), GEO_OK);
    // Three intervals on the open arc give two points; the stale entry is gone.
    EXPECT_EQ(points.Size(), 2);
}

TEST(CCurveSampling, ArcLengthAgainstClosedForm) {
    // x = t^2 on [0, 1]: the arc length to t is t^2, so s maps to sqrt(s).
    const TestPolynomialCurve curve({0, 0, 1}, {0.0}, {0.0});
    double t = -1.0;
    C3Point point;
    // The speed is 2t, so the length to t is t^2 and s = 0.25 gives t = 0.5. The 1e-6 tolerance
    // allows for the inverse being found numerically.
    ASSERT_EQ(curve.GetPointAtArcLength(0.25, t, point), GEO_OK);
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_NEAR(point.x, 0.25, 2e-6);
    t = -1.0;
    // s equal to the whole length returns the end point directly.
    ASSERT_EQ(curve.GetPointAtArcLength(1.0, t, point), GEO_OK);
    EXPECT_EQ(t, -1.0);  // the end point, t untouched
    EXPECT_EQ(point.x, 1.0);
    // Arc lengths outside [0, total length] are refused.
    EXPECT_EQ(curve.GetPointAtArcLength(1.5, t, point), GEO_NOT_SUPPORTED);
    EXPECT_EQ(curve.GetPointAtArcLength(-0.1, t, point), GEO_NOT_SUPPORTED);

    CPointArray points;
    CRealArray params;
    ASSERT_EQ(curve.GetPointsWithEqualArcLength(4, points, params), GEO_OK);
    ASSERT_EQ(points.Size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(points[i].x, (i + 1) / 4.0, 2e-6);
        EXPECT_NEAR(params[i], std::sqrt((i + 1) / 4.0), 2e-6);
    }
    // A curve of zero length has no arc-length points.
    const TestPolynomialCurve dot({1.0}, {2.0}, {0.0});
    // The curve is a single point, so even s = 0 is refused.
    EXPECT_EQ(dot.GetPointAtArcLength(0.0, t, point), GEO_NOT_SUPPORTED);
}

TEST(CCurveSampling, SamplingErrorIsTheFourthDifference) {
    // x = t^4: the fourth difference with spacing h is 24 h^4 exactly, for the
    // even samples (h = step / 4) and 16 times the odd ones (h = step / 8).
    const TestPolynomialCurve quartic({0, 0, 0, 0, 1}, {0.0}, {0.0}, 0.0, 4.0);
    const double step = 2.0;
    // h = step / 4 = 0.5, so expected = 24 * 0.0625 = 1.5.
    const double expected = 24.0 * std::pow(step / 4, 4);
    C3Point points[9];
    // The caller supplies the point at t in slot 0. The method fills slots 1 to 8 at t + i*step/8,
    // as the loop below checks.
    quartic.Evaluate(0.5, points[0]);
    double error = 0.0;
    // The allowance is twice the estimate, so this call must pass; at half of it the next call
    // reports GEO_NO_RESULT.
    ASSERT_EQ(quartic.EstimateSamplingError(0.5, step, 2 * expected, points, error), GEO_OK);
    EXPECT_NEAR(error, expected, 1e-12);
    for (int i = 1; i <= 8; ++i) EXPECT_DOUBLE_EQ(points[i].x, std::pow(0.5 + i * step / 8, 4));
    EXPECT_EQ(quartic.EstimateSamplingError(0.5, step, expected / 2, points, error), GEO_NO_RESULT);
    // A cubic is sampled without error.
    const TestPolynomialCurve cubic({1, 2, 3, 4}, {0.0, -1.0}, {0.0});
    cubic.Evaluate(0.0, points[0]);
    ASSERT_EQ(cubic.EstimateSamplingError(0.0, 1.0, 1e-9, points, error), GEO_OK);
    EXPECT_LT(error, 1e-12);
}

namespace {

// Largest distance of the circle arc between two parameters from its chord.
double Sagitta(double radius, double t0, double t1) {
    // For a circle of radius r and angle span d the chord's sagitta is r(1 - cos(d/2)). For r = 1
    // and d = 0.1 that is about 0.00125.
    return radius * (1.0 - std::cos((t1 - t0) / 2));
}

std::vector<RecordingSink::Entry> Walk(const CCurve& curve, double from, double to, double tol,
                                       const CTransform* transform = nullptr, int skip = 0) {
    RecordingSink sink(skip);
    // A non-fatal check, so the entries are returned even when the status is wrong.
    EXPECT_EQ(curve.LinearizeRange(from, to, tol, transform, sink), GEO_OK);
    return sink.entries;
}

}  // namespace

TEST(CCurveLinearize, CircleChordsStayWithinToleranceAndRepeat) {
    struct Case {
        double radius, from, to, tolerance;
        bool strict;
    } cases[] = {
        {1.0, 0.0, 2 * kPi, 1e-3, false},
        {50.0, 0.3, 4.0, 1e-2, false},
        {0.5, 0.0, 2 * kPi, 2e-4, false},
        {3.0, 1.0, 2.5, 1e-4, true},  // refuses parameters past the range
    };
    for (const Case& c : cases) {
        const TestCircle circle(c.radius, c.from, c.to, 1.0, false, c.strict);
        const auto first = Walk(circle, c.from, c.to, c.tolerance);
        ASSERT_GE(first.size(), 2u);
        EXPECT_EQ(first.front().t, c.from);
        EXPECT_EQ(first.back().t, c.to);
        for (size_t i = 0; i + 1 < first.size(); ++i) {
            ASSERT_EQ(first[i].kind, RecordingSink::kPoint);
            ASSERT_LT(first[i].t, first[i + 1].t);
            EXPECT_LE(Sagitta(c.radius, first[i].t, first[i + 1].t), c.tolerance);
            C3Point onCurve;
            // Each sent point must be exactly the curve's point at its parameter.
            circle.Evaluate(first[i].t, onCurve);
            EXPECT_EQ(onCurve == first[i].point, 1);
        }
        // Not wastefully fine: chords of a sixteenth of the tolerance would
        // need four times the fewest chords.
        const double fewest = (c.to - c.from) / (2 * std::acos(1 - c.tolerance / c.radius));
        EXPECT_LE(first.size(), 4 * fewest + 2);

        // A second walk must match the first exactly.
        const auto second = Walk(circle, c.from, c.to, c.tolerance);
        ASSERT_EQ(second.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(second[i].t, first[i].t);
            EXPECT_EQ(second[i].point.x, first[i].point.x);
            EXPECT_EQ(second[i].point.y, first[i].point.y);
        }
    }
}

// Tolerances far below 3e-5 hold wherever the point cap allows them, on
// small curves as on large ones, and wherever the curve lies: full circles
// of a radius 3e5 times the tolerance or less fit in the 4,096 points.
TEST(CCurveLinearize, SmallTolerancesHoldAtEveryScale) {
    struct Case {
        double radius, tolerance, offset;
    } cases[] = {
        {1e-3, 1e-6, 0.0}, {1e-3, 1e-7, 0.0}, {1e-2, 1e-6, 0.0}, {1e-4, 1e-9, 0.0},
        {1.0, 3e-6, 0.0},  {1e4, 1e-1, 0.0},  {1e-3, 1e-6, 1e6}, {1e-6, 1e-11, 0.0},
    };
    for (const Case& c : cases) {
        TestCircle circle(c.radius, 0.0, 2 * kPi);
        // The offset moves the centre far from the origin, so rounding of large coordinates is
        // tested against small radii.
        circle.m_centre = C3Point(c.offset, -c.offset, 0);
        const auto walk = Walk(circle, 0.0, 2 * kPi, c.tolerance);
        ASSERT_GE(walk.size(), 2u);
        EXPECT_EQ(walk.back().t, 2 * kPi) << c.radius << " " << c.tolerance;
        double worst = 0;
        for (size_t i = 0; i + 1 < walk.size(); ++i)
            worst = std::max(worst, Sagitta(c.radius, walk[i].t, walk[i + 1].t));
        EXPECT_LE(worst, c.tolerance) << c.radius << " " << c.tolerance << " " << walk.size();
    }
}

TEST(CCurveLinearize, SinkAndTransformRules) {
    const TestCircle circle(1.0, 0.0, kPi);
    // An empty range sends nothing.
    EXPECT_TRUE(Walk(circle, 1.0, 1.0 + 5e-7, 1e-3).empty());
    // A sink that holds a current point does not get the first point again.
    const auto all = Walk(circle, 0.0, kPi, 1e-3);
    const auto skipped = Walk(circle, 0.0, kPi, 1e-3, nullptr, 1);
    ASSERT_EQ(skipped.size() + 1, all.size());
    EXPECT_EQ(skipped.front().t, all[1].t);
    // Points go through the transform; the walk itself is unchanged.
    const double linear[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // An identity linear part plus a translation, so every point moves by (10, 20, 30).
    const CAffine shift(linear, C3Point(10, 20, 30));
    const auto moved = Walk(circle, 0.0, kPi, 1e-3, &shift);
    ASSERT_EQ(moved.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(moved[i].t, all[i].t);
        EXPECT_EQ(moved[i].point == all[i].point + C3Point(10, 20, 30), 1);
    }
    // Linearize walks the whole domain; a failing sink stops the walk.
    RecordingSink sink;
    sink.failAfter = 3;
    // The sink stops the walk after three entries, and its failure code comes back from Linearize.
    EXPECT_EQ(circle.Linearize(1e-3, nullptr, sink), 7);
    EXPECT_EQ(sink.entries.size(), 3u);
}

namespace {

// The smallest concrete curve that reads the base part from bytes.
class BytesCurve : public TestCircle {
  public:
    BytesCurve() : TestCircle(1.0, 0.0, 1.0) {}
    // Reads the base part from the bytes and moves the cursor past them.
    explicit BytesCurve(unsigned char*& cursor) : TestCircle(cursor) {}
};

}  // namespace

TEST(CCurveBytes, BasePartIsTheLittleEndianUserData) {
    BytesCurve curve;
    curve.SetUserData(-1834567890);
    // The base part is four bytes, the user data alone.
    ASSERT_EQ(curve.SerializedSize(), 4);
    unsigned char bytes[8] = {};
    unsigned char* cursor = bytes;
    ASSERT_EQ(curve.Serialize(cursor), GEO_OK);
    EXPECT_EQ(cursor, bytes + 4);
    // The negative value is checked through its two's-complement bytes, lowest first.
    const std::uint32_t u = static_cast<std::uint32_t>(-1834567890);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], (u >> (8 * i)) & 0xFF);

    unsigned char* reader = bytes;
    // Reading must undo writing, sign included.
    const BytesCurve read(reader);
    EXPECT_EQ(reader, bytes + 4);
    EXPECT_EQ(read.GetUserData(), -1834567890);
}

TEST(CCurveState, CopyTakesFlagsAndUserDataButNotTheExtentsCache) {
    BytesCurve curve;
    curve.SetUserData(42);
    curve.SetAs2DCurve(true);
    curve.SetVisibility(static_cast<VISIBILITY>(3));
    const BytesCurve copy(curve);
    EXPECT_EQ(copy.GetUserData(), 42);
    EXPECT_TRUE(copy.Is2DCurve());
    EXPECT_EQ(copy.Visibiity(), 3);
    // The extents cache is not copied; a copy starts without one.
    EXPECT_EQ(copy.GetExtentsPtr(), nullptr);
    const BytesCurve fresh;
    EXPECT_EQ(fresh.GetUserData(), 0);
    EXPECT_FALSE(fresh.Is2DCurve());
    // A new curve starts with user data 0, not 2D, and default visibility.
    EXPECT_EQ(fresh.Visibiity(), VISIBILITY_DEFAULT);
}
