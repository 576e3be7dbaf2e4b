// The CCurve defaults that build objects of other classes: offsets, NURBS
// approximations and flattening knots.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/COffsetCurve.h"
#include "support/CurveChains.h"
#include "support/SolverTestCurves.h"
#include "support/TestCurves.h"

namespace {

using testcurves::Gap;
using testcurves::kPi;

// P(t) = (a cos t + c t, b sin t, 0): an ellipse arc (c = 0), a sine wave
// (a = 0) or a trochoid, with exact derivatives.
class Wave : public CCurve {
  public:
    Wave(double a, double b, double c, double start, double end)
        : m_a(a), m_b(b), m_c(c), m_start(start), m_end(end) {}
    CCurve* Clone() const override { return new (std::nothrow) Wave(*this); }
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    double Period() const override { return 0.0; }
    long EvaluateDerivatives(double t, int count, C3Point* v) const override {
        const double c = std::cos(t), s = std::sin(t);
        const double cx[4] = {c, -s, -c, s};
        const double sy[4] = {s, c, -s, -c};
        for (int k = 0; k <= count; ++k) {
            const double linear = k == 0 ? m_c * t : k == 1 ? m_c : 0.0;
            v[k] = C3Point(m_a * cx[k % 4] + linear, m_b * sy[k % 4], 0.0);
        }
        return GEO_OK;
    }
    long EvaluateTangent(double t, C3Point& p, C3Point& d) const override {
        C3Point v[2];
        EvaluateDerivatives(t, 1, v);
        p = v[0];
        d = v[1];
        return GEO_OK;
    }
    long Evaluate(double t, C3Point& p) const override { return EvaluateDerivatives(t, 0, &p); }

  private:
    double m_a, m_b, m_c, m_start, m_end;
};

// The largest distance between the two curves at equal parameters.
double ParameterDeviation(const CCurve& a, const CCurve& b, int samples = 2000) {
    double worst = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const double t = a.Start() + (a.End() - a.Start()) * i / samples;
        C3Point p, q;
        EXPECT_EQ(a.Evaluate(t, p), GEO_OK);
        EXPECT_EQ(b.Evaluate(t, q), GEO_OK);
        const double d = Gap(p, q);
        if (!(d <= worst)) worst = d;  // NaN included
    }
    return worst;
}

std::unique_ptr<CKnots> Flattening(const CCurve& curve, double tolerance, long& status) {
    CKnots* knots = reinterpret_cast<CKnots*>(&status);  // must be replaced
    status = curve.GetFlatteningParameters(tolerance, knots);
    return std::unique_ptr<CKnots>(knots);
}

// Cubic approximations on the flattening knots (checked by sampling against
// the curve) for an ellipse arc, a sine wave, a trochoid and the offset of
// an ellipse, at several tolerances; clamped knots for open curves.
TEST(CCurveFlattening, CubicsOnTheKnotsStayWithinTheTolerance) {
    const Wave ellipse(3.0, 1.0, 0.0, 0.3, 4.0);
    const Wave sine(0.0, 1.0, 1.0, 0.0, 2 * kPi);  // equal derivatives at both ends
    const Wave trochoid(1.0, 1.0, 0.8, -2.0, 7.0);
    const COffsetCurve offset(&ellipse, 0.4, nullptr);
    const CCurve* curves[] = {&ellipse, &sine, &trochoid, &offset};
    for (const CCurve* curve : curves) {
        for (double tolerance : {1e-2, 1e-4, 1e-6}) {
            long status = -9;
            auto knots = Flattening(*curve, tolerance, status);
            ASSERT_EQ(status, GEO_OK);
            ASSERT_NE(knots, nullptr);
            EXPECT_EQ(knots->Degree(), 3);
            EXPECT_TRUE(knots->IsClamped());
            EXPECT_EQ((*knots)[0], curve->Start());
            EXPECT_EQ((*knots)[0] + knots->Span(), curve->End());
            EXPECT_LE(knots->Count(), CKnots::kMaxKnots);
            CCurve* raw = nullptr;
            ASSERT_EQ(curve->Approximate(tolerance, raw), GEO_OK);
            std::unique_ptr<CCurve> approximation(raw);
            ASSERT_EQ(approximation->Type(), TYPE_NURBS);
            EXPECT_LT(ParameterDeviation(*curve, *approximation), tolerance)
                << curve->Start() << " " << tolerance;
        }
    }
}

// A closed curve whose ends join smoothly gets a periodic vector (ends of
// multiplicity 2), and its approximation closes.
TEST(CCurveFlattening, SmoothlyClosedCurvesGetPeriodicKnots) {
    const testcurves::TestCircle circle(2.0, 0.0, 2 * kPi);
    long status = -9;
    // So loose that one step would cover the circle: still a valid vector.
    auto loose = Flattening(circle, 100.0, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(loose->Count(), 4);
    auto knots = Flattening(circle, 1e-4, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_FALSE(knots->IsClamped());
    EXPECT_EQ((*knots)[0], 0.0);
    EXPECT_EQ((*knots)[1], 0.0);
    EXPECT_GT((*knots)[2], 0.0);
    EXPECT_EQ(knots->Span(), 2 * kPi);
    CCurve* raw = nullptr;
    ASSERT_EQ(circle.Approximate(1e-4, raw), GEO_OK);
    std::unique_ptr<CCurve> approximation(raw);
    EXPECT_LT(ParameterDeviation(circle, *approximation), 1e-4);
    // Closed with a corner at the seam: clamped.
    CPolyLine square;
    for (const C3Point& v :
         {C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(1, 1, 0), C3Point(0, 1, 0), C3Point(0, 0, 0)})
        square.Add(v);
    knots = Flattening(square, 1e-3, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_TRUE(knots->IsClamped());
}

// Sixteen turns and a bit: the first trial step spreads its samples whole
// turns and a fiftieth of a radian apart (at both of the estimate's
// spacings), where they see a gentle arc. The confirming shorter step keeps
// such a step from passing.
TEST(CCurveFlattening, WindingCurvesAreNotPassedInLongSteps) {
    const testcurves::TestCircle turns(1.0, 0.0, 32 * kPi + 0.32);
    CCurve* raw = nullptr;
    ASSERT_EQ(turns.Approximate(1e-2, raw), GEO_OK);
    std::unique_ptr<CCurve> approximation(raw);
    EXPECT_LT(ParameterDeviation(turns, *approximation), 1e-2);
}

// Too many knots for the tolerance: the limit grows fourfold per attempt
// (at most ten) and the vector never passes 5000 knots; a curve that needs
// more than ten attempts gets GEO_NOT_SUPPORTED and no knots.
TEST(CCurveFlattening, KnotCapAndGivingUp) {
    const testcurves::TestCircle turns(1.0, 0.0, 400 * kPi + 1);  // 200 turns
    long status = -9;
    auto knots = Flattening(turns, 1e-6, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_LE(knots->Count(), CKnots::kMaxKnots);
    EXPECT_GT(knots->Count(), 2000);
    const testcurves::TestCircle endless(1.0, 0.0, 40000 * kPi + 1);
    knots = Flattening(endless, 1e-6, status);
    EXPECT_EQ(status, GEO_NOT_SUPPORTED);
    EXPECT_EQ(knots, nullptr);
}

// A curve that can never be sampled within any limit.
class Unsamplable : public testcurves::TestCircle {
  public:
    Unsamplable() : TestCircle(1.0, 0.0, 1.0) {}
    long EstimateSamplingError(double, double, double, C3Point*, double& error) const override {
        ++calls;
        error = 1e300;
        return GEO_NO_RESULT;
    }
    mutable long calls = 0;
};

// A curve that cannot be evaluated.
class Broken : public testcurves::TestCircle {
  public:
    Broken() : TestCircle(1.0, 0.0, 1.0) {}
    long EvaluateDerivatives(double, int, C3Point*) const override { return GEO_DEGENERATE; }
};

TEST(CCurveFlattening, BadInputGivesAStatusAndNoKnots) {
    const testcurves::TestCircle arc(1.0, 0.0, 1.0);
    const testcurves::TestCircle point(1.0, 0.5, 0.5);
    const Broken broken;
    struct Case {
        const CCurve& curve;
        double tolerance;
        long expected;
    };
    const Case cases[] = {
        {arc, 0.0, GEO_SINGULAR},          {arc, 3e-8, GEO_SINGULAR},
        {arc, std::nan(""), GEO_SINGULAR}, {point, 1e-3, GEO_SINGULAR},
        {broken, 1e-3, GEO_DEGENERATE},
    };
    for (const Case& c : cases) {
        long status = -9;
        auto knots = Flattening(c.curve, c.tolerance, status);
        EXPECT_EQ(status, c.expected) << c.tolerance;
        EXPECT_EQ(knots, nullptr);
        CCurve* result = nullptr;
        EXPECT_EQ(c.curve.Approximate(c.tolerance, result), c.expected);
        EXPECT_EQ(result, nullptr);
    }
    // A negative tolerance is taken by its size.
    long status = -9;
    auto knots = Flattening(arc, -1e-3, status);
    EXPECT_EQ(status, GEO_OK);
    // Never sampled within the limit: ten attempts of at most 5000 knots of
    // at most 100 trials each, then GEO_NOT_SUPPORTED.
    const Unsamplable hopeless;
    knots = Flattening(hopeless, 1e-3, status);
    EXPECT_EQ(status, GEO_NOT_SUPPORTED);
    EXPECT_EQ(knots, nullptr);
    EXPECT_LE(hopeless.calls, 10L * 5000 * 100);
}

// Offsets of the curves without an exact offset of their own: an offset
// curve on the left of travel about the normal; bad distances and normals
// refused.
TEST(CCurveOffset, DefaultIsAnOffsetCurve) {
    CPolyLine polyline;
    for (const C3Point& v : {C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(2, 2, 0)}) polyline.Add(v);
    CPointArray points;
    CRealArray params;
    for (int i = 0; i < 4; ++i) {
        points.Add(C3Point(i, i % 2, 0));
        params.Add(i);
    }
    long status = -9;
    CNURBS nurbs(points, params, false, status);
    ASSERT_EQ(status, GEO_OK);
    const testcurves::TestCircle arc(1.0, 0.0, 2.0);
    const CCurve* curves[] = {&polyline, &nurbs, &arc};
    for (const CCurve* curve : curves) {
        CCurve* raw = nullptr;
        ASSERT_EQ(curve->Offset(0.25, raw, C3Vector(0, 0, 1)), GEO_OK);
        std::unique_ptr<CCurve> offset(raw);
        auto* generic = dynamic_cast<COffsetCurve*>(offset.get());
        ASSERT_NE(generic, nullptr);
        EXPECT_EQ(generic->Base(), curve);
        EXPECT_EQ(generic->Distance(), 0.25);
        EXPECT_EQ(generic->Start(), curve->Start());
        EXPECT_EQ(generic->End(), curve->End());
        const double t = curve->Start() + 0.3 * (curve->End() - curve->Start());
        C3Point p, d, q;
        curve->EvaluateTangent(t, p, d);
        offset->Evaluate(t, q);
        EXPECT_NEAR(Gap(q, p), 0.25, 1e-14);
        EXPECT_GT(d.CrossZ(q - p), 0.0);  // the left of travel
        // Seen from below the left is the other side.
        ASSERT_EQ(curve->Offset(0.25, raw, C3Vector(0, 0, -3)), GEO_OK);
        offset.reset(raw);
        offset->Evaluate(t, q);
        EXPECT_LT(d.CrossZ(q - p), 0.0);
    }
    CCurve* result = &polyline;
    EXPECT_EQ(arc.Offset(std::nan(""), result, C3Vector(0, 0, 1)), GEO_OUT_OF_RANGE);
    EXPECT_EQ(result, nullptr);
    result = &polyline;
    EXPECT_EQ(arc.Offset(HUGE_VAL, result, C3Vector(0, 0, 1)), GEO_OUT_OF_RANGE);
    EXPECT_EQ(result, nullptr);
    result = &polyline;
    EXPECT_EQ(arc.Offset(0.1, result, C3Vector(0, 0, 0)), GEO_DEGENERATE);
    EXPECT_EQ(result, nullptr);
    // A zero distance is the curve itself.
    ASSERT_EQ(arc.Offset(0.0, result, C3Vector(0, 0, 1)), GEO_OK);
    std::unique_ptr<CCurve> same(result);
    EXPECT_LT(ParameterDeviation(arc, *same, 20), 1e-15);
}

}  // namespace

namespace {

// A curve with unit speed has derivatives of length 1 everywhere; the
// mapped curve starts and ends where the curve's range does.
void ExpectUnitSpeed(const CCurve& curve, double from, double to, double tolerance) {
    CCurve* raw = nullptr;
    ASSERT_EQ(curve.GetArcLengthCurve(from, to, raw), GEO_OK);
    std::unique_ptr<CCurve> arc(raw);
    EXPECT_EQ(arc->Type(), TYPE_MAPPED);
    // The length by Simpson's rule on 20000 steps.
    const int n = 20000;
    const double h = (to - from) / n;
    double length = 0.0;
    for (int i = 0; i <= n; ++i) {
        C3Point p, d;
        curve.EvaluateTangent(from + i * h, p, d);
        length += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * Gap(d, C3Point()) * h / 3;
    }
    EXPECT_EQ(arc->Start(), 0.0);
    EXPECT_NEAR(arc->End(), length, 1e-9 * length);
    C3Point a, b, p, d;
    curve.Evaluate(from, a);
    curve.Evaluate(to, b);
    arc->Evaluate(arc->Start(), p);
    EXPECT_LT(Gap(a, p), 1e-12);
    arc->Evaluate(arc->End(), p);
    EXPECT_LT(Gap(b, p), 1e-9);
    double worst = 0.0;
    for (int i = 0; i <= 500; ++i) {
        const double s = arc->End() * i / 500;
        ASSERT_EQ(arc->EvaluateTangent(s, p, d), GEO_OK);
        worst = std::fmax(worst, std::fabs(Gap(d, C3Point()) - 1.0));
    }
    EXPECT_LT(worst, tolerance);
}

// The speed is 1 as far as 33 samples of the arc length interpolate it: to
// a few parts in a thousand on an ellipse of axes 3 and 1 (whose speed
// varies threefold), better on gentler curves.
TEST(CCurveArcLength, MappedCurvesRunAtUnitSpeed) {
    const Wave ellipse(3.0, 1.0, 0.0, 0.0, 6.0);
    ExpectUnitSpeed(ellipse, 0.3, 4.0, 5e-3);
    ExpectUnitSpeed(ellipse, 0.0, 6.0, 1.5e-2);
    // A circle's arc length is linear in the angle: exact.
    const testcurves::TestCircle circle(2.0, 0.0, 6.0);
    ExpectUnitSpeed(circle, 1.0, 5.0, 1e-12);
    std::unique_ptr<CNURBS> cubic(curvechains::NewCubic(C3Point(0, 0, 0), C3Point(1, 2, 0),
                                                        C3Point(3, 2, 1), C3Point(4, 0, 0)));
    ExpectUnitSpeed(*cubic, 0.0, 1.0, 5e-4);
}

TEST(CCurveArcLength, ZeroSpeedAndReversedRangesAreRefused) {
    // (t^2, t^3): standing still at t = 0, one of the samples.
    const testcurves::TestPolynomialCurve cusp({0, 0, 1}, {0, 0, 0, 1}, {0}, -1.0, 1.0);
    const testcurves::TestCircle circle(1.0, 0.0, 3.0);
    struct Case {
        const CCurve& curve;
        double from, to;
    };
    const Case cases[] = {{cusp, -1.0, 1.0},
                          {cusp, 0.0, 1.0},
                          {circle, 2.0, 1.0},
                          {circle, 1.0, 1.0},
                          {circle, 0.0, std::nan("")}};
    for (const Case& c : cases) {
        CCurve* result = &const_cast<CCurve&>(c.curve);
        EXPECT_EQ(c.curve.GetArcLengthCurve(c.from, c.to, result), GEO_OUT_OF_RANGE) << c.from;
        EXPECT_EQ(result, nullptr);
    }
    CCurve* result = nullptr;
    EXPECT_EQ(cusp.GetArcLengthCurve(0.1, 1.0, result), GEO_OK);  // moving everywhere
    delete result;
}

// A map of space that is not affine: it moves points only.
class Bend : public CTransform {
  public:
    long ApplyToPoint(const C3Point& in, C3Point& out) const override {
        out = C3Point(in.x, in.y + 0.1 * in.x * in.x, in.z);
        return GEO_OK;
    }
};

TEST(CCurveTransformed, SameClassWhenAffineInvariantElseATransformedCurve) {
    std::unique_ptr<CNURBS> cubic(curvechains::NewCubic(C3Point(0, 0, 0), C3Point(1, 2, 0),
                                                        C3Point(3, 2, 1), C3Point(4, 0, 0)));
    const testcurves::TestCircle circle(1.0, 0.0, 3.0);
    CAffine affine = CAffine(C3Vector(0.3, 0.4, 0.8));  // a frame: rotation
    Bend bend;
    struct Case {
        const CCurve& curve;
        CTransform& transform;
        CURVETYPE type;
    };
    const Case cases[] = {{*cubic, affine, TYPE_NURBS},
                          {*cubic, bend, TYPE_TRANSFORMED},
                          {circle, affine, TYPE_TRANSFORMED},
                          {circle, bend, TYPE_TRANSFORMED}};
    for (const Case& c : cases) {
        CCurve* raw = nullptr;
        ASSERT_EQ(c.curve.GetTransformed(c.transform, raw), GEO_OK);
        std::unique_ptr<CCurve> moved(raw);
        EXPECT_EQ(moved->Type(), c.type);
        for (int i = 0; i <= 20; ++i) {
            const double t = c.curve.Start() + (c.curve.End() - c.curve.Start()) * i / 20;
            C3Point p, q, expected;
            c.curve.Evaluate(t, p);
            c.transform.ApplyToPoint(p, expected);
            ASSERT_EQ(moved->Evaluate(t, q), GEO_OK);
            EXPECT_LT(Gap(q, expected), 1e-12) << t;
        }
    }
}

// One offset side across the library: the exact offsets of lines and
// circles and the generic offset of any curve (here of the same curves, and
// of a non-circular arc, which takes the default) give the same points.
TEST(CCurveOffset, ExactOffsetsAgreeWithTheGenericOne) {
    long status = -9;
    const CLine line(C3Point(1, 0, 0), C3Point(3, 2, 0));
    const CEllipArc circle(C3Point(1, 1, 0), 2.0, status);
    ASSERT_EQ(status, GEO_OK);
    const CEllipArc ellipse(C3Point(0, 0, 0), 3.0, 1.0, 0.4, status);
    ASSERT_EQ(status, GEO_OK);
    for (const CCurve* curve :
         {static_cast<const CCurve*>(&line), static_cast<const CCurve*>(&circle),
          static_cast<const CCurve*>(&ellipse)}) {
        for (double d : {0.5, -0.5}) {
            for (const C3Vector& normal : {C3Vector(0, 0, 1), C3Vector(0, 0, -1)}) {
                CCurve* raw = nullptr;
                ASSERT_EQ(curve->Offset(d, raw, normal), GEO_OK);
                std::unique_ptr<CCurve> exact(raw);
                const COffsetCurve generic(curve, d, &normal);
                for (int i = 0; i <= 50; ++i) {
                    const double t = curve->Start() + (curve->End() - curve->Start()) * i / 50;
                    C3Point p, q;
                    ASSERT_EQ(exact->Evaluate(t, p), GEO_OK);
                    ASSERT_EQ(generic.Evaluate(t, q), GEO_OK);
                    EXPECT_LT(Gap(p, q), 1e-12) << curve->Type() << " " << d << " " << t;
                }
            }
        }
    }
}

// Crossings of a curve with itself by brute force: every pair of chords of a
// dense polygon of the curve that cross (non-neighbours), as points.
std::vector<C3Point> CrossingsBySampling(const CCurve& curve, int n) {
    std::vector<C3Point> p(n + 1);
    for (int i = 0; i <= n; ++i)
        curve.Evaluate(curve.Start() + (curve.End() - curve.Start()) * i / n, p[i]);
    std::vector<C3Point> found;
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1 && Gap(p[0], p[n]) < 1e-12) continue;  // closed seam
            const C3Point r = p[i + 1] - p[i], s = p[j + 1] - p[j], w = p[j] - p[i];
            const double den = r.CrossZ(s);
            if (den == 0.0) continue;
            const double u = w.CrossZ(s) / den, v = w.CrossZ(r) / den;
            if (u >= 0 && u < 1 && v >= 0 && v < 1) found.push_back(p[i] + r * u);
        }
    return found;
}

TEST(CCurveSelfIntersect, FigureEightsCrossOnceSimpleCurvesNever) {
    // A cubic with a loop, and a closed figure eight through points of
    // (sin u, sin u cos u).
    std::unique_ptr<CNURBS> loop(curvechains::NewCubic(C3Point(0, 0, 0), C3Point(3, 2, 0),
                                                       C3Point(-2, 2, 0), C3Point(1, 0, 0)));
    CPointArray points;
    CRealArray params;
    for (int i = 0; i <= 12; ++i) {
        const double u = 0.3 + 2 * kPi * i / 12;
        points.Add(i == 12 ? points[0] : C3Point(std::sin(u), std::sin(u) * std::cos(u), 0));
        params.Add(i);
    }
    long status = -9;
    CNURBS eight(points, params, true, status);
    ASSERT_EQ(status, GEO_OK);
    for (CCurve* curve : {static_cast<CCurve*>(loop.get()), static_cast<CCurve*>(&eight)}) {
        const std::vector<C3Point> expected = CrossingsBySampling(*curve, 3000);
        ASSERT_EQ(expected.size(), 1u);
        CRealArray found;
        ASSERT_EQ(curve->SelfIntersect(found, 1e-9), GEO_OK);
        ASSERT_EQ(found.Size(), 2);
        C3Point a, b;
        curve->Evaluate(found[0], a);
        curve->Evaluate(found[1], b);
        EXPECT_LT(Gap(a, b), 1e-8);
        EXPECT_LT(Gap(a, expected[0]), 1e-6);
    }
    std::unique_ptr<CNURBS> arch(curvechains::NewCubic(C3Point(0, 0, 0), C3Point(1, 2, 0),
                                                       C3Point(3, 2, 1), C3Point(4, 0, 0)));
    const testcurves::TestCircle circle(1.0, 0.0, 2 * kPi);  // closed, but only at its ends
    for (CCurve* curve : {static_cast<CCurve*>(arch.get()),
                          const_cast<CCurve*>(static_cast<const CCurve*>(&circle))}) {
        CRealArray found;
        found.Add(7.0);
        ASSERT_EQ(curve->SelfIntersect(found, 1e-9), GEO_OK);
        EXPECT_EQ(found.Size(), 0);
    }
}

// The probe parameters where the probe's line crosses the curve: sign
// changes of the side function on dense samples, refined by bisection.
std::vector<double> ProbeCrossingsBySampling(const CCurve& curve, const C3Point& origin,
                                             const C3Point& velocity, int n) {
    auto side = [&](double t) {
        C3Point p;
        curve.Evaluate(t, p);
        return (p - origin).CrossZ(velocity);
    };
    std::vector<double> r;
    const double a = curve.Start(), h = (curve.End() - a) / n;
    for (int i = 0; i < n; ++i) {
        double lo = a + i * h, hi = a + (i + 1) * h;
        if (side(lo) * side(hi) > 0.0 || side(hi) == 0.0) continue;
        for (int k = 0; k < 80; ++k) {
            const double mid = (lo + hi) / 2;
            (side(lo) * side(mid) <= 0.0 ? hi : lo) = mid;
        }
        C3Point p;
        curve.Evaluate((lo + hi) / 2, p);
        r.push_back((p - origin).Dot(velocity) / velocity.Dot(velocity));
    }
    return r;
}

TEST(CCurveNearestIntercept, DefaultAgainstCrossingsBySampling) {
    CPointArray points;
    CRealArray params;
    const C3Point wave[] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1.5, 0}, {4, -2, 0}, {5, 0.5, 0}};
    for (int i = 0; i < 6; ++i) {
        points.Add(wave[i]);
        params.Add(i);
    }
    long status = -9;
    CNURBS nurbs(points, params, false, status);
    ASSERT_EQ(status, GEO_OK);
    solvertest::ForwardingCurve generic(nurbs);  // keeps the default
    const C3Point origin(2.2, 0.1, 0), velocity(0.5, 0.05, 0);
    const std::vector<double> r = ProbeCrossingsBySampling(nurbs, origin, velocity, 4000);
    ASSERT_GE(r.size(), 4u);
    double want[4] = {1e30, -1e30, -1e30, 1e30};
    for (double x : r) {
        if (x >= 0) want[0] = std::fmin(want[0], x), want[1] = std::fmax(want[1], x);
        if (x <= 0) want[2] = std::fmax(want[2], x), want[3] = std::fmin(want[3], x);
    }
    // The NURBS prober as reference too; both take the probe's carrier line.
    for (CCurve* curve : {static_cast<CCurve*>(&generic), static_cast<CCurve*>(&nurbs)}) {
        for (int probeKind = 0; probeKind < 2; ++probeKind) {
            std::unique_ptr<CLine> probe(
                probeKind == 0 ? static_cast<CLine*>(new CUnboundedLine(origin, velocity))
                               : static_cast<CLine*>(new CRay(origin, velocity)));
            double got[4] = {1e30, -1e30, -1e30, 1e30};
            ASSERT_EQ(curve->NearestIntercept(*probe, 0, &got[0], &got[1], &got[2], &got[3]),
                      GEO_OK);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-7) << curve->Type() << " " << probeKind << " " << k;
        }
    }
    // A probe without direction.
    const CLine still(origin, origin);
    double nearest = 1e30;
    EXPECT_EQ(generic.NearestIntercept(still, 0, &nearest, nullptr, nullptr, nullptr),
              GEO_DEGENERATE);
    EXPECT_EQ(nearest, 1e30);
}

}  // namespace
