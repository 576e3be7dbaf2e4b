// The CCurve defaults that build objects of other classes: offsets, NURBS
// approximations and flattening knots.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CPolyLine.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/COffsetCurve.h"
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
