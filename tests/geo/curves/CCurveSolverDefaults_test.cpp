// The CCurve defaults built on the curve solvers: area integral, tangent
// through a point, nearest point seen along a direction.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geo/base/C3Vector.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CurveFunctions.h"
#include "support/SolverTestCurves.h"
#include "support/TestCurves.h"

using solvertest::QuadraticCurve;
using testcurves::kPi;
using testcurves::TestCircle;

namespace {

TestCircle Arc(double r, const C3Point& centre, double from, double to, double sign) {
    TestCircle arc(r, from, to, sign, false);
    arc.m_centre = centre;
    return arc;
}

// Twice the signed xy area of the closed ring points[0..n-1], in long
// double (the shoelace sum).
long double TwiceShoelace(const CPolyLine& ring) {
    long double sum = 0;
    for (int i = 0; i + 1 < ring.VertexCount(); ++i) {
        const C3Point& a = ring.Vertex(i);
        const C3Point& b = ring.Vertex(i + 1);
        sum += static_cast<long double>(a.x) * b.y - static_cast<long double>(b.x) * a.y;
    }
    return sum;
}

}  // namespace

TEST(CCurveAreaIntegral, ClosedPolygonsGiveTwiceTheSignedArea) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-20.0, 20.0);
    for (int round = 0; round < 20; ++round) {
        CPolyLine ring;
        const int n = 3 + round % 6;
        for (int k = 0; k < n; ++k) ring.Add(C3Point(coord(rng), coord(rng), 0));
        ring.Add(ring.Vertex(0));
        const double expected = static_cast<double>(TwiceShoelace(ring));
        for (int way = 0; way < 2; ++way) {
            double area = 0.0;
            ASSERT_EQ(ring.UpdateAreaIntegral(area, nullptr), GEO_OK);
            EXPECT_NEAR(area, way ? -expected : expected, 1e-10 * (1 + std::fabs(expected)));
            ring.Reverse();
        }
        // Seen from below the sign turns.
        C3Point down(0, 0, -1);
        double area = 0.0;
        ASSERT_EQ(ring.UpdateAreaIntegral(area, &down), GEO_OK);
        EXPECT_NEAR(area, -expected, 1e-10 * (1 + std::fabs(expected)));
    }
}

TEST(CCurveAreaIntegral, CircleRunEitherWayAddsUpToTwicePiRSquared) {
    // A whole circle about the origin, and an off-centre circle closed from
    // quarter arcs; each arc adds its own term.
    const double r = 2.5;
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        double area = 0.0;
        ASSERT_EQ(Arc(r, C3Point(), 0.0, 2 * kPi, sign).UpdateAreaIntegral(area, nullptr), GEO_OK);
        EXPECT_NEAR(area, sign * 2 * kPi * r * r, 1e-12);
        area = 0.0;
        for (int k = 0; k < 4; ++k) {
            const TestCircle quarter =
                Arc(r, C3Point(3, -7, 0), k * kPi / 2, (k + 1) * kPi / 2, sign);
            ASSERT_EQ(quarter.UpdateAreaIntegral(area, nullptr), GEO_OK);
        }
        EXPECT_NEAR(area, sign * 2 * kPi * r * r, 1e-9);
    }
    // A curve that cannot be evaluated adds nothing.
    struct Failing : TestCircle {
        using TestCircle::TestCircle;
        long EvaluateTangent(double, C3Point&, C3Point&) const override { return GEO_DEGENERATE; }
    } failing(1.0, 0.0, 1.0);
    double area = 5.0;
    EXPECT_EQ(failing.UpdateAreaIntegral(area, nullptr), GEO_DEGENERATE);
    EXPECT_EQ(area, 5.0);
}

TEST(CCurveFindTangentAlong, TangentThroughAnOutsidePointPassesThroughIt) {
    const C3Point centre(1, 2, 0);
    const double r = 2.0;
    const C3Point q(6, 5, 0);
    for (double sign : {1.0, -1.0}) {
        for (double seed : {0.0, 1.0, 2.0, 4.0, 5.5}) {
            SCOPED_TRACE(testing::Message() << sign << " " << seed);
            const TestCircle circle = Arc(r, centre, -10.0, 10.0, sign);
            double t = -99.0;
            ASSERT_EQ(circle.FindTangentAlong(q, seed, t), GEO_OK);
            C3Point p[2];
            ASSERT_EQ(circle.EvaluateDerivatives(t, 1, p), GEO_OK);
            // The tangent line through p[0] meets q ...
            C3Point toQ = q - p[0];
            C3Point along = p[1];
            along.Normalize();
            EXPECT_NEAR(std::fabs(along.CrossZ(toQ)), 0.0, 1e-8);
            // ... and p[0] is a touching point (right angle at p[0]).
            const C3Point radius = p[0] - centre;
            EXPECT_NEAR(toQ.Dot(toQ) + r * r, (q - centre).Dot(q - centre), 1e-7);
            EXPECT_NEAR(radius.Dot(toQ), 0.0, 1e-7);
        }
    }
    // From inside no tangent passes: Newton finds no root.
    const TestCircle circle = Arc(r, centre, -10.0, 10.0, 1.0);
    double t = -99.0;
    EXPECT_EQ(circle.FindTangentAlong(centre + C3Point(0.5, 0, 0), 1.0, t), GEO_NO_RESULT);
    EXPECT_EQ(t, -99.0);
}

TEST(CCurveFindTangentAlong, StraightCurvesAndStandstill) {
    // A polyline segment's tangent line passes through the points of its
    // carrier line only.
    CPolyLine ell;
    ell.Add(C3Point(0, 0, 0));
    ell.Add(C3Point(4, 0, 0));
    ell.Add(C3Point(4, 4, 0));
    double t = -1.0;
    EXPECT_EQ(ell.FindTangentAlong(C3Point(4, 9, 0), 1.5, t), GEO_OK);
    EXPECT_EQ(t, 1.5);
    EXPECT_EQ(ell.FindTangentAlong(C3Point(5, 9, 0), 1.5, t), GEO_NO_RESULT);
    // Where the curve stands still there is no tangent to compare (1).
    const QuadraticCurve cusp(C3Point(), C3Point(), C3Point(1, 1, 0), -1.0, 1.0);
    CAngleToTangent condition(cusp, C3Point(3, 0, 0));
    double value = 7.0;
    EXPECT_EQ(condition.EvaluateValue(0.0, value), 1);
    EXPECT_EQ(value, 0.0);
}

TEST(CCurveProjectedPullBack, AlongZ) {
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        TestCircle circle(2.0, 0.0, 2 * kPi, sign, true);
        const double a = 1.1;
        const C3Point above(2 * std::cos(a), 2 * std::sin(a), 7);
        double t = -1.0;
        ASSERT_EQ(circle.ProjectedPullBack(above, C3Vector(0, 0, 1), 1e-6, t), 1);
        C3Point at;
        ASSERT_EQ(circle.Evaluate(t, at), GEO_OK);
        EXPECT_NEAR(at.x, above.x, 1e-6);
        EXPECT_NEAR(at.y, above.y, 1e-6);
        const C3Point beside = above + C3Point(0.1, 0, 0);
        t = -1.0;
        EXPECT_EQ(circle.ProjectedPullBack(beside, C3Vector(0, 0, 1), 1e-6, t), 0);
        EXPECT_EQ(t, -1.0);
        // A looser tolerance lets it through.
        EXPECT_EQ(circle.ProjectedPullBack(beside, C3Vector(0, 0, 1), 0.2, t), 1);
    }
}

TEST(CCurveProjectedPullBack, PointsAboveAPolylineAtATightTolerance) {
    // Straight pieces seen against the vertical line: the line is a point
    // from above, so the segment moves to its foot in one step.
    CPolyLine ell;
    ell.Add(C3Point(0, 0, 0));
    ell.Add(C3Point(100, 0, 0));
    ell.Add(C3Point(100, 100, 3));
    const struct {
        C3Point point;
        int hit;
        double t;
    } cases[] = {{{10, 0, 5}, 1, 0.1},
                 {{73.3, 0, -5}, 1, 0.733},
                 {{100, 37, 9}, 1, 1.37},
                 {{50, 1e-6, 5}, 0, -1.0},
                 {{101, 50, 0}, 0, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x);
        double t = -1.0;
        EXPECT_EQ(ell.ProjectedPullBack(c.point, C3Vector(0, 0, 1), 1e-9, t), c.hit);
        EXPECT_NEAR(t, c.t, 1e-12);
    }
}

TEST(CCurveProjectedPullBack, AlongATiltedDirection) {
    // The parabola (t, t^2, 0) seen along (0, 1, 1): the line through
    // Q(t0) + 3 d meets the curve's plane only at Q(t0).
    const QuadraticCurve parabola(C3Point(), C3Point(1, 0, 0), C3Point(0, 1, 0), -2.0, 2.0);
    const C3Vector d(0, 1, 1);
    const C3Point unit(0, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0));
    for (double t0 : {-1.5, -0.3, 0.0, 0.8, 1.9}) {
        SCOPED_TRACE(t0);
        C3Point q;
        parabola.Evaluate(t0, q);
        double t = -9.0;
        ASSERT_EQ(parabola.ProjectedPullBack(q + unit * 3.0, d, 1e-7, t), 1);
        EXPECT_NEAR(t, t0, 1e-6);
        // Moved across the direction, the line misses the curve.
        EXPECT_EQ(parabola.ProjectedPullBack(q + unit * 3.0 + C3Point(0, 0.3, -0.3), d, 1e-7, t),
                  0);
    }
    // A curve that cannot be transformed, and a direction without length.
    const TestCircle circle(1.0, 0.0, kPi);
    double t = -9.0;
    EXPECT_EQ(circle.ProjectedPullBack(C3Point(0, 1, 5), d, 1e-6, t), 0);
    EXPECT_EQ(parabola.ProjectedPullBack(C3Point(), C3Vector(0, 0, 0), 1e-6, t), 0);
    EXPECT_EQ(t, -9.0);
}
