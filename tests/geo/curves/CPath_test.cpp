/*
 * Exercises CPath, a chain of curve members added through Add, AddCurve or InsertAt and then
 * measured, bounded, reversed, moved, probed with rays and sliced. Each test builds its own path,
 * usually through AddUnitSquare, so no state is shared between tests. The tests pin the status
 * codes returned for empty paths, rejected members and emptied slots. They also pin which member
 * NextSlice leaves in a slot and which slices it hands to the caller to delete.
 */
#include "geo/curves/CPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/curves/CGap.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CUnboundedLine.h"
#include "support/CurveChains.h"
#include "support/TestCurves.h"

namespace {

// The closed outline of the unit square, counter-clockwise from the origin.
void AddUnitSquare(CPath& path) {
    // The fifth point repeats the first, so the pairs p[i], p[i + 1] close the outline.
    const C3Point p[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    // ASSERT_EQ in a void helper returns only from the helper, so the calling test carries on with
    // a partly built square. The new lines are passed to the path and never deleted by the test.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(path.Add(new CLine(p[i], p[i + 1])), GEO_OK);
}

}  // namespace

using curvechains::NewPolyline;

// An empty path has nothing to finish. The four-sided square reports a start parameter of 0.0 and
// an end parameter of 1.0.
TEST(CPath, FinishTakesTheEndParametersAndMarksAClosedChain) {
    CPath empty;
    EXPECT_EQ(empty.Finish(1e-9), GEO_NO_RESULT);

    CPath square;
    AddUnitSquare(square);
    ASSERT_EQ(square.Finish(1e-9), GEO_OK);
    EXPECT_TRUE(square.IsClosed());
    EXPECT_EQ(square.StartParameter(), 0.0);
    EXPECT_EQ(square.EndParameter(), 1.0);

    // Moving the end off the start opens it; putting it back closes it.
    ASSERT_EQ(square.SetEnds(C3Point(0, 0, 0), C3Point(0, 0.5, 0)), GEO_OK);
    // The end (0, 0.5) no longer matches the start (0, 0), so the chain is open.
    EXPECT_FALSE(square.IsClosed());
    C3Point a, b;
    ASSERT_EQ(square.GetEnds(a, b), GEO_OK);
    // The point comparison yields an int, hence the comparison with 1.
    EXPECT_EQ(b == C3Point(0, 0.5, 0), 1);
    ASSERT_EQ(square.SetEnds(C3Point(0, 0, 0), C3Point(0, 0, 0)), GEO_OK);
    EXPECT_TRUE(square.IsClosed());
    // The empty path gives a different code for each direction: out of range when setting the
    // ends, not supported when reading them.
    EXPECT_EQ(empty.SetEnds(a, b), GEO_OUT_OF_RANGE);
    EXPECT_EQ(empty.GetEnds(a, b), GEO_NOT_SUPPORTED);
}

// A zero flag word means visible, editable and fillable. Each of these bits turns a property off,
// except PATH_SELECTED, which turns one on.
TEST(CPath, FlagQueriesReadTheirBits) {
    CPath path;
    EXPECT_EQ(path.GetFlags(), 0u);
    EXPECT_EQ(path.IsVisible() + path.IsEditable() + path.IsFillable(), 3);
    EXPECT_EQ(path.IsConstruction() + path.IsSelected(), 0);
    // PATH_HIDDEN, PATH_LOCKED and PATH_NO_FILL clear the three positive queries, and
    // PATH_NO_INTERCEPTS with PATH_SELECTED set the other two, giving sums of 0 and 2.
    path.SetFlags(PATH_HIDDEN | PATH_LOCKED | PATH_NO_INTERCEPTS | PATH_NO_FILL | PATH_SELECTED);
    EXPECT_EQ(path.IsVisible() + path.IsEditable() + path.IsFillable(), 0);
    EXPECT_EQ(path.IsConstruction() + path.IsSelected(), 2);
}

TEST(CPath, HoldsOnlyCurves) {
    CPath path;
    CPath other;
    // A null pointer and a non-curve object are both refused with GEO_INVALID_DATA.
    EXPECT_EQ(path.Add(nullptr), GEO_INVALID_DATA);
    EXPECT_EQ(path.Add(&other), GEO_INVALID_DATA);  // not a curve, so never itself either
    EXPECT_EQ(path.InsertAt(&path, 0), GEO_INVALID_DATA);
    // After the refusals nothing was stored.
    EXPECT_EQ(path.Size(), 0);

    // A slot emptied through the array base is reported, not dereferenced.
    AddUnitSquare(path);
    // Deleting member 2 leaves an empty slot that Length, Transform, Reverse and CopyFrom each
    // report as invalid data.
    ASSERT_EQ(path.DeleteAt(2), GEO_OK);
    double length = 0.0;
    EXPECT_EQ(path.Length(length), GEO_INVALID_DATA);
    CAffine identity;
    EXPECT_EQ(path.Transform(identity), GEO_INVALID_DATA);
    EXPECT_EQ(path.Reverse(), GEO_INVALID_DATA);
    CPath copy;
    EXPECT_EQ(copy.CopyFrom(path), GEO_INVALID_DATA);
    // A failed copy leaves the target empty rather than half filled.
    EXPECT_EQ(copy.Size(), 0);
}

TEST(CPath, MeasuresAndBoundsItsMembers) {
    CPath path;
    AddUnitSquare(path);
    // The gap runs from (0, 0) to (5, 5) and counts as a fifth member.
    ASSERT_EQ(path.Add(new CGap(C3Point(0, 0, 0), C3Point(5, 5, 0))), GEO_OK);
    double length = 0.0;
    ASSERT_EQ(path.Length(length), GEO_OK);
    EXPECT_DOUBLE_EQ(length, 4.0);  // the gap has no length
    // Complexity counts all five members, the gap included.
    EXPECT_EQ(path.Complexity(), 5);
    // (0.5, -2) lies 2 below the bottom side, and the gap's nearest point (0, 0) is farther at
    // about 2.06.
    EXPECT_DOUBLE_EQ(path.DistanceTo(C3Point(0.5, -2, 0)), 2.0);
    // The gap's carrier y = x passes within 0.25 / sqrt 2, about 0.18, of this point. The expected
    // 0.25 therefore comes from the bottom side alone.
    EXPECT_DOUBLE_EQ(path.DistanceTo(C3Point(0.5, 0.25, 0)), 0.25);
    // An empty path reports 1e30 as its distance.
    EXPECT_EQ(CPath().DistanceTo(C3Point(0, 0, 0)), 1e30);

    CExtents box;
    // The box reaches the gap's far end, so the maximum is 5 on both x and y.
    ASSERT_EQ(path.UpdateExtents(box, nullptr), GEO_OK);
    EXPECT_EQ(box.MinX(), 0.0);
    EXPECT_EQ(box.MaxX(), 5.0);
    EXPECT_EQ(box.MaxY(), 5.0);

    // A unit circle about (3, 0.5): one unit from the right side, nearer to
    // the gap's carrier y = x (2.5 / sqrt 2 - 1).
    testcurves::TestCircle circle(1.0, 0.0, 2 * testcurves::kPi, 1.0, true);
    // The right side x = 1 is 2 from the centre, which leaves 1 after the radius. The carrier is
    // 2.5 / sqrt 2, about 1.77, away, leaving about 0.77.
    circle.m_centre = C3Point(3, 0.5, 0);
    double apart = 0.0;
    ASSERT_EQ(path.DistanceToCurve(circle, apart, 1e-9), GEO_OK);
    EXPECT_NEAR(apart, 2.5 / std::sqrt(2.0) - 1.0, 1e-9);
    ASSERT_EQ(path.DeleteAt(4), GEO_OK);  // the slot is skipped, not read
    ASSERT_EQ(path.DistanceToCurve(circle, apart, 1e-9), GEO_OK);
    // With the gap gone, the right side decides the distance.
    EXPECT_NEAR(apart, 1.0, 1e-9);
    // This line crosses the top side at (0.5, 1), so the distance is zero.
    CLine crossing(C3Point(0.5, 0.5, 0), C3Point(0.5, 3, 0));
    ASSERT_EQ(path.DistanceToCurve(crossing, apart, 1e-9), GEO_OK);
    EXPECT_NEAR(apart, 0.0, 1e-12);
    // An empty path gives no result instead of a distance.
    EXPECT_EQ(CPath().DistanceToCurve(crossing, apart, 1e-9), GEO_NO_RESULT);
}

// The chain runs from the line (0,0)-(1,0) into the polyline (1,0)-(1,1)-(2,1). Reversing it swaps
// the member order and flips each member.
TEST(CPath, ReverseTurnsTheChainAround) {
    CPath path;
    ASSERT_EQ(path.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0))), GEO_OK);
    ASSERT_EQ(path.AddCurve(NewPolyline({{1, 0, 0}, {1, 1, 0}, {2, 1, 0}})), GEO_OK);
    ASSERT_EQ(path.Reverse(), GEO_OK);
    C3Point a, b;
    ASSERT_EQ(path.GetEnds(a, b), GEO_OK);
    EXPECT_EQ(a == C3Point(2, 1, 0), 1);
    EXPECT_EQ(b == C3Point(0, 0, 0), 1);
    // The reversed polyline now comes first and runs (2,1)-(1,1)-(1,0), so its parameter 1.0 is
    // the middle vertex.
    EXPECT_EQ(path.Curve(0)->Type(), TYPE_POLYLINE);
    C3Point mid;
    path.Curve(0)->Evaluate(1.0, mid);
    EXPECT_EQ(mid == C3Point(1, 1, 0), 1);
    // The reversed line now runs from (1, 0) to (0, 0).
    path.Curve(1)->GetStartPoint(mid);
    EXPECT_EQ(mid == C3Point(1, 0, 0), 1);
}

TEST(CPath, TransformAndTranslateMoveEveryMember) {
    CPath path;
    AddUnitSquare(path);
    // Taking the nine values row by row, the matrix maps (x, y, z) to (-y, x, z); the offset (10,
    // 0, 0) is then added.
    const double quarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    CAffine rotate(quarterTurn, C3Point(10, 0, 0));
    ASSERT_EQ(path.Transform(rotate), GEO_OK);
    // Translation happens after the rotation, so every point gains z = 2.
    ASSERT_EQ(path.Translate(C3Vector(0, 0, 2)), GEO_OK);
    C3Point p;
    path.Curve(1)->GetStartPoint(p);  // (1, 0, 0) -> (10, 1, 0) -> (10, 1, 2)
    EXPECT_EQ(p == C3Point(10, 1, 2), 1);
    path.Curve(2)->GetStartPoint(p);  // (1, 1, 0) -> (9, 1, 0)
    EXPECT_EQ(p == C3Point(9, 1, 2), 1);
}

TEST(CPath, ConstructionPathsAreInvisibleToProbes) {
    CPath path;
    AddUnitSquare(path);
    // From (0.5, 0.25) heading along (1, 0.1), the ray meets only the right side, at (1, 0.3).
    CRay probe(C3Point(0.5, 0.25, 0), C3Point(1, 0.1, 0));
    int count = 0;
    ASSERT_EQ(path.CountIntercepts(probe, count), GEO_OK);
    EXPECT_EQ(count, 1);
    // With PATH_NO_INTERCEPTS set, the same ray counts no crossings.
    path.SetFlags(PATH_NO_INTERCEPTS);
    count = 0;
    ASSERT_EQ(path.CountIntercepts(probe, count), GEO_OK);
    EXPECT_EQ(count, 0);
}

// The two edges have lengths 3 and 4, so the path has two line members totalling 7.
TEST(CPath, FromPolylineMakesOneSegmentPerEdge) {
    CPolyLine* polyline = NewPolyline({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    CPath path(*polyline);
    // The polyline is deleted before the path is read, so the path must not depend on it.
    delete polyline;
    ASSERT_EQ(path.Size(), 2);
    double length = 0.0;
    ASSERT_EQ(path.Length(length), GEO_OK);
    EXPECT_DOUBLE_EQ(length, 7.0);
    EXPECT_EQ(path.Curve(1)->Type(), TYPE_LINE);
}

// Members that replace themselves by their slices (segments always,
// polylines at their last slice) leave the slice in their slot; the run
// under the sanitizers shows that nothing is deleted twice.
TEST(CPath, SlicesTakeThePlaceOfMembersThatDeleteThemselves) {
    // The members are a segment, a two-edge polyline and a ray.
    CPath path;
    ASSERT_EQ(path.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0))), GEO_OK);
    ASSERT_EQ(path.AddCurve(NewPolyline({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}})), GEO_OK);
    ASSERT_EQ(path.Add(new CRay(C3Point(2, 1, 0), C3Point(0, 1, 0))), GEO_OK);
    // The ray's address is kept to show that its slot still holds the same object afterwards.
    const CCurve* ray = path.Curve(2);

    // member and index are the cursors that NextSlice advances between calls.
    int member = 0;
    int index = 0;
    CCurve* slice = nullptr;
    std::vector<long> statuses;
    std::vector<CCurve*> callerOwned;
    // GEO_OK hands a slice to the caller to delete. GEO_NO_RESULT with a slice means the slice
    // stays in the path's slot. GEO_NO_RESULT with no slice ends the walk.
    for (;;) {
        const long status = path.NextSlice(member, index, slice);
        if (status == GEO_NO_RESULT && !slice) break;
        ASSERT_TRUE(status == GEO_OK || status == GEO_NO_RESULT);
        ASSERT_NE(slice, nullptr);
        statuses.push_back(status);
        if (status == GEO_OK) callerOwned.push_back(slice);
    }
    // Segment, polyline (two slices), ray.
    EXPECT_EQ(statuses, (std::vector<long>{GEO_NO_RESULT, GEO_OK, GEO_NO_RESULT, GEO_NO_RESULT}));
    // The member cursor stops at the member count, 3.
    EXPECT_EQ(member, 3);
    EXPECT_EQ(path.Curve(0)->Type(), TYPE_UNBOUNDED_LINE);
    EXPECT_EQ(path.Curve(1)->Type(), TYPE_UNBOUNDED_LINE);
    // The ray slot is untouched, although its step also reported GEO_NO_RESULT.
    EXPECT_EQ(path.Curve(2), ray);
    C3Point p;
    path.Curve(1)->GetStartPoint(p);  // the polyline's last segment
    EXPECT_EQ(p == C3Point(2, 0, 0), 1);
    // Calling again past the end changes nothing and hands out no slice.
    EXPECT_EQ(path.NextSlice(member, index, slice), GEO_NO_RESULT);
    EXPECT_EQ(slice, nullptr);
    int negative = -1;
    // A negative member cursor is rejected.
    EXPECT_EQ(path.NextSlice(negative, index, slice), GEO_OUT_OF_RANGE);
    // Only slices returned with GEO_OK belong to the test.
    for (CCurve* c : callerOwned) delete c;
}
