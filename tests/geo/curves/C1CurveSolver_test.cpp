#include "geo/curves/C1CurveSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geo/base/CRealArray.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "support/CurveChains.h"
#include "support/SolverTestCurves.h"
#include "support/TestCurves.h"

using curvechains::ExpectNear;
using solvertest::ForwardingCurve;
using solvertest::NearestBySampling;
using testcurves::kPi;
using testcurves::PeriodicCircle;
using testcurves::TestCircle;
using testcurves::TestPolynomialCurve;

namespace {

// A solver whose model never settles: every step jumps by half a unit one
// way or the other.
class RestlessSolver : public C1CurveSolver {
  public:
    using C1CurveSolver::C1CurveSolver;
    long LineStep() override {
        ++steps;
        m_dt = (steps % 2) ? 0.5 : -0.5;
        return GEO_OK;
    }
    int steps = 0;
};

// Every frame of this periodic curve is degenerate: zero speed with a
// turning second derivative, so no solve can take a step.
class StalledCurve : public TestCircle {
  public:
    // A whole periodic turn, or the half turn (1, 0) .. (-1, 0).
    explicit StalledCurve(bool periodic)
        : TestCircle(1.0, 0.0, periodic ? 2 * kPi : kPi, 1.0, periodic) {}
    long EvaluateDerivatives(double t, int count, C3Point* values) const override {
        const long status = TestCircle::EvaluateDerivatives(t, count, values);
        if (count >= 1) values[1] = C3Point();
        return status;
    }
};

}  // namespace

TEST(CurveFrame, CentreOfCurvatureLiesInsideCirclesRunEitherWay) {
    // The centre is where the curve turns to: left of a counter-clockwise
    // run, right of a clockwise one, so both find the circle's own centre.
    const C3Point centre(2, -1, 0.5);
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        const TestCircle circle = PeriodicCircle(3.0, centre, sign);
        CPullBack solver(circle, centre, 1e-18);
        // From the centre no angle can be formed: the stop flag ends the
        // solve at the seed, a valid answer (every point is as near).
        ASSERT_EQ(solver.Solve(0.7), GEO_OK);
        EXPECT_EQ(solver.Stopped(), 1);
        EXPECT_EQ(solver.Parameter(), 0.7);
        ExpectNear(solver.Centre(), centre, 1e-12);
        EXPECT_NEAR(solver.Radius(), sign * 3.0, 1e-12);
        EXPECT_NEAR(std::sqrt(solver.SquaredDistance()), 3.0, 1e-12);
    }
}

TEST(CPullBack, CircleFeetAgainstTheClosedForm) {
    // Outside, inside and on the circle, for both directions of travel: the
    // foot is the centre plus r along Q - centre.
    const C3Point centre(1, 2, 0);
    const C3Point targets[] = {{6, 2, 0},     {1, -5, 0}, {-2, 3, 0},      {1.5, 2.2, 0},
                               {0.9, 1.1, 0}, {4, 2, 0},  {1, 2 + 1e-7, 0}};
    for (double sign : {1.0, -1.0}) {
        const TestCircle circle = PeriodicCircle(3.0, centre, sign);
        for (const C3Point& q : targets) {
            SCOPED_TRACE(testing::Message() << "sign " << sign << " q " << q.x << "," << q.y);
            const C3Point v = q - centre;
            const double len = std::sqrt(v.Dot(v));
            const C3Point expected = centre + v * (3.0 / len);
            C3Point foot;
            double t = -1.0, distance = -1.0;
            ASSERT_EQ(circle.PullBack(q, foot, t, distance, 1e-9, 1e30), GEO_OK);
            ExpectNear(foot, expected, 1e-9);
            EXPECT_NEAR(distance, std::fabs(len - 3.0), 1e-9);
            C3Point at;
            ASSERT_EQ(circle.Evaluate(t, at), GEO_OK);
            ExpectNear(at, foot, 1e-12);
            EXPECT_EQ(circle.HitTest(expected, 1e-6), 1);
            EXPECT_EQ(circle.HitTest(q, 1e-6), std::fabs(len - 3.0) <= 1e-6 ? 1 : 0);
        }
    }
}

TEST(CPullBack, ArcFootBeyondTheEndFallsToTheNearestEnd) {
    // A quarter arc (1, 0) .. (0, 1): the foot of (-1, -3) on the full
    // circle lies outside the arc, so the break parameters (the ends) decide.
    const TestCircle arc(1.0, 0.0, kPi / 2);
    C3Point foot;
    double t = -1.0, distance = -1.0;
    ASSERT_EQ(arc.PullBack(C3Point(-1, -3, 0), foot, t, distance, 1e-9, 1e30), GEO_OK);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(distance, std::sqrt(4.0 + 9.0), 1e-12);
    // Excluding that end leaves the other one.
    ASSERT_EQ(arc.PullBack(C3Point(-1, -3, 0), foot, t, distance, 1e-9, 0.0), GEO_OK);
    EXPECT_EQ(t, kPi / 2);
}

TEST(CPullBack, StraightCurveTakesOneExactStep) {
    // (1 + 2t, 3t, t): the first line step lands on the foot, the second
    // finds nothing left to move.
    const TestPolynomialCurve line({1, 2}, {0, 3}, {0, 1}, -5.0, 5.0);
    const C3Point q(4, -2, 7);
    const C3Point d(2, 3, 1);
    const double exact = (q - C3Point(1, 0, 0)).Dot(d) / d.Dot(d);
    struct Counting : CPullBack {
        using CPullBack::CPullBack;
        long LineStep() override {
            ++steps;
            return CPullBack::LineStep();
        }
        int steps = 0;
    } solver(line, q, 1e-18);
    ASSERT_EQ(solver.Solve(-4.0), GEO_OK);
    EXPECT_NEAR(solver.Parameter(), exact, 1e-14);
    EXPECT_LE(solver.steps, 2);
}

TEST(CPullBack, GenericNearestPointAgreesWithDenseSampling) {
    // Polylines seen only through their evaluation (the generic default, not
    // their own closed form), and a cubic that bends both ways.
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    for (int round = 0; round < 10; ++round) {
        CPolyLine polyline;
        for (int k = 0; k < 2 + round % 5; ++k) polyline.Add(C3Point(coord(rng), coord(rng), 0));
        const ForwardingCurve generic(polyline);
        const TestPolynomialCurve cubic({coord(rng), 3, 0, 1}, {coord(rng), -2, 1}, {0.0}, -2.0,
                                        2.0);
        for (const CCurve* curve :
             {static_cast<const CCurve*>(&generic), static_cast<const CCurve*>(&cubic)}) {
            for (int probe = 0; probe < 8; ++probe) {
                const C3Point q(coord(rng), coord(rng), coord(rng) * 0.1);
                const double best = NearestBySampling(*curve, q, 20000);
                C3Point nearest;
                double t = -1.0, d = -1.0;
                ASSERT_EQ(curve->GetNearestPoint(q, nearest, t, d, 0), GEO_OK);
                EXPECT_LE(d, best + 1e-9);
                EXPECT_GE(d, best - 1e-3);
                C3Point at;
                ASSERT_EQ(curve->Evaluate(t, at), GEO_OK);
                ExpectNear(at, nearest, 1e-9);
            }
        }
    }
}

TEST(CPullBack, NoCandidateAtAllIsNoResult) {
    // Periodic: no break parameters, and no solve can step.
    const StalledCurve periodic(true);
    C3Point foot(9, 9, 9);
    double t = -1.0, distance = -1.0;
    EXPECT_EQ(periodic.PullBack(C3Point(3, 0, 0), foot, t, distance, 1e-9, 1e30), GEO_NO_RESULT);
    EXPECT_EQ(t, -1.0);
    EXPECT_EQ(foot.x, 9.0);
    // A target that is not a number finds nothing either.
    const TestCircle circle = PeriodicCircle(1.0, C3Point(), 1.0);
    EXPECT_EQ(circle.PullBack(C3Point(std::nan(""), 0, 0), foot, t, distance, 1e-9, 1e30),
              GEO_NO_RESULT);
    // Not periodic: the ends are still candidates, so the nearer one is the
    // answer.
    const StalledCurve open(false);
    ASSERT_EQ(open.PullBack(C3Point(0.5, -0.2, 0), foot, t, distance, 1e-9, 1e30), GEO_OK);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(distance, std::hypot(0.5, 0.2), 1e-12);
}

TEST(C1CurveSolver, UnsettledSolveEndsWithNoResultAfterTwentyOneSteps) {
    const TestPolynomialCurve line({0, 1}, {0.0}, {0.0}, -10.0, 10.0);
    RestlessSolver solver(line);
    EXPECT_EQ(solver.Solve(0.0), GEO_NO_RESULT);
    EXPECT_EQ(solver.steps, 21);
    // The base solver has no model at all.
    C1CurveSolver none(line);
    EXPECT_EQ(none.Solve(0.0), GEO_NO_RESULT);
}

TEST(C1CurveSolver, StepLongerThanAPeriodOrOneHundredLengthsIsRefused) {
    struct Leap : C1CurveSolver {
        using C1CurveSolver::C1CurveSolver;
        long LineStep() override {
            m_dt = leap;
            return GEO_OK;
        }
        long CircleStep() override { return LineStep(); }
        double leap = 0.0;
    };
    const TestPolynomialCurve line({0, 1}, {0.0}, {0.0}, 0.0, 1.0);  // limit 100
    const TestCircle circle = PeriodicCircle(1.0, C3Point(), 1.0);   // limit 2 pi
    const struct {
        const CCurve* curve;
        double leap;
        bool refused;
    } cases[] = {{&line, 100.5, true},
                 {&line, 99.0, false},
                 {&circle, 6.3, true},
                 {&circle, 6.2, false},
                 {&circle, std::nan(""), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leap);
        Leap solver(*c.curve);
        solver.leap = c.leap;
        EXPECT_EQ(solver.Solve(0.25), GEO_NO_RESULT);
        // A refused leap leaves t at the seed.
        EXPECT_EQ(solver.Parameter() == 0.25, c.refused);
    }
}

TEST(CXYPullBack, IgnoresHeight) {
    // (t, 0, 5t): seen from above the foot of (0.5, 1, -100) is t = 0.5; in
    // space the height pulls it far away.
    const TestPolynomialCurve steep({0, 1}, {0.0}, {0, 5}, -30.0, 30.0);
    const C3Point q(0.5, 1, -100);
    CXYPullBack xy(steep, q, 1e-18);
    ASSERT_EQ(xy.Solve(3.0), GEO_OK);
    EXPECT_NEAR(xy.Parameter(), 0.5, 1e-12);
    EXPECT_NEAR(xy.SquaredDistance(), 1.0, 1e-12);
    CPullBack space(steep, q, 1e-18);
    ASSERT_EQ(space.Solve(3.0), GEO_OK);
    EXPECT_NEAR(space.Parameter(), (0.5 - 500.0) / 26.0, 1e-9);
    // A vertical tangent gives the xy solve nothing to follow: it stalls.
    const TestPolynomialCurve vertical({2.0}, {0.0}, {0, 1}, -1.0, 1.0);
    CXYPullBack still(vertical, q, 1e-18);
    EXPECT_EQ(still.Solve(0.5), GEO_OK);
    EXPECT_EQ(still.Parameter(), 0.5);
    // A target high above a circle: the xy foot is straight below it.
    TestCircle flat = PeriodicCircle(2.0, C3Point(), -1.0);
    CXYPullBack onCircle(flat, C3Point(0, 5, 40), 1e-18);
    ASSERT_EQ(onCircle.Solve(1.0), GEO_OK);
    C3Point at;
    flat.Evaluate(onCircle.Parameter(), at);
    ExpectNear(at, C3Point(0, 2, 0), 1e-9);
}

TEST(CCurvePullBackNear, LocalFootNearTheSeed) {
    // An L-shaped polyline and a line through the generic local solve: the
    // seed picks the segment whose line holds the foot.
    CPolyLine ell;
    ell.Add(C3Point(0, 0, 0));
    ell.Add(C3Point(4, 0, 0));
    ell.Add(C3Point(4, 4, 0));
    C3Point foot;
    double t = -1.0, distance = -1.0;
    ASSERT_EQ(ell.PullBackNear(C3Point(1, 1, 0), 0.2, foot, t, distance), GEO_OK);
    EXPECT_NEAR(t, 0.25, 1e-12);
    EXPECT_NEAR(distance, 1.0, 1e-12);
    ASSERT_EQ(ell.PullBackNear(C3Point(3, 3, 0), 1.9, foot, t, distance), GEO_OK);
    EXPECT_NEAR(t, 1.75, 1e-12);
    ExpectNear(foot, C3Point(4, 3, 0), 1e-12);

    const CLine line(C3Point(0, 0, 0), C3Point(0, 10, 0));
    ASSERT_EQ(line.PullBackNear(C3Point(2, 7, 1), 0.9, foot, t, distance), GEO_OK);
    EXPECT_NEAR(t, 0.7, 1e-12);
    EXPECT_NEAR(distance, std::sqrt(5.0), 1e-12);
    // Beyond the segment the local solve has no answer.
    EXPECT_EQ(line.PullBackNear(C3Point(2, 17, 1), 0.9, foot, t, distance), GEO_NO_RESULT);
    // A ray steps along its stored direction.
    const CRay ray(C3Point(5, 0, 0), C3Point(2, 0, 0));
    ASSERT_EQ(ray.PullBackNear(C3Point(9, 3, 0), 0.0, foot, t, distance), GEO_OK);
    EXPECT_NEAR(t, 2.0, 1e-12);
    EXPECT_NEAR(distance, 3.0, 1e-12);
}
