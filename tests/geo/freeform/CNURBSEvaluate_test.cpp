/*
 * Checks a NURBS curve, assembled by nurbstest::Build from a CurveDef of degree, stored knots,
 * span, control points and optional weights, against a long-double Cox-de Boor oracle and against
 * exact geometry. RandomCurveDef supplies clamped or periodic, rational or polynomial definitions
 * with one control point per stored knot. The tests cover point, derivative and tangent
 * evaluation, periodic wrapping, dropping equal weights, refused construction, and extents
 * together with end-point moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geo/base/CExtents.h"
#include "geo/freeform/NurbsTestCurves.h"

using nurbstest::Build;
using nurbstest::CurveDef;

namespace {

// A curve of the given degree with random control points (and weights),
// clamped or periodic, with a double knot inside.
CurveDef RandomCurveDef(int degree, bool periodic, bool rational, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-5, 5), weight(0.3, 3.0), gap(0.2, 1.5);
    CurveDef s;
    s.degree = degree;
    // The curve gets one control point per stored knot, so points and knots are both this count.
    const int n = degree + 6;
    double k = 0;
    // A clamped curve starts with degree + 1 zeros and its first interior knot one gap later; a
    // periodic one starts at 0 with no run.
    if (!periodic) {
        s.stored.assign(degree + 1, 0.0);
        k = gap(rng);
    }
    while (static_cast<int>(s.stored.size()) < n) {
        s.stored.push_back(k);
        if (s.stored.size() == 4 && degree > 1) s.stored.push_back(k);  // a double knot
        k += gap(rng);
    }
    // Trims the extra entry that the repeated knot can push past n.
    s.stored.resize(n);
    // Puts the end one gap past the last stored knot, measured from the first knot, so the end is
    // strictly after it as validation requires.
    s.span = s.stored.back() + gap(rng) - s.stored.front();
    for (int i = 0; i < n; ++i) {
        s.points.emplace_back(coord(rng), coord(rng), coord(rng));
        if (rational) s.weights.push_back(weight(rng));
    }
    return s;
}

void ExpectNear(const C3Point& got, const oracle::LD want[3], double tolerance, const char* what,
                double t) {
    EXPECT_NEAR(got.x, static_cast<double>(want[0]), tolerance) << what << " at " << t;
    EXPECT_NEAR(got.y, static_cast<double>(want[1]), tolerance) << what << " at " << t;
    EXPECT_NEAR(got.z, static_cast<double>(want[2]), tolerance) << what << " at " << t;
}

// Points and first and second derivatives against the long-double
// Cox-de Boor oracle, over degrees, open and periodic, rational and not.
TEST(CNURBSEvaluate, MatchesLongDoubleOracle) {
    unsigned seed = 1;
    for (int degree : {1, 2, 3, 5, 8, 12})
        for (bool periodic : {false, true})
            for (bool rational : {false, true}) {
                const CurveDef s = RandomCurveDef(degree, periodic, rational, seed++);
                long status = -9;
                auto c = Build(s, &status);
                ASSERT_EQ(status, GEO_OK) << degree;
                ASSERT_EQ(c->Rational(), rational ? 1 : 0);
                ASSERT_EQ(c->Period() > 0, periodic);
                const oracle::Spline o = nurbstest::Oracle(*c, s);
                // Derivative errors grow with the degree, so first-derivative tolerances scale by
                // 3^degree and second-derivative tolerances by its square.
                const double scale = std::pow(3.0, degree);
                for (int i = 0; i <= 60; ++i) {
                    // 61 evenly spaced parameters, including both ends of the curve.
                    const double t = c->Start() + (c->End() - c->Start()) * i / 60.0;
                    oracle::LD want[3][3];
                    oracle::Evaluate(o, t, want);
                    C3Point p, values[3];
                    ASSERT_EQ(c->Evaluate(t, p), GEO_OK);
                    ExpectNear(p, want[0], 1e-12, "point", t);
                    ASSERT_EQ(c->EvaluateDerivatives(t, 2, values), GEO_OK);
                    ExpectNear(values[0], want[0], 1e-12, "point", t);
                    ExpectNear(values[1], want[1], 1e-11 * scale, "first derivative", t);
                    ExpectNear(values[2], want[2], 1e-10 * scale * scale, "second derivative", t);
                    C3Point q, tangent;  // the de Boor / span-polynomial path
                    ASSERT_EQ(c->EvaluateTangent(t, q, tangent), GEO_OK);
                    ExpectNear(q, want[0], 1e-12, "tangent point", t);
                    ExpectNear(tangent, want[1], 1e-11 * scale, "tangent", t);
                }
            }
}

TEST(CNURBSEvaluate, RationalQuarterCircleStaysOnTheCircle) {
    // A middle weight of sqrt(0.5), the cosine of 45 degrees, makes this rational quadratic an
    // exact quarter of the unit circle.
    const double w = std::sqrt(0.5);
    auto c = Build({2, {0, 0, 0}, 1, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}});
    for (int i = 0; i <= 100; ++i) {
        C3Point p;
        ASSERT_EQ(c->Evaluate(i / 100.0, p), GEO_OK);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-15);
    }
    double curvature = 0;
    ASSERT_EQ(c->Curvature(0.3, curvature, nullptr), GEO_OK);
    // A unit circle has curvature magnitude 1 at every point.
    EXPECT_NEAR(std::fabs(curvature), 1.0, 1e-12);
}

TEST(CNURBSEvaluate, PeriodicParametersWrapUpToEightPeriods) {
    const CurveDef s = RandomCurveDef(3, true, true, 42);
    auto c = Build(s);
    const double k0 = c->Knots()->Knot(0), span = c->Knots()->Span();
    C3Point a, b;
    ASSERT_EQ(c->Evaluate(k0 + 0.5 * span, a), GEO_OK);
    ASSERT_EQ(c->Evaluate(k0 + 2.5 * span, b), GEO_OK);
    // Two periods apart, the same curve point must come back.
    EXPECT_NEAR(a.DistanceTo(b), 0.0, 1e-12);
    EXPECT_EQ(c->Evaluate(k0 + 9.5 * span, b), GEO_NOT_SUPPORTED);
    C3Point values[4];
    // Derivatives are computed only up to the second, so asking for three is refused.
    EXPECT_EQ(c->EvaluateDerivatives(k0, 3, values), GEO_NOT_SUPPORTED);
}

TEST(CNURBSEvaluate, EqualWeightsAreDroppedWithoutChangingTheCurve) {
    CurveDef s = RandomCurveDef(3, false, false, 5);
    auto plain = Build(s);
    // A constant weight cancels in the rational quotient, so the curve is unchanged and is built
    // as non-rational.
    s.weights.assign(s.points.size(), 2.0);
    auto weighted = Build(s);
    EXPECT_EQ(weighted->Rational(), 0);
    for (int i = 0; i <= 20; ++i) {
        const double t = plain->End() * i / 20.0;
        C3Point a, b;
        ASSERT_EQ(plain->Evaluate(t, a), GEO_OK);
        ASSERT_EQ(weighted->Evaluate(t, b), GEO_OK);
        EXPECT_NEAR(a.DistanceTo(b), 0.0, 1e-13);
    }
}

TEST(CNURBSEvaluate, ConstructionRefusesInconsistentParts) {
    const CurveDef good = RandomCurveDef(3, false, true, 9);
    struct Case {
        const char* what;
        CurveDef def;
    };
    std::vector<Case> cases;
    CurveDef s = good;
    s.points.pop_back();
    s.weights.pop_back();
    cases.push_back({"fewer points than knots", s});
    s = good;
    s.weights[2] = 1e-10;
    cases.push_back({"a weight below 1e-9", s});
    s = good;
    s.weights[1] = NAN;
    cases.push_back({"a NaN weight", s});
    s = good;
    s.points[1].y = INFINITY;
    cases.push_back({"an infinite point", s});
    s = good;
    s.degree = 13;
    cases.push_back({"degree 13", s});
    // A refused build leaves a curve with no control points on which evaluation fails.
    for (const Case& c : cases) {
        long status = 0;
        auto curve = Build(c.def, &status);
        EXPECT_EQ(status, GEO_INVALID_DATA) << c.what;
        EXPECT_EQ(curve->ControlPointCount(), 0) << c.what;
        C3Point p;
        EXPECT_NE(curve->Evaluate(0.5, p), GEO_OK) << c.what;
    }
    long status = 0;
    // Null parts are refused with GEO_OUT_OF_RANGE instead of GEO_INVALID_DATA.
    CNURBS missing(nullptr, nullptr, nullptr, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
}

TEST(CNURBSEvaluate, LooseExtentsHoldTheCurveAndEndsMove) {
    const CurveDef s = RandomCurveDef(4, false, true, 11);
    auto c = Build(s);
    CExtents box;
    // The loose box must still hold every point sampled along the curve below.
    ASSERT_EQ(c->UpdateExtents(0, 0, box, nullptr), GEO_OK);
    for (int i = 0; i <= 200; ++i) {
        C3Point p;
        c->Evaluate(c->End() * i / 200.0, p);
        EXPECT_TRUE(p.x >= box.MinX() && p.x <= box.MaxX() && p.y >= box.MinY() &&
                    p.y <= box.MaxY() && p.z >= box.MinZ() && p.z <= box.MaxZ())
            << i;
    }
    // The end moves to the point even when its weight is not 1.
    ASSERT_EQ(c->MoveEndPoint(1, C3Point(9, 8, 7)), GEO_OK);
    C3Point end;
    ASSERT_EQ(c->GetEndPoint(end), GEO_OK);
    EXPECT_NEAR(end.DistanceTo(C3Point(9, 8, 7)), 0.0, 1e-12);
}

}  // namespace
