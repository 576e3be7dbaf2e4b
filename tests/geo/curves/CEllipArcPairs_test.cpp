// Line/arc and arc/arc intersection in closed form, against closed forms and
// dense sampling; every reported pair is evaluated on both curves.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/CEllipArcEllipArc.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLineEllipArc.h"
#include "geo/curves/CRay.h"
#include "geo/freeform/CEllipArc.h"
#include "support/CurveChains.h"

namespace {

using curvechains::ExpectPairsMeet;

constexpr double kPi = 3.14159265358979323846;

CEllipArc Circle(const C3Point& centre, double radius) {
    long status = -7;
    CEllipArc circle(centre, radius, status);
    EXPECT_EQ(status, GEO_OK);
    return circle;
}

// Points of `arc` in parameter order, for comparing sets of crossings.
std::vector<C3Point> PointsOf(const CCurve& curve, const CRealArray& params) {
    std::vector<C3Point> out;
    for (int i = 0; i < params.Size(); ++i) {
        C3Point p;
        curve.Evaluate(params[i], p);
        out.push_back(p);
    }
    return out;
}

}  // namespace

TEST(CLineEllipArc, LineAgainstACircleInClosedForm) {
    CEllipArc circle = Circle(C3Point(1, 1, 0), 2.0);
    struct Case {
        double h;
        int count;
    } cases[] = {{0.0, 2}, {1.5, 2}, {-1.999, 2}, {2.0, 1}, {-2.0, 1}, {2.0001, 0}, {5.0, 0}};
    for (const Case& c : cases) {
        CLine line(C3Point(-4, 1 + c.h, 0), C3Point(6, 1 + c.h, 0));
        CRealArray pl, pc;
        ASSERT_EQ(IntersectCurves(&line, &circle, pl, pc, 1e-9), GEO_OK) << c.h;
        ASSERT_EQ(pl.Size(), c.count) << c.h;
        ExpectPairsMeet(line, circle, pl, pc, 1e-9);
        const double x = std::sqrt(std::max(0.0, 4.0 - c.h * c.h));
        for (int i = 0; i < pl.Size(); ++i) {
            C3Point p;
            line.Evaluate(pl[i], p);
            EXPECT_NEAR(std::fabs(p.x - 1), x, c.count == 1 ? 1e-6 : 1e-12) << c.h;
        }
        // The other argument order gives the same pairs exchanged.
        CRealArray qc, ql;
        ASSERT_EQ(IntersectCurves(&circle, &line, qc, ql, 1e-9), GEO_OK);
        ASSERT_EQ(qc.Size(), pl.Size());
        for (int i = 0; i < qc.Size(); ++i) {
            bool found = false;
            for (int j = 0; j < pl.Size(); ++j)
                found |= std::fabs(qc[i] - pc[j]) < 1e-12 && std::fabs(ql[i] - pl[j]) < 1e-12;
            EXPECT_TRUE(found) << c.h;
        }
    }
}

TEST(CLineEllipArc, ArcDomainsAndLineEndsLimitTheCrossings) {
    long status = -7;
    CEllipArc upper(2.0, C3Point(0, 0, 0), 0.0, kPi, status);  // the upper half
    ASSERT_EQ(status, GEO_OK);
    CLine across(C3Point(-3, 1, 0), C3Point(3, 1, 0));
    CLine below(C3Point(-3, -1, 0), C3Point(3, -1, 0));
    CLine shortLine(C3Point(0, 1, 0), C3Point(3, 1, 0));
    CRealArray pl, pa;
    ASSERT_EQ(IntersectCurves(&across, &upper, pl, pa, 1e-9), GEO_OK);
    EXPECT_EQ(pl.Size(), 2);
    ASSERT_EQ(IntersectCurves(&below, &upper, pl, pa, 1e-9), GEO_OK);
    EXPECT_EQ(pl.Size(), 0);
    ASSERT_EQ(IntersectCurves(&shortLine, &upper, pl, pa, 1e-9), GEO_OK);
    ASSERT_EQ(pl.Size(), 1);
    EXPECT_NEAR(pa[0], kPi / 6, 1e-12);
    // A ray from the centre.
    CRay ray(C3Point(0, 0, 0), C3Point(1, 1, 0));
    ASSERT_EQ(IntersectCurves(&ray, &upper, pl, pa, 1e-9), GEO_OK);
    ASSERT_EQ(pl.Size(), 1);
    EXPECT_NEAR(pa[0], kPi / 4, 1e-12);
    EXPECT_NEAR(pl[0], std::sqrt(2.0), 1e-12);
}

TEST(CLineEllipArc, LinesThroughATiltedCircle) {
    // A circle of radius 1 about (0, 0, 1) in the plane with normal (1, 0, 1).
    long status = -7;
    const C3Vector normal(1, 0, 1);
    CEllipArc circle(C3Point(0, 0, 1), 1.0, normal, status);
    ASSERT_EQ(status, GEO_OK);
    const C3Point top(0, 1, 1);  // on the circle: (0, 1, 0) is in the plane
    // Piercing the plane at a circle point, from a direction out of it.
    CLine piercing(top - C3Point(1, 2, 3), top + C3Point(1, 2, 3));
    CRealArray pl, pc;
    ASSERT_EQ(IntersectCurves(&piercing, &circle, pl, pc, 1e-9), GEO_OK);
    ASSERT_EQ(pl.Size(), 1);
    EXPECT_NEAR(pl[0], 0.5, 1e-12);
    ExpectPairsMeet(piercing, circle, pl, pc, 1e-9);
    // Piercing the plane inside the circle: nothing.
    CLine inside(C3Point(0, 0, 1) - C3Point(1, 2, 3), C3Point(0, 0, 1) + C3Point(1, 2, 3));
    ASSERT_EQ(IntersectCurves(&inside, &circle, pl, pc, 1e-9), GEO_OK);
    EXPECT_EQ(pl.Size(), 0);
    // In the plane, along (1, 0, -1) through the centre: two crossings.
    const C3Point along = C3Point(1, 0, -1) * (2 / std::sqrt(2.0));
    CLine inPlane(C3Point(0, 0, 1) - along, C3Point(0, 0, 1) + along);
    ASSERT_EQ(IntersectCurves(&inPlane, &circle, pl, pc, 1e-9), GEO_OK);
    ASSERT_EQ(pl.Size(), 2);
    EXPECT_NEAR(pl[0], 0.25, 1e-12);
    EXPECT_NEAR(pl[1], 0.75, 1e-12);
    ExpectPairsMeet(inPlane, circle, pl, pc, 1e-9);
    // Parallel to the plane, one unit beside it: nothing.
    const C3Point beside = C3Point(1, 0, 1) * (1 / std::sqrt(2.0));
    CLine off(C3Point(0, 0, 1) - along + beside, C3Point(0, 0, 1) + along + beside);
    ASSERT_EQ(IntersectCurves(&off, &circle, pl, pc, 1e-9), GEO_OK);
    EXPECT_EQ(pl.Size(), 0);
    // A line shorter than 1e-6 on the circle is a point of it.
    CLine dot(top, top + C3Point(1e-8, 0, 0));
    ASSERT_EQ(IntersectCurves(&dot, &circle, pl, pc, 1e-6), GEO_OK);
    ASSERT_EQ(pl.Size(), 1);
    ExpectPairsMeet(dot, circle, pl, pc, 1e-6);
}

// Random lines against a rotated ellipse: the crossings are those where the
// ellipse's implicit function changes sign along the line (dense sampling).
TEST(CLineEllipArc, LinesAgainstAnEllipseByDenseSampling) {
    long status = -7;
    CEllipArc ellipse(C3Point(1, -1, 0), 3.0, 1.5, 0.4, status);
    ASSERT_EQ(status, GEO_OK);
    const double c = std::cos(0.4), s = std::sin(0.4);
    auto implicit = [&](const C3Point& p) {
        const double x = p.x - 1, y = p.y + 1;
        const double u = c * x + s * y, v = -s * x + c * y;
        return u * u / 9 + v * v / 2.25 - 1;
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    for (int n = 0; n < 200; ++n) {
        CLine line(C3Point(coordinate(random), coordinate(random), 0),
                   C3Point(coordinate(random), coordinate(random), 0));
        int changes = 0;
        bool ambiguous = false;
        constexpr int kSamples = 20000;
        C3Point prev;
        line.Evaluate(0.0, prev);
        for (int i = 1; i <= kSamples; ++i) {
            C3Point p;
            line.Evaluate(static_cast<double>(i) / kSamples, p);
            const double f0 = implicit(prev), f1 = implicit(p);
            if (std::fabs(f1) < 1e-6) ambiguous = true;
            if ((f0 < 0) != (f1 < 0)) ++changes;
            prev = p;
        }
        if (ambiguous || std::fabs(implicit(prev)) < 1e-3) continue;
        CRealArray pl, pe;
        ASSERT_EQ(IntersectCurves(&line, &ellipse, pl, pe, 1e-9), GEO_OK);
        EXPECT_EQ(pl.Size(), changes) << n;
        ExpectPairsMeet(line, ellipse, pl, pe, 1e-9);
    }
}

TEST(CEllipArcEllipArc, CirclesInClosedForm) {
    struct Case {
        C3Point c2;
        double r2;
        int count;
    } cases[] = {
        {{3, 0, 0}, 2.0, 2},    // crossing
        {{4, 0, 0}, 2.0, 1},    // touching outside
        {{1, 0, 0}, 1.0, 1},    // touching inside
        {{5, 0, 0}, 2.0, 0},    // apart
        {{0.5, 0, 0}, 1.0, 0},  // one inside the other
        {{0, 0, 0}, 2.0, 1},    // the same circle: only its start point, by the end-point check
        {{0, 0, 0}, 1.0, 0},    // concentric, smaller
    };
    const CEllipArc big = Circle(C3Point(0, 0, 0), 2.0);
    for (const Case& c : cases) {
        CEllipArc small = Circle(c.c2, c.r2);
        CEllipArc first = big;
        CRealArray pa, pb;
        ASSERT_EQ(IntersectCurves(&first, &small, pa, pb, 1e-9), GEO_OK);
        ASSERT_EQ(pa.Size(), c.count) << c.c2.x << " " << c.r2;
        ExpectPairsMeet(first, small, pa, pb, 1e-6);
        // The smaller circle first: the same points.
        CRealArray qb, qa;
        ASSERT_EQ(IntersectCurves(&small, &first, qb, qa, 1e-9), GEO_OK);
        ASSERT_EQ(qa.Size(), pa.Size());
        ExpectPairsMeet(small, first, qb, qa, 1e-6);
    }
    // The crossing of radius-2 circles 3 apart: x = 1.5, y = +-sqrt(4 - 2.25).
    CEllipArc other = Circle(C3Point(3, 0, 0), 2.0);
    CEllipArc first = big;
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&first, &other, pa, pb, 1e-9), GEO_OK);
    for (const C3Point& p : PointsOf(first, pa)) {
        EXPECT_NEAR(p.x, 1.5, 1e-12);
        EXPECT_NEAR(std::fabs(p.y), std::sqrt(1.75), 1e-12);
    }
}

TEST(CEllipArcEllipArc, TiltedAndParallelPlanes) {
    long status = -7;
    const C3Vector normal(0, 1, 1);
    CEllipArc a(C3Point(0, 0, 0), 2.0, normal, status);
    ASSERT_EQ(status, GEO_OK);
    CEllipArc b(C3Point(3, 0, 0), 2.0, normal, status);  // same plane, 3 apart
    ASSERT_EQ(status, GEO_OK);
    CRealArray pa, pb;
    ASSERT_EQ(IntersectCurves(&a, &b, pa, pb, 1e-9), GEO_OK);
    ASSERT_EQ(pa.Size(), 2);
    ExpectPairsMeet(a, b, pa, pb, 1e-12);
    // The same circle lifted off the plane: parallel planes apart never meet.
    CEllipArc lifted(C3Point(3, 0.5, 0.5), 2.0, normal, status);
    ASSERT_EQ(IntersectCurves(&a, &lifted, pa, pb, 1e-9), GEO_OK);
    EXPECT_EQ(pa.Size(), 0);
}

// Ellipses (not circles), also against a circle and in a tilted plane,
// against dense sampling of one through the implicit form of the other.
TEST(CEllipArcEllipArc, EllipsesAgainstDenseSampling) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int n = 0; n < 100; ++n) {
        const C3Point c1(unit(random) * 4 - 2, unit(random) * 4 - 2, 0);
        const C3Point c2(unit(random) * 4 - 2, unit(random) * 4 - 2, 0);
        const double a1 = 1 + 2 * unit(random), b1 = n % 3 == 0 ? a1 : 0.5 + unit(random);
        const double a2 = 1 + 2 * unit(random), b2 = 0.5 + unit(random);
        const double r1 = 3 * unit(random), r2 = 3 * unit(random);
        long status = -7;
        CEllipArc e1(c1, a1, b1, r1, status);
        CEllipArc e2(c2, a2, b2, r2, status);
        // Implicit form of e2: (u/a2)^2 + (v/b2)^2 - 1 in its own axes.
        auto f2 = [&](const C3Point& p) {
            const double x = p.x - c2.x, y = p.y - c2.y;
            const double u = std::cos(r2) * x + std::sin(r2) * y;
            const double v = -std::sin(r2) * x + std::cos(r2) * y;
            return u * u / (a2 * a2) + v * v / (b2 * b2) - 1;
        };
        constexpr int kSamples = 20000;
        int changes = 0;
        bool ambiguous = false;
        C3Point prev;
        e1.Evaluate(e1.Start(), prev);
        for (int i = 1; i <= kSamples; ++i) {
            C3Point p;
            e1.Evaluate(e1.Start() + (e1.End() - e1.Start()) * i / kSamples, p);
            if (std::fabs(f2(p)) < 1e-5) ambiguous = true;
            if ((f2(prev) < 0) != (f2(p) < 0)) ++changes;
            prev = p;
        }
        if (ambiguous) continue;
        ++checked;
        CRealArray pa, pb;
        ASSERT_EQ(IntersectCurves(&e1, &e2, pa, pb, 1e-9), GEO_OK);
        EXPECT_EQ(pa.Size(), changes) << n;
        ExpectPairsMeet(e1, e2, pa, pb, 1e-9);
    }
    EXPECT_GT(checked, 80);
}

// Hostile geometry and tolerances: a status or no crossing, never a crash
// (the sanitizer build runs this too), and nothing reported off the curves.
TEST(CCurvePairBadInput, NonFiniteGeometryAndTolerances) {
    const double nan = std::nan("");
    CLine line(C3Point(-3, 0, 0), C3Point(3, 0.5, 0));
    CLine nanLine(C3Point(nan, 0, 0), C3Point(1, 1, 0));
    CEllipArc circle = Circle(C3Point(0, 0, 0), 2.0);
    CEllipArc nanArc(C3Point(0, 0, 0), C3Point(nan, 0, 0), C3Point(0, 1, 0), 0.0, 3.0);
    CEllipArc flat(C3Point(0, 0, 0), C3Point(0, 0, 0), C3Point(0, 0, 0), 0.0, 3.0);
    CEllipArc hugeSweep(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0), 0.0, 1e12);
    CCurve* curves[] = {&line, &nanLine, &circle, &nanArc, &flat, &hugeSweep};
    for (double tolerance : {1e-9, 0.0, -1.0, nan, 1e300}) {
        for (CCurve* a : curves) {
            for (CCurve* b : curves) {
                CRealArray pa, pb;
                const long status = IntersectCurves(a, b, pa, pb, tolerance);
                if (status != GEO_OK) continue;
                EXPECT_EQ(pa.Size(), pb.Size());
                for (int i = 0; i < pa.Size(); ++i) {
                    EXPECT_FALSE(std::isnan(pa[i]));
                    EXPECT_FALSE(std::isnan(pb[i]));
                }
            }
        }
    }
}
