/*
 * Tests of a curve that joins the curves of a path end to end into one parameter range starting at
 * 0, where each member adds its own span and the joints become breaks. Lookup maps a composite
 * parameter to a member index and a local parameter, and CompositeParameter maps back. Evaluation,
 * derivatives, lengths, linearization, nearest points and self-intersection are each checked
 * against the members or against hand-computed figures. Closed composites wrap out-of-range
 * parameters and open ones refuse them. Constructing from a path trims the end members to the
 * path's start and end parameters and drops members outside them.
 */
#include "geo/curves/CCompositeCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CNURBS.h"
#include "support/CurveChains.h"
#include "support/TestCurves.h"

using curvechains::Compose;
using curvechains::ExpectNear;
using curvechains::NewPolyline;
using curvechains::Square;
using testcurves::kPi;
using testcurves::RecordingSink;
using testcurves::TestCircle;

namespace {

// A segment, a quarter circle and a cubic, joined end to end: every kind of
// member: segment, elliptical arc, NURBS.
CCompositeCurve MixedChain() {
    CPath path;
    path.Add(new CLine(C3Point(-1, -1, 0), C3Point(1, 0, 0)));
    // Seeded with -7 so the check proves the arc's constructor wrote the status.
    long status = -7;
    // Spans pi/2 in the composite, so the chain runs 1 + pi/2 + 1 and the arc occupies [1, 1 +
    // pi/2].
    path.Add(new CEllipArc(1.0, C3Point(0, 0, 0), 0.0, kPi / 2, status));  // (1, 0) to (0, 1)
    EXPECT_EQ(status, GEO_OK);
    // Starts at (0, 1), where the arc ends, and ends at (-2, -1), away from the chain's start, so
    // the chain is continuous but open.
    path.Add(curvechains::NewCubic(C3Point(0, 1, 0), C3Point(-1, 1.5, 0), C3Point(-2, 0.5, 0),
                                   C3Point(-2, -1, 0)));
    return Compose(path);
}

}  // namespace

TEST(CCompositeCurve, TwoUnitSegmentsBreakAtOne) {
    CPath path;
    path.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0)));
    path.Add(new CLine(C3Point(1, 0, 0), C3Point(1, 1, 0)));
    CCompositeCurve c = Compose(path);
    EXPECT_EQ(c.Start(), 0.0);
    EXPECT_EQ(c.End(), 2.0);
    // Period is End minus Start even when the curve is open.
    EXPECT_EQ(c.Period(), 2.0);  // end - start even when open
    EXPECT_EQ(c.Type(), TYPE_COMPOSITE);
    ASSERT_EQ(c.Breaks().Size(), 1);
    EXPECT_EQ(c.Breaks()[0], 1.0);

    int index = -1;
    double local = -1.0;
    // A parameter exactly on a break goes to the member starting there, at local 0.
    ASSERT_EQ(c.FindMember(1.0, index, local), GEO_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(local, 0.0);
    // With the last argument true, a parameter within the snapping tolerance after a break goes
    // back to the member ending there. 1e-13 is inside that tolerance and 1e-10 is outside it.
    ASSERT_EQ(c.FindMember(1.0 + 1e-13, index, local, true), GEO_OK);
    EXPECT_EQ(index, 0);  // the member ending at the break
    EXPECT_NEAR(local, 1.0, 1e-12);
    ASSERT_EQ(c.FindMember(1.0 + 1e-10, index, local, true), GEO_OK);
    EXPECT_EQ(index, 1);

    double t = 0.0;
    // Break before member 1 plus the local parameter gives 1 + 0.25 = 1.25. Indices outside [0,
    // member count) are refused.
    ASSERT_EQ(c.CompositeParameter(1, 0.25, t), GEO_OK);
    EXPECT_EQ(t, 1.25);
    EXPECT_EQ(c.CompositeParameter(2, 0.25, t), GEO_NOT_SUPPORTED);
    EXPECT_EQ(c.CompositeParameter(-1, 0.25, t), GEO_NOT_SUPPORTED);

    C3Point p;
    ASSERT_EQ(c.Evaluate(1.0, p), GEO_OK);
    EXPECT_EQ(p == C3Point(1, 0, 0), 1);
    ASSERT_EQ(c.Evaluate(1.5, p), GEO_OK);
    EXPECT_EQ(p == C3Point(1, 0.5, 0), 1);
    double next = 0.0;
    EXPECT_EQ(c.NextBreakParameter(0.3, next), GEO_OK);
    EXPECT_EQ(next, 1.0);
    // No break lies after 1.0, so the call gives GEO_NO_RESULT and reports End.
    EXPECT_EQ(c.NextBreakParameter(1.0, next), GEO_NO_RESULT);
    EXPECT_EQ(next, 2.0);
}

TEST(CCompositeCurve, LookupWrapsOnlyWhenClosed) {
    CCompositeCurve square = Square(0, 0, 1);
    ASSERT_EQ(square.Closed(), 1);
    C3Point p, q;
    // End + 0.25 wraps to 0.25 on the closed square.
    ASSERT_EQ(square.Evaluate(square.End() + 0.25, p), GEO_OK);
    ASSERT_EQ(square.Evaluate(0.25, q), GEO_OK);
    EXPECT_EQ(p == q, 1);
    // -0.5 wraps to 3.5, halfway along the fourth side from (0, 1) back to (0, 0).
    ASSERT_EQ(square.Evaluate(-0.5, p), GEO_OK);
    EXPECT_EQ(p == C3Point(0, 0.5, 0), 1);

    CPath path;
    path.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0)));
    CCompositeCurve open = Compose(path);
    // On an open curve a parameter outside [Start, End] is refused rather than wrapped.
    EXPECT_EQ(open.Evaluate(1.25, p), GEO_NOT_SUPPORTED);
    EXPECT_EQ(open.Evaluate(-0.25, p), GEO_NOT_SUPPORTED);
    int index = 0;
    double local = 0.0;
    // NaN and infinity are refused with GEO_OUT_OF_RANGE rather than GEO_NOT_SUPPORTED.
    EXPECT_EQ(open.FindMember(std::nan(""), index, local), GEO_OUT_OF_RANGE);
    EXPECT_EQ(open.FindMember(INFINITY, index, local), GEO_OUT_OF_RANGE);
    // A default composite has no members, so every query is refused.
    EXPECT_EQ(CCompositeCurve().Evaluate(0.0, p), GEO_NOT_SUPPORTED);
    EXPECT_EQ(CCompositeCurve().GetStartPoint(p), GEO_NOT_SUPPORTED);
}

TEST(CCompositeCurve, ConstructionRefusesBadPathsAndDropsMembersOutsideTheRange) {
    CPath path;
    long status = 0;
    // The second argument is checked against the path: 0 on an empty path, and 2 or -1 on a
    // two-curve path, give GEO_OUT_OF_RANGE, while 1 is accepted.
    CCompositeCurve none(path, 0, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
    path.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0)));
    path.Add(new CLine(C3Point(1, 0, 0), C3Point(2, 0, 0)));
    CCompositeCurve past(path, 2, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
    CCompositeCurve negative(path, -1, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);

    // A start parameter outside the first member drops it silently.
    path.Finish(1e-9);
    // 1.5 lies past the whole first line, so that line is dropped and one member remains.
    path.SetStartParameter(1.5);
    CCompositeCurve dropped(path, 1, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_EQ(dropped.MemberCount(), 1);

    // With the curve at index 1 deleted, the same construction reports GEO_INVALID_DATA.
    path.DeleteAt(1);
    CCompositeCurve hole(path, 1, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
}

// Segments refuse SetDomain; they are trimmed by re-placing their ends, and
// polylines by cutting their vertex lists.
TEST(CCompositeCurve, SegmentAndPolylineMembersAreTrimmed) {
    CPath path;
    path.Add(new CLine(C3Point(0, 0, 0), C3Point(4, 0, 0)));
    path.AddCurve(NewPolyline({{4, 0, 0}, {4, 2, 0}, {6, 2, 0}, {6, 6, 0}}));
    path.Finish(1e-9);
    path.SetStartParameter(0.25);  // from (1, 0, 0)
    path.SetEndParameter(1.5);     // to (5, 2, 0)
    long status = -7;
    // The line is re-placed to run (1, 0) to (4, 0), still spanning 1. The polyline keeps the
    // vertices (4, 0), (4, 2) and (5, 2), spanning 2.
    CCompositeCurve c(path, 1, status);
    ASSERT_EQ(status, GEO_OK);
    ASSERT_EQ(c.MemberCount(), 2);
    // A polyline cut inside a segment keeps that segment whole in parameter.
    EXPECT_DOUBLE_EQ(c.End(), 1.0 + 2.0);
    C3Point p;
    c.GetStartPoint(p);
    EXPECT_EQ(p == C3Point(1, 0, 0), 1);
    c.GetEndPoint(p);
    EXPECT_EQ(p == C3Point(5, 2, 0), 1);
    c.Evaluate(1.0, p);
    EXPECT_EQ(p == C3Point(4, 0, 0), 1);
    double length = 0.0;
    // The lengths are 3 for the line, then 2 + 1 for the two polyline segments.
    ASSERT_EQ(c.Length(length), GEO_OK);
    EXPECT_DOUBLE_EQ(length, 3.0 + 2.0 + 1.0);
    // The path's own curves are untouched.
    path.Curve(0)->GetStartPoint(p);
    EXPECT_EQ(p == C3Point(0, 0, 0), 1);
}

TEST(CCompositeCurve, EvaluatesLikeItsMembers) {
    CCompositeCurve c = MixedChain();
    ASSERT_EQ(c.MemberCount(), 3);
    EXPECT_DOUBLE_EQ(c.End(), 1.0 + kPi / 2 + 1.0);
    // Samples 41 parameters, joints included. Exact equality of points and tangents shows the
    // composite passes the local parameter straight to the member without rescaling the
    // derivative.
    for (int k = 0; k <= 40; ++k) {
        const double t = c.End() * k / 40;
        int index = 0;
        double local = 0.0;
        ASSERT_EQ(c.FindMember(t, index, local), GEO_OK);
        C3Point p, q, d, e;
        ASSERT_EQ(c.EvaluateTangent(t, p, d), GEO_OK);
        ASSERT_EQ(c.Member(index)->EvaluateTangent(local, q, e), GEO_OK);
        EXPECT_EQ(p == q, 1);
        EXPECT_EQ(d == e, 1);
    }
}

TEST(CCompositeCurve, DerivativesMatchFiniteDifferencesInsideMembers) {
    CCompositeCurve c = MixedChain();
    const double h = 1e-5;
    // These parameters lie inside the members: 0.3 on the line, 1.4 and 2.2 on the arc, 2.9 and
    // 3.5 on the cubic. None sits on a joint, where the central difference would span two members.
    for (double t : {0.3, 1.4, 2.2, 2.9, 3.5}) {
        C3Point d[3];
        ASSERT_EQ(c.EvaluateDerivatives(t, 2, d), GEO_OK);
        C3Point minus, plus, mid;
        c.Evaluate(t - h, minus);
        c.Evaluate(t + h, plus);
        c.Evaluate(t, mid);
        ExpectNear(d[1], (plus - minus) / (2 * h), 1e-8);
        ExpectNear(d[2], (plus - mid * 2 + minus) / (h * h), 1e-3);
    }
    // The solvers' frames work on a composite.
    C3Point point;
    C3Vector tangent;
    double curvature = 0.0;
    // 1 + pi/4 is mid-arc on a radius of 1, so the curvature is 1.
    ASSERT_EQ(c.EvaluateCurvature(1.0 + kPi / 4, point, tangent, curvature, nullptr, nullptr),
              GEO_OK);
    EXPECT_NEAR(curvature, 1.0, 1e-12);
}

TEST(CCompositeCurve, MeasuresLikeItsMembers) {
    CCompositeCurve c = MixedChain();
    double line = 0.0, cubic = 0.0;
    c.Member(0)->Length(line);
    c.Member(2)->Length(cubic);
    double length = 0.0;
    ASSERT_EQ(c.Length(length), GEO_OK);
    EXPECT_NEAR(length, std::sqrt(5.0) + kPi / 2 + cubic, 1e-12);
    EXPECT_NEAR(line, std::sqrt(5.0), 1e-15);

    // Across the corner between the segment and the arc.
    double part = 0.0;
    // From 0.5, halfway along the line (sqrt 5 / 2 remaining), to a quarter circle's worth into
    // the arc (pi/4).
    ASSERT_EQ(c.GetLengthBetween(0.5, 1.0 + kPi / 4, part), GEO_OK);
    EXPECT_NEAR(part, std::sqrt(5.0) / 2 + kPi / 4, 1e-9);
    double back = 0.0;
    // Swapping the bounds negates the length.
    ASSERT_EQ(c.GetLengthBetween(1.0 + kPi / 4, 0.5, back), GEO_OK);
    EXPECT_NEAR(back, -part, 1e-15);

    // Twice the signed area of the closed square, member by member.
    CCompositeCurve square = Square(0, 0, 1);
    double area = 0.0;
    ASSERT_EQ(square.UpdateAreaIntegral(area, nullptr), GEO_OK);
    // Positive 2 is twice the unit area, so the square runs counter-clockwise.
    EXPECT_DOUBLE_EQ(area, 2.0);
    CExtents box;
    ASSERT_EQ(square.UpdateExtents(0, 0, box, nullptr), GEO_OK);
    EXPECT_EQ(box.MaxX(), 1.0);
    EXPECT_EQ(box.MinY(), 0.0);
}

TEST(CCompositeCurve, LinearisesMemberByMember) {
    CCompositeCurve c = MixedChain();
    RecordingSink sink;
    ASSERT_EQ(c.Linearize(1e-4, nullptr, sink), GEO_OK);
    ASSERT_GE(sink.entries.size(), 10u);
    // Joints are sent once and every point lies on the curve at its
    // parameter.
    for (size_t i = 0; i < sink.entries.size(); ++i) {
        if (i > 0) {
            // Strictly increasing parameters show each joint is sent once, not once per adjoining
            // member.
            EXPECT_LT(sink.entries[i - 1].t, sink.entries[i].t);
        }
        C3Point p;
        ASSERT_EQ(c.Evaluate(sink.entries[i].t, p), GEO_OK);
        ExpectNear(p, sink.entries[i].point, 1e-12);
    }
    // The corner of the segment and the arc is a vertex.
    bool corner = false;
    for (const auto& e : sink.entries) corner |= (e.point == C3Point(1, 0, 0)) != 0;
    EXPECT_TRUE(corner);
    EXPECT_EQ(sink.entries.front().point == C3Point(-1, -1, 0), 1);

    // A range inside the square: the corners it spans, nothing else.
    CCompositeCurve square = Square(0, 0, 1);
    RecordingSink range;
    // From 0.5 on the bottom side, through the corners at 1 and 2, to 2.5 on the top side. The
    // straight sides need no interior points.
    ASSERT_EQ(square.LinearizeRange(0.5, 2.5, 1e-3, nullptr, range), GEO_OK);
    std::vector<C3Point> expected = {{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}};
    ASSERT_EQ(range.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(range.entries[i].point == expected[i], 1) << i;
}

TEST(CCompositeCurve, ReverseMirrorsTheBreaks) {
    CPath path;
    path.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0)));
    path.AddCurve(NewPolyline({{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}));
    CCompositeCurve c = Compose(path);
    CCompositeCurve original(c);
    ASSERT_EQ(c.Reverse(), GEO_OK);
    ASSERT_EQ(c.Breaks().Size(), 1);
    // The line spans 1 and the three-segment polyline spans 3, for a total of 4, so the break
    // moves from 1 to 4 - 1 = 3.
    EXPECT_EQ(c.Breaks()[0], 3.0);
    for (int k = 0; k <= 16; ++k) {
        const double t = 4.0 * k / 16;
        C3Point p, q;
        ASSERT_EQ(c.Evaluate(t, p), GEO_OK);
        // The reversed curve at t matches the original at 4 - t.
        ASSERT_EQ(original.Evaluate(4.0 - t, q), GEO_OK);
        EXPECT_EQ(p == q, 1) << t;
    }
}

TEST(CCompositeCurve, CopiesAndTransformsDeeply) {
    CCompositeCurve square = Square(0, 0, 1);
    CCurve* clone = square.Clone();
    ASSERT_NE(clone, nullptr);
    const double scale[9] = {2, 0, 0, 0, 3, 0, 0, 0, 1};
    // Scales x by 2 and y by 3, then moves by (1, 1), so the corner (1, 1) maps to (3, 4).
    CAffine stretch(scale, C3Point(1, 1, 0));
    CCurve* transformed = nullptr;
    // The clone and the transformed curve are separate objects, owned and deleted by the test.
    // Changing them leaves the square alone.
    ASSERT_EQ(square.GetTransformed(stretch, transformed), GEO_OK);
    ASSERT_EQ(clone->Translate(C3Vector(0, 0, 5)), GEO_OK);
    C3Point p;
    square.Evaluate(2.0, p);
    EXPECT_EQ(p == C3Point(1, 1, 0), 1);  // the original is untouched
    clone->Evaluate(2.0, p);
    EXPECT_EQ(p == C3Point(1, 1, 5), 1);
    transformed->Evaluate(2.0, p);
    EXPECT_EQ(p == C3Point(3, 4, 0), 1);
    delete clone;
    delete transformed;

    CCompositeCurve assigned;
    assigned = square;
    assigned.Evaluate(0.5, p);
    EXPECT_EQ(p == C3Point(0.5, 0, 0), 1);
}

TEST(CCompositeCurve, NearestPointsComeFromTheNearestMember) {
    CCompositeCurve square = Square(0, 0, 1);
    C3Point foot;
    double t = 0.0, distance = 0.0;
    // The nearest side is the right one, running (1, 0) to (1, 1) over [1, 2]. The foot (1, 0.75)
    // is at 1.75, 0.5 away.
    ASSERT_EQ(square.PullBack(C3Point(1.5, 0.75, 0), foot, t, distance, 1e-9, 1e30), GEO_OK);
    EXPECT_DOUBLE_EQ(t, 1.75);
    EXPECT_DOUBLE_EQ(distance, 0.5);
    // The excluded composite parameter is excluded on its member.
    ASSERT_EQ(square.PullBack(C3Point(1.5, 0.75, 0), foot, t, distance, 1e-9, 1.75), GEO_OK);
    EXPECT_NE(t, 1.75);

    const CPlane xy;
    // Projecting onto the xy plane keeps a composite with the same parameter range.
    CCurve* projection = square.ProjectTo(xy, nullptr, false);
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(projection->Type(), TYPE_COMPOSITE);
    EXPECT_EQ(projection->End(), 4.0);
    delete projection;
}

// Members meeting at their joints are not self-intersections; members
// crossing elsewhere are.
TEST(CCompositeCurve, SelfIntersectionsLeaveTheJointsOut) {
    CCompositeCurve square = Square(0, 0, 1);
    CRealArray params;
    // A stale entry that must be cleared: joints of the square are not reported, so the array ends
    // empty.
    params.Add(7.0);
    ASSERT_EQ(square.SelfIntersect(params, 1e-9), GEO_OK);
    EXPECT_EQ(params.Size(), 0);

    // A closed figure eight: the first and third segments cross at (1, 1).
    CPath path;
    const C3Point p[5] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) path.Add(new CLine(p[i], p[i + 1]));
    CCompositeCurve eight = Compose(path);
    ASSERT_EQ(eight.SelfIntersect(params, 1e-9), GEO_OK);
    ASSERT_EQ(params.Size(), 2);
    // Segments 0 and 2 cross at (1, 1), halfway along each, giving 0 + 0.5 and 2 + 0.5.
    EXPECT_DOUBLE_EQ(params[0], 0.5);
    EXPECT_DOUBLE_EQ(params[1], 2.5);
}

TEST(CCompositeCurve, NonFiniteParametersAreRefused) {
    CCompositeCurve square = Square(0, 0, 1);
    const double nan = std::nan("");
    C3Point p, d;
    C3Point values[3];
    double length = 0.0;
    RecordingSink sink;
    testcurves::TestCircle circle(1.0, 0.0, 1.0);
    EXPECT_EQ(square.Evaluate(nan, p), GEO_OUT_OF_RANGE);
    EXPECT_EQ(square.EvaluateTangent(-INFINITY, p, d), GEO_OUT_OF_RANGE);
    EXPECT_EQ(square.EvaluateDerivatives(nan, 2, values), GEO_OUT_OF_RANGE);
    EXPECT_EQ(square.GetLengthBetween(0.0, nan, length), GEO_OUT_OF_RANGE);
    // A refused range sends nothing to the sink.
    EXPECT_EQ(square.LinearizeRange(nan, 2.0, 1e-3, nullptr, sink), GEO_OUT_OF_RANGE);
    EXPECT_TRUE(sink.entries.empty());
    double next = 0.0;
    // NaN has no break after it, so the call reports End, which is 4.
    EXPECT_EQ(square.NextBreakParameter(nan, next), GEO_NO_RESULT);  // no break after NaN
    EXPECT_EQ(next, 4.0);
}

TEST(CCompositeCurve, ArcLengthAndProjectedNearestAcrossMembers) {
    CCompositeCurve square = Square(0, 0, 1);
    double t = 0.0;
    C3Point p;
    // Each side has length 1 and span 1, so arc length 2.5 is parameter 2.5, halfway along the top
    // side at (0.5, 1).
    ASSERT_EQ(square.GetPointAtArcLength(2.5, t, p), GEO_OK);
    EXPECT_NEAR(t, 2.5, 1e-6);
    ExpectNear(p, C3Point(0.5, 1, 0), 1e-6);
    // Seen along z from above (0.25, 1): the top side at composite 2.75.
    ASSERT_EQ(square.ProjectedPullBack(C3Point(0.25, 1, 7), C3Vector(0, 0, 1), 1e-9, t), 1);
    EXPECT_DOUBLE_EQ(t, 2.75);
    // (3, 3) projects onto no side, so the call returns 0.
    EXPECT_EQ(square.ProjectedPullBack(C3Point(3, 3, 0), C3Vector(0, 0, 1), 1e-9, t), 0);
}

TEST(CCompositeCurve, NurbsMembersAreTrimmedThroughTheirDomain) {
    CNURBS* cubic = curvechains::NewCubic(C3Point(0, 0, 0), C3Point(1, 2, 0), C3Point(2, 2, 0),
                                          C3Point(3, 0, 0));
    // Cloned before the path trims anything, so the reference keeps the full domain.
    const std::unique_ptr<CCurve> reference(cubic->Clone());
    CPath path;
    path.Add(cubic);
    path.Add(new CLine(C3Point(3, 0, 0), C3Point(3, -1, 0)));
    path.Finish(1e-9);
    path.SetStartParameter(0.25);
    long status = -7;
    CCompositeCurve c(path, 1, status);
    ASSERT_EQ(status, GEO_OK);
    // The cubic keeps [0.25, 1], spanning 0.75, and the line adds 1.
    EXPECT_DOUBLE_EQ(c.End(), 0.75 + 1.0);
    for (double t : {0.0, 0.1, 0.6}) {
        C3Point p, q;
        ASSERT_EQ(c.Evaluate(t, p), GEO_OK);
        // Composite t lands on cubic parameter 0.25 + t, because trimming through the domain keeps
        // the cubic's own parameterization.
        ASSERT_EQ(reference->Evaluate(0.25 + t, q), GEO_OK);
        ExpectNear(p, q, 1e-12);
    }
}
