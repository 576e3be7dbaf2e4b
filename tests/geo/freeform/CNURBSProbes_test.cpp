// Samplers, crossing probes, hit tests and tight extents of NURBS curves,
// against dense polylines and dense sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CRay.h"
#include "geo/freeform/CCache.h"
#include "geo/freeform/CProber.h"
#include "geo/freeform/NurbsTestCurves.h"

using nurbstest::Build;
using nurbstest::CurveDef;

namespace {

// Each probe arrives as a weighted point p with weight w, so p / w is the point in space; it is
// stored with its parameter t. Returning GEO_OK lets the run continue.
class Recorder : public CProber {
  public:
    explicit Recorder(const CNURBS& c) : CProber(c) {}
    long Probe(const C3Point& p, double w, double t) override {
        points.push_back(p / w);
        params.push_back(t);
        return GEO_OK;
    }
    std::vector<C3Point> points;
    std::vector<double> params;
};

CurveDef Wiggly(int degree, bool periodic, bool rational) {
    CurveDef s;
    s.degree = degree;
    const int n = std::max(9, degree + 4);
    if (!periodic) s.stored.assign(degree + 1, 0.0);
    for (int i = 1; static_cast<int>(s.stored.size()) < n; ++i) s.stored.push_back(i * 0.7);
    s.span = 0.7 * (n - (periodic ? 0 : degree));
    std::mt19937 rng(degree * 10 + periodic);
    std::uniform_real_distribution<double> coord(-6, 6), weight(0.4, 2.5);
    for (int i = 0; i < n; ++i) {
        s.points.emplace_back(coord(rng), coord(rng), 0.0);
        if (rational) s.weights.push_back(weight(rng));
    }
    return s;
}

TEST(CProber, SamplesEachSpanByForwardDifferences) {
    // Two spans of a clamped cubic: samples fall 1/9 of a span apart, eight per span (0 to 7/9),
    // then 1 after a gap of 2/9.
    auto cubic = Build({3,
                        {0, 0, 0, 0, 1},
                        2,
                        {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 1, 0}, {4, 0, 0}},
                        {1, 2, 0.5, 1, 1.5}});
    Recorder r(*cubic);
    ASSERT_EQ(r.Run(), GEO_OK);
    EXPECT_EQ(r.points.size(), 17u);  // 8 per span and the end
    for (size_t i = 0; i < r.points.size(); ++i) {
        C3Point p;
        cubic->Evaluate(r.params[i], p);
        EXPECT_NEAR(p.DistanceTo(r.points[i]), 0.0, 1e-12) << i;
    }
    auto linear = Build({1, {0, 0, 1}, 2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}});
    Recorder l(*linear);
    ASSERT_EQ(l.Run(), GEO_OK);
    // For degree 1 the step is 1/3, so each span gives its start and 1/3 past it, and the next
    // span begins 2/3 later.
    EXPECT_EQ(l.params, (std::vector<double>{0, 1.0 / 3, 1, 4.0 / 3, 2}));
    // A rational degree-12 curve checks that the sampled points stay accurate at high degree.
    auto high = Build(Wiggly(12, false, true));
    Recorder h(*high);
    ASSERT_EQ(h.Run(), GEO_OK);
    for (size_t i = 0; i < h.points.size(); ++i) {
        C3Point p;
        high->Evaluate(h.params[i], p);
        EXPECT_NEAR(p.DistanceTo(h.points[i]), 0.0, 1e-12) << i;
    }
}

// Crossings of a ray with a dense polyline of the curve: the probe parameters
// of the polyline's segment crossings ahead of the origin, and the curve
// parameters of all crossings of the carrier line.
std::vector<double> DenseCrossings(const CCurve& c, const C3Point& o, const C3Point& v,
                                   std::vector<double>& curveParams) {
    // A crossing of the carrier line shows as a sign change of side · (p - o) between neighbouring
    // samples, where side is v turned a quarter turn in the xy plane. The crossing is interpolated
    // linearly on the chord, and its ray parameter r is measured along v and divided by |v|².
    std::vector<double> found;
    const C3Point side(v.y, -v.x, 0);
    C3Point prev;
    c.Evaluate(c.Start(), prev);
    const int steps = 40000;
    for (int i = 1; i <= steps; ++i) {
        C3Point p;
        c.Evaluate(c.Start() + (c.End() - c.Start()) * i / steps, p);
        const double a = side.Dot(prev - o), b = side.Dot(p - o);
        if ((a < 0) != (b < 0)) {
            const C3Point x = prev + (p - prev) * (a / (a - b));
            const double r = (x - o).Dot(v) / v.Dot(v);
            // Only crossings ahead of the origin count as ray hits. curveParams keeps every
            // crossing so the caller can check their spacing.
            if (r > 1e-9) found.push_back(r);
            curveParams.push_back(c.Start() + (c.End() - c.Start()) * i / steps);
        }
        prev = p;
    }
    return found;
}

TEST(CNURBSProbes, CrossingsMatchADensePolyline) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> coord(-3, 3), angle(0, 6.283185307179586);
    for (int degree : {1, 2, 3, 5})
        for (bool periodic : {false, true})
            for (bool rational : {false, true}) {
                auto c = Build(Wiggly(degree, periodic, rational));
                for (int trial = 0; trial < 20; ++trial) {
                    const C3Point o(coord(rng), coord(rng), 0);
                    const double a = angle(rng);
                    const C3Point v(std::cos(a), std::sin(a), 0);
                    CRay ray(o, v);
                    std::vector<double> at;
                    const std::vector<double> want = DenseCrossings(*c, o, v, at);
                    int count = 0;
                    ASSERT_EQ(c->CountIntercepts(ray, count), GEO_OK);
                    // Two crossings between two samples (a ray grazing a bend)
                    // may be missed together: the parity still holds. Samples
                    // lie 1/(3d) of a span apart, 2/(3d) at a span's end.
                    const double step = 2 * 0.7 / (3 * degree);
                    bool apart = true;
                    for (size_t i = 1; i < at.size(); ++i)
                        apart = apart && at[i] - at[i - 1] > step;
                    EXPECT_EQ(count % 2, static_cast<int>(want.size()) % 2);
                    if (!apart) continue;
                    EXPECT_EQ(count, static_cast<int>(want.size()))
                        << degree << periodic << rational << " trial " << trial;
                    // Sentinels far outside any crossing, so a value left untouched fails the
                    // comparisons below.
                    double nearest = 1e30, farthest = -1e30, behind = -1e30, farBehind = 1e30;
                    ASSERT_EQ(c->NearestIntercept(ray, 0, &nearest, &farthest, &behind, &farBehind),
                              GEO_OK);
                    if (!want.empty()) {
                        EXPECT_NEAR(nearest, *std::min_element(want.begin(), want.end()), 1e-6);
                        EXPECT_NEAR(farthest, *std::max_element(want.begin(), want.end()), 1e-6);
                    }
                }
            }
}

TEST(CNURBSProbes, CrossingAtAKnotOrBehindTheOrigin) {
    // Degree 1 through (0, 0) at its knot: a sample lies exactly on the ray.
    auto c = Build({1, {0, 0, 1}, 2, {{-1, -1, 0}, {0, 0, 0}, {1, 1, 0}}, {}});
    // This curve bends at the origin back below the x axis, so a ray along y = 0 touches it
    // without crossing and counts no intercept.
    auto v = Build({1, {0, 0, 1}, 2, {{-1, -1, 0}, {0, 0, 0}, {1, -1, 0}}, {}});  // a touch
    CRay ahead(C3Point(-5, 0, 0), C3Point(1, 0, 0));
    // Starting at x = 5 and heading toward +x, this ray has the crossing at the origin behind it.
    CRay behind(C3Point(5, 0, 0), C3Point(1, 0, 0));
    int count = 0;
    ASSERT_EQ(c->CountIntercepts(ahead, count), GEO_OK);
    EXPECT_EQ(count, 1);
    count = 0;
    ASSERT_EQ(c->CountIntercepts(behind, count), GEO_OK);
    EXPECT_EQ(count, 0);
    count = 0;
    CRay touch(C3Point(-5, 0, 0), C3Point(1, 0, 0));
    ASSERT_EQ(v->CountIntercepts(touch, count), GEO_OK);
    EXPECT_EQ(count, 0);
    // Equal end points give the line no direction, so counting intercepts reports GEO_DEGENERATE.
    CLine still(C3Point(1, 1, 0), C3Point(1, 1, 0));
    EXPECT_EQ(c->CountIntercepts(still, count), GEO_DEGENERATE);
}

// A NURBS whose PullBackNear is found by dense sampling, so the hit test's
// chord confirmation can be seen.
class NearNURBS : public CNURBS {
  public:
    using CNURBS::CNURBS;
    // Takes the nearest of 20001 even samples over the domain and ignores the second argument.
    // distance starts at 1e30, so the first sample always sets foot and t.
    long PullBackNear(const C3Point& target, double, C3Point& foot, double& t,
                      double& distance) const override {
        distance = 1e30;
        for (int i = 0; i <= 20000; ++i) {
            const double u = Start() + (End() - Start()) * i / 20000.0;
            C3Point p;
            Evaluate(u, p);
            if (p.DistanceTo(target) < distance) distance = p.DistanceTo(target), foot = p, t = u;
        }
        return GEO_OK;
    }
};

TEST(CNURBSProbes, HitTestCoversTheFirstChord) {
    // A degree-1 curve of two legs: (2,3) to (12,3), then up to (12,13). The hits lie 0.005 off a
    // leg, inside the 0.01 tolerance; the miss lies 0.5 off.
    const CurveDef s{1, {0, 0, 1}, 2, {{2, 3, 0}, {12, 3, 0}, {12, 13, 0}}, {}};
    auto plain = Build(s);
    long status = 0;
    CKnots* knots = new CKnots(*plain->Knots());
    CControlPoints* points = new CControlPoints(*plain->ControlPoints(), status);
    NearNURBS c(knots, points, nullptr, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_TRUE(c.HitTest(C3Point(7, 3.005, 0), 0.01));         // inside the first chord
    EXPECT_TRUE(c.HitTest(C3Point(12.005, 8, 0), 0.01));        // inside the second
    EXPECT_TRUE(plain->HitTest(C3Point(12, 13.005, 0), 0.01));  // at a sample
    EXPECT_FALSE(c.HitTest(C3Point(7, 3.5, 0), 0.01));
    // The curve's own nearest-point solver confirms chords too.
    EXPECT_TRUE(plain->HitTest(C3Point(7, 3.005, 0), 0.01));
    EXPECT_FALSE(plain->HitTest(C3Point(7, 3.5, 0), 0.01));
}

TEST(CNURBSProbes, TightExtentsReachTheTrueExtremes) {
    // A shear with translation (3, -1). Each tight box must match 200001 transformed samples
    // within 1e-9 on both axes.
    CAffine shear((const double[9]){1.5, 0.7, 0, -0.2, 0.8, 0, 0, 0, 1}, C3Point(3, -1, 0));
    for (bool rational : {false, true})
        for (const CTransform* transform :
             {static_cast<const CTransform*>(nullptr), static_cast<const CTransform*>(&shear)}) {
            auto c = Build(Wiggly(3, false, rational));
            CExtents tight, loose;
            ASSERT_EQ(c->UpdateExtents(1, 0, tight, transform), GEO_OK);
            // First argument 0 asks for the loose box, which must be wider in x than the tight one
            // by more than 1e-3.
            ASSERT_EQ(c->UpdateExtents(0, 0, loose, transform), GEO_OK);
            double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
            for (int i = 0; i <= 200000; ++i) {
                C3Point p, q;
                // Sampling from 0 matches the open curve's start, since its leading knots are all
                // zero.
                c->Evaluate(c->End() * i / 200000.0, p);
                q = p;
                if (transform) transform->ApplyToPoint(p, q);
                minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            }
            EXPECT_NEAR(tight.MaxX(), maxX, 1e-9) << rational << (transform != nullptr);
            EXPECT_NEAR(tight.MinX(), minX, 1e-9);
            EXPECT_NEAR(tight.MaxY(), maxY, 1e-9);
            EXPECT_NEAR(tight.MinY(), minY, 1e-9);
            EXPECT_GT(loose.MaxX() - loose.MinX(), tight.MaxX() - tight.MinX() + 1e-3);
        }
}

TEST(CNURBSProbes, CheckOffsetAgainstTheCurvatureRadius) {
    const double w = std::sqrt(0.5);
    // A rational quadratic with middle weight √0.5 on the corner (1,1) is the quarter of the unit
    // circle from (1,0) to (0,1), centred at the origin with radius 1.
    auto arc = Build({2, {0, 0, 0}, 1, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}});
    const C3Vector up(0, 0, 1);
    EXPECT_EQ(arc->CheckOffset(0.5, up), GEO_OK);  // towards the centre, inside the radius
    // Offsetting 1.5 towards the centre passes the radius of curvature 1, which the check reports
    // as out of tolerance.
    EXPECT_EQ(arc->CheckOffset(1.5, up), GEO_OUT_OF_TOLERANCE);
    EXPECT_EQ(arc->CheckOffset(-5, up), GEO_OK);  // away from the centre
}

}  // namespace
