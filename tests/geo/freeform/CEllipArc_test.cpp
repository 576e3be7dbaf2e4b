/*
 * Tests an elliptical-arc curve and its closed counterpart, the ellipse, against independent
 * references: closed-form formulas, long-double evaluation, Simpson quadrature, dense sampling and
 * golden-section refinement. TiltedEllipse puts the curve in a plane that is not aligned with any
 * axis, so no check passes just because a coordinate is zero. The file-local helpers
 * RefinedExtreme and SampledNearest only call Evaluate, so they give expectations that do not
 * depend on the routines under test. Each test builds its own arcs and checks GEO_* statuses, and
 * curves handed back through raw pointers are wrapped in unique_ptr.
 */
#include "geo/freeform/CEllipArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CMappedCurve.h"
#include "geo/curves/CRay.h"
#include "geo/freeform/CEllipse.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "support/TestCurves.h"

using testcurves::RecordingSink;

namespace {

// Two full-turn constants are kept apart: kTwoPi is used in geometric checks, while kArcTurn is
// what tests pass when an arc must count as a whole turn, for Closed, visitor dispatch and the
// offset and extents cases.
constexpr double kTwoPi = 6.283185307179586;  // the nearest double, for geometry checks
constexpr double kArcTurn = 6.2831853071796;  // the arcs' own full turn

// An ellipse in a tilted plane: semi-axes 3 and 1.5 along two perpendicular
// unit vectors u, v of the plane with normal (1, 2, 2)/3, centre (1, -2, 0.5).
struct TiltedEllipse {
    // The centre is off the origin in all three coordinates, so a dropped translation shows up in
    // every component.
    C3Point center{1, -2, 0.5};
    // u dotted with (1, 2, 2) gives 2 - 4 + 2 = 0, so u lies in the plane, and its squared length
    // is (4 + 4 + 1) / 9 = 1.
    C3Point u{2.0 / 3, -2.0 / 3, 1.0 / 3};  // unit, perpendicular to the normal
    // v is perpendicular to u, since 4/9 - 2/9 - 2/9 = 0. It is also a unit vector, so a and b are
    // the true semi-axes.
    C3Point v{2.0 / 3, 1.0 / 3, -2.0 / 3};  // normal x u
    // The semi-axes differ, so this is a true ellipse and never a circle. Curvature, length and
    // nearest-point checks then exercise the general path.
    double a = 3.0, b = 1.5;
    // The arc is centre + cos t * (a u) + sin t * (b v), which is the same curve and parameter as
    // Point, so both can be compared at one t.
    CEllipArc Arc(double start, double end) const {
        return CEllipArc(center, u * a, v * b, start, end);
    }
    // long-double reference point
    void Point(long double t, long double out[3]) const {
        // Each coordinate is summed in long double. The reference error is then far below the
        // 1e-14 tolerances the tests apply.
        for (int k = 0; k < 3; ++k)
            out[k] = (long double)center.Coordinate(k) +
                     std::cos(t) * a * (long double)u.Coordinate(k) +
                     std::sin(t) * b * (long double)v.Coordinate(k);
    }
};

// A tolerance of 0 makes this an exact, component-wise equality check.
void ExpectNear(const C3Point& p, const C3Point& q, double tol) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

}  // namespace

// The period's bit pattern is compared, not its value. Any other rounding of the full turn fails,
// even one that EXPECT_DOUBLE_EQ would accept.
TEST(CEllipArcConstants, FullTurnHasTheArcsOwnBits) {
    CEllipArc arc;
    std::uint64_t bits = 0;
    const double period = arc.Period();
    std::memcpy(&bits, &period, 8);
    EXPECT_EQ(bits, 0x401921fb54442d28ULL);
    // A default-constructed arc ends exactly at one period.
    EXPECT_EQ(arc.End(), period);
}

// The sampled parameters include both domain ends, -1.0 and 2.5, as well as interior points on
// both sides of zero.
TEST(CEllipArc, EvaluatesAgainstClosedFormInATiltedPlane) {
    const TiltedEllipse e;
    const CEllipArc arc = e.Arc(-1.0, 2.5);
    for (double t : {-1.0, -0.3, 0.0, 0.7, 1.9, 2.5}) {
        long double ref[3];
        e.Point(t, ref);
        C3Point p, d;
        ASSERT_EQ(arc.Evaluate(t, p), GEO_OK);
        EXPECT_NEAR(p.x, (double)ref[0], 1e-14);
        EXPECT_NEAR(p.y, (double)ref[1], 1e-14);
        EXPECT_NEAR(p.z, (double)ref[2], 1e-14);
        ASSERT_EQ(arc.EvaluateTangent(t, p, d), GEO_OK);
        // The expected tangent is the derivative of the closed form, -a sin t u + b cos t v, at
        // its unnormalised length.
        ExpectNear(d, e.u * (-e.a * std::sin(t)) + e.v * (e.b * std::cos(t)), 1e-14);
    }
}

// The derivatives of cos and sin repeat with period four. Here d[0] is the point and d[k] is the
// k-th derivative, so the array needs 7 entries for order 6.
TEST(CEllipArc, DerivativesRepeatEveryFourth) {
    const TiltedEllipse e;
    const CEllipArc arc = e.Arc(0, 1);
    C3Point d[7];
    ASSERT_EQ(arc.EvaluateDerivatives(0.8, 6, d), GEO_OK);
    // The fourth derivative equals the point relative to the centre, and the second derivative is
    // its negative.
    ExpectNear(d[4], d[0] - e.center, 1e-15);
    // Zero tolerance: the fifth and sixth derivatives must equal the first and second bit for bit.
    ExpectNear(d[5], d[1], 0);
    ExpectNear(d[6], d[2], 0);
    ExpectNear(d[3], -d[1], 0);
    ExpectNear(d[2], -(d[0] - e.center), 1e-15);
}

// Parameters that are too large or not finite return GEO_NOT_SUPPORTED but still write a point.
// That point is at t = 0: centre (0,0,0) plus major (2,0,0) gives (2,0,0).
TEST(CEllipArc, LargeOrNonFiniteParametersEvaluateAtZeroWithMinusOne) {
    const CEllipArc arc(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0, kArcTurn);
    C3Point p;
    EXPECT_EQ(arc.Evaluate(1001, p), GEO_NOT_SUPPORTED);
    ExpectNear(p, C3Point(2, 0, 0), 0);
    EXPECT_EQ(arc.Evaluate(std::nan(""), p), GEO_NOT_SUPPORTED);
    ExpectNear(p, C3Point(2, 0, 0), 0);
    C3Point q;
    // Reduced by the arcs' own full turn (fmod is exact).
    EXPECT_EQ(arc.Evaluate(-7, p), GEO_OK);
    // -7 is reduced by the arc's own full turn, so it must land exactly on -7 + kArcTurn.
    arc.Evaluate(-7 + kArcTurn, q);
    ExpectNear(p, q, 0);
}

// Each case is a radius-2 circle, since major and minor have length 2 and are perpendicular. So
// |k| is 1/2 and the speed is 2 at every t, and only the sign of k varies. The sign is positive
// when major x minor points along the given normal.
TEST(CEllipArc, SignedCurvatureAndSpeed) {
    struct Case {
        C3Point major, minor, normal;
        double expectedSign;
    };
    const TiltedEllipse e;
    const C3Point n = e.u.Cross(e.v);
    const Case cases[] = {
        {C3Point(2, 0, 0), C3Point(0, 2, 0), C3Point(0, 0, 1), 1.0},    // counter-clockwise
        {C3Point(2, 0, 0), C3Point(0, -2, 0), C3Point(0, 0, 1), -1.0},  // clockwise
        {e.u * 2, e.v * 2, n, 1.0},                                     // tilted plane
        {e.u * 2, e.v * -2, n, -1.0},
    };
    for (const Case& c : cases) {
        // Only the centre is shared by the cases, and it does not affect curvature or speed.
        const CEllipArc arc(C3Point(5, 1, 0), c.major, c.minor, 0, kArcTurn);
        C3Point p;
        C3Vector tangent;
        const C3Vector normal(c.normal);
        double k = 0, speed = 0;
        ASSERT_EQ(arc.EvaluateCurvature(0.9, p, tangent, k, &speed, &normal), GEO_OK);
        EXPECT_NEAR(k, c.expectedSign * 0.5, 1e-14);
        EXPECT_NEAR(speed, 2.0, 1e-14);
    }
    // An ellipse: k = ab / (a^2 sin^2 + b^2 cos^2)^(3/2), speed its root.
    const CEllipArc ellipse = e.Arc(0, kArcTurn);
    // At t = 0, q = b^2 = 2.25, so k = 4.5 / 2.25^1.5 = 4/3 and the speed is 1.5.
    for (double t : {0.0, 0.4, 1.3, 2.9}) {
        C3Point p;
        C3Vector tangent;
        const C3Vector normal(n);
        double k = 0, speed = 0;
        ASSERT_EQ(ellipse.EvaluateCurvature(t, p, tangent, k, &speed, &normal), GEO_OK);
        const double q =
            e.a * e.a * std::sin(t) * std::sin(t) + e.b * e.b * std::cos(t) * std::cos(t);
        EXPECT_NEAR(k, e.a * e.b / std::pow(q, 1.5), 1e-13);
        EXPECT_NEAR(speed, std::sqrt(q), 1e-14);
    }
}

// The expected 5.0 is radius 2.5 times a sweep of magnitude 2.0 from the last two constructor
// arguments. The status comes back through the reference argument.
TEST(CEllipArc, LengthOfCirclesAndEllipses) {
    long status = 0;
    const CEllipArc circle(2.5, C3Point(1, 1, 0), 0.3, -2.0, status);
    ASSERT_EQ(status, GEO_OK);
    double length = 0;
    ASSERT_EQ(circle.Length(length), GEO_OK);
    EXPECT_NEAR(length, 5.0, 1e-14);

    // Ellipse: a long-double Simpson integral of the speed as the reference.
    const TiltedEllipse e;
    const CEllipArc arc = e.Arc(-0.4, 2.2);
    // Simpson's rule needs an even n. With n = 20000 over [-0.4, 2.2], h = 1.3e-4, which makes the
    // quadrature error far below the 1e-9 tolerance.
    const int n = 20000;
    const long double h = (2.2L + 0.4L) / n;
    long double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const long double t = -0.4L + i * h;
        const long double s = std::sqrt(e.a * e.a * std::sin(t) * std::sin(t) +
                                        e.b * e.b * std::cos(t) * std::cos(t));
        // The weights are 1, 4, 2, 4, ..., 2, 4, 1: the ends get 1 and the odd and even interior
        // samples get 4 and 2.
        sum += s * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    ASSERT_EQ(arc.Length(length), GEO_OK);
    EXPECT_NEAR(length, (double)(sum * h / 3), 1e-9);

    // Equal but oblique semi-diameters describe an ellipse, not a circle:
    // (1, 0) and (0.6, 0.8) span semi-axes sqrt(1.6) and sqrt(0.4).
    const CEllipArc oblique(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0.6, 0.8, 0), 0, kArcTurn);
    double radius = 0;
    // A circle check on the lengths of the two vectors alone would wrongly report this curve as a
    // circle.
    EXPECT_FALSE(oblique.IsCircle(radius));
    const CEllipArc principal(C3Point(0, 0, 0), C3Point(std::sqrt(1.6), 0, 0),
                              C3Point(0, std::sqrt(0.4), 0), 0, kArcTurn);
    double expected = 0;
    ASSERT_EQ(oblique.Length(length), GEO_OK);
    ASSERT_EQ(principal.Length(expected), GEO_OK);
    // Each length comes from its own quadrature, hence the looser 1e-7.
    EXPECT_NEAR(length, expected, 1e-7);         // two quadratures of one ellipse
    EXPECT_GT(std::fabs(length - kTwoPi), 0.1);  // not the circle's r * sweep
}

// The closed counterclockwise ellipse with a = 2 and b = 1 must give 2 * pi * a * b = 4 pi.
// Reversing it flips the sign.
TEST(CEllipArc, AreaIntegralIsTwiceTheSignedArea) {
    // Closed ellipse: 2 pi a b (twice the area), negative when clockwise.
    const CEllipArc ccw(C3Point(3, -1, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0.5, 0.5 + kArcTurn);
    double area = 0;
    C3Point z(0, 0, 1);
    // The normal (0,0,1) fixes which sense of travel counts as positive.
    ccw.UpdateAreaIntegral(area, &z);
    // Evaluated left to right, this is 4 * kTwoPi / 2 = 4 pi, which is twice the area pi * 2 * 1.
    EXPECT_NEAR(area, 2 * kTwoPi * 2 * 1 / 2 * 1, 1e-9);
    CEllipArc cw(ccw);
    cw.Reverse();
    area = 0;
    cw.UpdateAreaIntegral(area, &z);
    EXPECT_NEAR(area, -2 * kTwoPi, 1e-9);
    // A half circle closed by its chord: the arc and the chord sum to 2 * (pi r^2 / 2).
    const CEllipArc half(C3Point(1, 2, 0), C3Point(3, 0, 0), C3Point(0, 3, 0), 0,
                         3.141592653589793);
    area = 0;
    // A null normal is accepted here. The chord's call on the next lines uses z.
    half.UpdateAreaIntegral(area, nullptr);
    C3Point s, t;
    half.GetStartPoint(s);
    half.GetEndPoint(t);
    // The chord runs from the arc's end back to its start, so arc plus chord form a closed loop.
    // Their sum is twice the half-disc area, 2 * (9 pi / 2) = 9 pi.
    CLine chord(t, s);
    chord.UpdateAreaIntegral(area, &z);
    EXPECT_NEAR(area, 3.141592653589793 * 9, 1e-9);
}

// The extreme of coordinate k (sign +1 largest, -1 smallest) over the arc:
// the best of dense samples, refined by golden sections between its
// neighbours (the coordinate is unimodal there).
double RefinedExtreme(const CEllipArc& arc, int k, double sign) {
    // It takes 2001 evenly spaced samples, from index 0 through n.
    const int n = 2000;
    const double a = arc.Start(), h = (arc.End() - a) / n;
    auto value = [&](double t) {
        C3Point p;
        arc.Evaluate(t, p);
        return sign * p.Coordinate(k);
    };
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (value(a + i * h) > value(a + best * h)) best = i;
    // The bracket spans the best sample's neighbours and is clamped to the domain when the best
    // sample is an end.
    double lo = a + std::max(best - 1, 0) * h, hi = a + std::min(best + 1, n) * h;
    const double g = 0.6180339887498949;
    for (int i = 0; i < 100; ++i) {
        const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        // If x2 scores higher, the maximum lies right of x1, so the left part is dropped.
        // Otherwise it is dropped from the right. After 100 steps the bracket has shrunk by a
        // factor of 0.618^100.
        if (value(x1) < value(x2)) {
            lo = x1;
        } else {
            hi = x2;
        }
    }
    // Taking the max with the sampled best guards the case where the extreme sits at a domain end.
    // Multiplying by sign turns a minimum search back into the real coordinate.
    return sign * std::max(value(lo), value(a + best * h));
}

// The three domains are a full turn, one that crosses zero and one reaching past pi, so the
// extremes come both from interior turning points and from ends.
TEST(CEllipArc, ExtentsTouchTheRefinedExtremes) {
    const TiltedEllipse e;
    for (const auto& domain :
         {std::make_pair(0.0, kArcTurn), std::make_pair(-2.0, 0.7), std::make_pair(1.0, 4.0)}) {
        const CEllipArc arc = e.Arc(domain.first, domain.second);
        CExtents box, tight;
        ASSERT_EQ(arc.UpdateExtents(0, 0, box, nullptr), GEO_OK);
        ASSERT_EQ(arc.UpdateTightExtents(0, tight, nullptr), GEO_OK);
        const double boxLo[3] = {box.MinX(), box.MinY(), box.MinZ()};
        const double boxHi[3] = {box.MaxX(), box.MaxY(), box.MaxZ()};
        const double tightLo[3] = {tight.MinX(), tight.MinY(), tight.MinZ()};
        const double tightHi[3] = {tight.MaxX(), tight.MaxY(), tight.MaxZ()};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(boxLo[k], RefinedExtreme(arc, k, -1.0), 1e-12);
            EXPECT_NEAR(boxHi[k], RefinedExtreme(arc, k, 1.0), 1e-12);
            // Exact equality: the tight box must match the ordinary box bit for bit.
            EXPECT_EQ(tightLo[k], boxLo[k]);
            EXPECT_EQ(tightHi[k], boxHi[k]);
        }
    }
}

TEST(CEllipArc, ClosedAndDomainSetters) {
    // A start of 0.5 plus kArcTurn makes the arc span one full turn, so Closed reports true.
    CEllipArc arc(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 0.5, 0.5 + kArcTurn);
    EXPECT_TRUE(arc.Closed());
    // A span of 5e-7 and a NaN end are both rejected. The domain stays as it was until the valid
    // SetDomain(1, 2).
    EXPECT_EQ(arc.SetDomain(1, 1.0000005), GEO_NOT_SUPPORTED);
    EXPECT_EQ(arc.SetDomain(1, std::nan("")), GEO_NOT_SUPPORTED);
    EXPECT_EQ(arc.SetDomain(1, 2), GEO_OK);
    EXPECT_FALSE(arc.Closed());
    // Trims outside the current [1, 2] are refused: 2.5 lies past the end and 0.5 before the
    // start.
    EXPECT_EQ(arc.TrimStart(2.5), GEO_NOT_SUPPORTED);
    EXPECT_EQ(arc.TrimEnd(0.5), GEO_NOT_SUPPORTED);
    EXPECT_EQ(arc.TrimStart(1.5), GEO_OK);
    EXPECT_EQ(arc.TrimEnd(1.75), GEO_OK);
    EXPECT_EQ(arc.Start(), 1.5);
    EXPECT_EQ(arc.End(), 1.75);
}

// The domain [-0.5, 2.0] becomes one in which the old point at 0.5 appears at -0.5. So reversal
// maps a parameter t to -t while the start and end points swap.
TEST(CEllipArc, ReverseKeepsThePointsAndSwapsTheEnds) {
    const TiltedEllipse e;
    CEllipArc arc = e.Arc(-0.5, 2.0);
    C3Point s0, e0, s1, e1, m0, m1;
    arc.GetStartPoint(s0);
    arc.GetEndPoint(e0);
    arc.Evaluate(0.5, m0);
    ASSERT_EQ(arc.Reverse(), GEO_OK);
    arc.GetStartPoint(s1);
    arc.GetEndPoint(e1);
    arc.Evaluate(-0.5, m1);
    ExpectNear(s1, e0, 1e-14);
    ExpectNear(e1, s0, 1e-14);
    ExpectNear(m1, m0, 1e-14);
}

// Each map also translates by (1, 2, 3), so the origin-centred arc moves as well as deforms.
TEST(CEllipArc, TransformMakesAxesPrincipalAndKeepsEveryPoint) {
    // A shear turns perpendicular axes into conjugate ones; a mirror turns the
    // direction of travel.
    const double shear[9] = {1, 0.7, 0, 0, 1, 0, 0, 0, 1};
    const double mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const double* m : {shear, mirror}) {
        const CAffine map(m, C3Point(1, 2, 3));
        const CEllipArc original(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0.3, 2.1);
        CEllipArc arc(original);
        // Transform takes a non-const reference, hence the cast on the const map.
        ASSERT_EQ(arc.Transform(const_cast<CAffine&>(map)), GEO_OK);
        // After the shear, the stored axes must be perpendicular again and not the sheared
        // conjugate pair.
        EXPECT_NEAR(arc.MajorAxis().Dot(arc.MinorAxis()), 0.0, 1e-12);
        for (double f : {0.0, 0.25, 0.5, 1.0}) {
            C3Point p, image, q;
            original.Evaluate(0.3 + 1.8 * f, p);
            map.ApplyToPoint(p, image);
            // Points are compared at equal fractions of each domain, because the transformed arc
            // may carry a different parameter range.
            arc.Evaluate(arc.Start() + (arc.End() - arc.Start()) * f, q);
            ExpectNear(q, image, 1e-12);
        }
    }
}

TEST(CEllipArc, NearestPointOfACircleAgainstDenseSampling) {
    long status = 0;
    // The circle has radius 2 about (1,1) with parameters 0.5 to 3.0, as the sampling loop below
    // and the end check both assume.
    const CEllipArc arc(2.0, C3Point(1, 1, 0), 0.5, 2.5, status);
    for (const C3Point& q : {C3Point(4, 3, 0), C3Point(1.5, 1.2, 0), C3Point(-3, -1, 0)}) {
        C3Point foot;
        double t = 0, distance = 0;
        // The last argument bounds the accepted distance. 1e30 admits any point.
        const long st = arc.PullBack(q, foot, t, distance, 1e-9, 1e30);
        double best = 1e30;
        double bestT = 0;
        for (int i = 0; i <= 20000; ++i) {
            const double u = 0.5 + 2.5 * i / 20000.0;
            C3Point p;
            arc.Evaluate(u, p);
            if (p.DistanceTo(q) < best) {
                best = p.DistanceTo(q);
                bestT = u;
            }
        }
        // GEO_NO_RESULT is allowed only when dense sampling also puts the nearest point at an end.
        if (st == GEO_NO_RESULT) {
            // The circle's nearest point is off the arc: the sampled best is an end.
            EXPECT_TRUE(bestT == 0.5 || bestT == 3.0);
            continue;
        }
        ASSERT_EQ(st, GEO_OK);
        EXPECT_NEAR(distance, best, 1e-6);
        EXPECT_NEAR(t, bestT, 1e-3);
    }
    // At the centre every point is nearest: the middle of the arc.
    C3Point foot;
    double t = 0, distance = 0;
    ASSERT_EQ(arc.PullBack(C3Point(1, 1, 0), foot, t, distance, 1e-9, 1e30), GEO_OK);
    // Every point of the circle is equally near the centre, so the middle parameter (0.5 + 3.0) /
    // 2 = 1.75 is chosen.
    EXPECT_DOUBLE_EQ(t, 1.75);
    EXPECT_NEAR(distance, 2.0, 1e-14);
    // With the bound lowered to 1.75, the centre's distance of 2 exceeds it and no result is
    // returned.
    EXPECT_EQ(arc.PullBack(C3Point(1, 1, 0), foot, t, distance, 1e-9, 1.75), GEO_NO_RESULT);
}

// Dense sampling of [from, to]: the smallest distance to q.
double SampledNearest(const CEllipArc& arc, const C3Point& q, double from, double to) {
    double best = 1e30;
    // It takes 40001 samples, including both ends of [from, to].
    for (int i = 0; i <= 40000; ++i) {
        C3Point p;
        arc.Evaluate(from + (to - from) * i / 40000, p);
        best = std::fmin(best, p.DistanceTo(q));
    }
    return best;
}

TEST(CEllipArc, NearestPointOfAnEllipseAgainstDenseSampling) {
    const TiltedEllipse e;
    const CEllipArc whole = e.Arc(0, kArcTurn);
    const CEllipArc part = e.Arc(-0.8, 2.0);
    const C3Point n = e.u.Cross(e.v);
    // Outside, inside near the centre (where the circle estimate points at the
    // far end), exactly at the centre, and off the plane.
    const C3Point points[] = {
        e.center + e.u * 5 + e.v * 2,   e.center + e.u * 0.1 + e.v * 0.01, e.center,
        e.center - e.u * 1 + e.v * 0.3, e.center + e.u * 2 + n * 1.5,      e.center - e.v * 4};
    for (const C3Point& q : points) {
        C3Point foot;
        double t = 0, distance = 0;
        ASSERT_EQ(whole.PullBack(q, foot, t, distance, 1e-9, 1e30), GEO_OK);
        EXPECT_NEAR(distance, SampledNearest(whole, q, 0, kTwoPi), 1e-6);
        // The returned foot must lie at the returned distance from q, not merely at some point of
        // the arc.
        EXPECT_NEAR(foot.DistanceTo(q), distance, 1e-12);
        // GetNearestPoint on the partial arc must find the same minimum that sampling finds over
        // its own domain.
        ASSERT_EQ(part.GetNearestPoint(q, foot, t, distance, 0), GEO_OK);
        EXPECT_NEAR(distance, SampledNearest(part, q, -0.8, 2.0), 1e-6);
    }
}

TEST(CEllipArc, PerpendicularFootOfAnEllipseIsTheSampledNearest) {
    // The ellipse has a = 3 and b = 1.5 about (1,-1). The full turn lets the sampling loop run
    // over [0, kTwoPi).
    const CEllipArc arc(C3Point(1, -1, 0), C3Point(3, 0, 0), C3Point(0, 1.5, 0), 0, kArcTurn);
    // Outside, inside, near the centre (two feet with nearly the same x, which
    // the quartic merges), on the axis lines.
    for (const C3Point& q : {C3Point(5, 2, 0), C3Point(1.8, -0.6, 0), C3Point(-2, -3.5, 0),
                             C3Point(1.1, -0.99, 0), C3Point(1, 2, 0), C3Point(5, -1, 0)}) {
        C3Point foot;
        double t = 0;
        // The query point is passed twice. The returned foot must lie on the arc at the returned
        // t.
        ASSERT_EQ(arc.PerpendicularThru(q, q, foot, t), GEO_OK);
        C3Point onArc;
        arc.Evaluate(t, onArc);
        ExpectNear(foot, onArc, 1e-12);
        double best = 1e30;
        for (int i = 0; i < 40000; ++i) {
            C3Point p;
            arc.Evaluate(kTwoPi * i / 40000, p);
            best = std::fmin(best, p.DistanceTo(q));
        }
        EXPECT_NEAR(foot.DistanceTo(q), best, 1e-6);
    }
    // From below, the upper arc still has a foot: the far one, whose normal
    // passes through the point too.
    const CEllipArc upper(C3Point(0, 0, 0), C3Point(3, 0, 0), C3Point(0, 1.5, 0), 0.2, 2.9);
    C3Point foot, d;
    double t = 0;
    const C3Point below(0.5, -4, 0);
    ASSERT_EQ(upper.PerpendicularThru(below, below, foot, t), GEO_OK);
    // The foot chosen for a point below the upper arc is on the far side, with y > 0.
    EXPECT_GT(foot.y, 0.0);
    upper.EvaluateTangent(t, foot, d);
    // A perpendicular foot means the line to the point is orthogonal to the tangent there.
    EXPECT_NEAR((below - foot).Dot(d), 0.0, 1e-9);
    // On the major-axis line only the nearer axis end is tried; it is off the arc.
    EXPECT_EQ(upper.PerpendicularThru(C3Point(5, 0, 0), C3Point(5, 0, 0), foot, t), GEO_NO_RESULT);
}

TEST(CEllipArc, ProjectedPullBackSeesTheArcAlongADirection) {
    const TiltedEllipse e;
    const CEllipArc arc = e.Arc(-0.8, 2.0);
    // The view direction is not normalised. along is its unit form, used to build points on the
    // sight line.
    const C3Vector view(0.3, -0.2, 1.0);
    C3Point along = view.AsPoint();
    along.Normalize();
    for (double t0 : {-0.5, 0.4, 1.9}) {
        C3Point p;
        arc.Evaluate(t0, p);
        // A point on the sight line through the arc point, far in front.
        double t = 99;
        // A return of 1 reports a hit. Any point on the sight line through an arc point must find
        // that point's parameter, so the distance 7 along the line does not matter.
        ASSERT_EQ(arc.ProjectedPullBack(p + along * 7.0, view, 1e-6, t), 1);
        EXPECT_NEAR(t, t0, 1e-9);
        // Moved 0.1 off the seen curve (across the sight line, normal to the
        // seen tangent): the same foot, at distance 0.1.
        C3Point d;
        arc.EvaluateTangent(t0, p, d);
        // The tangent is projected into the viewing plane by removing its component along the
        // sight line.
        const C3Point seenTangent = d - along * d.Dot(along);
        C3Point off = along.Cross(seenTangent);
        off.Normalize();
        const C3Point q = p + along * 7.0 + off * 0.1;
        // The point is 0.1 off the seen curve. A tolerance of 0.099 must reject it and 0.101 must
        // accept it, so the tolerance is a distance in the projected view.
        EXPECT_EQ(arc.ProjectedPullBack(q, view, 0.099, t), 0);
        ASSERT_EQ(arc.ProjectedPullBack(q, view, 0.101, t), 1);
        EXPECT_NEAR(t, t0, 1e-9);
    }
}

TEST(CEllipArc, LinearizeCountsAndEndPoints) {
    // A radius-2 circle sweeping 3 radians.
    const CEllipArc arc(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 2, 0), 0.0, 3.0);
    struct Case {
        double tolerance;
        int skip;
        std::size_t points;
    };
    // 1e-12 would need about 1e6 chords: at most 100. A tolerance above 4R
    // has no chord angle: 4 chords. NaN and negative tolerances: 4.
    const Case cases[] = {{1e-12, 0, 101},      {1e-300, 0, 101}, {100.0, 0, 5},
                          {std::nan(""), 0, 5}, {-1.0, 0, 5},     {1e-12, 1, 100}};
    for (const Case& c : cases) {
        RecordingSink sink(c.skip);
        ASSERT_EQ(arc.LinearizeRange(0.0, 3.0, c.tolerance, nullptr, sink), GEO_OK);
        ASSERT_EQ(sink.entries.size(), c.points) << c.tolerance;
        C3Point end;
        arc.Evaluate(3.0, end);
        // The final point must be the exact end point at exactly t = 3.0, with no rounding drift
        // from summed steps.
        ExpectNear(sink.entries.back().point, end, 0);
        EXPECT_EQ(sink.entries.back().t, 3.0);
        for (const auto& entry : sink.entries) {
            C3Point p;
            arc.Evaluate(entry.t, p);
            ExpectNear(entry.point, p, 1e-12);
        }
    }
    // A moderate tolerance: every chord within it.
    RecordingSink sink;
    arc.LinearizeRange(0.0, 3.0, 0.01, nullptr, sink);
    const double chordAngle = 3.0 / (sink.entries.size() - 1);
    // With n chords, each spans 3/n radians. Its sagitta R(1 - cos(angle/2)), with R = 2, must
    // stay within the tolerance.
    EXPECT_LE(2.0 * (1 - std::cos(chordAngle / 2)), 0.01);
    // A failing sink stops the walk with its status.
    RecordingSink failing;
    failing.failAfter = 2;
    // The sink fails after recording two points. LinearizeRange must stop and pass the sink's own
    // status, 7, through unchanged.
    EXPECT_EQ(arc.LinearizeRange(0.0, 3.0, 0.01, nullptr, failing), 7);
    EXPECT_EQ(failing.entries.size(), 2u);
}

TEST(CEllipArc, PolylineEdgesOfCircles) {
    struct Case {
        double sweep;
        C3Point minor;
        int count;
        double bulge;
    };
    // The cases use radius 2 about (1,1). A full turn is split into two semicircle edges of bulge
    // +-1. Just under a full turn gives a single edge with bulge tan(sweep/4). A half turn gives
    // one edge with tan(pi/4) = 1, and a 1e-7 sweep gives no edge.
    const Case cases[] = {
        {kArcTurn, C3Point(0, 2, 0), 2, 1.0},
        {kArcTurn, C3Point(0, -2, 0), 2, -1.0},
        {kArcTurn - 0.002, C3Point(0, 2, 0), 1, std::tan((kArcTurn - 0.002) / 4)},
        {3.141592653589793, C3Point(0, 2, 0), 1, 1.0},
        {1e-7, C3Point(0, 2, 0), 0, 0.0},
    };
    for (const Case& c : cases) {
        CEllipArc arc(C3Point(1, 1, 0), C3Point(2, 0, 0), c.minor, 0.0, c.sweep);
        C3Point points[2];
        // The bulges start at 9 and count at -1, so values that were never written are caught.
        double bulges[2] = {9, 9};
        int count = -1;
        ASSERT_EQ(arc.GetPolylineEdges(points, bulges, count), GEO_OK);
        EXPECT_EQ(count, c.count);
        // The first point is always the start, centre (1,1) plus major (2,0), for every case
        // including the one with no edge.
        ExpectNear(points[0], C3Point(3, 1, 0), 0);
        if (count > 0) {
            EXPECT_NEAR(bulges[0], c.bulge, 1e-12);
        }
        if (count == 2) {
            EXPECT_EQ(bulges[1], bulges[0]);
            // The second edge starts at the diametrically opposite point (-1, 1, 0).
            ExpectNear(points[1], C3Point(-1, 1, 0), 1e-12);
        }
    }
    CEllipArc ellipse(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0.0, 1.0);
    C3Point points[2];
    double bulges[2];
    int count = 5;
    // Only circles become bulged edges. For an ellipse the call fails and count is reset from 5 to
    // 0.
    EXPECT_EQ(ellipse.GetPolylineEdges(points, bulges, count), GEO_NOT_SUPPORTED);
    EXPECT_EQ(count, 0);
}

TEST(CEllipArc, CircleOffsetGoesToTheLeftOfTravel) {
    const C3Vector up(0, 0, 1);
    struct Case {
        C3Point minor;
        double distance;
        double radius;  // expected, 0 for GEO_DEGENERATE
    };
    // With up as the normal, the left side is inside for counterclockwise travel and outside for
    // clockwise travel. Distance 2 on radius 2 collapses to a point, and 3 would give radius -1.
    // Both return GEO_DEGENERATE.
    const Case cases[] = {
        {C3Point(0, 2, 0), 0.5, 1.5},  // counter-clockwise: the left is inside
        {C3Point(0, 2, 0), -0.5, 2.5},
        {C3Point(0, -2, 0), 0.5, 2.5},  // clockwise: the left is outside
        {C3Point(0, 2, 0), 2.0, 0.0},   // collapsed
        {C3Point(0, 2, 0), 3.0, 0.0},   // turned inside out
    };
    for (const Case& c : cases) {
        const CEllipArc arc(C3Point(1, 1, 0), C3Point(2, 0, 0), c.minor, 0.2, 1.2);
        CCurve* result = nullptr;
        const long status = arc.Offset(c.distance, result, up);
        if (c.radius == 0.0) {
            EXPECT_EQ(status, GEO_DEGENERATE);
            // On failure no curve is handed back.
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_EQ(status, GEO_OK);
        std::unique_ptr<CCurve> owned(result);
        C3Point p, q, d;
        arc.EvaluateTangent(0.7, p, d);
        result->Evaluate(0.7, q);
        // The generic rule: P + distance * unit(N x P').
        C3Point side = C3Point(0, 0, 1).Cross(d);
        side.Normalize();
        ExpectNear(q, p + side * c.distance, 1e-12);
        EXPECT_NEAR(q.DistanceTo(C3Point(1, 1, 0)), c.radius, 1e-12);
    }
    // The line follows the same rule.
    CLine line(C3Point(0, 0, 0), C3Point(1, 0, 0));
    CCurve* moved = nullptr;
    // Travel along +x with up as the normal puts the left at +y, so the start moves to (0, 0.5,
    // 0).
    ASSERT_EQ(line.Offset(0.5, moved, up), GEO_OK);
    std::unique_ptr<CCurve> owned(moved);
    C3Point s;
    moved->GetStartPoint(s);
    ExpectNear(s, C3Point(0, 0.5, 0), 1e-15);
}

TEST(CEllipArc, CheckOffsetAgainstTheCurvatureRadius) {
    const C3Vector up(0, 0, 1);
    // Ellipse a = 2, b = 1: sharpest radius b^2/a = 0.5 at the ends of the major axis.
    const CEllipArc whole(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0, kArcTurn);
    EXPECT_EQ(whole.CheckOffset(0.49, up), GEO_OK);
    EXPECT_EQ(whole.CheckOffset(0.51, up), GEO_OUT_OF_TOLERANCE);
    // A negative distance moves outward. The convex side never folds, whatever the size.
    EXPECT_EQ(whole.CheckOffset(-5.0, up), GEO_OK);  // the convex side
    // Near the minor axis end only: radius a^2/b = 4 there, the sharpest
    // inside the domain is at its ends.
    const CEllipArc top(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 1.4, 1.7);
    const double t = 1.4;
    const double speed = std::sqrt(4 * std::sin(t) * std::sin(t) + std::cos(t) * std::cos(t));
    const double radius = speed * speed * speed / 2.0;
    EXPECT_EQ(top.CheckOffset(radius * 0.99, up), GEO_OK);
    EXPECT_EQ(top.CheckOffset(radius * 1.01, up), GEO_OUT_OF_TOLERANCE);
}

TEST(CEllipArc, TangentThroughAPoint) {
    // Unit circle; the tangents from (2, 0) touch at +-60 degrees.
    const CEllipArc arc(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), -3, 3);
    double t = 0;
    ASSERT_EQ(arc.FindTangentAlong(C3Point(2, 0, 0), 1.0, t), GEO_OK);
    EXPECT_NEAR(t, 3.141592653589793 / 3, 1e-12);
    ASSERT_EQ(arc.FindTangentAlong(C3Point(2, 0, 0), -1.0, t), GEO_OK);
    EXPECT_NEAR(t, -3.141592653589793 / 3, 1e-12);
    const CEllipArc upper(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 2.0, 3.0);
    // The arc [2, 3] contains neither pi/3 nor -pi/3. A point inside the circle has no tangent at
    // all.
    EXPECT_EQ(upper.FindTangentAlong(C3Point(2, 0, 0), 1.0, t), GEO_NO_RESULT);
    EXPECT_EQ(upper.FindTangentAlong(C3Point(0.2, 0, 0), 1.0, t), GEO_NO_RESULT);  // inside
}

TEST(CEllipArc, CountInterceptsOfProbeRays) {
    // Upper half of the unit circle.
    CEllipArc arc(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 0, 3.141592653589793);
    struct Case {
        C3Point origin, direction;
        long status;
        int count;
    };
    // The probes are checked against the upper half of the unit circle. A ray along y = 1 is
    // tangent at the top. The ray from (1,-5) passes through the arc's start (1,0). Both count as
    // no result rather than as a crossing.
    const Case cases[] = {
        {C3Point(0, -5, 0), C3Point(0.1, 1, 0), GEO_OK, 1},       // crosses once
        {C3Point(-5, 0.5, 0), C3Point(1, 0, 0), GEO_OK, 2},       // twice
        {C3Point(5, 0.5, 0), C3Point(1, 0, 0), GEO_OK, 0},        // all behind
        {C3Point(-5, 1, 0), C3Point(1, 0, 0), GEO_NO_RESULT, 0},  // tangent
        {C3Point(1, -5, 0), C3Point(0, 1, 0), GEO_NO_RESULT, 0},  // through the start
        {C3Point(0, 0, 0), C3Point(0, 0, 0), GEO_NO_RESULT, 0},   // no direction
    };
    for (const Case& c : cases) {
        CRay probe(c.origin, c.direction);
        int count = 0;
        EXPECT_EQ(arc.CountIntercepts(probe, count), c.status);
        EXPECT_EQ(count, c.count);
    }
}

TEST(CEllipArc, ProjectToAPlane) {
    const TiltedEllipse e;
    const CEllipArc arc = e.Arc(0.3, 2.0);
    const CPlane xy;
    // A null direction gives the default projection, straight onto the plane.
    std::unique_ptr<CCurve> image(arc.ProjectTo(xy, nullptr, false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Type(), TYPE_ELLIPTICAL_ARC);
    for (double f : {0.0, 0.5, 1.0}) {
        C3Point p, q;
        arc.Evaluate(0.3 + 1.7 * f, p);
        // As with Transform, points are compared at equal fractions, since the image may have its
        // own domain.
        image->Evaluate(image->Start() + (image->End() - image->Start()) * f, q);
        ExpectNear(q, C3Point(p.x, p.y, 0), 1e-12);
    }
    // Seen edge-on, a circle in the xz plane projects onto a segment of the x axis.
    const CEllipArc upright(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 0, 1), 0, kArcTurn);
    std::unique_ptr<CCurve> segment(upright.ProjectTo(xy, nullptr, false));
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->Type(), TYPE_LINE);
    double length = 0;
    segment->Length(length);
    // Edge-on, the circle of radius 1 covers x from -1 to 1, a segment of length 2.
    EXPECT_NEAR(length, 2.0, 1e-12);
    // A projection direction inside the plane has no image.
    const C3Vector sideways(1, 0, 0);
    // A direction parallel to the plane never reaches it, so ProjectTo returns no curve.
    EXPECT_EQ(arc.ProjectTo(xy, &sideways, false), nullptr);
}

namespace {

// Distinct return values, 1 for an ellipse and 2 for an arc, show which overload the dispatch
// reached.
class KindVisitor : public CCurveVisitor {
  public:
    long VisitEllipse(CEllipse&) override { return 1; }
    long VisitEllipArc(CEllipArc&) override { return 2; }
};

}  // namespace

TEST(CEllipArc, VisitorsSeeWholeEllipsesAsEllipses) {
    KindVisitor visitor;
    CEllipArc whole(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 0, kArcTurn);
    // The parameter span falls just short of kArcTurn, so this must still be visited as an arc.
    CEllipArc part(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 0, 6.2831853051796);
    EXPECT_EQ(whole.Accept(visitor), 1);
    EXPECT_EQ(part.Accept(visitor), 2);
    // The test demands that AcceptGeneric on a whole turn returns GEO_OK rather than the visitor's
    // value. On a partial arc it returns the visitor's 2.
    EXPECT_EQ(whole.AcceptGeneric(visitor), GEO_OK);
    EXPECT_EQ(part.AcceptGeneric(visitor), 2);
    CEllipse ellipse(part);
    EXPECT_EQ(ellipse.Accept(visitor), 1);
}

TEST(CEllipse, TrimHandsOverAnArcAndDeletesItself) {
    // The arguments are the centre and the two axis end points. Relative to the centre (1,0,0),
    // they give a major semi-axis (2,0,0) and a minor semi-axis (0,1,0).
    CEllipse* ellipse = new CEllipse(C3Point(1, 0, 0), C3Point(3, 0, 0), C3Point(1, 1, 0));
    CCurve* result = nullptr;
    // A span of 1e-7 is refused, and result stays null.
    EXPECT_EQ(ellipse->Trim(1.0, 1.0000001, result), GEO_NOT_SUPPORTED);
    EXPECT_EQ(result, nullptr);  // the ellipse is still alive
    ASSERT_EQ(ellipse->Trim(0.5, 2.0, result), GEO_OK);
    std::unique_ptr<CCurve> owned(result);
    KindVisitor visitor;
    EXPECT_EQ(result->Accept(visitor), 2);
    EXPECT_EQ(result->Start(), 0.5);
    C3Point p;
    result->Evaluate(0.5, p);
    // The trimmed arc keeps the ellipse's parameters: at t = 0.5 it is centre + 2 cos t x + sin t
    // y.
    ExpectNear(p, C3Point(1 + 2 * std::cos(0.5), std::sin(0.5), 0), 1e-15);
}

TEST(CEllipse, FromAxisEndsKeepsThePointsWithPrincipalAxes) {
    // Conjugate semi-diameters (2, 0) and (1, 1): made principal, same curve.
    const CEllipse e(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(1, 1, 0));
    EXPECT_NEAR(e.MajorAxis().Dot(e.MinorAxis()), 0, 1e-12);
    EXPECT_TRUE(e.Closed());
    for (double t : {0.0, 1.0, 2.5, 4.0}) {
        C3Point p;
        // Offsetting by Start() absorbs the phase shift between the principal axes and the
        // conjugate pair, so t = 0 is still the point (2,0,0).
        e.Evaluate(e.Start() + t, p);
        const C3Point q = C3Point(2, 0, 0) * std::cos(t) + C3Point(1, 1, 0) * std::sin(t);
        ExpectNear(p, q, 1e-12);
    }
}

TEST(CEllipArc, ByteFormRoundTripsAndRefusesShortOrCorruptForms) {
    const TiltedEllipse e;
    CEllipArc arc = e.Arc(-0.25, 1.75);
    arc.SetUserData(-77);
    // Three spare bytes of 0xEE past SerializedSize show whether Serialize stays within its size.
    std::vector<unsigned char> bytes(arc.SerializedSize() + 3, 0xEE);
    unsigned char* w = bytes.data();
    ASSERT_EQ(arc.Serialize(w), GEO_OK);
    // The write cursor advances by exactly kSerializedSize, and the read below must consume the
    // same count.
    ASSERT_EQ(w - bytes.data(), CEllipArc::kSerializedSize);
    unsigned char* r = bytes.data();
    long status = -99;
    // The reading constructor is given an end past the form. It must stop after kSerializedSize
    // bytes and leave r equal to w.
    CEllipArc back(r, bytes.data() + bytes.size(), status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(r, w);
    EXPECT_EQ(back.GetUserData(), -77);
    EXPECT_EQ(back.Start(), -0.25);
    EXPECT_EQ(back.End(), 1.75);
    ExpectNear(back.Center(), arc.Center(), 0);
    ExpectNear(back.MajorAxis(), arc.MajorAxis(), 0);
    ExpectNear(back.MinorAxis(), arc.MinorAxis(), 0);

    // One byte short; start > end; a NaN axis: 2102, cursor kept, empty arc.
    std::vector<unsigned char> swapped(bytes), nan(bytes);
    const double s = 3.0;
    // A start of 3.0 is written into the start field at offset 4, so it now exceeds the stored end
    // of 1.75.
    std::memcpy(swapped.data() + 4, &s, 8);
    const double q = std::nan("");
    std::memcpy(nan.data() + 4 + 16 + 24 + 8, &q, 8);
    struct Case {
        unsigned char* begin;
        std::size_t size;
    };
    // The cases are one byte short, start > end, a NaN axis, and a null buffer of size 0. Each
    // must leave the cursor where it was and produce an empty arc with user data 0 and a zero
    // axis.
    const Case cases[] = {{bytes.data(), CEllipArc::kSerializedSize - 1},
                          {swapped.data(), swapped.size()},
                          {nan.data(), nan.size()},
                          {nullptr, 0}};
    for (const Case& c : cases) {
        unsigned char* cursor = c.begin;
        CEllipArc bad(cursor, c.begin + c.size, status);
        EXPECT_EQ(status, GEO_INVALID_DATA);
        EXPECT_EQ(cursor, c.begin);
        EXPECT_EQ(bad.GetUserData(), 0);
        ExpectNear(bad.MajorAxis(), C3Point(0, 0, 0), 0);
    }
}

TEST(CEllipArc, ParameterOfAPointOnAnEllipse) {
    const TiltedEllipse e;
    const CEllipArc arc = e.Arc(0, kArcTurn);
    // The parameters -2.5 and -1.0 must come back unchanged rather than shifted into [0, turn), so
    // the result covers negative angles too.
    for (double t : {-2.5, -1.0, 0.0, 0.4, 2.9}) {
        C3Point p;
        arc.Evaluate(t, p);
        double u = 99;
        ASSERT_EQ(arc.ParameterOf(p, u), GEO_OK);
        EXPECT_NEAR(u, t, 1e-13);
    }
    double u = 0;
    // The centre lies at no parameter of the ellipse, so the call is refused.
    EXPECT_EQ(arc.ParameterOf(e.center, u), GEO_NOT_SUPPORTED);
}

TEST(CEllipArc, BulgeOfCircles) {
    CEllipArc ccw(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 0, 3.141592653589793);
    double b = 0;
    ASSERT_EQ(ccw.Bulge(&b), GEO_OK);
    // A counterclockwise half circle has bulge tan(pi/4) = 1. After Reverse it becomes -1.
    EXPECT_NEAR(b, 1.0, 1e-15);
    ccw.Reverse();
    ASSERT_EQ(ccw.Bulge(&b), GEO_OK);
    EXPECT_NEAR(b, -1.0, 1e-15);
    const CEllipArc ellipse(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0, 1);
    EXPECT_EQ(ellipse.Bulge(&b), GEO_NOT_SUPPORTED);
    // For a non-circle the output is cleared to 0, and a null output pointer is accepted.
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(ellipse.Bulge(nullptr), GEO_NOT_SUPPORTED);
}

TEST(CEllipArc, FlatteningKnotsAndTheirCountLimits) {
    // R = 2, sweep 3: n = trunc(2 * 3 / (64 * 0.01)) = 9 steps.
    const CEllipArc arc(C3Point(1, 1, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0.5, 3.5);
    CKnots* knots = nullptr;
    ASSERT_EQ(arc.GetFlatteningParameters(0.01, knots), GEO_OK);
    std::unique_ptr<CKnots> owned(knots);
    ASSERT_EQ(knots->Count(), 12);
    EXPECT_EQ(knots->Degree(), 3);
    EXPECT_EQ(knots->Span(), 3.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ((*knots)[i], 0.5);
    for (int i = 1; i < 9; ++i) EXPECT_DOUBLE_EQ((*knots)[3 + i], 0.5 + i * (3.0 / 9));
    // A huge tolerance still gives one step, two beyond a quarter turn.
    ASSERT_EQ(arc.GetFlatteningParameters(1e9, knots), GEO_OK);
    owned.reset(knots);
    // The sweep of 3 exceeds a quarter turn, so even a huge tolerance gives two steps and 5 knots.
    EXPECT_EQ(knots->Count(), 5);
    // A tiny tolerance would need more than 5000 knots; none, NaN and zero
    // tolerances are singular.
    EXPECT_EQ(arc.GetFlatteningParameters(1e-8, knots), GEO_INVALID_DATA);
    EXPECT_EQ(knots, nullptr);
    EXPECT_EQ(arc.GetFlatteningParameters(1e-300, knots), GEO_SINGULAR);
    EXPECT_EQ(arc.GetFlatteningParameters(std::nan(""), knots), GEO_SINGULAR);
    EXPECT_EQ(arc.GetFlatteningParameters(0.0, knots), GEO_SINGULAR);
}

TEST(CEllipArc, NurbsApproximationStaysOnTheArc) {
    const TiltedEllipse e;
    for (const auto& domain : {std::make_pair(-0.5, 2.0), std::make_pair(0.0, kArcTurn)}) {
        const CEllipArc arc = e.Arc(domain.first, domain.second);
        long status = -9;
        // The NURBS is built from the arc with a tolerance of 1e-3, and its status comes back
        // through the reference argument.
        const CNURBS nurbs(arc, 1e-3, status);
        ASSERT_EQ(status, GEO_OK);
        C3Point a, b;
        nurbs.GetStartPoint(a);
        arc.GetStartPoint(b);
        // The end points must match far more tightly (1e-12) than the tolerance allows elsewhere.
        ExpectNear(a, b, 1e-12);
        nurbs.GetEndPoint(a);
        arc.GetEndPoint(b);
        ExpectNear(a, b, 1e-12);
        // Every point of the approximation lies within the tolerance of the arc.
        double worst = 0;
        for (int i = 0; i <= 2000; ++i) {
            C3Point p, foot;
            nurbs.Evaluate(nurbs.Start() + (nurbs.End() - nurbs.Start()) * i / 2000, p);
            double t = 0, distance = 0;
            ASSERT_EQ(arc.GetNearestPoint(p, foot, t, distance, 0), GEO_OK);
            worst = std::fmax(worst, distance);
        }
        EXPECT_LT(worst, 1e-3);
    }
}

TEST(CEllipArc, ArcLengthCurveOfACircle) {
    const TiltedEllipse e;
    // Both semi-diameters are 2.5 and perpendicular, so this is a circle, and the negated v
    // reverses the sense of travel.
    const CEllipArc circle(C3Point(1, 2, 3), e.u * 2.5, e.v * -2.5, 0.25, 2.0);
    CCurve* mapped = nullptr;
    // The sub-range [0.5, 1.5] of a radius-2.5 circle has arc length 2.5 * 1.0, so the mapped
    // domain is [0, 2.5].
    ASSERT_EQ(circle.GetArcLengthCurve(0.5, 1.5, mapped), GEO_OK);
    std::unique_ptr<CCurve> owned(mapped);
    EXPECT_EQ(mapped->Start(), 0.0);
    EXPECT_DOUBLE_EQ(mapped->End(), 2.5);
    for (double u : {0.0, 0.7, 2.5}) {
        C3Point p, q, d;
        ASSERT_EQ(mapped->EvaluateTangent(u, p, d), GEO_OK);
        // Arc length u maps back to the parameter 0.5 + u / 2.5. For example, u = 0.7 gives t =
        // 0.78.
        circle.Evaluate(0.5 + u / 2.5, q);
        ExpectNear(p, q, 1e-14);
        EXPECT_NEAR(d.Length(), 1.0, 1e-14);  // unit speed
    }
}
