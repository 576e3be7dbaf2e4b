/*
 * Tests a line through an origin along a direction that stays open both ways until SetDomain
 * bounds it. While open it has no end points, reports 1e30 for length and area and gives no
 * polyline edges. Once bounded it acts as a segment that can be trimmed, reversed, projected onto
 * and linearized. The far-point cache keeps corners given to the constructor until the line
 * changes, and copies recompute them.
 */
#include "geo/curves/CUnboundedLine.h"

#include <gtest/gtest.h>

#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "support/TestCurves.h"

using testcurves::RecordingSink;

TEST(CUnboundedLine, OpenUntilADomainIsSet) {
    CUnboundedLine line(C3Point(1, 1, 0), C3Point(2, 0, 0));
    EXPECT_EQ(line.Type(), TYPE_UNBOUNDED_LINE);
    EXPECT_EQ(line.Bounded(), 0);
    EXPECT_EQ(line.Start(), -1e30);
    C3Point a, b;
    EXPECT_EQ(line.GetStartPoint(a), GEO_NO_RESULT);
    EXPECT_EQ(line.GetEndPoint(b), GEO_NO_RESULT);
    EXPECT_EQ(line.GetEnds(a, b), GEO_NO_RESULT);
    double length = 0.0, area = 0.0;
    EXPECT_EQ(line.Length(length), GEO_NO_RESULT);
    // Even while reporting no result, length and area are set to 1e30 and, below, the edge count
    // to 0.
    EXPECT_EQ(length, 1e30);
    EXPECT_EQ(line.UpdateAreaIntegral(area, nullptr), GEO_NO_RESULT);
    EXPECT_EQ(area, 1e30);
    int count = -1;
    EXPECT_EQ(line.GetPolylineEdges(&a, &length, count), GEO_NO_RESULT);
    EXPECT_EQ(count, 0);
    double t = -7.5;
    EXPECT_EQ(line.PullIntoDomain(t), 1);  // any finite parameter

    // A domain only 5e-10 long is refused.
    EXPECT_EQ(line.SetDomain(1.0, 1.0 + 5e-10), GEO_NOT_SUPPORTED);
    ASSERT_EQ(line.SetDomain(0.0, 1.0), GEO_OK);
    EXPECT_EQ(line.Bounded(), 1);
    // Ends at t = 0 and t = 1 are (1,1,0) and (1,1,0) + (2,0,0) = (3,1,0); the length is 1 ×
    // |(2,0,0)| = 2.
    ASSERT_EQ(line.GetEnds(a, b), GEO_OK);
    EXPECT_EQ(a == C3Point(1, 1, 0), 1);
    EXPECT_EQ(b == C3Point(3, 1, 0), 1);
    ASSERT_EQ(line.Length(length), GEO_OK);
    EXPECT_EQ(length, 2.0);
    t = 1.5;
    // 1.5 lies past the end 1, so it is not in the domain.
    EXPECT_EQ(line.PullIntoDomain(t), 0);

    // Reverse keeps the point set and mirrors the domain.
    ASSERT_EQ(line.Reverse(), GEO_OK);
    EXPECT_EQ(line.Start(), -1.0);
    EXPECT_EQ(line.End(), 0.0);
    ASSERT_EQ(line.GetEnds(a, b), GEO_OK);
    EXPECT_EQ(a == C3Point(3, 1, 0), 1);
    EXPECT_EQ(b == C3Point(1, 1, 0), 1);
}

TEST(CUnboundedLine, TrimsAndNearestPointsStayInTheDomain) {
    CUnboundedLine line(C3Point(0, 0, 0), C3Point(1, 0, 0));
    ASSERT_EQ(line.SetDomain(2.0, 6.0), GEO_OK);
    // Trims outside the current domain [2,6] are refused.
    EXPECT_EQ(line.TrimStart(7.0), GEO_NOT_SUPPORTED);
    EXPECT_EQ(line.TrimEnd(1.0), GEO_NOT_SUPPORTED);
    ASSERT_EQ(line.TrimStart(3.0), GEO_OK);
    ASSERT_EQ(line.TrimEnd(5.0), GEO_OK);
    CCurve* result = nullptr;
    // Trim works in place and returns the line itself through result.
    ASSERT_EQ(line.Trim(3.5, 4.5, result), GEO_OK);
    EXPECT_EQ(result, &line);
    EXPECT_EQ(line.Start(), 3.5);
    EXPECT_EQ(line.Degenerate(), 0);

    C3Point nearest;
    double t = 0.0, distance = 0.0;
    // (4,2,0) projects to t = 4 inside [3.5,4.5] at distance 2; (0,2,0) projects to t = 0, which
    // is clamped to the start 3.5.
    ASSERT_EQ(line.GetNearestPoint(C3Point(4, 2, 0), nearest, t, distance, 0), GEO_OK);
    EXPECT_EQ(t, 4.0);
    EXPECT_EQ(distance, 2.0);
    ASSERT_EQ(line.GetNearestPoint(C3Point(0, 2, 0), nearest, t, distance, 0), GEO_OK);
    EXPECT_EQ(t, 3.5);
    EXPECT_EQ(nearest == C3Point(3.5, 0, 0), 1);

    C3Point vertex[1];
    double params[1];
    int count = 0;
    // A bounded line gives a single polyline vertex, its start point, with parameter 3.5.
    ASSERT_EQ(line.GetPolylineEdges(vertex, params, count), GEO_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(vertex[0] == C3Point(3.5, 0, 0), 1);
    EXPECT_EQ(params[0], 3.5);

    // Copies keep bounds, origin and direction.
    const CUnboundedLine copy(line);
    EXPECT_EQ(copy.Start(), 3.5);
    EXPECT_EQ(copy.End(), 4.5);
    CCurve* clone = line.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Type(), TYPE_UNBOUNDED_LINE);
    EXPECT_EQ(clone->End(), 4.5);
    delete clone;
    EXPECT_EQ(line.ExtendTo(C3Point(), 0), 0);
}

TEST(CUnboundedLine, LinearizeSendsRaysWhenOpen) {
    const double linear[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Identity linear part with translation (0,0,5), which shifts every emitted point up by 5.
    const CAffine shift(linear, C3Point(0, 0, 5));
    CUnboundedLine line(C3Point(1, 1, 0), C3Point(0, 3, 0));
    RecordingSink sink;
    // While open, Linearize emits two rays from the mapped origin (1,1,5): one along (0,3,0) and
    // one along its negation, neither changed by the translation.
    ASSERT_EQ(line.Linearize(1e-3, &shift, sink), GEO_OK);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].kind, RecordingSink::kRay);
    EXPECT_EQ(sink.entries[0].point == C3Point(1, 1, 5), 1);
    EXPECT_EQ(sink.entries[0].vector == C3Point(0, 3, 0), 1);
    EXPECT_EQ(sink.entries[1].vector == C3Point(0, -3, 0), 1);

    ASSERT_EQ(line.SetDomain(-1.0, 1.0), GEO_OK);
    RecordingSink bounded;
    // Once bounded, Linearize emits the points at t = -1 and t = 1: (1,1,0) ± (0,3,0).
    ASSERT_EQ(line.Linearize(1e-3, nullptr, bounded), GEO_OK);
    ASSERT_EQ(bounded.entries.size(), 2u);
    EXPECT_EQ(bounded.entries[0].point == C3Point(1, -2, 0), 1);
    EXPECT_EQ(bounded.entries[0].t, -1.0);
    EXPECT_EQ(bounded.entries[1].point == C3Point(1, 4, 0), 1);

    CExtents box;
    ASSERT_EQ(line.UpdateExtents(0, 1, box, nullptr), GEO_OK);
    EXPECT_EQ(box.MinY(), -2.0);
    EXPECT_EQ(box.MaxY(), 4.0);
}

TEST(CUnboundedLine, FarPointsFromTheConstructorAreKept) {
    // The last two arguments become the cached far points and are returned as given.
    const CUnboundedLine line(C3Point(), C3Point(1, 0, 0), C3Point(-5, -5, 0), C3Point(5, 5, 0));
    EXPECT_EQ(line.GetPtLL() == C3Point(-5, -5, 0), 1);
    EXPECT_EQ(line.GetPtUR() == C3Point(5, 5, 0), 1);
    // The copy recomputes its far points as origin + direction × 4294967295.
    const CUnboundedLine copy(line);  // the cache is not copied
    EXPECT_EQ(copy.GetPtUR() == C3Point(4294967295.0, 0, 0), 1);
    // Given corners are dropped, like computed ones, once the line changes.
    CUnboundedLine reversed(C3Point(), C3Point(1, 0, 0), C3Point(-5, -5, 0), C3Point(5, 5, 0));
    ASSERT_EQ(reversed.Reverse(), GEO_OK);
    // After Reverse the direction is (-1,0,0), so origin - direction × 4294967295 lands on +x.
    EXPECT_EQ(reversed.GetPtLL() == C3Point(4294967295.0, 0, 0), 1);
    EXPECT_EQ(reversed.GetPtUR() == C3Point(-4294967295.0, 0, 0), 1);
    // A default line has the empty domain [0,0] and counts as degenerate.
    const CUnboundedLine empty;
    EXPECT_EQ(empty.Start(), 0.0);
    EXPECT_EQ(empty.End(), 0.0);
    EXPECT_EQ(empty.Degenerate(), 1);
}

// The tight box of a line runs between the points at its bounds, whichever
// side of the origin they lie on; an open end reaches 1e30 along it.
TEST(CUnboundedLine, TightExtentsCoverTheDomain) {
    CUnboundedLine line(C3Point(1, 1, 0), C3Point(0, 3, 0));
    // The domain [-2,-1] lies wholly behind the origin: y runs from 1 + 3(-2) = -5 to 1 + 3(-1) =
    // -2.
    ASSERT_EQ(line.SetDomain(-2.0, -1.0), GEO_OK);
    CExtents box;
    ASSERT_EQ(line.UpdateTightExtents(0, box, nullptr), GEO_OK);
    EXPECT_EQ(box.MinY(), -5.0);
    EXPECT_EQ(box.MaxY(), -2.0);

    const CUnboundedLine open(C3Point(1, 1, 0), C3Point(0, 3, 0));
    CExtents wide;
    ASSERT_EQ(open.UpdateTightExtents(0, wide, nullptr), GEO_OK);
    // Open bounds ±1e30 give y = 1 ± 3e30, written as the same double expressions so the
    // comparison is exact.
    EXPECT_EQ(wide.MinY(), 1.0 + 3.0 * -1e30);
    EXPECT_EQ(wide.MaxY(), 1.0 + 3.0 * 1e30);
}
