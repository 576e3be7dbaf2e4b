/*
 * Tests a plane that stores an origin, a unit normal and a unit u axis, with v taken as n x u, and
 * caches an affine map from world coordinates to plane coordinates (a, b, height). The cases check
 * how the frame is built from a normal and an optional u, principal-plane classification,
 * projection along a direction, and perpendicular projection against Evaluate. They also check
 * that setters and Transform replace the cached map, and how a non-affine map is handled.
 * Reference values are computed independently in long double.
 */
#include "geo/base/CPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geo/base/GeoStatus.h"

namespace {

// Converts a vector to a point so that point comparison and coordinate access work on normals and
// axes.
C3Point P(const C3Vector& v) { return v.AsPoint(); }

// Compares all three coordinates within an absolute tolerance, tagging each failure with a label
// and the coordinate index.
void ExpectNear(const C3Point& actual, const C3Point& expected, double tolerance,
                const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual.Coordinate(i), expected.Coordinate(i), tolerance)
            << what << " coordinate " << i;
}

// A point given in plane coordinates, built in long double from the plane's
// stored unit axes (v = n x u).
C3Point WorldPoint(const CPlane& plane, double a, double b, double c) {
    // Reads the plane's own stored axes rather than the expected ones, so the check depends only
    // on the cached map matching the frame the plane reports.
    const C3Point n = P(plane.GetNormal()), u = P(plane.GetUAxis()), o = plane.GetOrigin();
    // v is formed in long double to keep the reference's own rounding small.
    const long double v[3] = {(long double)n.y * u.z - (long double)n.z * u.y,
                              (long double)n.z * u.x - (long double)n.x * u.z,
                              (long double)n.x * u.y - (long double)n.y * u.x};
    C3Point w;
    // Each coordinate is origin + a u + b v + c n, summed in long double and rounded to double
    // once.
    for (int i = 0; i < 3; ++i)
        ((double*)w)[i] = static_cast<double>(o.Coordinate(i) + a * (long double)u.Coordinate(i) +
                                              b * v[i] + c * (long double)n.Coordinate(i));
    return w;
}

// A non-affine map (it has no vector mapping).
class Warp : public CTransform {
  public:
    // Moves z by x squared, so straight lines are bent and there is no linear part to carry
    // normals or axes.
    long ApplyToPoint(const C3Point& in, C3Point& out) const override {
        out = C3Point(in.x, in.y, in.z + in.x * in.x);
        return GEO_OK;
    }
};

TEST(CPlane, FramesOfPrincipalAndGeneralNormals) {
    const double h = std::sqrt(0.5);
    struct Case {
        const char* name;
        C3Point normal;
        bool hasU;
        C3Point u;
        C3Point expectedNormal, expectedU;
    };
    // With no u given, u is expected to be the x axis, or the y axis when the normal lies along x.
    // A u with an out-of-plane part loses that part and is normalised, so (1, 0, 1) against normal
    // z gives (1, 0, 0). In the general case u = (2, -1, 0) is already perpendicular to (1, 2, 2),
    // since 2 - 2 + 0 = 0, so it is only divided by √5, and the normal by its length 3.
    const Case cases[] = {
        {"scaled z", {0, 0, 2}, false, {}, {0, 0, 1}, {1, 0, 0}},
        {"x, default u along it", {1, 0, 0}, false, {}, {1, 0, 0}, {0, 1, 0}},
        {"-x, default u opposite", {-3, 0, 0}, false, {}, {-1, 0, 0}, {0, 1, 0}},
        {"y", {0, 1, 0}, false, {}, {0, 1, 0}, {1, 0, 0}},
        {"u already perpendicular", {0, 0, 1}, true, {1, 1, 0}, {0, 0, 1}, {h, h, 0}},
        {"u tilted out of plane", {0, 0, 1}, true, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}},
        {"u along z normal", {0, 0, 1}, true, {0, 0, -5}, {0, 0, 1}, {0, 1, 0}},
        // The y fallback is along this normal too; the zx plane's u is used.
        {"u along y normal", {0, 1, 0}, true, {0, 2, 0}, {0, 1, 0}, {0, 0, 1}},
        {"general",
         {1, 2, 2},
         true,
         {2, -1, 0},
         {1.0 / 3, 2.0 / 3, 2.0 / 3},
         {2 / std::sqrt(5.0), -1 / std::sqrt(5.0), 0}},
    };
    for (const Case& c : cases) {
        const C3Vector normal(c.normal.x, c.normal.y, c.normal.z);
        const C3Vector u(c.u.x, c.u.y, c.u.z);
        // Every case uses origin (1, -2, 3), and u is passed by pointer only when the case
        // supplies one.
        const CPlane plane(C3Point(1, -2, 3), normal, c.hasU ? &u : nullptr);
        ExpectNear(P(plane.GetNormal()), c.expectedNormal, 1e-15, c.name);
        ExpectNear(P(plane.GetUAxis()), c.expectedU, 1e-15, c.name);
        // The cached transform maps origin + a u + b v + c n to (a, b, c).
        CAffine toPlane;
        ASSERT_EQ(plane.GetTransform(toPlane), GEO_OK) << c.name;
        C3Point local;
        // The sample point has frame coordinates (0.5, -2, 3), so mapping it back checks origin,
        // both axes and the normal at once.
        toPlane.ApplyToPoint(WorldPoint(plane, 0.5, -2, 3), local);
        ExpectNear(local, C3Point(0.5, -2, 3), 1e-14, c.name);
    }
}

TEST(CPlane, PrincipalPlanesAndTheirClassification) {
    struct Case {
        int index;
        C3Point normal, u;
        int classified;
    };
    // Index 0 gives the xy plane, 1 the yz plane and 2 the zx plane; index -4 is expected to give
    // the same frame and class as 2.
    const Case cases[] = {
        {0, {0, 0, 1}, {1, 0, 0}, 0},
        {1, {1, 0, 0}, {0, 1, 0}, 1},
        {2, {0, 1, 0}, {0, 0, 1}, 2},
        {-4, {0, 1, 0}, {0, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        CPlane plane(c.index);
        EXPECT_TRUE(P(plane.GetNormal()) == c.normal) << c.index;
        EXPECT_TRUE(P(plane.GetUAxis()) == c.u) << c.index;
        EXPECT_EQ(plane.ClassifyPrincipal(), c.classified) << c.index;
        // Principal plane coordinates just permute the world coordinates.
        CAffine toPlane;
        plane.GetTransform(toPlane);
        C3Point local;
        toPlane.ApplyToPoint(C3Point(3, 4, 5), local);
        // With v = n x u, the expected local point is the world point's dot products with u, v and
        // n, and the tolerance is 0.
        const C3Point v = P(plane.GetNormal()).Cross(P(plane.GetUAxis()));
        const C3Point w(3, 4, 5);
        ExpectNear(local, C3Point(w.Dot(c.u), w.Dot(v), w.Dot(c.normal)), 0, "permutation");
        // A principal orientation whose origin is off the world origin is classified 3, the same
        // value the tilted normal (0, 1, 1) gets below.
        plane.SetOrigin(C3Point(1, 0, 0));
        EXPECT_EQ(plane.ClassifyPrincipal(), 3);
    }
    const C3Vector tilted(0, 1, 1);
    EXPECT_EQ(CPlane(tilted).ClassifyPrincipal(), 3);
}

TEST(CPlane, DefaultPlaneCoordinatesAndDistance) {
    const CPlane plane;
    CAffine toPlane;
    EXPECT_EQ(plane.GetTransform(toPlane), GEO_OK);
    C3Point local;
    toPlane.ApplyToPoint(C3Point(3, 4, 5), local);
    EXPECT_TRUE(local == C3Point(3, 4, 5));
    // The default plane is z = 0 with normal +z, yet (3, 4, 5) gets -5, so DistanceTo has the
    // opposite sign to the height along the normal; the ProjectPoint test relies on height =
    // -DistanceTo.
    EXPECT_EQ(plane.DistanceTo(C3Point(3, 4, 5)), -5.0);
    EXPECT_EQ(plane.DistanceTo(C3Point(3, 4, -2)), 2.0);
    EXPECT_EQ(plane.Type(), SURFACE_PLANE);
}

TEST(CPlane, ProjectAlongOnTheDefaultPlane) {
    struct Case {
        C3Point direction;
        long status;
        C3Point expected;
    };
    // From (1, 1, 5) onto z = 0, direction (1, 0, -1) reaches z = 0 after 5 steps, giving x = 1 +
    // 5 = 6, and (0, 2, -1) gives y = 1 + 2 * 5 = 11. A direction parallel to the plane, or with z
    // only 1e-10, is refused.
    const Case cases[] = {
        {{0, 0, -1}, GEO_OK, {1, 1, 0}},
        {{1, 0, -1}, GEO_OK, {6, 1, 0}},  // tan(pi/4) is not exactly 1
        {{1, 0, 1}, GEO_OK, {-4, 1, 0}},  // the line meets the plane behind the point
        {{0, 2, -1}, GEO_OK, {1, 11, 0}},
        {{0, 0, 1}, GEO_OK, {1, 1, 0}},  // straight up: the foot
        {{1, 0, 0}, GEO_NOT_SUPPORTED, {}},
        {{1, 1, 1e-10}, GEO_NOT_SUPPORTED, {}},
    };
    const CPlane plane;
    for (const Case& c : cases) {
        // On the default plane, plane coordinates and world coordinates coincide, so both modes
        // share one expected point.
        for (bool planeCoordinates : {true, false}) {
            C3Point result(9, 9, 9);
            const C3Vector d(c.direction.x, c.direction.y, c.direction.z);
            ASSERT_EQ(plane.ProjectAlong(C3Point(1, 1, 5), d, result, planeCoordinates), c.status);
            if (c.status != GEO_OK) {
                // A refused projection leaves the output point untouched.
                EXPECT_TRUE(result == C3Point(9, 9, 9));
                continue;
            }
            // The tolerance is 1e-12 scaled by 11, the largest coordinate among the expected
            // points.
            ExpectNear(result, c.expected, 1e-12 * 11, "default plane");
        }
    }
}

TEST(CPlane, ProjectAlongMeetsTheLineAndThePlane) {
    const C3Vector normal(1, 2, 2), u(0, 1, -1);
    const C3Point origin(1, 2, 3);
    const CPlane plane(origin, normal, &u);
    const C3Point points[] = {{5, -1, 7}, {0, 0, 0}, {-3, 8, 1}};
    const C3Point directions[] = {{0, 0, -1}, {1, 1, 1}, {-2, 0.5, 3}, {-1, -2, -2}};
    for (const C3Point& p : points) {
        for (const C3Point& d : directions) {
            // Independent oracle: p + s d with n . (p + s d - o) = 0, in long double.
            const long double n[3] = {1.0L / 3, 2.0L / 3, 2.0L / 3};
            // No direction in the list is parallel to the plane: the dot products with (1, 2, 2)
            // are -2, 5, 5 and -9, so den is never zero.
            long double num = 0, den = 0;
            for (int i = 0; i < 3; ++i) {
                num += n[i] * ((long double)origin.Coordinate(i) - p.Coordinate(i));
                den += n[i] * d.Coordinate(i);
            }
            // s is the line parameter where p + s d meets the plane.
            const long double s = num / den;
            C3Point expected;
            for (int i = 0; i < 3; ++i)
                ((double*)expected)[i] = static_cast<double>(p.Coordinate(i) + s * d.Coordinate(i));
            C3Point world, local;
            const C3Vector dv(d.x, d.y, d.z);
            ASSERT_EQ(plane.ProjectAlong(p, dv, world, false), GEO_OK);
            ASSERT_EQ(plane.ProjectAlong(p, dv, local, true), GEO_OK);
            ExpectNear(world, expected, 1e-12 * 20, "world");
            CAffine toPlane;
            plane.GetTransform(toPlane);
            C3Point expectedLocal;
            toPlane.ApplyToPoint(expected, expectedLocal);
            ExpectNear(local, expectedLocal, 1e-12 * 20, "plane coordinates");
            // A projected point lies on the plane, so its height coordinate is 0.
            EXPECT_NEAR(local.z, 0.0, 1e-15);

            double distance = -1;
            // IntersectLine returns 1 on a hit and reports the distance from p to the hit, which
            // is |s| times the direction's length.
            EXPECT_EQ(plane.IntersectLine(p, d, distance), 1);
            EXPECT_NEAR(distance, std::fabs((double)s) * d.Length(), 1e-12 * 20);
        }
    }
    double distance = -1;
    // (0, 1, -1) is parallel to the plane, since 0 + 2 - 2 = 0, so the result is 0 and distance
    // keeps its -1.
    EXPECT_EQ(plane.IntersectLine(C3Point(0, 0, 0), C3Point(0, 1, -1), distance), 0);
    EXPECT_EQ(distance, -1.0);
}

TEST(CPlane, ProjectVectorAlong) {
    const CPlane plane;
    C3Vector result;
    EXPECT_EQ(plane.ProjectVectorAlong(C3Vector(1, 2, 3), C3Vector(0, 0, -1), result, false),
              GEO_OK);
    ExpectNear(P(result), C3Point(1, 2, 0), 0, "straight down");
    // The direction's off-plane part cancels z: (1, 2, 3) needs 3 steps of (1, 0, -1), which adds
    // 3 to x and gives (4, 2, 0).
    EXPECT_EQ(plane.ProjectVectorAlong(C3Vector(1, 2, 3), C3Vector(1, 0, -1), result, true),
              GEO_OK);
    ExpectNear(P(result), C3Point(4, 2, 0), 1e-12 * 4, "slanted");
    // A direction parallel to the plane cannot cancel z, so the call is refused.
    EXPECT_EQ(plane.ProjectVectorAlong(C3Vector(1, 2, 3), C3Vector(0, 1, 0), result, true),
              GEO_NOT_SUPPORTED);
}

TEST(CPlane, ProjectPointAndEvaluateAreInverse) {
    const C3Vector normal(-1, 0.5, 2), u(1, 2, 0);
    CPlane plane(C3Point(4, -3, 2), normal, &u);
    // The round trip must hold with SetOrtho both off and on.
    for (bool ortho : {false, true}) {
        plane.SetOrtho(ortho);
        const C3Point p(7, 1, -6);
        C3Point foot;
        double a = 0, b = 0, height = 0;
        ASSERT_EQ(plane.ProjectPoint(p, foot, a, b, height), GEO_OK);
        // foot + height * normal gives back the point; the foot lies on the plane.
        ExpectNear(foot + P(plane.GetNormal()) * height, p, 1e-13, "foot + height n");
        EXPECT_NEAR(plane.DistanceTo(foot), 0.0, 1e-13);
        EXPECT_NEAR(height, -plane.DistanceTo(p), 1e-13);
        C3Point again;
        // Evaluate at the a, b that ProjectPoint returned must give the foot again, so the two
        // calls share one parameterisation.
        ASSERT_EQ(plane.Evaluate(a, b, again), GEO_OK);
        ExpectNear(again, foot, 1e-13, "evaluate");
    }
}

TEST(CPlane, ChangesDropTheCachedTransform) {
    CPlane plane;
    CAffine before;
    plane.GetTransform(before);
    // Moving the origin to z = 2 must replace the cached map: (1, 1, 5) now has height 3.
    plane.SetOrigin(C3Point(0, 0, 2));
    CAffine after;
    plane.GetTransform(after);
    C3Point local;
    after.ApplyToPoint(C3Point(1, 1, 5), local);
    EXPECT_TRUE(local == C3Point(1, 1, 3));

    plane.SetNormal(C3Vector(0, 0, -4));
    EXPECT_TRUE(P(plane.GetNormal()) == C3Point(0, 0, -1));
    plane.SetUAxis(C3Vector(0, 3, 0));  // stored normalised, not re-orthogonalised
    EXPECT_TRUE(P(plane.GetUAxis()) == C3Point(0, 1, 0));
    plane.GetTransform(after);
    after.ApplyToPoint(C3Point(1, 1, 5), local);
    // u = y, v = n x u = (1, 0, 0), height along -z from z = 2.
    EXPECT_TRUE(local == C3Point(1, 1, -3));

    // Transform moves origin and axes; the copy keeps the transform it had.
    const CPlane copy(plane);
    // shift moves the origin from (0, 0, 2) to (10, 0, 2), so the world point (11, 1, 5) gets the
    // local coordinates that (1, 1, 5) had before.
    const CAffine shift(C3Point(10, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0));
    EXPECT_EQ(plane.Transform(shift), GEO_OK);
    EXPECT_TRUE(plane.GetOrigin() == C3Point(10, 0, 2));
    plane.GetTransform(after);
    after.ApplyToPoint(C3Point(11, 1, 5), local);
    EXPECT_TRUE(local == C3Point(1, 1, -3));
    CAffine copied;
    copy.GetTransform(copied);
    // The copy keeps origin (0, 0, 2) and v = (1, 0, 0), so (11, 1, 5) lies 11 along its v axis:
    // local (1, 11, -3).
    copied.ApplyToPoint(C3Point(11, 1, 5), local);
    EXPECT_TRUE(local == C3Point(1, 11, -3));
}

TEST(CPlane, TransformByNonAffineMapStopsAtTheVectors) {
    CPlane plane(C3Point(2, 0, 0), C3Vector(0, 0, 1));
    const Warp warp;
    // Warp maps the origin (2, 0, 0) to (2, 0, 4), but it has no vector mapping for the normal and
    // axis, so the status is an error while the normal keeps its value.
    EXPECT_EQ(plane.Transform(warp), GEO_NOT_SUPPORTED);
    EXPECT_TRUE(plane.GetOrigin() == C3Point(2, 0, 4)) << "the origin was already moved";
    EXPECT_TRUE(P(plane.GetNormal()) == C3Point(0, 0, 1));

    CSurface* result = &plane;
    // On failure the output pointer is set to null even though it held the plane's address, so the
    // caller owns nothing.
    EXPECT_EQ(plane.TransformCopy(warp, result), GEO_NOT_SUPPORTED);
    EXPECT_EQ(result, nullptr);
    const C3Point z(0, 0, 1);
    // After the warp the origin is (2, 0, 4). Turning x onto y and y onto -x moves it to (0, 2, 4)
    // and the u axis from x to y, so Evaluate(1, 0) lands at (0, 3, 4).
    const CAffine turn(C3Point(0, 0, 0), C3Point(0, 1, 0), C3Point(-1, 0, 0), &z);
    ASSERT_EQ(plane.TransformCopy(turn, result), GEO_OK);
    // A successful TransformCopy hands a new surface to the caller, which frees it here.
    std::unique_ptr<CSurface> owned(result);
    C3Point at;
    owned->Evaluate(1, 0, at);
    EXPECT_TRUE(at == C3Point(0, 3, 4));
}

TEST(CPlane, EqualityAndClone) {
    const C3Vector normal(0, 1, 1);
    const CPlane a(C3Point(1, 2, 3), normal);
    std::unique_ptr<CSurface> b(a.Clone());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a.IsEqual(*b), 1);
    CPlane c(a);
    // IsEqual compares the u axis and the origin, and a difference of 1e-9 in either is enough to
    // make the planes unequal.
    c.SetUAxis(C3Vector(1, 1e-9, 0));
    EXPECT_EQ(a.IsEqual(c), 0);
    c = a;
    EXPECT_EQ(a.IsEqual(c), 1);
    c.SetOrigin(C3Point(1, 2, 3 + 1e-9));
    EXPECT_EQ(a.IsEqual(c), 0);
}

}  // namespace
