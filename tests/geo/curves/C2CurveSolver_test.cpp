#include "geo/curves/C2CurveSolver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/curves/CLine.h"
#include "geo/curves/CUnboundedLine.h"
#include "support/CurveChains.h"
#include "support/TestCurves.h"

using curvechains::ExpectNear;
using testcurves::Gap;
using testcurves::kPi;
using testcurves::PeriodicCircle;
using testcurves::TestCircle;
using testcurves::TestPolynomialCurve;

namespace {

// A curve that stays at one point: zero speed, with a second derivative so
// that its frame is degenerate rather than failing.
class PointCurve : public TestCircle {
  public:
    explicit PointCurve(const C3Point& p) : TestCircle(1.0, 0.0, 1.0), m_p(p) {}
    long EvaluateDerivatives(double, int count, C3Point* values) const override {
        values[0] = m_p;
        if (count >= 1) values[1] = C3Point();
        if (count >= 2) values[2] = C3Point(1, 0, 0);
        return GEO_OK;
    }

  private:
    C3Point m_p;
};

struct Found {
    long status;
    double s, t, distance;
    C3Point p1, p2;
};

Found Nearest(const CCurve& a, const CCurve& b) {
    Found f{-7, 0, 0, -1, {}, {}};
    f.status = CurvesDistance(a, b, f.s, f.t, f.p1, f.p2, f.distance, 1e-9);
    return f;
}

}  // namespace

TEST(CurvesDistance, CrossingLinesMeetAtTheClosedFormCrossing) {
    // Right angles in both turns (the crossing step is exact there and marks
    // itself the last), and a slanted pair.
    const C3Point o(1, 1, 0);
    const struct {
        C3Point d1, d2;
    } cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, -1, 0}}, {{2, 1, 0}, {-1, 3, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d2.x << "," << c.d2.y);
        const CUnboundedLine first(o - c.d1 * 3.0, c.d1);
        const CUnboundedLine second(o + c.d2 * 2.0, c.d2);
        CCurvesDistance solver(first, second, 1e-9);
        ASSERT_EQ(solver.Solve(0.0, 0.0), GEO_OK);
        EXPECT_NEAR(solver.Parameter(0), 3.0, 1e-12);
        EXPECT_NEAR(solver.Parameter(1), -2.0, 1e-12);
        ExpectNear(solver.Point(0), o, 1e-12);
        // A crossing, not lines running together.
        EXPECT_EQ(solver.Coincident(), 0);
        const Found f = Nearest(first, second);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_NEAR(f.distance, 0.0, 1e-12);
        ExpectNear(f.p2, o, 1e-12);
    }
}

TEST(CurvesDistance, ParallelLinesFaceEachOtherAtTheirSeparation) {
    const CUnboundedLine base(C3Point(0, 0, 0), C3Point(2, 0, 0));
    for (double way : {1.0, -1.0}) {
        SCOPED_TRACE(way);
        const CUnboundedLine other(C3Point(7, 3, 0), C3Point(way, 0, 0));
        CCurvesDistance solver(base, other, 1e-9);
        // Converged never holds, the steps stall once the points face.
        ASSERT_EQ(solver.Solve(0.0, 0.0), GEO_OK);
        EXPECT_NEAR(solver.Point(0).x, solver.Point(1).x, 1e-12);
        EXPECT_NEAR(std::sqrt(solver.SquaredDistance()), 3.0, 1e-12);
        // Along the same direction they run together.
        EXPECT_EQ(solver.Coincident(), way > 0 ? 1 : 0);
        const Found f = Nearest(base, other);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_NEAR(f.distance, 3.0, 1e-12);
    }
}

TEST(CurvesDistance, LineAndCircleAgainstClosedForms) {
    const C3Point centre(1, -2, 0);
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        const TestCircle circle = PeriodicCircle(2.0, centre, sign);
        // Apart: the line y = 3 is 5 - 2 = 3 above the top of the circle.
        const CUnboundedLine above(C3Point(-4, 3, 0), C3Point(1, 0, 0));
        Found f = Nearest(above, circle);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_NEAR(f.distance, 3.0, 1e-9);
        ExpectNear(f.p1, C3Point(1, 3, 0), 1e-9);
        ExpectNear(f.p2, C3Point(1, 0, 0), 1e-9);
        // Either order of the curves.
        f = Nearest(circle, above);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_NEAR(f.distance, 3.0, 1e-9);
        // Crossing: the line y = -1 meets the circle where x = 1 +- sqrt(3).
        const CUnboundedLine across(C3Point(-4, -1, 0), C3Point(1, 0, 0));
        f = Nearest(across, circle);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_LE(f.distance, 1e-9);
        EXPECT_NEAR(std::fabs(f.p1.x - 1.0), std::sqrt(3.0), 1e-9);
        EXPECT_NEAR(f.p1.y, -1.0, 1e-12);
        EXPECT_NEAR(Gap(f.p2, centre), 2.0, 1e-12);
    }
}

TEST(CurvesDistance, TwoCirclesApartInsideAndCrossing) {
    const struct {
        C3Point c2;
        double r1, r2, distance;
    } cases[] = {
        {{10, 0, 0}, 2.0, 3.0, 5.0},   // apart: 10 - 2 - 3
        {{1, 1, 0}, 5.0, 1.0, 2.586},  // inside: 5 - sqrt(2) - 1
        {{0, 1, 0}, 1.0, 5.0, 2.586},  // inside, the other way round
        {{3, 0, 0}, 2.0, 2.0, 0.0},    // crossing
    };
    for (const auto& c : cases) {
        const double expected =
            c.distance == 2.586 ? 5.0 - std::sqrt(c.c2.Dot(c.c2)) - 1.0 : c.distance;
        for (double sign1 : {1.0, -1.0}) {
            for (double sign2 : {1.0, -1.0}) {
                SCOPED_TRACE(testing::Message() << c.c2.x << " " << sign1 << " " << sign2);
                const TestCircle a = PeriodicCircle(c.r1, C3Point(), sign1);
                const TestCircle b = PeriodicCircle(c.r2, c.c2, sign2);
                const Found f = Nearest(a, b);
                ASSERT_EQ(f.status, GEO_OK);
                EXPECT_NEAR(f.distance, expected, 1e-9);
                EXPECT_NEAR(Gap(f.p1, C3Point()), c.r1, 1e-12);
                EXPECT_NEAR(Gap(f.p2, c.c2), c.r2, 1e-12);
                EXPECT_NEAR(Gap(f.p1, f.p2), f.distance, 1e-12);
            }
        }
    }
}

TEST(C2CurveSolver, CoincidenceNeedsTheCurvesToRunTogether) {
    // Two equal circles crossing share a radius but not a direction: a
    // crossing. One circle met by a copy of itself runs together.
    const TestCircle a = PeriodicCircle(2.0, C3Point(), 1.0);
    const TestCircle b = PeriodicCircle(2.0, C3Point(3, 0, 0), 1.0);
    CCurvesDistance crossing(a, b, 1e-9);
    ASSERT_EQ(crossing.Solve(1.0, 2.0), GEO_OK);
    ASSERT_LE(crossing.SquaredDistance(), 1e-18);
    EXPECT_EQ(crossing.Coincident(), 0);
    // A copy of the circle is concentric with it: the solve stops at once
    // and the stop flag answers.
    const TestCircle copy = PeriodicCircle(2.0, C3Point(), 1.0);
    CCurvesDistance same(a, copy, 1e-9);
    ASSERT_EQ(same.Solve(1.0, 1.3), GEO_OK);
    EXPECT_EQ(same.Stopped(), 1);
    EXPECT_EQ(same.Coincident(), 1);
    // Spatial lines crossing with tangents that differ only in height
    // cross; they do not run together.
    const CUnboundedLine flat(C3Point(-1, 0, 0), C3Point(1, 0, 0));
    const CUnboundedLine climbing(C3Point(-1, 0, -1), C3Point(1, 0, 1));
    CCurvesDistance spatial(flat, climbing, 1e-9);
    ASSERT_EQ(spatial.Solve(1.0, 1.0), GEO_OK);
    ASSERT_LE(spatial.SquaredDistance(), 1e-18);
    EXPECT_EQ(spatial.Coincident(), 0);
    // Two stretches of one curve met at the same point run together.
    const TestPolynomialCurve bend({0, 1}, {0, 0, 1}, {0.0}, -3.0, 3.0);
    CCurvesDistance along(bend, bend, 1e-9);
    ASSERT_EQ(along.Solve(0.5, 0.5), GEO_OK);
    EXPECT_EQ(along.Coincident(), 1);
}

TEST(C2CurveSolver, HeldPointAgainstALineAndACircle) {
    const PointCurve point(C3Point(3, 4, 0));
    const CUnboundedLine line(C3Point(0, 0, 0), C3Point(1, 0, 0));
    Found f = Nearest(point, line);
    ASSERT_EQ(f.status, GEO_OK);
    EXPECT_NEAR(f.t, 3.0, 1e-12);
    EXPECT_NEAR(f.distance, 4.0, 1e-12);
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        const TestCircle circle = PeriodicCircle(2.0, C3Point(0, 1, 0), sign);
        f = Nearest(circle, point);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_NEAR(f.distance, std::sqrt(9.0 + 9.0) - 2.0, 1e-9);
        ExpectNear(f.p1, C3Point(0, 1, 0) + C3Point(3, 3, 0) * (2.0 / std::sqrt(18.0)), 1e-9);
        // From the centre every point is as near: the stop flag ends the
        // solve where it started.
        const PointCurve atCentre(C3Point(0, 1, 0));
        CCurvesDistance solver(circle, atCentre, 1e-9);
        ASSERT_EQ(solver.Solve(0.4, 0.0), GEO_OK);
        EXPECT_EQ(solver.Stopped(), 1);
        EXPECT_EQ(solver.Parameter(0), 0.4);
    }
    // Two points: no model at all.
    const PointCurve origin(C3Point(0, 0, 0));
    CCurvesDistance none(point, origin, 1e-9);
    EXPECT_EQ(none.Solve(0.0, 0.0), GEO_NO_RESULT);
}

TEST(CCurvesXYDistance, CrossesInProjection) {
    // Two lines crossing at (1, 1) seen from above, 5 apart in height.
    const CUnboundedLine low(C3Point(0, 0, 0), C3Point(1, 1, 0));
    const CUnboundedLine high(C3Point(0, 2, 5), C3Point(1, -1, 0));
    CCurvesXYDistance xy(low, high, 1e-9);
    ASSERT_EQ(xy.Solve(0.0, 0.0), GEO_OK);
    EXPECT_NEAR(xy.Parameter(0), 1.0, 1e-12);
    EXPECT_NEAR(xy.Parameter(1), 1.0, 1e-12);
    EXPECT_LT(xy.SquaredDistance(), 1e-18);
    CCurvesDistance space(low, high, 1e-9);
    ASSERT_EQ(space.Solve(0.0, 0.0), GEO_OK);
    EXPECT_NEAR(space.SquaredDistance(), 25.0, 1e-9);
}

TEST(C2CurveSolver, StepRulesEndTheSolve) {
    // A model that never settles ends after 21 steps; a step past 100 domain
    // lengths is refused without moving; a segment whose crossing lies
    // outside its domain gives no result.
    struct Restless : C2CurveSolver {
        using C2CurveSolver::C2CurveSolver;
        long LineLineStep() override {
            ++steps;
            m_step[0] = (steps % 2) ? leap : -leap;
            m_step[1] = 0.0;
            return GEO_OK;
        }
        double leap = 0.5;
        int steps = 0;
    };
    const TestPolynomialCurve a({0, 1}, {0.0}, {0.0}, -10.0, 10.0);
    const TestPolynomialCurve b({0.0}, {0, 1}, {0.0}, -10.0, 10.0);
    Restless restless(a, b);
    EXPECT_EQ(restless.Solve(0.0, 0.0), GEO_NO_RESULT);
    EXPECT_EQ(restless.steps, 21);
    Restless leaping(a, b);
    leaping.leap = 2001.0;
    EXPECT_EQ(leaping.Solve(0.5, 0.0), GEO_NO_RESULT);
    EXPECT_EQ(leaping.Parameter(0), 0.5);
    const CLine segment(C3Point(0, 0, 0), C3Point(1, 0, 0));
    const CUnboundedLine farAway(C3Point(5, -1, 0), C3Point(0, 1, 0));
    CCurvesDistance outside(segment, farAway, 1e-9);
    EXPECT_EQ(outside.Solve(0.0, 0.0), GEO_NO_RESULT);
    C2CurveSolver base(a, b);
    EXPECT_EQ(base.Solve(0.0, 0.0), GEO_NO_RESULT);
}

TEST(CCommonTangent, OuterAndInnerTangentsOfTwoCircles) {
    // Centres (0, 0) and (10, 0), radii 2 and 1. The tangent lines' unit
    // normals n make cos = (r1 -+ r2) / 10 with the line of centres; the
    // touching points are 2 n and (10, 0) +- n.
    const C3Point c2(10, 0, 0);
    for (double sign1 : {1.0, -1.0}) {
        for (double sign2 : {1.0, -1.0}) {
            const TestCircle a = PeriodicCircle(2.0, C3Point(), sign1);
            const TestCircle b = PeriodicCircle(1.0, c2, sign2);
            const struct {
                double s0, t0;  // seed angles (sign applied below)
                bool inner;
                double side;  // of the first touching point
            } cases[] = {{1.0, 1.5, false, 1},
                         {-1.0, -2.0, false, -1},
                         {1.2, -1.5, true, 1},
                         {-1.2, 1.5, true, -1}};
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << sign1 << " " << sign2 << " " << c.s0);
                CCommonTangent solver(a, b);
                // The seeds are angles; a clockwise circle reaches the same
                // point at the negated parameter.
                ASSERT_EQ(solver.Solve(c.s0 * sign1, c.t0 * sign2), GEO_OK);
                const double cosine = (c.inner ? 3.0 : 1.0) / 10.0;
                const C3Point n(cosine, c.side * std::sqrt(1 - cosine * cosine), 0);
                ExpectNear(solver.Point(0), n * 2.0, 1e-6);
                ExpectNear(solver.Point(1), c2 + n * (c.inner ? -1.0 : 1.0), 1e-6);
                // Independently: the joining line keeps each centre at its
                // radius.
                const C3Point p = solver.Point(0);
                C3Point dir = solver.Point(1) - p;
                dir.Normalize();
                EXPECT_NEAR(std::fabs(dir.CrossZ(C3Point() - p)), 2.0, 1e-5);
                EXPECT_NEAR(std::fabs(dir.CrossZ(c2 - p)), 1.0, 1e-5);
            }
        }
    }
}

TEST(CCommonTangent, CirclesWithoutTheAskedTangent) {
    // Overlapping circles have no inner tangent: points on opposite sides
    // get the outer one on the first point's side.
    const TestCircle a = PeriodicCircle(2.0, C3Point(), 1.0);
    const TestCircle b = PeriodicCircle(1.0, C3Point(2, 0, 0), 1.0);
    CCommonTangent flipped(a, b);
    ASSERT_EQ(flipped.Solve(1.0, -1.0), GEO_OK);
    EXPECT_GT(flipped.Point(0).y, 0.0);
    EXPECT_GT(flipped.Point(1).y, 0.0);
    // One inside the other, or concentric: no tangent at all.
    const TestCircle inside = PeriodicCircle(0.5, C3Point(0.5, 0, 0), 1.0);
    CCommonTangent none(a, inside);
    EXPECT_EQ(none.Solve(1.0, 1.0), GEO_NO_RESULT);
    const TestCircle ring = PeriodicCircle(1.0, C3Point(), 1.0);
    CCommonTangent concentric(a, ring);
    EXPECT_EQ(concentric.Solve(1.0, 1.0), GEO_NO_RESULT);
}
