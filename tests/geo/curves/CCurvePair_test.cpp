#include "geo/curves/CCurvePair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CCurveCompositeCompositeCurve.h"
#include "geo/curves/CCurveCompositeCurve.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLineLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/freeform/CNURBS.h"
#include "support/CurveChains.h"
#include "support/TestCurves.h"

namespace {

using curvechains::ExpectPairsMeet;

// A curve that claims to be a segment without being one.
class Impostor : public testcurves::TestCircle {
  public:
    Impostor() : TestCircle(1.0, 0.0, 1.0) {}
    CURVETYPE Type() const override { return TYPE_LINE; }
};

}  // namespace

using curvechains::Square;

TEST(CLineLine, CrossingSegmentsInBothOrders) {
    CLine a(C3Point(0, 0, 0), C3Point(4, 4, 0));
    CLine b(C3Point(0, 3, 0), C3Point(4, -1, 0));  // meets a at (1.5, 1.5)
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 1);
    EXPECT_NEAR(pa[0], 0.375, 1e-15);
    EXPECT_NEAR(pb[0], 0.375, 1e-15);
    CRealArray qb, qa;
    ASSERT_EQ(IntersectCurves(&b, &a, qb, qa, 1e-9), GEO_OK);
    ASSERT_EQ(qa.Size(), 1);
    EXPECT_EQ(qa[0], pa[0]);
    EXPECT_EQ(qb[0], pb[0]);

    // A ray has the higher type, so its pair is built swapped; the caller
    // still gets the ray's parameter first.
    CRay ray(C3Point(0, 1, 0), C3Point(2, 0, 0));
    ASSERT_EQ(IntersectCurves(&ray, &a, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 1);
    EXPECT_NEAR(pa[0], 0.5, 1e-15);
    EXPECT_NEAR(pb[0], 0.25, 1e-15);
}

// Against Cramer's rule in long double on random planar segments: every
// crossing clear of the segment ends is found, no pair that clearly misses
// is reported, and every reported pair meets.
TEST(CLineLine, RandomSegmentsAgainstALongDoubleOracle) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    int crossings = 0;
    for (int n = 0; n < 4000; ++n) {
        const C3Point p0(coordinate(random), coordinate(random), 0);
        const C3Point p1(coordinate(random), coordinate(random), 0);
        const C3Point q0(coordinate(random), coordinate(random), 0);
        const C3Point q1(coordinate(random), coordinate(random), 0);
        const long double dx1 = p1.x - p0.x, dy1 = p1.y - p0.y;
        const long double dx2 = q1.x - q0.x, dy2 = q1.y - q0.y;
        const long double wx = q0.x - p0.x, wy = q0.y - p0.y;
        const long double den = dx1 * dy2 - dy1 * dx2;
        if (std::fabs(static_cast<double>(den)) < 1e-3) continue;
        const double s = static_cast<double>((wx * dy2 - wy * dx2) / den);
        const double t = static_cast<double>((wx * dy1 - wy * dx1) / den);
        CLine a(p0, p1), b(q0, q1);
        CRealArray pa, pb;
        ASSERT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-9), GEO_OK);
        const double margin = 1e-6;
        const bool inside = s > margin && s < 1 - margin && t > margin && t < 1 - margin;
        const bool outside = s < -margin || s > 1 + margin || t < -margin || t > 1 + margin;
        if (inside) {
            ++crossings;
            ASSERT_EQ(pa.Size(), 1) << n;
            EXPECT_NEAR(pa[0], s, 1e-9);
            EXPECT_NEAR(pb[0], t, 1e-9);
        } else if (outside) {
            EXPECT_EQ(pa.Size(), 0) << n;
        }
        ExpectPairsMeet(a, b, pa, pb, 1e-9 * 200);
    }
    EXPECT_GT(crossings, 500);
}

TEST(CLineLine, ParallelAndCollinearLinesGiveNothing) {
    struct Case {
        C3Point a0, a1, b0, b1;
    } cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {6, 0, 0}},   // collinear overlap
        {{0, 0, 0}, {4, 0, 0}, {3, 0, 0}, {-1, 0, 0}},  // overlap, run the other way
        {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}},   // parallel
        {{0, 0, 0}, {4, 4, 4}, {1, 1, 1}, {2, 2, 2}},   // contained, in space
    };
    for (const Case& c : cases) {
        CLine a(c.a0, c.a1), b(c.b0, c.b1);
        CRealArray pa, pb;
        EXPECT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-6), GEO_OK);
        EXPECT_EQ(pa.Size() + pb.Size(), 0);
    }
}

TEST(CLineLine, PerpendicularSkewAndTouchingLines) {
    // Perpendicular: the foot of the second origin on the first line.
    CLine horizontal(C3Point(0, 0, 0), C3Point(2, 0, 0));
    CLine vertical(C3Point(1, -1, 0), C3Point(1, 3, 0));
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&horizontal, &vertical, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 1);
    EXPECT_EQ(pa[0], 0.5);
    EXPECT_EQ(pb[0], 0.25);
    // Perpendicular but one unit above: no crossing.
    CLine above(C3Point(1, -1, 1), C3Point(1, 3, 1));
    ASSERT_EQ(IntersectCurves(&horizontal, &above, pa, pb, 1e-9), GEO_OK);
    EXPECT_EQ(pa.Size(), 0);
    // Skew lines in space.
    CLine skew(C3Point(0, 1, 1), C3Point(2, -1, 1.5));
    ASSERT_EQ(IntersectCurves(&horizontal, &skew, pa, pb, 1e-9), GEO_OK);
    EXPECT_EQ(pa.Size(), 0);
    // A segment ending on another one (a T): its end parameter is 1.
    CLine stem(C3Point(0.5, 2, 0), C3Point(0.5, 0, 0));
    ASSERT_EQ(IntersectCurves(&stem, &horizontal, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 1);
    EXPECT_EQ(pa[0], 1.0);
    EXPECT_EQ(pb[0], 0.25);
    // An unbounded line crosses where a segment would not reach.
    CUnboundedLine carrier(C3Point(5, -1, 0), C3Point(0, 1, 0));
    ASSERT_EQ(IntersectCurves(&carrier, &horizontal, pa, pb, 1e-9), GEO_OK);
    EXPECT_EQ(pa.Size(), 0);
    CUnboundedLine through(C3Point(1.5, -1, 0), C3Point(0, 1, 0));
    ASSERT_EQ(IntersectCurves(&through, &horizontal, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 1);
    EXPECT_EQ(pa[0], 1.0);
    EXPECT_EQ(pb[0], 0.75);
}

TEST(CLineLine, ClosestApproachOfCarrierLines) {
    CLine a(C3Point(0, 0, 0), C3Point(1, 0, 0));
    CLine b(C3Point(3, -1, 2), C3Point(3, 1, 2));  // along y, at x = 3, two above
    CLineLine pair(&a, &b, 0);
    double s = 0.0, t = 0.0, distance = 0.0;
    ASSERT_EQ(pair.ClosestApproach(0.0, 0.0, s, t, distance), GEO_OK);
    EXPECT_DOUBLE_EQ(s, 3.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(distance, 2.0);
    CLineLine swapped(&a, &b, 1);
    ASSERT_EQ(swapped.ClosestApproach(0.0, 0.0, s, t, distance), GEO_OK);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(t, 3.0);
    CLine parallel(C3Point(0, 1, 0), C3Point(-5, 1, 0));
    CLineLine flat(&a, &parallel, 0);
    EXPECT_EQ(flat.ClosestApproach(0.0, 0.0, s, t, distance), GEO_NO_RESULT);
}

TEST(CCurvePair, MakeCurvePairChoosesByType) {
    CLine line;
    CRay ray;
    CPolyLine polyline;
    CCompositeCurve composite = Square(0, 0, 1);
    CCompositeCurve other = Square(2, 0, 1);
    Impostor impostor;
    struct Case {
        CCurve* a;
        CCurve* b;
        int allowSwap;
        const char* kind;
        int swapped;
    } cases[] = {
        {&line, &ray, 1, "lineline", 0},
        {&ray, &line, 1, "lineline", 1},
        {&polyline, &line, 1, "generic", 1},
        {&polyline, &line, 0, "generic", 0},  // higher type first, as given
        {&composite, &line, 1, "curvecomposite", 1},
        {&line, &composite, 0, "curvecomposite", 0},
        {&composite, &other, 1, "compositecomposite", 0},
        {&impostor, &line, 1, "generic", 0},  // claims type 0, is no CLine
    };
    for (const Case& c : cases) {
        CCurvePair* pair = nullptr;
        ASSERT_EQ(MakeCurvePair(c.a, c.b, c.allowSwap, pair), GEO_OK);
        ASSERT_NE(pair, nullptr);
        const std::string kind = dynamic_cast<CLineLine*>(pair)              ? "lineline"
                                 : dynamic_cast<CCurveCompositeCurve*>(pair) ? "curvecomposite"
                                 : dynamic_cast<CCurveCompositeCompositeCurve*>(pair)
                                     ? "compositecomposite"
                                     : "generic";
        EXPECT_EQ(kind, c.kind) << c.a->Type() << " " << c.b->Type();
        EXPECT_EQ(pair->Swapped(), c.swapped) << c.a->Type() << " " << c.b->Type();
        EXPECT_EQ(pair->First(), c.swapped ? c.b : c.a);
        delete pair;
    }
    CCurvePair* pair = reinterpret_cast<CCurvePair*>(1);
    EXPECT_EQ(MakeCurvePair(nullptr, &line, 1, pair), GEO_OUT_OF_RANGE);
    EXPECT_EQ(pair, nullptr);
    CRealArray pa, pb;
    EXPECT_EQ(IntersectCurves(&line, nullptr, pa, pb, 1e-9), GEO_OUT_OF_RANGE);
    double ta = 0.0, tb = 0.0;
    EXPECT_EQ(SolveIntersection(nullptr, &line, 0.0, 0.0, ta, tb, 1e-9), GEO_OUT_OF_RANGE);
}

TEST(CCurvePair, RecordIntersectionSwapsAndMerges) {
    CRealArray a, b;
    ASSERT_EQ(RecordIntersection(0.25, 0.75, 1, a, b), GEO_OK);
    EXPECT_EQ(a[0], 0.75);
    EXPECT_EQ(b[0], 0.25);
    // A repeat of either value within 1e-6 is the same intersection.
    EXPECT_EQ(RecordIntersection(0.75 + 5e-7, 0.9, 0, a, b), GEO_OK);
    EXPECT_EQ(RecordIntersection(0.1, 0.25 - 5e-7, 0, a, b), GEO_OK);
    EXPECT_EQ(RecordIntersection(0.25 - 5e-7, 0.1, 1, a, b), GEO_OK);
    EXPECT_EQ(a.Size(), 1);
    EXPECT_EQ(RecordIntersection(0.76, 0.26, 0, a, b), GEO_OK);
    EXPECT_EQ(a.Size(), 2);
}

TEST(CCurvePair, LineAgainstACompositeSquare) {
    CCompositeCurve square = Square(0, 0, 2);
    CLine line(C3Point(-1, 0.5, 0), C3Point(3, 1.5, 0));  // in at x = 0, out at x = 2
    CRealArray pl, ps;
    ASSERT_EQ(IntersectCurves(&line, &square, pl, ps, 1e-9), GEO_OK);
    ASSERT_EQ(pl.Size(), 2);
    ASSERT_EQ(ps.Size(), 2);
    EXPECT_DOUBLE_EQ(pl[0], 0.25);
    EXPECT_DOUBLE_EQ(pl[1], 0.75);
    EXPECT_DOUBLE_EQ(ps[0], 1.0 + 1.25 / 2);  // right side, y = 1.25
    EXPECT_DOUBLE_EQ(ps[1], 3.0 + 1.25 / 2);  // left side, y = 0.75, run downwards
    // The composite's array is sorted on its own (arguments exchanged too).
    CRealArray qs, ql;
    ASSERT_EQ(IntersectCurves(&square, &line, qs, ql, 1e-9), GEO_OK);
    EXPECT_EQ(qs[0], ps[0]);
    EXPECT_EQ(ql[1], pl[1]);

    // Through two corners: each corner belongs to two members and counts
    // once, the closing corner by the start parameter.
    CLine diagonal(C3Point(-1, -1, 0), C3Point(3, 3, 0));
    ASSERT_EQ(IntersectCurves(&diagonal, &square, pl, ps, 1e-9), GEO_OK);
    ASSERT_EQ(pl.Size(), 2);
    ASSERT_EQ(ps.Size(), 2);
    EXPECT_DOUBLE_EQ(pl[0], 0.25);
    EXPECT_DOUBLE_EQ(pl[1], 0.75);
    EXPECT_DOUBLE_EQ(ps[0], 0.0);
    EXPECT_DOUBLE_EQ(ps[1], 2.0);

    CCompositeCurve empty;
    EXPECT_EQ(IntersectCurves(&line, &empty, pl, ps, 1e-9), GEO_NOT_SUPPORTED);
}

TEST(CCurvePair, TwoCompositeSquares) {
    CCompositeCurve a = Square(0, 0, 2);
    CCompositeCurve b = Square(1, 1, 2);  // corners cross at (2, 1) and (1, 2)
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 2);
    ASSERT_EQ(pb.Size(), 2);
    EXPECT_DOUBLE_EQ(pa[0], 1.5);  // (2, 1) on a's right side
    EXPECT_DOUBLE_EQ(pa[1], 2.5);  // (1, 2) on a's top
    EXPECT_DOUBLE_EQ(pb[0], 0.5);  // (2, 1) on b's bottom
    EXPECT_DOUBLE_EQ(pb[1], 3.5);  // (1, 2) on b's left side
}

TEST(CCurvePair, IntersectionsSeenAlongADirection) {
    CLine low(C3Point(0, 0, 0), C3Point(2, 2, 0));
    CLine high(C3Point(0, 2, 5), C3Point(2, 0, 7));  // passes over low
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&low, &high, pa, pb, 1e-9), GEO_OK);
    EXPECT_EQ(pa.Size(), 0);
    CCurvePair* pair = nullptr;
    ASSERT_EQ(MakeCurvePair(&high, &low, 1, pair), GEO_OK);
    ASSERT_EQ(pair->IntersectProjected(C3Vector(0, 0, 1), pb, pa), GEO_OK);
    ASSERT_EQ(pa.Size(), 1);
    EXPECT_NEAR(pa[0], 0.5, 1e-12);
    EXPECT_NEAR(pb[0], 0.5, 1e-12);
    // Seen along the low line's own direction, nothing meets.
    ASSERT_EQ(pair->IntersectProjected(C3Vector(1, 1, 0), pb, pa), GEO_OK);
    EXPECT_EQ(pa.Size(), 0);
    delete pair;
}

namespace {

// Distinct crossing points of a circle of radius r about the origin with
// the horizontal line y = h, x in [x0, x1], in closed form.
std::vector<C3Point> CircleLineCrossings(double r, double h, double x0, double x1) {
    std::vector<C3Point> out;
    if (std::fabs(h) > r) return out;
    const double x = std::sqrt(r * r - h * h);
    for (double cx : {-x, x}) {
        if (cx >= x0 && cx <= x1 && (out.empty() || std::fabs(out.back().x - cx) > 1e-6))
            out.push_back(C3Point(cx, h, 0));
    }
    return out;
}

}  // namespace

// The generic seeded solve against the closed form: 0, 1 and 2 crossings
// and the tangency, each reported pair meeting on both curves.
TEST(CCurvePair, CircleAgainstLinesByTheSeededSolve) {
    testcurves::TestCircle circle(2.0, 0.0, 2 * testcurves::kPi, 1.0, true);
    struct Case {
        double h, x0, x1;
    } cases[] = {{0.5, -3, 3}, {-1.2, 0, 3}, {1.999, -3, 3}, {2.0, -3, 3}, {2.5, -3, 3}};
    for (const Case& c : cases) {
        CLine line(C3Point(c.x0, c.h, 0), C3Point(c.x1, c.h, 0));
        CRealArray pl, pc;
        ASSERT_EQ(IntersectCurves(&line, &circle, pl, pc, 1e-9), GEO_OK) << c.h;
        const std::vector<C3Point> expected = CircleLineCrossings(2.0, c.h, c.x0, c.x1);
        ASSERT_EQ(static_cast<size_t>(pl.Size()), expected.size()) << c.h;
        ExpectPairsMeet(line, circle, pl, pc, 1e-9);
        for (int i = 0; i < pl.Size(); ++i) {
            C3Point p;
            line.Evaluate(pl[i], p);
            // Sorted along the line, so in the order of x.
            EXPECT_NEAR(p.x, expected[i].x, c.h == 2.0 ? 1e-4 : 1e-9) << c.h;
        }
    }
}

TEST(CCurvePair, OverlappingCurvesGiveNoIntersections) {
    testcurves::TestCircle a(1.0, 0.0, 3.0);
    testcurves::TestCircle b(1.0, 1.0, 5.0);  // shares [1, 3] with a
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-9), GEO_OK);
    // Only the end-point contacts: a's end lies on b, b's start on a.
    ExpectPairsMeet(a, b, pa, pb, 1e-9);
    for (int i = 0; i < pa.Size(); ++i) {
        EXPECT_TRUE(pa[i] == 3.0 || pb[i] == 1.0) << pa[i] << " " << pb[i];
    }
}

// A polyline whose last vertex touches a line, and an arc that ends where
// it touches a line tangentially (where a seeded solve converges slowly):
// both contacts come from the end-point check.
TEST(CCurvePair, EndPointContactsAreFound) {
    CPolyLine polyline;
    for (const C3Point& v : {C3Point(0, 0, 0), C3Point(1, 1, 0), C3Point(2, 0.5, 0)})
        polyline.Add(v);
    CLine line(C3Point(2, 0.5, 0), C3Point(4, 0.5, 0));  // starts at the last vertex
    CRealArray pp, pl;
    ASSERT_EQ(IntersectCurves(&polyline, &line, pp, pl, 1e-9), GEO_OK);
    ASSERT_EQ(pp.Size(), 1);
    EXPECT_EQ(pp[0], 2.0);
    EXPECT_EQ(pl[0], 0.0);

    testcurves::TestCircle arc(1.0, 0.0, testcurves::kPi / 2);  // ends at (0, 1)
    CLine tangent(C3Point(-2, 1, 0), C3Point(2, 1, 0));
    CRealArray pa, pt;
    ASSERT_EQ(IntersectCurves(&arc, &tangent, pa, pt, 1e-9), GEO_OK);
    ASSERT_GE(pa.Size(), 1);
    ExpectPairsMeet(arc, tangent, pa, pt, 1e-9);
    EXPECT_NEAR(pa[pa.Size() - 1], testcurves::kPi / 2, 1e-9);
}

// Random zigzags: every crossing of two segments clear of their ends (found
// segment by segment in long double) is found by the generic solve.
TEST(CCurvePair, PolylinesAgainstSegmentBySegmentCrossings) {
    std::mt19937 random(77);
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    for (int n = 0; n < 50; ++n) {
        CPolyLine a, b;
        for (int i = 0; i < 6; ++i) {
            a.Add(C3Point(2.0 * i, coordinate(random), 0));
            b.Add(C3Point(coordinate(random), 2.0 * i, 0));
        }
        int expected = 0;
        for (int i = 0; i + 1 < 6; ++i) {
            for (int j = 0; j + 1 < 6; ++j) {
                CLine sa(a.Vertex(i), a.Vertex(i + 1)), sb(b.Vertex(j), b.Vertex(j + 1));
                CRealArray x, y;
                IntersectCurves(&sa, &sb, x, y, 1e-9);
                expected += x.Size();
            }
        }
        CRealArray pa, pb;
        ASSERT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-9), GEO_OK);
        EXPECT_EQ(pa.Size(), expected) << n;
        ExpectPairsMeet(a, b, pa, pb, 1e-9);
    }
}

TEST(CCurvePair, SolveIntersectionFromSeeds) {
    testcurves::TestCircle circle(1.0, 0.0, 2 * testcurves::kPi, 1.0, true);
    CLine line(C3Point(-2, 0.5, 0), C3Point(2, 0.5, 0));
    double tc = 0.0, tl = 0.0;
    ASSERT_EQ(SolveIntersection(&circle, &line, 0.5, 0.7, tc, tl, 0.0), GEO_OK);
    EXPECT_NEAR(tc, testcurves::kPi / 6, 1e-9);
    EXPECT_NEAR(tl, (std::sqrt(3.0) / 2 + 2) / 4, 1e-9);
    CLine far(C3Point(-2, 5, 0), C3Point(2, 5, 0));
    EXPECT_EQ(SolveIntersection(&circle, &far, 1.5, 0.5, tc, tl, 1e-9), GEO_NO_RESULT);
}

namespace {

// Crossings of a planar curve with another found by dense sampling: both
// curves as fine polylines, their segments crossed in long double. Returns
// false when the sampling is ambiguous (crossings too close to each other or
// to an end for the sampling to tell), so such a pair is skipped.
bool SampledCrossings(const CCurve& a, const CCurve& b, int samples, std::vector<C3Point>& out) {
    auto sample = [&](const CCurve& c, std::vector<C3Point>& pts) {
        for (int i = 0; i <= samples; ++i) {
            C3Point p;
            c.Evaluate(c.Start() + (c.End() - c.Start()) * i / samples, p);
            pts.push_back(p);
        }
    };
    std::vector<C3Point> pa, pb;
    sample(a, pa);
    sample(b, pb);
    out.clear();
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            const long double dx1 = pa[i + 1].x - pa[i].x, dy1 = pa[i + 1].y - pa[i].y;
            const long double dx2 = pb[j + 1].x - pb[j].x, dy2 = pb[j + 1].y - pb[j].y;
            const long double wx = pb[j].x - pa[i].x, wy = pb[j].y - pa[i].y;
            const long double den = dx1 * dy2 - dy1 * dx2;
            if (den == 0) continue;
            const long double s = (wx * dy2 - wy * dx2) / den;
            const long double t = (wx * dy1 - wy * dx1) / den;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            const double u = (i + static_cast<double>(s)) / samples;
            const double v = (j + static_cast<double>(t)) / samples;
            if (u < 1e-3 || u > 1 - 1e-3 || v < 1e-3 || v > 1 - 1e-3) return false;
            out.push_back(pa[i] + (pa[i + 1] - pa[i]) * static_cast<double>(s));
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j)
            if (out[i].DistanceTo(out[j]) < 1e-2) return false;
    return true;
}

// Every sampled crossing has a reported partner nearby, and nothing else is
// reported.
void ExpectSampledCrossings(CCurve& a, CCurve& b, const std::vector<C3Point>& sampled,
                            const CRealArray& pa, const CRealArray& pb, int n) {
    ASSERT_EQ(static_cast<size_t>(pa.Size()), sampled.size()) << n;
    ExpectPairsMeet(a, b, pa, pb, 1e-9);
    for (const C3Point& q : sampled) {
        double best = 1e30;
        for (int i = 0; i < pa.Size(); ++i) {
            C3Point p;
            a.Evaluate(pa[i], p);
            best = std::min(best, p.DistanceTo(q));
        }
        EXPECT_LT(best, 1e-3) << n;
    }
}

}  // namespace

TEST(CCurvePair, CubicNurbsAgainstLinesAndEachOther) {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    auto point = [&] { return C3Point(coordinate(random), coordinate(random), 0); };
    int checked = 0;
    for (int n = 0; n < 150; ++n) {
        std::unique_ptr<CNURBS> a(curvechains::NewCubic(point(), point(), point(), point()));
        std::unique_ptr<CNURBS> b(curvechains::NewCubic(point(), point(), point(), point()));
        CLine line(point(), point());
        std::vector<C3Point> sampled;
        if (SampledCrossings(*a, line, 300, sampled)) {
            CRealArray pa, pl;
            ASSERT_EQ(IntersectCurves(a.get(), &line, pa, pl, 1e-9), GEO_OK);
            ExpectSampledCrossings(*a, line, sampled, pa, pl, n);
            ++checked;
        }
        if (SampledCrossings(*a, *b, 300, sampled)) {
            CRealArray pa, pb;
            ASSERT_EQ(IntersectCurves(a.get(), b.get(), pa, pb, 1e-9), GEO_OK);
            ExpectSampledCrossings(*a, *b, sampled, pa, pb, n);
            ++checked;
        }
    }
    EXPECT_GT(checked, 200);
}
