/*
 * Tests CControlPoints, an array of C3Point whose indices wrap modulo its size, with insertion and
 * removal that wrap too. Helpers build arrays from a count or from a point list, and read back the
 * x coordinates for comparison. Further cases cover planarity detection with its unit normal, and
 * ProjectTo onto a CPlane: orthogonally, along a direction, or onto a principal plane. Projections
 * are checked against formulas and against CPlane's own ProjectAlong. ProjectTo returns a new
 * array or null, and the tests take ownership with unique_ptr.
 */
#include "geo/base/CControlPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CPlane.h"

namespace {

CControlPoints Numbered(int n) {
    long status = -7;
    CControlPoints cp(n, status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < n; ++i) cp[i] = C3Point(i, 0, 0);
    // The helper returns a copy made by the constructor that takes a status.
    return CControlPoints(cp, status);
}

std::vector<double> Xs(const CControlPoints& cp) {
    std::vector<double> xs;
    for (int i = 0; i < cp.Size(); ++i) xs.push_back(cp[i].x);
    return xs;
}

CControlPoints FromPoints(const std::vector<C3Point>& pts) {
    long status = -7;
    CControlPoints cp(static_cast<int>(pts.size()), status);
    EXPECT_EQ(status, 0);
    for (std::size_t i = 0; i < pts.size(); ++i) cp[static_cast<int>(i)] = pts[i];
    return CControlPoints(cp, status);
}

TEST(CControlPoints, WrappedIndexing) {
    long status = -7;
    CControlPoints cp(3, status);
    ASSERT_EQ(status, 0);
    // The growth step is 4 for every constructor, copies included.
    EXPECT_EQ(cp.GrowBy(), 4);
    EXPECT_EQ(CControlPoints().GrowBy(), 4);
    EXPECT_EQ(CControlPoints(cp, status).GrowBy(), 4);

    struct Case {
        int in, index, turns;
    };
    // For size 3, wrapping is floor division. 7 = 2·3 + 1 gives index 1 and 2 turns, and −4 = −2·3
    // + 2 gives index 2 and −2 turns. For INT_MIN, −715827883·3 + 1 lands exactly on −2147483648.
    const Case cases[] = {{7, 1, 2},   {-1, 2, -1}, {2, 2, 0},
                          {-3, 0, -1}, {-4, 2, -2}, {-2147483647 - 1, 1, -715827883}};
    for (const Case& c : cases) {
        int i = c.in;
        EXPECT_EQ(cp.WrapIndex(i), c.turns) << c.in;
        EXPECT_EQ(i, c.index) << c.in;
    }
    // −1 wraps to index 2, and At(5) wraps to the same index.
    cp.Set(-1, C3Point(1, 2, 3));
    EXPECT_EQ(cp[2].z, 3);
    EXPECT_EQ(cp.At(5).y, 2);

    // Empty: the index stays, At reads a scratch origin, Set does nothing.
    CControlPoints empty;
    int i = 5;
    EXPECT_EQ(empty.WrapIndex(i), 0);
    EXPECT_EQ(i, 5);
    // A write through At on an empty array does not stick: the next read is the origin again.
    empty.At(3) = C3Point(9, 9, 9);
    EXPECT_EQ(empty.At(3).x, 0);
    empty.Set(0, C3Point(1, 1, 1));
    EXPECT_EQ(empty.Size(), 0);
}

TEST(CControlPoints, InsertAndRemoveWrap) {
    struct Case {
        int first, count;
        std::vector<double> left;
    };
    const Case removals[] = {
        {1, 2, {0, 3, 4}}, {2, 3, {0, 1}},          {3, 4, {2}},          {-1, 2, {1, 2, 3}},
        {0, 9, {}},        {2, 0, {0, 1, 2, 3, 4}}, {7, 1, {0, 1, 3, 4}},
    };
    for (const Case& c : removals) {
        CControlPoints cp = Numbered(5);
        cp.RemoveAt(c.first, c.count);
        EXPECT_EQ(Xs(cp), c.left) << c.first << " " << c.count;
    }

    CControlPoints cp = Numbered(3);
    // On 0, 1, 2 the index −1 wraps to 2, so 9 goes in before 2.
    ASSERT_EQ(cp.InsertAt(C3Point(9, 0, 0), -1), 0);  // before the last point
    EXPECT_EQ(Xs(cp), (std::vector<double>{0, 1, 9, 2}));
    // The size is now 4, so index 4 wraps to 0.
    ASSERT_EQ(cp.InsertAt(C3Point(8, 0, 0), 4), 0);  // wraps to the front
    EXPECT_EQ(Xs(cp), (std::vector<double>{8, 0, 1, 9, 2}));
    CControlPoints empty;
    ASSERT_EQ(empty.InsertAt(C3Point(7, 0, 0), 3), 0);
    EXPECT_EQ(Xs(empty), (std::vector<double>{7}));
}

TEST(CControlPoints, Planarity) {
    const double s = std::sqrt(0.5);
    struct Case {
        std::vector<C3Point> points;
        int planar;
        C3Point normal;  // expected normal when planar
    };
    // Too few or collinear points count as planar with a zero normal, which overwrites the sevens.
    // A non-planar set leaves the normal untouched.
    const Case cases[] = {
        {{}, 1, {0, 0, 0}},
        {{{1, 2, 3}, {4, 5, 6}}, 1, {0, 0, 0}},             // too few points: no plane yet
        {{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, 1, {0, 0, 1}},  // three: a unit normal too
        {{{1, 1, 1}, {1, 3, 1}, {1, 1, 5}}, 1, {1, 0, 0}},
        {{{0, 0, 0}, {1, 2, 3}, {2, 4, 6}}, 1, {0, 0, 0}},  // three on one line
        {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 1, {0, 0, 1}},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, {}},
        {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, 1, {0, 0, 0}},  // one line
        // First three collinear: the normal comes from the fourth point.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 2}, {3, 0, 1}}, 1, {0, -1, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 2}, {3, 1e-3, 1}}, 0, {}},
        // The plane x = z, tilted.
        {{{0, 0, 0}, {1, 0, 1}, {1, 2, 1}, {-3, 5, -3}, {4, 4, 4}}, 1, {-s, 0, s}},
    };
    for (const Case& c : cases) {
        CControlPoints cp = FromPoints(c.points);
        C3Vector normal(7, 7, 7);
        EXPECT_EQ(cp.IsPlanar(&normal), c.planar) << c.points.size();
        // A null pointer asks for the answer alone.
        EXPECT_EQ(cp.IsPlanar(nullptr), c.planar);
        if (c.planar) {
            EXPECT_NEAR(normal.X(), c.normal.x, 1e-12);
            EXPECT_NEAR(normal.Y(), c.normal.y, 1e-12);
            EXPECT_NEAR(normal.Z(), c.normal.z, 1e-12);
        } else {
            EXPECT_EQ(normal.X(), 7);  // untouched
        }
    }
}

void ExpectNear(const C3Point& got, const C3Point& want) {
    EXPECT_NEAR(got.x, want.x, 1e-12 * (1 + std::fabs(want.x)));
    EXPECT_NEAR(got.y, want.y, 1e-12 * (1 + std::fabs(want.y)));
    EXPECT_NEAR(got.z, want.z, 1e-12 * (1 + std::fabs(want.z)));
}

TEST(CControlPoints, ProjectionOntoPrincipalPlanesDropsACoordinate) {
    const CControlPoints cp = FromPoints({{1, 2, 3}, {-4, 5, -6}});
    struct Case {
        int principal;
        bool planeCoordinates;
        C3Point first;  // image of (1, 2, 3)
    };
    const Case cases[] = {
        {0, false, {1, 2, 0}}, {0, true, {1, 2, 0}},  {1, false, {0, 2, 3}},
        {1, true, {2, 3, 0}},  {2, false, {1, 0, 3}}, {2, true, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        const CPlane plane(c.principal);
        std::unique_ptr<CControlPoints> out(cp.ProjectTo(plane, nullptr, c.planeCoordinates));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->Size(), 2);
        EXPECT_EQ((*out)[0].x, c.first.x);
        EXPECT_EQ((*out)[0].y, c.first.y);
        EXPECT_EQ((*out)[0].z, c.first.z);
        // The plane's own frame agrees with the dropped coordinate.
        C3Point viaPlane;
        ASSERT_EQ(
            plane.ProjectAlong(cp[1], plane.GetNormal().Negate(), viaPlane, c.planeCoordinates), 0);
        ExpectNear((*out)[1], viaPlane);
    }
}

TEST(CControlPoints, ProjectionAlongADirectionMeetsThePlane) {
    const C3Point origin(1, -2, 0.5);
    C3Vector n(1, 2, 2);  // normalised to (1, 2, 2)/3 by the plane
    const CPlane plane(origin, n);
    const C3Point unit(1.0 / 3, 2.0 / 3, 2.0 / 3);
    const CControlPoints cp = FromPoints({{0, 0, 0}, {3, 1, -2}, {-5, 4, 7}});

    // No direction: the orthogonal foot p − ((p − o)·n)n.
    std::unique_ptr<CControlPoints> feet(cp.ProjectTo(plane, nullptr, false));
    ASSERT_TRUE(feet);
    for (int i = 0; i < cp.Size(); ++i) {
        const C3Point p = cp[i];
        // The foot subtracts the signed distance (p − o)·n along the unit normal n.
        ExpectNear((*feet)[i], p - unit * (p - origin).Dot(unit));
    }

    // A direction: the point p + t·d on the plane.
    const C3Vector d(1, 0, 1);
    std::unique_ptr<CControlPoints> along(cp.ProjectTo(plane, &d, false));
    ASSERT_TRUE(along);
    const C3Point dp = d.AsPoint();
    for (int i = 0; i < cp.Size(); ++i) {
        const C3Point p = cp[i];
        // t solves ((p + t·d) − o)·n = 0.
        const double t = (origin - p).Dot(unit) / dp.Dot(unit);
        ExpectNear((*along)[i], p + dp * t);
    }

    // A direction within the plane cannot reach it.
    const C3Vector parallel(2, -1, 0);
    // (2,−1,0)·(1,2,2) = 0, so no t exists and ProjectTo returns null.
    EXPECT_EQ(cp.ProjectTo(plane, &parallel, false), nullptr);

    // An empty array projects to an empty array.
    std::unique_ptr<CControlPoints> none(CControlPoints().ProjectTo(plane, nullptr, true));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Size(), 0);
}

}  // namespace
