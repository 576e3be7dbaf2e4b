#include "geo/freeform/COffsetCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CSpeed.h"
#include "geo/freeform/CNURBS.h"
#include "support/SolverTestCurves.h"
#include "support/TestCurves.h"

namespace {

using testcurves::Gap;
using testcurves::kPi;
using testcurves::TestCircle;

struct Frame {
    long status = -9;
    C3Point point;
    C3Point tangent;
    double curvature = 0.0;
    double speed = -1.0;
};

Frame FrameOf(const CCurve& curve, double t, const C3Vector* normal = nullptr) {
    Frame f;
    C3Vector tangent;
    f.status = curve.EvaluateCurvature(t, f.point, tangent, f.curvature, &f.speed, normal);
    f.tangent = tangent.AsPoint();
    return f;
}

// Every curve on which the offset's three evaluations must agree, with the
// derivative checked against a central difference of Evaluate.
void ExpectConsistent(const COffsetCurve& offset, double t) {
    C3Point p, q, d, a, b;
    ASSERT_EQ(offset.Evaluate(t, p), GEO_OK);
    ASSERT_EQ(offset.EvaluateTangent(t, q, d), GEO_OK);
    const double h = 1e-5;
    ASSERT_EQ(offset.Evaluate(t - h, a), GEO_OK);
    ASSERT_EQ(offset.Evaluate(t + h, b), GEO_OK);
    EXPECT_LT(Gap(p, q), 1e-14) << t;
    EXPECT_LT(Gap(d, (b - a) / (2 * h)), 1e-8 * (1 + Gap(d, C3Point()))) << t;
}

// The offset of a unit circle is a circle of radius |1 - k d| about the same
// centre; the generic curvature of that circle (from its derivatives) is the
// oracle for the offset's frame, tangent reversal and curvature sign
// included. A circle run backwards by the offset is the same circle started
// half a turn later.
TEST(COffsetCurve, CircleOffsetsMatchTheConcentricCircle) {
    struct Case {
        double sign;      // base circle: +1 counter-clockwise about +z
        double distance;  // offset
        double radius;    // expected radius
        double shift;     // expected parameter shift of the oracle circle
    };
    const Case cases[] = {
        {1, 0.25, 0.75, 0},                      // the +90 degree side of a ccw circle is inside
        {1, -0.5, 1.5, 0},                       // negative: outside
        {-1, 0.25, 1.25, 0},                     // cw circle: the left of travel is outside
        {1, 3.0, 2.0, kPi},                      // beyond the radius: runs backwards (the evolute)
        {-1, -3.0, 2.0, kPi}, {1, 0.0, 1.0, 0},  // zero distance: the base itself
    };
    for (const Case& c : cases) {
        TestCircle base(1.0, 0.0, 2 * kPi, c.sign);
        COffsetCurve offset(&base, c.distance, nullptr);
        TestCircle oracle(c.radius, c.shift, c.shift + 2 * kPi, c.sign);
        for (double t : {0.0, 0.7, 2.5, 4.0}) {
            const Frame got = FrameOf(offset, t);
            const Frame want = FrameOf(oracle, t + c.shift);
            ASSERT_EQ(got.status, GEO_OK);
            EXPECT_LT(Gap(got.point, want.point), 1e-14) << c.distance << " " << t;
            EXPECT_LT(Gap(got.tangent, want.tangent), 1e-14) << c.distance << " " << t;
            EXPECT_NEAR(got.curvature, want.curvature, 1e-14) << c.distance << " " << t;
            EXPECT_NEAR(got.speed, c.radius, 1e-14);
            ExpectConsistent(offset, t);
        }
    }
}

// The centre of curvature from the offset's frame is the circle's centre
// also where the offset runs backwards, so the solvers that step on
// osculating circles find the nearest point there.
TEST(COffsetCurve, SolversStepOnTheReversedOffset) {
    TestCircle base(1.0, 0.0, 2 * kPi);
    COffsetCurve offset(&base, 3.0, nullptr);  // the circle of radius 2
    for (double t : {0.3, 2.0, 5.0}) {
        const Frame f = FrameOf(offset, t);
        const C3Point centre = f.point + C3Point(0, 0, 1).Cross(f.tangent) / f.curvature;
        EXPECT_LT(Gap(centre, C3Point()), 1e-13) << t;
    }
    C3Point foot;
    double t = 0.0, distance = 0.0;
    ASSERT_EQ(offset.PullBackNear(C3Point(0.0, 3.0, 0.0), 4.0, foot, t, distance), GEO_OK);
    EXPECT_LT(Gap(foot, C3Point(0.0, 2.0, 0.0)), 1e-9);
    EXPECT_NEAR(distance, 1.0, 1e-9);
    double length = 0.0;
    ASSERT_EQ(offset.Length(length), GEO_OK);
    EXPECT_NEAR(length, 4 * kPi, 1e-9);
}

// The length integrates the offset's speed over the base's knot spans: the
// speed has a kink at every knot of a cubic, which ten equal quadrature
// pieces straddle (a relative error of 4e-4 on this curve). Oracle:
// Simpson's rule on 200,000 steps.
TEST(COffsetCurve, LengthOfANurbsOffsetIntegratesSpanBySpan) {
    CPointArray points;
    CRealArray params;
    for (int i = 0; i < 20; ++i) {
        points.Add(C3Point(5.0 * i, 8 * std::sin(0.8 * i), 0));
        params.Add(i);
    }
    long status = -9;
    CNURBS nurbs(points, params, false, status);
    ASSERT_EQ(status, GEO_OK);
    COffsetCurve offset(&nurbs, 2.0, nullptr);
    const int n = 200000;
    const double h = (offset.End() - offset.Start()) / n;
    double simpson = 0.0;
    for (int i = 0; i <= n; ++i) {
        C3Point q, dq;
        ASSERT_EQ(offset.EvaluateTangent(offset.Start() + i * h, q, dq), GEO_OK);
        simpson += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * Gap(dq, C3Point()) * h / 3;
    }
    double length = 0.0;
    ASSERT_EQ(offset.Length(length), GEO_OK);
    EXPECT_NEAR(length, simpson, 1e-6 * simpson);
    // Without a base: the plain quadrature, on nothing to evaluate.
    const COffsetCurve none;
    CSpeed speed(none);
    double result = 7.0;
    EXPECT_EQ(none.Integrate(speed, 0.0, 1.0, result), GEO_NOT_SUPPORTED);
}

// At the radius of curvature the offset has a cusp: f = 0, the curvature is
// reported as -1e30 (k f is 0, not positive) and the speed 0; the point is
// the centre and the derivative vanishes.
TEST(COffsetCurve, CuspAtTheRadiusOfCurvature) {
    TestCircle base(1.0, 0.0, 2 * kPi);
    COffsetCurve offset(&base, 1.0, nullptr);
    const Frame f = FrameOf(offset, 1.0);
    ASSERT_EQ(f.status, GEO_OK);
    EXPECT_EQ(f.curvature, -1e30);
    EXPECT_EQ(f.speed, 0.0);
    EXPECT_LT(Gap(f.point, C3Point()), 1e-15);
    C3Point p, d;
    ASSERT_EQ(offset.EvaluateTangent(1.0, p, d), GEO_OK);
    EXPECT_LT(Gap(d, C3Point()), 1e-15);
    // Just inside and just beyond the cusp the curvature is huge and of the
    // same sign (the turn along the direction of travel).
    for (double distance : {1.0 - 1e-6, 1.0 + 1e-6}) {
        COffsetCurve near(&base, distance, nullptr);
        const Frame g = FrameOf(near, 1.0);
        EXPECT_NEAR(g.curvature, 1e6, 1.0) << distance;
        EXPECT_NEAR(g.speed, 1e-6, 1e-12) << distance;
    }
}

// The curvature is signed about the caller's normal as every curve's is; the
// offset's own normal only decides the side.
TEST(COffsetCurve, CurvatureFollowsTheCallersNormal) {
    TestCircle base(1.0, 0.0, 2 * kPi);
    const C3Vector down(0, 0, -1);
    COffsetCurve offset(&base, 0.25, nullptr);
    EXPECT_NEAR(FrameOf(offset, 0.5, &down).curvature, -1 / 0.75, 1e-14);
    // The same offset described with the normal down goes the other way.
    COffsetCurve mirrored(&base, -0.25, &down);
    C3Point a, b;
    offset.Evaluate(0.5, a);
    mirrored.Evaluate(0.5, b);
    EXPECT_LT(Gap(a, b), 1e-15);
    EXPECT_NEAR(FrameOf(mirrored, 0.5).curvature, 1 / 0.75, 1e-14);
    EXPECT_NEAR(FrameOf(mirrored, 0.5, &down).curvature, -1 / 0.75, 1e-14);
}

// Offsets at distance d on the stated side: every offset point lies at
// distance |d| from the base (dense sampling) and on the left of travel seen
// from the normal when d > 0.
TEST(COffsetCurve, OffsetsLieAtTheDistanceOnTheLeft) {
    CLine line(C3Point(0, 0, 0), C3Point(3, 1, 0));
    CPolyLine polyline;
    for (const C3Point& v : {C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(2, 2, 0)}) polyline.Add(v);
    TestCircle arc(2.0, 0.2, 2.0, -1.0);
    std::vector<C3Point> pts = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    CPointArray points;
    CRealArray params;
    for (int i = 0; i < 4; ++i) {
        points.Add(pts[i]);
        params.Add(i);
    }
    long status = -9;
    CNURBS nurbs(points, params, false, status);
    ASSERT_EQ(status, GEO_OK);
    const CCurve* curves[] = {&line, &polyline, &arc, &nurbs};
    for (const CCurve* base : curves) {
        for (double d : {0.3, -0.3}) {
            COffsetCurve offset(base, d, nullptr);
            const int n = 37;
            for (int i = 0; i <= n; ++i) {
                const double t =
                    base->Start() + (i + 0.31) / (n + 1) * (base->End() - base->Start());
                // Inside the polyline's corner the other segment is nearer.
                if (base == &polyline && std::fabs(t - 1.0) < 0.2) continue;
                C3Point q, p, dp;
                ASSERT_EQ(offset.Evaluate(t, q), GEO_OK);
                ASSERT_EQ(base->EvaluateTangent(t, p, dp), GEO_OK);
                EXPECT_NEAR(solvertest::NearestBySampling(*base, q, 4000), std::fabs(d), 1e-9)
                    << base->Type() << " " << t;
                EXPECT_GT(dp.CrossZ(q - p) * d, 0.0);
            }
        }
    }
    // The line's offset in closed form: the left of (3, 1) is (-1, 3)/sqrt(10).
    COffsetCurve offset(&line, std::sqrt(10.0), nullptr);
    C3Point q;
    offset.Evaluate(0.5, q);
    EXPECT_LT(Gap(q, C3Point(0.5, 3.5, 0)), 1e-14);
}

// A space curve (a helix) offset about +z, and a normal that is not of unit
// length: the point is the same through every evaluation.
TEST(COffsetCurve, SpaceCurvesAndLongNormalsStayConsistent) {
    solvertest::QuadraticCurve parabola(C3Point(0, 0, 0), C3Point(1, 0, 0.5), C3Point(0, 1, 0.3),
                                        -1.0, 1.0);
    const C3Vector tall(0, 0, 2);
    COffsetCurve unit(&parabola, 0.4, nullptr);
    COffsetCurve longNormal(&parabola, 0.4, &tall);
    for (double t : {-0.9, -0.2, 0.4, 1.0}) {
        ExpectConsistent(unit, t);
        ExpectConsistent(longNormal, t);
        C3Point a, b;
        unit.Evaluate(t, a);
        longNormal.Evaluate(t, b);
        EXPECT_LT(Gap(a, b), 1e-15);
        const Frame f = FrameOf(longNormal, t);
        ASSERT_EQ(f.status, GEO_OK);
        EXPECT_LT(Gap(f.point, a), 1e-14);
        // Measured in the plane: the step from the base is horizontal, of
        // length d.
        C3Point p;
        parabola.Evaluate(t, p);
        EXPECT_NEAR(Gap(a, p), 0.4, 1e-14);
        EXPECT_EQ(a.z, p.z);
    }
}

TEST(COffsetCurve, BadInputGivesAStatus) {
    TestCircle circle(1.0, 0.0, 1.0, 1.0, false, true);
    // x = t^2, y = t^3: no tangent at t = 0.
    testcurves::TestPolynomialCurve cusp({0, 0, 1}, {0, 0, 0, 1}, {0}, -1, 1);
    const C3Vector zero(0, 0, 0);
    const C3Vector alongTangent(1, 0, 0);  // the line's tangent
    CLine line(C3Point(0, 0, 0), C3Point(1, 0, 0));
    struct Case {
        COffsetCurve offset;
        double t;
        long expected;
    };
    const Case cases[] = {
        {COffsetCurve(), 0.0, GEO_NOT_SUPPORTED},
        {COffsetCurve(&circle, std::nan(""), nullptr), 0.5, GEO_OUT_OF_RANGE},
        {COffsetCurve(&circle, HUGE_VAL, nullptr), 0.5, GEO_OUT_OF_RANGE},
        {COffsetCurve(&circle, 0.5, &zero), 0.5, GEO_DEGENERATE},
        {COffsetCurve(&line, 0.5, &alongTangent), 0.5, GEO_DEGENERATE},
        {COffsetCurve(&cusp, 0.5, nullptr), 0.0, GEO_DEGENERATE},
        {COffsetCurve(&circle, 0.5, nullptr), 2.0, GEO_OUT_OF_RANGE},  // the base's own
    };
    for (const Case& c : cases) {
        C3Point p(7, 7, 7), d;
        EXPECT_EQ(c.offset.Evaluate(c.t, p), c.expected);
        EXPECT_EQ(c.offset.EvaluateTangent(c.t, p, d), c.expected);
        EXPECT_EQ(p, C3Point(7, 7, 7));
        if (c.t != 0.0 || c.expected != GEO_DEGENERATE) {  // the cusp's own frame is fine
            EXPECT_EQ(FrameOf(c.offset, c.t).status, c.expected);
        }
        C3Point values[3];
        EXPECT_EQ(c.offset.EvaluateDerivatives(c.t, 2, values), GEO_NOT_SUPPORTED);
    }
}

TEST(COffsetCurve, DomainCopiesAndSeeds) {
    TestCircle base(1.0, 0.5, 2.5, 1.0, true);
    COffsetCurve offset(&base, 0.1, nullptr);
    EXPECT_EQ(offset.Start(), 0.5);
    EXPECT_EQ(offset.End(), 2.5);
    EXPECT_EQ(offset.Period(), base.Period());
    EXPECT_EQ(offset.Type(), TYPE_OTHER);
    EXPECT_EQ(offset.SetDomain(2.0, 2.0), GEO_OK);
    EXPECT_EQ(offset.SetDomain(2.0, 1.0), GEO_OUT_OF_RANGE);
    EXPECT_EQ(offset.SetDomain(1.0, 2.0), GEO_OK);
    EXPECT_EQ(offset.TrimStart(2.0), GEO_OUT_OF_RANGE);
    EXPECT_EQ(offset.TrimEnd(1.0), GEO_OUT_OF_RANGE);
    EXPECT_EQ(offset.TrimStart(1.5), GEO_OK);
    EXPECT_EQ(offset.Start(), 1.5);
    CRealArray seeds;
    ASSERT_EQ(offset.GetSeedParameters(seeds, nullptr, nullptr), GEO_OK);
    ASSERT_EQ(seeds.Size(), 5);
    EXPECT_EQ(seeds[0], 1.5);
    EXPECT_EQ(seeds[4], 2.0);
    std::unique_ptr<CCurve> copy(offset.Clone());
    auto* clone = dynamic_cast<COffsetCurve*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Base(), &base);
    EXPECT_EQ(clone->Distance(), 0.1);
    EXPECT_EQ(clone->Start(), 1.5);
    C3Point a, b;
    offset.Evaluate(1.7, a);
    clone->Evaluate(1.7, b);
    EXPECT_EQ(a, b);
}

}  // namespace
