/*
 * Exercises the segment curve against independent references. Random segments are checked against
 * dense sampling, long double lengths and the shoelace sum, and fixed cases trace worked numbers
 * through trimming, transforms, projections and offsets. Two local helpers observe behaviour from
 * outside: a non-affine transform that Transform must refuse, and a visitor whose return codes
 * reveal which entry Accept or AcceptGeneric reached. The byte-form tests lay out buffers with
 * memcpy and check the reader's bounds handling, the cursor advance and the 56-byte writing form.
 */
#include "geo/curves/CLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CGap.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CUnboundedLine.h"
#include "support/TestCurves.h"

using testcurves::RecordingSink;

namespace {

// A transform that is not affine: it squares x.
class SquareX : public CTransform {
  public:
    // Maps x to x squared, which no affine map does, so Transform is expected to refuse it and
    // leave the ends unchanged.
    long ApplyToPoint(const C3Point& in, C3Point& out) const override {
        out = C3Point(in.x * in.x, in.y, in.z);
        return GEO_OK;
    }
};

// Which visitor entry a curve chose.
class KindVisitor : public CCurveVisitor {
  public:
    // Each entry returns a distinct code, 100 to 103, so a test can tell which one a curve
    // dispatched to; VisitLine also records the ends it was given.
    long VisitGeneric(CCurve&) override { return 100; }
    long VisitLine(CLine& line) override {
        line.GetEnds(start, end);
        return 101;
    }
    long VisitUnboundedLine(CUnboundedLine&) override { return 102; }
    long VisitGap(CGap&) override { return 103; }
    C3Point start, end;
};

}  // namespace

TEST(CLine, NearestPointAgainstDenseSampling) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    for (int i = 0; i < 200; ++i) {
        const CLine line(C3Point(u(gen), u(gen), u(gen)), C3Point(u(gen), u(gen), u(gen)));
        const C3Point p(u(gen), u(gen), u(gen));
        C3Point nearest;
        double t = -1.0, distance = -1.0;
        ASSERT_EQ(line.GetNearestPoint(p, nearest, t, distance, 0), GEO_OK);
        // Brute force over 20001 samples: never beaten, and matched to within
        // the sampling resolution.
        double best = 1e300;
        C3Point a, b;
        line.GetEnds(a, b);
        const int n = 20000;
        for (int k = 0; k <= n; ++k) {
            C3Point q;
            line.Evaluate(static_cast<double>(k) / n, q);
            best = std::min(best, p.DistanceTo(q));
        }
        // The reported distance may exceed the best sample only by rounding, since the sampled
        // points all lie on the segment.
        EXPECT_LE(distance, best + 1e-12);
        // Neighbouring samples are at most |ab|/n apart along the segment, so by the triangle
        // inequality the sampled minimum exceeds the true minimum by at most |ab|/n.
        EXPECT_GE(distance, best - a.DistanceTo(b) / n);
        C3Point at;
        line.Evaluate(t, at);
        // Evaluating at the returned parameter must reproduce the returned point exactly, not
        // merely closely.
        EXPECT_EQ(at == nearest, 1);
        EXPECT_NEAR(p.DistanceTo(nearest), distance, 1e-12);
    }
}

TEST(CLine, PullBackRules) {
    const CLine line(C3Point(0, 0, 0), C3Point(4, 0, 0));
    C3Point foot;
    double t = 0.0, distance = 0.0;
    // The foot of (1,3) on (0,0)-(4,0) is x = 1, so t = 1/4 and the distance is the height 3.
    ASSERT_EQ(line.PullBack(C3Point(1, 3, 0), foot, t, distance, 0.0, 1e30), GEO_OK);
    EXPECT_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(distance, 3.0);  // lengths use the library's own square root
    // The projected parameter is excluded: no result.
    EXPECT_EQ(line.PullBack(C3Point(1, 3, 0), foot, t, distance, 0.0, 0.25 + 5e-7), GEO_NO_RESULT);
    // A foot beyond the segment is no result (the nearest point then comes
    // from the end points).
    EXPECT_EQ(line.PullBack(C3Point(5, 1, 0), foot, t, distance, 0.0, 1e30), GEO_NO_RESULT);
    // With tolerance 1e-6, a point 1e-7 off the segment is a hit and one 1e-5 off is not.
    EXPECT_EQ(line.HitTest(C3Point(2, 1e-7, 0), 1e-6), 1);
    EXPECT_EQ(line.HitTest(C3Point(2, 1e-5, 0), 1e-6), 0);

    // A segment whose ends coincide.
    const CLine dot(C3Point(1, 2, 3), C3Point(1, 2, 3));
    // Coincident ends are reported by both degeneracy checks.
    EXPECT_EQ(dot.Degenerate(), 1);
    EXPECT_EQ(dot.IsDegenerated(), 1);
    // A degenerate segment still pulls back, to t = 0 with the shared point as foot, and reports
    // unit x as its direction.
    ASSERT_EQ(dot.PullBack(C3Point(5, 5, 5), foot, t, distance, 0.0, 1e30), GEO_OK);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(foot == C3Point(1, 2, 3), 1);
    EXPECT_EQ(dot.Direction() == C3Point(1, 0, 0), 1);
    C3Point tangent;
    double curvature = -1.0;
    // No unit tangent exists for a zero-length segment, so the call returns GEO_DEGENERATE.
    EXPECT_EQ(dot.EvaluateUnitTangent(0.5, foot, tangent, curvature), GEO_DEGENERATE);
    // A 5e-7 segment is reported by IsDegenerated but not by Degenerate, so the two checks
    // disagree on very short nonzero segments.
    EXPECT_EQ(CLine(C3Point(), C3Point(5e-7, 0, 0)).IsDegenerated(), 1);
    EXPECT_EQ(CLine(C3Point(), C3Point(5e-7, 0, 0)).Degenerate(), 0);
}

TEST(CLine, EvaluationForms) {
    const CLine line(C3Point(1, 2, 3), C3Point(3, 6, 3));
    C3Point p;
    // At t = 0.25: (1,2,3) + 0.25·(2,4,0) = (1.5,3,3).
    ASSERT_EQ(line.Evaluate(0.25, p), GEO_OK);
    EXPECT_EQ(p == C3Point(1.5, 3, 3), 1);
    C3Point d[4];
    // Order 3 fills four slots: position, the constant velocity end − start = (2,4,0), then zero
    // vectors.
    ASSERT_EQ(line.EvaluateDerivatives(0.25, 3, d), GEO_OK);
    EXPECT_EQ(d[0] == C3Point(1.5, 3, 3), 1);
    EXPECT_EQ(d[1] == C3Point(2, 4, 0), 1);
    EXPECT_EQ(d[2] == C3Point(), 1);
    EXPECT_EQ(d[3] == C3Point(), 1);
    C3Point tangent;
    double curvature = -1.0;
    ASSERT_EQ(line.EvaluateUnitTangent(0.5, p, tangent, curvature), GEO_OK);
    // The velocity (2,4,0) has length √20, so the tangent's x is 2/√20 = 1/√5.
    EXPECT_NEAR(tangent.x, 1 / std::sqrt(5.0), 1e-15);
    EXPECT_EQ(curvature, 0.0);
    C3Vector unit;
    ASSERT_EQ(line.EvaluateCurvature(0.5, p, unit, curvature, nullptr, nullptr), GEO_OK);
    EXPECT_EQ(curvature, 0.0);
    EXPECT_EQ(line.Type(), TYPE_LINE);
    EXPECT_EQ(line.Complexity(), 1);
    EXPECT_EQ(line.AffineInvariant(), 1);
    EXPECT_EQ(line.Bounded(), 1);
    EXPECT_EQ(line.Closed(), 0);
}

TEST(CLine, LengthsAndArcLength) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1e3, 1e3);
    for (int i = 0; i < 100; ++i) {
        const C3Point a(u(gen), u(gen), u(gen));
        const C3Point b(u(gen), u(gen), u(gen));
        double length = 0.0;
        ASSERT_EQ(CLine(a, b).Length(length), GEO_OK);
        // The reference length is taken in long double, and the tolerance is relative to the
        // length.
        const long double dx = (long double)a.x - b.x, dy = (long double)a.y - b.y,
                          dz = (long double)a.z - b.z;
        EXPECT_NEAR(length, static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz)),
                    1e-12 * length);
    }
    const CLine line(C3Point(0, 0, 0), C3Point(0, 8, 0));
    double length = 0.0;
    // On the 8-long segment, t from 0.25 to 0.75 covers half of it, 4.
    ASSERT_EQ(line.GetLengthBetween(0.25, 0.75, length), GEO_OK);
    EXPECT_EQ(length, 4.0);
    double t = -1.0;
    C3Point p;
    // Arc length 2 of 8 gives t = 0.25 and the point (0,2,0).
    ASSERT_EQ(line.GetPointAtArcLength(2.0, t, p), GEO_OK);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(p == C3Point(0, 2, 0), 1);
    // The full length 8 and zero are answered with GEO_NOT_SUPPORTED rather than with the end or
    // start.
    EXPECT_EQ(line.GetPointAtArcLength(8.0, t, p), GEO_NOT_SUPPORTED);
    EXPECT_EQ(line.GetPointAtArcLength(0.0, t, p), GEO_NOT_SUPPORTED);
}

TEST(CLine, AreaIntegralOfAClosedChainIsTwiceTheSignedArea) {
    std::mt19937 gen(8);
    std::uniform_real_distribution<double> u(-50.0, 50.0);
    for (int trial = 0; trial < 20; ++trial) {
        C3Point v[6];
        for (C3Point& p : v) p = C3Point(u(gen), u(gen), u(gen));
        double area = 0.0;
        long double shoelace = 0;
        for (int i = 0; i < 6; ++i) {
            const C3Point& a = v[i];
            const C3Point& b = v[(i + 1) % 6];
            // With no normal, each edge adds a.x·b.y − b.x·a.y, so the closed hexagon's sum
            // matches the shoelace sum whatever the z values are.
            ASSERT_EQ(CLine(a, b).UpdateAreaIntegral(area, nullptr), GEO_OK);
            shoelace += (long double)a.x * b.y - (long double)b.x * a.y;
        }
        EXPECT_NEAR(area, static_cast<double>(shoelace), 1e-9);
    }
    // The normal selects the plane: the yz square seen along +x.
    C3Point normal(1, 0, 0);
    const C3Point sq[4] = {C3Point(0, 0, 0), C3Point(0, 2, 0), C3Point(0, 2, 2), C3Point(0, 0, 2)};
    double area = 0.0;
    // Seen along +x, the yz square of side 2 has area 4, and its four edges accumulate 8.
    for (int i = 0; i < 4; ++i) CLine(sq[i], sq[(i + 1) % 4]).UpdateAreaIntegral(area, &normal);
    EXPECT_EQ(area, 8.0);
}

TEST(CLine, EditingOperations) {
    CLine line(C3Point(0, 0, 0), C3Point(4, 4, 0));
    CCurve* result = nullptr;
    // A segment's domain cannot be reset; Trim instead moves the ends in place and returns the
    // line itself as result.
    EXPECT_EQ(line.SetDomain(0.0, 0.5), GEO_NOT_SUPPORTED);
    // Trimming (0,0)-(4,4) to [0.25, 0.75] leaves (1,1)-(3,3).
    ASSERT_EQ(line.Trim(0.25, 0.75, result), GEO_OK);
    EXPECT_EQ(result, &line);
    C3Point a, b;
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(1, 1, 0), 1);
    EXPECT_EQ(b == C3Point(3, 3, 0), 1);
    // A reversed range is refused, and result is set to null.
    EXPECT_EQ(line.Trim(0.75, 0.25, result), GEO_OUT_OF_RANGE);
    EXPECT_EQ(result, nullptr);
    // TrimStart(0.5) on (1,1)-(3,3) moves the start to (2,2). TrimEnd then measures t on the new
    // segment: (2,2) + 2·(1,1) = (4,4).
    ASSERT_EQ(line.TrimStart(0.5), GEO_OK);
    ASSERT_EQ(line.TrimEnd(2.0), GEO_OK);  // extends: point at t = 2
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(2, 2, 0), 1);
    EXPECT_EQ(b == C3Point(4, 4, 0), 1);
    ASSERT_EQ(line.Reverse(), GEO_OK);
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(4, 4, 0), 1);
    // Translating the reversed ends (4,4,0) and (2,2,0) by (1,0,-1) gives (5,4,-1) and (3,2,-1).
    ASSERT_EQ(line.Translate(C3Vector(1, 0, -1)), GEO_OK);
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(5, 4, -1), 1);
    EXPECT_EQ(b == C3Point(3, 2, -1), 1);
    // Index -1 moves the start and 0 moves the end, as the following checks show.
    ASSERT_EQ(line.MoveEndPoint(-1, C3Point(7, 7, 7)), GEO_OK);
    ASSERT_EQ(line.MoveEndPoint(0, C3Point(8, 8, 8)), GEO_OK);
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(7, 7, 7), 1);
    EXPECT_EQ(b == C3Point(8, 8, 8), 1);
    // The call returns 1 and sets both z values to 0.
    EXPECT_EQ(line.ProjectToXYPlane(), 1);
    line.GetEnds(a, b);
    EXPECT_EQ(a.z, 0.0);
    EXPECT_EQ(b.z, 0.0);

    // Read row by row, the matrix sends (x,y) to (−y,x); with the added (0,0,1), the start (7,7,0)
    // becomes (−7,7,1).
    const double rotate[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    CAffine turn(rotate, C3Point(0, 0, 1));
    ASSERT_EQ(line.Transform(turn), GEO_OK);
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(-7, 7, 1), 1);
    SquareX square;
    // The squaring transform is refused and the ends keep their rotated values.
    EXPECT_EQ(line.Transform(square), GEO_NOT_SUPPORTED);
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(-7, 7, 1), 1);
}

TEST(CLine, OffsetAndApproximate) {
    const CLine line(C3Point(0, 0, 0), C3Point(2, 0, 0));
    CCurve* result = nullptr;
    // Offsetting by 1.5 with normal +z gives a new line shifted to +y, which the caller deletes.
    ASSERT_EQ(line.Offset(1.5, result, C3Vector(0, 0, 1)), GEO_OK);
    ASSERT_NE(result, nullptr);
    C3Point a, b;
    result->GetStartPoint(a);
    result->GetEndPoint(b);
    EXPECT_EQ(a == C3Point(0, 1.5, 0), 1);  // to the left of +x seen from +z, as arcs
    EXPECT_EQ(b == C3Point(2, 1.5, 0), 1);
    EXPECT_EQ(result->Type(), TYPE_LINE);
    delete result;
    // Even a distance of 1e9 passes CheckOffset for a straight segment.
    EXPECT_EQ(line.CheckOffset(1e9, C3Vector(0, 0, 1)), GEO_OK);
    const CLine tiny(C3Point(0, 0, 0), C3Point(5e-7, 0, 0));
    // Result is preset to a non-null pointer, so the check proves that the degenerate offset
    // clears it.
    result = const_cast<CLine*>(&line);
    EXPECT_EQ(tiny.Offset(1.0, result, C3Vector(0, 0, 1)), GEO_DEGENERATE);
    EXPECT_EQ(result, nullptr);
    // Approximate hands back a new line for the caller to delete.
    ASSERT_EQ(line.Approximate(0.1, result), GEO_OK);
    EXPECT_EQ(result->Type(), TYPE_LINE);
    delete result;
}

TEST(CLine, AxisAlignment) {
    struct Case {
        C3Point a, b;
        int horizontalOnly;
        double x;
        int expected;
    } cases[] = {
        {C3Point(0, 1, 0), C3Point(5, 1 + 5e-10, 0), 1, 0.0, 1},  // horizontal
        {C3Point(3, 0, 0), C3Point(3, 5, 0), 1, 3.0, 0},          // vertical, horizontal asked
        {C3Point(3, 0, 0), C3Point(3, 5, 0), 0, 3.0, 1},          // vertical at x
        {C3Point(0, 0, 0), C3Point(0, 5, 0), 0, 7.0, 1},          // vertical on the y axis
        {C3Point(3, 0, 0), C3Point(3, 5, 0), 0, 4.0, 0},          // vertical elsewhere
        {C3Point(0, 0, 0), C3Point(1, 1, 0), 0, 0.0, 0},          // slanted
    };
    // A vertical segment matches when its x equals the given x, and the one on x = 0 matches even
    // for x = 7; the slanted case does not match.
    for (const Case& c : cases) {
        EXPECT_EQ(CLine(c.a, c.b).IsAxisAligned(c.horizontalOnly, c.x), c.expected);
    }
}

TEST(CLine, ExtentsSeedsEdgesAndPerpendicular) {
    const CLine line(C3Point(1, 5, 0), C3Point(3, -2, 4));
    CExtents box;
    // With no transform, the box spans both ends: min x 1, max y 5, max z 4.
    ASSERT_EQ(line.UpdateExtents(0, 0, box, nullptr), GEO_OK);
    EXPECT_EQ(box.MinX(), 1.0);
    EXPECT_EQ(box.MaxY(), 5.0);
    EXPECT_EQ(box.MaxZ(), 4.0);
    CExtents skipped;
    // With 1 as first argument, only the end point (3,-2,4) enters the box, so x spans just 3.
    ASSERT_EQ(line.UpdateTightExtents(1, skipped, nullptr), GEO_OK);
    EXPECT_EQ(skipped.MinX(), 3.0);
    EXPECT_EQ(skipped.MaxX(), 3.0);
    const double linear[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const CAffine shift(linear, C3Point(10, 0, 0));
    CExtents moved;
    // The affine shift adds 10 to x before the box is updated, so min x is 11.
    ASSERT_EQ(line.UpdateExtents(1, 0, moved, &shift), GEO_OK);
    EXPECT_EQ(moved.MinX(), 11.0);

    CRealArray seeds;
    // A segment yields a single seed parameter, 0.
    ASSERT_EQ(line.GetSeedParameters(seeds, nullptr, nullptr), GEO_OK);
    ASSERT_EQ(seeds.Size(), 1);
    EXPECT_EQ(seeds[0], 0.0);

    C3Point points[1];
    double params[1] = {-1};
    int count = -1;
    CLine copy(line);
    // Only the start point is emitted as an edge vertex; the 9e-7 segment emits none.
    ASSERT_EQ(copy.GetPolylineEdges(points, params, count), GEO_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(points[0] == C3Point(1, 5, 0), 1);
    CLine shortLine(C3Point(), C3Point(0, 9e-7, 0));
    ASSERT_EQ(shortLine.GetPolylineEdges(points, params, count), GEO_OK);
    EXPECT_EQ(count, 0);

    // Perpendicular foot from a point off the carrier line, inside and
    // outside the domain.
    const CLine base(C3Point(0, 0, 0), C3Point(2, 0, 0));
    C3Point foot;
    double t = -1.0;
    // The foot of (1.5,3) on (0,0)-(2,0) is (1.5,0), at t = 0.75.
    EXPECT_EQ(base.PerpendicularThru(C3Point(1.5, 3, 0), C3Point(), foot, t), GEO_OK);
    EXPECT_EQ(t, 0.75);
    EXPECT_EQ(foot == C3Point(1.5, 0, 0), 1);
    // For (3,3), t = 1.5 lies outside [0,1], so the result is GEO_NO_RESULT but t is still
    // written.
    EXPECT_EQ(base.PerpendicularThru(C3Point(3, 3, 0), C3Point(), foot, t), GEO_NO_RESULT);
    EXPECT_EQ(t, 1.5);
    // On the carrier line: the pull-back decides.
    EXPECT_EQ(base.PerpendicularThru(C3Point(1, 0, 0), C3Point(), foot, t), GEO_OK);
    EXPECT_EQ(t, 0.5);
}

TEST(CLine, ProjectionsAlongADirection) {
    const CLine line(C3Point(0, 0, 2), C3Point(4, 0, 6));
    double t = -1.0;
    // Projected along z, (1,0.05) meets the xy shadow of the segment at x = 1, t = 1/4, and 0.05
    // is within tolerance 0.1. An offset of 0.5, or x = 9 beyond the shadow's end at 4, gives no
    // hit.
    EXPECT_EQ(line.ProjectedPullBack(C3Point(1, 0.05, -9), C3Vector(0, 0, 1), 0.1, t), 1);
    EXPECT_NEAR(t, 0.25, 1e-15);
    EXPECT_EQ(line.ProjectedPullBack(C3Point(1, 0.5, -9), C3Vector(0, 0, 1), 0.1, t), 0);
    EXPECT_EQ(line.ProjectedPullBack(C3Point(9, 0, 0), C3Vector(0, 0, 1), 0.1, t), 0);

    const CPlane xy;
    // With no direction, projecting onto the xy plane drops z: (0,0,2)-(4,0,6) becomes
    // (0,0,0)-(4,0,0).
    CCurve* flat = line.ProjectTo(xy, nullptr, false);
    ASSERT_NE(flat, nullptr);
    C3Point a, b;
    flat->GetStartPoint(a);
    flat->GetEndPoint(b);
    EXPECT_EQ(a == C3Point(0, 0, 0), 1);
    EXPECT_EQ(b == C3Point(4, 0, 0), 1);
    delete flat;
    const C3Vector along(1, 0, 0);
    const CPlane yz(1);
    // Along x, the segment, which runs in x and z, cannot be projected onto the xy plane, so the
    // result is null.
    EXPECT_EQ(line.ProjectTo(xy, &along, false), nullptr);  // parallel to the plane
    // Along x onto the yz plane, the end (4,0,6) lands on (0,0,6).
    flat = line.ProjectTo(yz, &along, false);
    ASSERT_NE(flat, nullptr);
    flat->GetEndPoint(b);
    EXPECT_EQ(b == C3Point(0, 0, 6), 1);
    delete flat;

    // Self-intersections of the projection: a segment has none, and the
    // parameter list is cleared.
    CLine copy(line);
    CRealArray params;
    params.Add(0.5);
    EXPECT_EQ(copy.ProjSelfIntersect(params, 1e-6, C3Vector(0, 0, 1), C3Point()), GEO_OK);
    EXPECT_EQ(params.Size(), 0);
}

TEST(CLine, CoalescingNeedsCollinearSameDirection) {
    const C3Point o(0, 0, 0);
    struct Case {
        C3Point s2, e2;
        int expected;
    } cases[] = {
        {C3Point(1, 1, 0), C3Point(2, 2, 0), 1},
        {C3Point(2, 2, 0), C3Point(1, 1, 0), 0},      // opposite direction
        {C3Point(1, 1, 0), C3Point(2, 2.001, 0), 0},  // off the line
    };
    for (const Case& c : cases) {
        CLine line(o, C3Point(1, 1, 0));
        CLine other(c.s2, c.e2);
        // Only a collinear, same-direction segment merges, and the merge sets this end to the
        // other's end; in the other cases the end stays (1,1,0).
        EXPECT_EQ(line.CoalescedWith(&other), c.expected);
        C3Point a, b;
        line.GetEnds(a, b);
        EXPECT_EQ(b == (c.expected ? c.e2 : C3Point(1, 1, 0)), 1);
    }
    CLine line(o, C3Point(1, 1, 0));
    CGap gap(C3Point(1, 1, 0), C3Point(2, 2, 0));
    // A gap or a null curve is refused even when it continues the line exactly.
    EXPECT_EQ(line.CoalescedWith(&gap), 0);
    EXPECT_EQ(line.CoalescedWith(nullptr), 0);
    CRay ray(C3Point(1, 1, 0), C3Point(1, 1, 0));
    EXPECT_EQ(line.CoalescedWith(&ray), 0);  // a ray has no end point
}

TEST(CLine, LinearizeSendsTheEnds) {
    const CLine line(C3Point(1, 0, 0), C3Point(3, 0, 0));
    RecordingSink sink;
    // The full linearization records the start at t = 0 and then the end point.
    ASSERT_EQ(line.Linearize(1e-3, nullptr, sink), GEO_OK);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].t, 0.0);
    EXPECT_EQ(sink.entries[1].point == C3Point(3, 0, 0), 1);
    RecordingSink continuing(1);
    // With a sink built with 1, only the range's end is recorded: t = 0.5 on (1,0,0)-(3,0,0) is
    // (2,0,0).
    ASSERT_EQ(line.LinearizeRange(0.25, 0.5, 1e-3, nullptr, continuing), GEO_OK);
    ASSERT_EQ(continuing.entries.size(), 1u);
    EXPECT_EQ(continuing.entries[0].t, 0.5);
    EXPECT_EQ(continuing.entries[0].point == C3Point(2, 0, 0), 1);
}

TEST(CLine, VisitorsSeeTheirEntry) {
    KindVisitor v;
    CLine line(C3Point(), C3Point(1, 0, 0));
    CGap gap(C3Point(), C3Point(1, 0, 0));
    CRay ray(C3Point(), C3Point(1, 0, 0));
    CUnboundedLine open(C3Point(), C3Point(1, 0, 0));
    CUnboundedLine bounded(C3Point(1, 1, 0), C3Point(2, 0, 0));
    // Through (1,1) with velocity (2,0), the domain [1,2] runs from (3,1,0) to (5,1,0).
    ASSERT_EQ(bounded.SetDomain(1.0, 2.0), GEO_OK);
    // A segment reaches VisitLine through Accept and VisitGeneric through AcceptGeneric.
    EXPECT_EQ(line.Accept(v), 101);
    EXPECT_EQ(line.AcceptGeneric(v), 100);
    EXPECT_EQ(gap.Accept(v), 103);
    // A ray reaches no entry on either path and returns GEO_NOT_SUPPORTED.
    EXPECT_EQ(ray.Accept(v), GEO_NOT_SUPPORTED);
    EXPECT_EQ(ray.AcceptGeneric(v), GEO_NOT_SUPPORTED);
    // An unbounded line reaches VisitUnboundedLine, but its AcceptGeneric returns GEO_OK rather
    // than a visitor code.
    EXPECT_EQ(open.Accept(v), 102);
    EXPECT_EQ(open.AcceptGeneric(v), GEO_OK);
    // With a domain set, the unbounded line is visited as a segment, and the visitor records its
    // ends.
    EXPECT_EQ(bounded.Accept(v), 101);
    EXPECT_EQ(v.start == C3Point(3, 1, 0), 1);
    EXPECT_EQ(v.end == C3Point(5, 1, 0), 1);
    EXPECT_EQ(bounded.AcceptGeneric(v), 100);
}

TEST(CLine, NextSliceReplacesTheLineOnTheHeap) {
    CLine* line = new CLine(C3Point(1, 2, 0), C3Point(5, 2, 0));
    line->SetUserData(9);
    int index = 3;
    CCurve* slice = nullptr;
    // The line deletes itself; the sanitizer build catches any later use.
    EXPECT_EQ(line->NextSlice(index, slice), GEO_NO_RESULT);
    line = nullptr;
    // The call moves the index from 3 to 4 and hands back a heap slice in place of the line.
    EXPECT_EQ(index, 4);
    ASSERT_NE(slice, nullptr);
    // The slice is an unbounded line on [0,1] with the same ends: t = 0.75 gives (1,2) +
    // 0.75·(4,0) = (4,2).
    EXPECT_EQ(slice->Type(), TYPE_UNBOUNDED_LINE);
    EXPECT_EQ(slice->Start(), 0.0);
    EXPECT_EQ(slice->End(), 1.0);
    C3Point p;
    ASSERT_EQ(slice->Evaluate(0.75, p), GEO_OK);
    EXPECT_EQ(p == C3Point(4, 2, 0), 1);
    delete slice;
}

TEST(CLine, BoundedByteFormRefusesShortBuffers) {
    // The form as a writer independent of the reader lays it out.
    unsigned char bytes[60];
    const std::int32_t user = 77;
    const double coords[6] = {-1.0, 2.5, 0.0, 8.0, -3.0, 1.0};
    std::memcpy(bytes, &user, 4);
    std::memcpy(bytes + 4, coords, 48);
    // Eight filler bytes follow the 52-byte form, so a reader that overruns would see 0xEE.
    std::memset(bytes + 52, 0xEE, 8);

    struct Case {
        std::ptrdiff_t available;  // bytes before end; -1: null end
        long status;
    };
    // A null end, or fewer than 52 bytes before the end, is refused; 52 bytes or more are read.
    const Case cases[] = {{-1, GEO_INVALID_DATA}, {0, GEO_INVALID_DATA}, {4, GEO_INVALID_DATA},
                          {51, GEO_INVALID_DATA}, {52, GEO_OK},          {60, GEO_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        const unsigned char* end = c.available < 0 ? nullptr : bytes + c.available;
        for (int ray = 0; ray < 2; ++ray) {
            unsigned char* cursor = bytes;
            long status = -99;
            // The same bytes are read once as a segment and once as a ray.
            std::unique_ptr<CLine> read(ray ? new CRay(cursor, end, status)
                                            : new CLine(cursor, end, status));
            EXPECT_EQ(status, c.status);
            const bool ok = c.status == GEO_OK;
            // On refusal the cursor stays put and the object keeps default values: user data 0 and
            // zero points.
            EXPECT_EQ(cursor - bytes, ok ? CLine::kBufferReadSize : 0);
            EXPECT_EQ(read->GetUserData(), ok ? 77 : 0);
            EXPECT_EQ(read->Origin() == (ok ? C3Point(-1, 2.5, 0) : C3Point()), 1);
            // A segment's velocity is end - start; a ray's the stored direction.
            const C3Point velocity = ray ? C3Point(8, -3, 1) : C3Point(9, -5.5, 1);
            EXPECT_EQ(read->Velocity() == (ok ? velocity : C3Point()), 1);
        }
    }
    unsigned char* none = nullptr;
    long status = 0;
    // A null cursor is refused even with a valid end.
    const CLine fromNull(none, bytes + 60, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
}

TEST(CLine, ByteForms) {
    // The 52-byte reading form: user data, start, end, little-endian.
    unsigned char bytes[60] = {};
    const std::int32_t user = -5;
    const double coords[6] = {1.5, -2.0, 3.25, 4.0, 5.0, -6.5};
    std::memcpy(bytes, &user, 4);
    std::memcpy(bytes + 4, coords, 48);
    unsigned char* cursor = bytes;
    // This reader takes no end bound and advances the cursor by the 52 bytes it reads.
    const CLine read(cursor);
    EXPECT_EQ(cursor - bytes, CLine::kBufferReadSize);
    EXPECT_EQ(read.GetUserData(), -5);
    C3Point a, b;
    read.GetEnds(a, b);
    EXPECT_EQ(a.x, 1.5);
    EXPECT_EQ(a.z, 3.25);
    EXPECT_EQ(b.z, -6.5);
    cursor = bytes;
    const CRay ray(cursor);
    // The ray reads the same layout, taking its velocity from the second triple, whose x is 4.
    EXPECT_EQ(cursor - bytes, 52);
    EXPECT_EQ(ray.Velocity().x, 4.0);

    // The 56-byte writing form has a zero word between user data and points.
    unsigned char out[64];
    std::memset(out, 0xAB, sizeof out);
    unsigned char* w = out;
    // The written form is 56 bytes: user data, four zero bytes, then the six coordinates. Byte 56
    // keeps its 0xAB filler, which shows nothing past the form is written.
    ASSERT_EQ(read.SerializedSize(), 56);
    ASSERT_EQ(read.Serialize(w), GEO_OK);
    EXPECT_EQ(w - out, CLine::kSerializedSize);
    EXPECT_EQ(std::memcmp(out, &user, 4), 0);
    const unsigned char zero[4] = {};
    EXPECT_EQ(std::memcmp(out + 4, zero, 4), 0);
    EXPECT_EQ(std::memcmp(out + 8, coords, 48), 0);
    EXPECT_EQ(out[56], 0xAB);
}

TEST(CLine, ConstructionFromLineFamilyCurves) {
    CUnboundedLine bounded(C3Point(0, 0, 0), C3Point(1, 2, 0));
    bounded.SetDomain(1.0, 3.0);
    bounded.SetUserData(4);
    long status = -1;
    // The domain [1,3] on velocity (1,2) gives ends (1,2,0) and (3,6,0), and the user data 4 is
    // carried over.
    const CLine line(bounded, status);
    EXPECT_EQ(status, GEO_OK);
    C3Point a, b;
    line.GetEnds(a, b);
    EXPECT_EQ(a == C3Point(1, 2, 0), 1);
    EXPECT_EQ(b == C3Point(3, 6, 0), 1);
    EXPECT_EQ(line.GetUserData(), 4);
    const CRay ray(C3Point(), C3Point(1, 0, 0));
    // A ray has no end point, so building a segment from it gives GEO_NO_RESULT.
    const CLine fromRay(ray, status);
    EXPECT_EQ(status, GEO_NO_RESULT);

    CLine assigned;
    assigned = line;
    assigned.GetEnds(a, b);
    EXPECT_EQ(b == C3Point(3, 6, 0), 1);
    // The clone keeps both the segment type and the user data.
    CCurve* clone = line.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Type(), TYPE_LINE);
    EXPECT_EQ(clone->GetUserData(), 4);
    delete clone;
}
