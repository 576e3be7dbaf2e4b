/*
 * Checks the CNURBS constructors that interpolate points at given parameters, raise the degree,
 * rebuild a curve in Bezier form, and approximate another curve within a tolerance. Seeded random
 * point sets feed the interpolation cases. A comparison at 301 shared parameters judges each
 * rebuilt curve against its source. A circle subclass supplies fixed flattening knots so the
 * approximation path runs on known knots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/NurbsTestCurves.h"
#include "support/TestCurves.h"

using nurbstest::Build;
using nurbstest::Cubic;

namespace {

// The generator is seeded with m, so each case sees the same points on every run. Parameters start
// at 0.5 and rise by 0.3 to 2 per step, so they strictly increase. For a closed set the last point
// is overwritten by the first.
void PointsAndParams(int m, bool closed, CPointArray& points, CRealArray& params) {
    std::mt19937 rng(m);
    std::uniform_real_distribution<double> coord(-4, 4), gap(0.3, 2);
    double u = 0.5;
    for (int i = 0; i < m; ++i) {
        points.Add(C3Point(coord(rng), coord(rng), coord(rng)));
        params.Add(u);
        u += gap(rng);
    }
    if (closed) points[m - 1] = points[0];
}

TEST(CNURBSInterpolate, PassesThroughItsPoints) {
    struct Case {
        int m;
        bool closed;
        int degree;
    };
    // Open cases expect degree one less than the point count, up to 3: 2 points give 1, 3 give 2,
    // and 4 or 9 give 3. Closed cases expect one control point fewer than points, because the
    // repeated end counts once.
    const Case cases[] = {{2, false, 1}, {3, false, 2}, {4, false, 3}, {9, false, 3},
                          {4, true, 3},  {5, true, 3},  {12, true, 3}};
    for (const Case& c : cases) {
        CPointArray points;
        CRealArray params;
        PointsAndParams(c.m, c.closed, points, params);
        long status = -9;
        CNURBS curve(points, params, c.closed, status);
        ASSERT_EQ(status, GEO_OK) << c.m << c.closed;
        EXPECT_EQ(curve.Degree(), c.degree);
        EXPECT_EQ(curve.Period() > 0, c.closed);
        EXPECT_EQ(curve.ControlPointCount(), c.closed ? c.m - 1 : c.m);
        EXPECT_EQ(curve.Start(), params[0]);
        EXPECT_NEAR(curve.End(), params[c.m - 1], 1e-12);
        for (int i = 0; i < c.m; ++i) {
            C3Point p;
            ASSERT_EQ(curve.Evaluate(params[i], p), GEO_OK);
            EXPECT_NEAR(p.DistanceTo(points[i]), 0.0, 1e-12) << c.m << " point " << i;
        }
    }
}

TEST(CNURBSInterpolate, RefusesTooFewPoints) {
    CPointArray points;
    CRealArray params;
    PointsAndParams(3, true, points, params);
    long status = 0;
    CNURBS closedThree(points, params, true, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
    CPointArray one;
    CRealArray oneParam;
    one.Add(C3Point(1, 2, 3));
    oneParam.Add(0);
    CNURBS single(one, oneParam, false, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
    EXPECT_EQ(single.ControlPointCount(), 0);
    CRealArray repeated;
    // The repeated 1.0 gives two points the same parameter, so only a failing status is required,
    // not a particular one.
    for (double u : {0.0, 1.0, 1.0, 2.0, 3.0}) repeated.Add(u);
    CPointArray five;
    PointsAndParams(5, false, five, params);
    CNURBS degenerate(five, repeated, false, status);
    EXPECT_NE(status, GEO_OK);
}

// Evaluates both curves at 301 even steps of a's domain, so b must share a's parameterization. The
// statuses of Evaluate are not checked here.
double Deviation(const CCurve& a, const CCurve& b) {
    double worst = 0;
    for (int i = 0; i <= 300; ++i) {
        const double t = a.Start() + (a.End() - a.Start()) * i / 300.0;
        C3Point p, q;
        a.Evaluate(t, p);
        b.Evaluate(t, q);
        worst = std::max(worst, p.DistanceTo(q));
    }
    return worst;
}

TEST(CNURBSInterpolate, DegreeElevationAndBezierFormKeepTheCurve) {
    for (bool periodic : {false, true})
        for (bool rational : {false, true}) {
            auto c = Build(Cubic(periodic, rational));
            long status = -9;
            // Raising to degree 5 and rebuilding in Bezier form must each reproduce every sample
            // within 1e-11, for open and periodic, plain and rational cubics.
            CNURBS raised(*c, 5, status);
            ASSERT_EQ(status, GEO_OK);
            EXPECT_EQ(raised.Degree(), 5);
            EXPECT_LT(Deviation(*c, raised), 1e-11) << periodic << rational;
            CNURBS bezier(*c, CNURBS::kBezierForm, status);
            ASSERT_EQ(status, GEO_OK);
            EXPECT_LT(Deviation(*c, bezier), 1e-11) << periodic << rational;
            CRealArray triples;
            bezier.Knots()->KnotsOfMultiplicity(3, triples);
            EXPECT_EQ(triples.Size(), periodic ? 5 : 3);  // the first value has d + 1
        }
    auto c = Build(Cubic(false, false));
    long status = 0;
    CNURBS zero(*c, 0, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
}

// A circle that offers clamped cubic flattening knots, as the arcs do.
class FlatCircle : public testcurves::TestCircle {
  public:
    FlatCircle() : TestCircle(2.0, 0.0, 3.0) {}
    // Returns 9 knots for degree 3: four zeros, then 0.5 up to 2.5 in steps of 0.5 (i = 4 gives
    // 0.5, i = 8 gives 2.5), with the span set to 3.0.
    long GetFlatteningParameters(double, CKnots*& knots) const override {
        long status = 0;
        knots = new CKnots(3, 9, status);
        for (int i = 0; i < 9; ++i) (*knots)[i] = i < 4 ? 0.0 : (i - 3) * 0.5;
        knots->SetSpan(3.0);
        return GEO_OK;
    }
};

TEST(CNURBSInterpolate, ApproximatesACurveKeepingItsEnds) {
    FlatCircle circle;
    long status = -9;
    // The cast selects the constructor taking a curve and a tolerance. The result must be cubic,
    // match the circle's point and derivative at parameter 3.0, and stay within 1e-3 of it.
    CNURBS approx(static_cast<const CCurve&>(circle), 0.01, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(approx.Degree(), 3);
    C3Point a, b, da, db;
    circle.EvaluateTangent(3.0, a, da);
    approx.EvaluateTangent(3.0, b, db);
    EXPECT_NEAR(a.DistanceTo(b), 0.0, 1e-13);
    EXPECT_NEAR(da.DistanceTo(db), 0.0, 1e-12);
    EXPECT_LT(Deviation(circle, approx), 1e-3);
    // The flattening knots refused (a zero tolerance): their status.
    testcurves::TestCircle noKnots(1.0, 0.0, 1.0);
    CNURBS refused(static_cast<const CCurve&>(noKnots), 0.0, status);
    EXPECT_EQ(status, GEO_SINGULAR);
}

// Elliptical arcs offer clamped cubic flattening knots (periodic for a full
// ellipse): the approximation keeps within the tolerance asked for.
TEST(CNURBSInterpolate, ApproximatesEllipticalArcs) {
    const C3Point centre(1, -2, 0.5), major(3, 1, 0), minor(-0.5, 1.5, 0);
    // One open arc from 0.3 to 2.5 and one full turn from 0 to 2π, each approximated at a coarse
    // and a fine tolerance.
    for (const auto& [from, to] : {std::pair<double, double>{0.3, 2.5}, {0.0, 6.283185307179586}}) {
        const CEllipArc arc(centre, major, minor, from, to);
        for (double tolerance : {0.05, 0.001}) {
            long status = -9;
            CNURBS approx(static_cast<const CCurve&>(arc), tolerance, status);
            ASSERT_EQ(status, GEO_OK) << from << " " << to;
            EXPECT_LT(Deviation(arc, approx), tolerance) << to << " tolerance " << tolerance;
        }
    }
}

}  // namespace
