/*
 * Exercises a ray built from an origin and a direction. The tests cover evaluation and projection,
 * the fixed parameter domain, the operations an unbounded curve refuses, editing and affine
 * mapping, extents, linearization and the cached far points. Each test builds its own ray, so no
 * state passes between tests. The last test fills the far-point cache before each kind of edit, so
 * it only passes if every edit refreshes that cache.
 */
#include "geo/curves/CRay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "support/TestCurves.h"

using testcurves::RecordingSink;

// A ray keeps its direction in the end-point field; every operation must read
// it as a direction, not as an end point.
TEST(CRay, UsesTheStoredDirectionEverywhere) {
    // Origin (5,0,0) with direction (1,0,0) puts the point at t at 5 + t along x, so t = 2 gives
    // (7,0,0) and the first derivative is the direction itself.
    const CRay ray(C3Point(5, 0, 0), C3Point(1, 0, 0));
    C3Point p, d;
    ASSERT_EQ(ray.EvaluateTangent(2.0, p, d), GEO_OK);
    EXPECT_EQ(p == C3Point(7, 0, 0), 1);
    EXPECT_EQ(d == C3Point(1, 0, 0), 1);
    C3Point v[3];
    // Order 2 fills v[0..2] with the point and the first two derivatives; only the first two are
    // checked.
    ASSERT_EQ(ray.EvaluateDerivatives(2.0, 2, v), GEO_OK);
    EXPECT_EQ(v[0] == C3Point(7, 0, 0), 1);
    EXPECT_EQ(v[1] == C3Point(1, 0, 0), 1);
    C3Point tangent;
    double curvature = -1.0;
    ASSERT_EQ(ray.EvaluateUnitTangent(2.0, p, tangent, curvature), GEO_OK);
    EXPECT_EQ(tangent == C3Point(1, 0, 0), 1);
    ASSERT_EQ(ray.EvaluateRay(3.0, p, d, curvature), GEO_OK);
    EXPECT_EQ(p == C3Point(8, 0, 0), 1);
    EXPECT_EQ(d == C3Point(1, 0, 0), 1);

    C3Point foot;
    double t = 0.0, distance = 0.0;
    // Projecting (7,3,0) onto the ray gives t = (7 - 5) / 1 = 2 and foot (7,0,0), and the
    // remaining offset of 3 in y is the distance.
    ASSERT_EQ(ray.PullBack(C3Point(7, 3, 0), foot, t, distance, 1e-9, 1e30), GEO_OK);
    EXPECT_EQ(t, 2.0);
    EXPECT_EQ(foot == C3Point(7, 0, 0), 1);
    EXPECT_DOUBLE_EQ(distance, 3.0);  // lengths use the library's own square root
    // Behind the origin the nearest point is the origin.
    C3Point nearest;
    // (2,4,0) projects to t = -3, behind the origin, so t is clamped to 0 and the distance is
    // measured from (5,0,0): sqrt(3² + 4²) = 5, which compares exactly.
    ASSERT_EQ(ray.GetNearestPoint(C3Point(2, 4, 0), nearest, t, distance, 0), GEO_OK);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(distance, 5.0);

    CCurve* offset = nullptr;
    // With normal (0,0,1) and distance 2, the offset ray's point at t = 1 is (6,2,0), so its
    // origin moved by (0,2,0); the new curve is heap-allocated and deleted by the caller below.
    ASSERT_EQ(ray.Offset(2.0, offset, C3Vector(0, 0, 1)), GEO_OK);
    ASSERT_EQ(offset->Type(), TYPE_RAY);
    offset->Evaluate(1.0, p);
    EXPECT_EQ(p == C3Point(6, 2, 0), 1);
    delete offset;
    EXPECT_EQ(ray.IsAxisAligned(1, 0.0), 1);
    EXPECT_EQ(ray.Direction() == C3Point(1, 0, 0), 1);
}

TEST(CRay, DomainAndRefusals) {
    CRay ray(C3Point(1, 1, 0), C3Point(0, 2, 0));
    C3Point p;
    // End() reports 1e30, yet evaluating at exactly ±1e30 or at NaN is refused.
    EXPECT_EQ(ray.Evaluate(1e30, p), GEO_OUT_OF_RANGE);
    EXPECT_EQ(ray.Evaluate(-1e30, p), GEO_OUT_OF_RANGE);
    EXPECT_EQ(ray.Evaluate(std::nan(""), p), GEO_OUT_OF_RANGE);
    double t = -0.5;
    EXPECT_EQ(ray.PullIntoDomain(t), 0);
    t = 1e40;
    EXPECT_EQ(ray.PullIntoDomain(t), 1);
    EXPECT_EQ(ray.Start(), 0.0);
    EXPECT_EQ(ray.End(), 1e30);
    EXPECT_EQ(ray.Type(), TYPE_RAY);
    EXPECT_EQ(ray.Degenerate(), 0);
    EXPECT_EQ(ray.IsDegenerated(), 0);
    EXPECT_EQ(ray.Bounded(), 0);

    double length = 0.0, area = 0.0;
    // GetEnds reports no result but still writes the origin (1,1,0) into the start argument.
    EXPECT_EQ(ray.GetEndPoint(p), GEO_NO_RESULT);
    C3Point a, b(9, 9, 9);
    EXPECT_EQ(ray.GetEnds(a, b), GEO_NO_RESULT);
    EXPECT_EQ(a == C3Point(1, 1, 0), 1);
    EXPECT_EQ(ray.Length(length), GEO_NOT_SUPPORTED);
    EXPECT_EQ(ray.UpdateAreaIntegral(area, nullptr), GEO_NOT_SUPPORTED);
    EXPECT_EQ(ray.Reverse(), GEO_NOT_SUPPORTED);
    int count = 0;
    EXPECT_EQ(ray.GetPolylineEdges(&p, &t, count), GEO_NOT_SUPPORTED);
    CPointArray points;
    CRealArray params;
    EXPECT_EQ(ray.GetPointsWithEqualInterval(3, points, params), GEO_NOT_SUPPORTED);
    EXPECT_EQ(ray.GetPointsWithEqualArcLength(3, points, params), GEO_NOT_SUPPORTED);
    EXPECT_EQ(ray.GetPointAtArcLength(1.0, t, p), GEO_NOT_SUPPORTED);
    // result starts non-null so the test can see Trim clear it to nullptr when it refuses.
    CCurve* result = &ray;
    EXPECT_EQ(ray.Trim(0.0, 1.0, result), GEO_NOT_SUPPORTED);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(ray.TrimEnd(2.0), GEO_NOT_SUPPORTED);
    CRay other(C3Point(1, 1, 0), C3Point(0, 1, 0));
    // Same origin and a parallel direction of a different length still do not coalesce.
    EXPECT_EQ(ray.CoalescedWith(&other), 0);

    // The ray is its own one slice and stays alive.
    int index = 0;
    CCurve* slice = nullptr;
    // NextSlice hands back the ray itself rather than a copy and advances the index to 1 while
    // reporting no further result.
    EXPECT_EQ(ray.NextSlice(index, slice), GEO_NO_RESULT);
    EXPECT_EQ(slice, &ray);
    EXPECT_EQ(index, 1);
}

TEST(CRay, EditingMovesOriginAndDirection) {
    CRay ray(C3Point(1, 0, 0), C3Point(1, 1, 0));
    ray.Translate(C3Vector(0, 2, 0));
    EXPECT_EQ(ray.Origin() == C3Point(1, 2, 0), 1);
    EXPECT_EQ(ray.Velocity() == C3Point(1, 1, 0), 1);
    // SetEndPoint stores end point minus origin as the direction: (4,2,0) - (1,2,0) = (3,0,0).
    ray.SetEndPoint(C3Point(4, 2, 0));
    EXPECT_EQ(ray.Velocity() == C3Point(3, 0, 0), 1);
    ray.SetDirection(C3Point(0, 0, 2));
    EXPECT_EQ(ray.Velocity() == C3Point(0, 0, 2), 1);
    // TrimStart(1.5) moves the origin to origin + 1.5 * direction: (1,2,0) + 1.5 * (0,0,2) =
    // (1,2,3).
    ASSERT_EQ(ray.TrimStart(1.5), GEO_OK);  // the origin moves along the ray
    EXPECT_EQ(ray.Origin() == C3Point(1, 2, 3), 1);

    // Affine maps: origin as a point, direction as a vector.
    const double linear[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    CAffine scale(linear, C3Point(1, 1, 1));
    // Origin maps as 2 * (1,2,3) + (1,1,1) = (3,5,7); the direction gets the linear part only, 2 *
    // (0,0,2) = (0,0,4).
    ASSERT_EQ(ray.Transform(scale), GEO_OK);
    EXPECT_EQ(ray.Origin() == C3Point(3, 5, 7), 1);
    EXPECT_EQ(ray.Velocity() == C3Point(0, 0, 4), 1);
}

TEST(CRay, ExtentsFarPointsAndLinearize) {
    const CRay ray(C3Point(1, 2, 0), C3Point(1, -1, 0));
    CExtents loose;
    // Loose extents stretch to 1e30 in the directions the ray runs, here +x and -y for direction
    // (1,-1,0).
    ASSERT_EQ(ray.UpdateExtents(0, 0, loose, nullptr), GEO_OK);
    EXPECT_EQ(loose.MaxX(), 1e30);
    EXPECT_EQ(loose.MinY(), -1e30);
    CExtents tight;
    // The tight box here spans origin (1,2) and origin + direction (2,1).
    ASSERT_EQ(ray.UpdateTightExtents(0, tight, nullptr), GEO_OK);
    EXPECT_EQ(tight.MaxX(), 2.0);
    EXPECT_EQ(tight.MinY(), 1.0);

    // Far points are origin minus and plus the direction times 4294967295; with direction (1,-1,0)
    // the "LL" point has the larger y, so the names do not mean coordinate-wise minimum and
    // maximum.
    EXPECT_EQ(ray.GetPtLL() == C3Point(1 - 4294967295.0, 2 + 4294967295.0, 0), 1);
    EXPECT_EQ(ray.GetPtUR() == C3Point(1 + 4294967295.0, 2 - 4294967295.0, 0), 1);

    RecordingSink sink;
    // Linearize emits the origin as a point entry, then one ray entry carrying the direction, not
    // sampled points.
    ASSERT_EQ(ray.Linearize(1e-3, nullptr, sink), GEO_OK);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].kind, RecordingSink::kPoint);
    EXPECT_EQ(sink.entries[0].point == C3Point(1, 2, 0), 1);
    EXPECT_EQ(sink.entries[1].kind, RecordingSink::kRay);
    EXPECT_EQ(sink.entries[1].vector == C3Point(1, -1, 0), 1);
}

// The far points follow every change of the ray: each edit below is made
// after the cache was filled, and the far points must then describe the
// edited ray.
TEST(CRay, FarPointsFollowEveryEdit) {
    // Uniform scale by 2 with translation (1,1,1); every edit receives it, but only the Transform
    // case uses it.
    const double linear[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    CAffine scale(linear, C3Point(1, 1, 1));
    // Each case pairs a label, printed on failure, with a captureless lambda that converts to a
    // function pointer.
    struct Case {
        const char* name;
        void (*edit)(CRay&, CAffine&);
    };
    const Case cases[] = {
        {"Translate", [](CRay& r, CAffine&) { r.Translate(C3Vector(0, 2, 0)); }},
        {"Transform", [](CRay& r, CAffine& m) { r.Transform(m); }},
        {"SetEndPoint", [](CRay& r, CAffine&) { r.SetEndPoint(C3Point(4, 2, 0)); }},
        {"SetDirection", [](CRay& r, CAffine&) { r.SetDirection(C3Point(0, 0, 2)); }},
        {"SetOrigin", [](CRay& r, CAffine&) { r.SetOrigin(C3Point(7, 7, 7)); }},
        {"SetStartPoint", [](CRay& r, CAffine&) { r.SetStartPoint(C3Point(-3, 0, 1)); }},
        {"MoveEndPoint start", [](CRay& r, CAffine&) { r.MoveEndPoint(-1, C3Point(0, 9, 0)); }},
        {"MoveEndPoint end", [](CRay& r, CAffine&) { r.MoveEndPoint(1, C3Point(0, 9, 0)); }},
        {"TrimStart", [](CRay& r, CAffine&) { r.TrimStart(1.5); }},
        {"ProjectToXYPlane", [](CRay& r, CAffine&) { r.ProjectToXYPlane(); }},
    };
    for (const Case& c : cases) {
        // A fresh ray for each case keeps the edits from accumulating.
        CRay ray(C3Point(1, 0, 3), C3Point(1, 1, 1));
        ray.GetPtLL();  // fills the cache
        c.edit(ray, scale);
        const C3Point o = ray.Origin();
        const C3Point d = ray.Velocity();
        // Expected far points are recomputed from the edited origin and direction, so a cache left
        // over from before the edit fails the comparison.
        EXPECT_EQ(ray.GetPtLL() == o - d * 4294967295.0, 1) << c.name;
        EXPECT_EQ(ray.GetPtUR() == o + d * 4294967295.0, 1) << c.name;
    }
}
