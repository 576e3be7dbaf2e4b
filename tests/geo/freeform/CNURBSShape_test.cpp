// Operations that change a curve's form but not its geometry: byte form,
// reversal, knot insertion, trimming and splitting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CPlane.h"
#include "geo/freeform/CControlVertices.h"
#include "geo/freeform/CVertex.h"
#include "geo/freeform/NurbsTestCurves.h"

using nurbstest::Build;
using nurbstest::Cubic;
using nurbstest::CurveDef;

namespace {

// Largest distance between a(t) and b(map(t)) over [from, to].
template <class Map>
double Deviation(const CCurve& a, const CCurve& b, double from, double to, Map map) {
    // Evaluates a at 401 even steps of [from, to] and b at map(t). Each evaluation status is
    // checked with EXPECT, so the largest gap is still returned after a failure.
    double worst = 0;
    for (int i = 0; i <= 400; ++i) {
        const double t = from + (to - from) * i / 400.0;
        C3Point p, q;
        EXPECT_EQ(a.Evaluate(t, p), GEO_OK);
        EXPECT_EQ(b.Evaluate(map(t), q), GEO_OK);
        worst = std::max(worst, p.DistanceTo(q));
    }
    return worst;
}

// Identity map for curves that share a parameterization.
double Same(double t) { return t; }

TEST(CNURBSShape, ByteFormRoundTripsAndRefusesBadForms) {
    auto c = Build(Cubic(false, false));
    // Trimming first gives the round trip a start of 0.25 to preserve.
    ASSERT_EQ(c->TrimStart(0.25), GEO_OK);
    std::vector<unsigned char> form(c->SerializedSize());
    unsigned char* w = form.data();
    ASSERT_EQ(c->Serialize(w), GEO_OK);
    // The size reads as a 28-byte fixed part, then a 16-byte knot header (count, degree, span),
    // then 7 knots of 8 bytes. A 4-byte point count and 7 points of 24 bytes follow. The offsets
    // patched below follow this layout.
    ASSERT_EQ(w - form.data(), 28 + 16 + 8 * 7 + 4 + 24 * 7);
    const unsigned char* r = form.data();
    long status = -9;
    // Reading advances the cursor past all it consumed, here to the end of the buffer.
    CNURBS back(r, form.data() + form.size(), status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(r, form.data() + form.size());
    EXPECT_EQ(back.Start(), 0.25);  // the trim survives
    EXPECT_EQ(back.GetUserData(), TYPE_NURBS);
    EXPECT_EQ(Deviation(*c, back, 0.25, 4, Same), 0.0);

    auto rational = Build(Cubic(false, true));
    unsigned char* untouched = form.data();
    // Serializing a rational curve is refused before any byte is written, leaving the cursor where
    // it was.
    EXPECT_EQ(rational->Serialize(untouched), GEO_NOT_SUPPORTED);
    EXPECT_EQ(untouched, form.data());

    // Each bad form must be refused without moving the cursor, leaving a curve with no control
    // points whose evaluation fails.
    auto refuse = [&](std::vector<unsigned char> bytes, const char* what) {
        const unsigned char* cursor = bytes.data();
        long st = -9;
        CNURBS curve(cursor, bytes.data() + bytes.size(), st);
        EXPECT_EQ(st, GEO_INVALID_DATA) << what;
        EXPECT_EQ(cursor, bytes.data()) << what;
        EXPECT_EQ(curve.ControlPointCount(), 0) << what;
        C3Point p;
        EXPECT_NE(curve.Evaluate(0.5, p), GEO_OK) << what;
    };
    // Copies the good form and overwrites four bytes at offset in host byte order.
    auto patch32 = [&](int offset, std::uint32_t v) {
        std::vector<unsigned char> f = form;
        std::memcpy(f.data() + offset, &v, 4);
        return f;
    };
    const int knotsAt = 28, pointsAt = 28 + 16 + 8 * 7;
    refuse(std::vector<unsigned char>(form.begin(), form.end() - 1), "short by one byte");
    refuse(std::vector<unsigned char>(form.begin(), form.begin() + 20), "short fixed part");
    refuse(patch32(knotsAt + 4, 13), "degree 13");
    refuse(patch32(knotsAt + 4, 0), "degree 0");
    refuse(patch32(knotsAt, 6), "fewer knots than points");
    // The offset works out to pointsAt itself, so the point count drops to 6.
    refuse(patch32(pointsAt - 8 + 8, 6), "fewer points than knots");
    refuse(patch32(pointsAt, 0x7FFFFFFF), "point count past the end");
    std::vector<unsigned char> nan = form;
    const double bad = NAN;
    // pointsAt + 4 skips the point count and + 8 skips the first double, so the NaN lands in the
    // second coordinate of the first point.
    std::memcpy(nan.data() + pointsAt + 4 + 8, &bad, 8);
    refuse(nan, "a NaN point");
    std::vector<unsigned char> span = form;
    const double zero = 0;
    // knotsAt + 8 is the span field, which must not be zero.
    std::memcpy(span.data() + knotsAt + 8, &zero, 8);
    refuse(span, "a zero span");
}

TEST(CNURBSShape, ReverseRunsTheSameCurveBackwards) {
    for (bool periodic : {false, true})
        for (bool rational : {false, true}) {
            auto c = Build(Cubic(periodic, rational));
            auto r = Build(Cubic(periodic, rational));
            const int n = c->ControlPointCount();
            // K is the knot at index n + 3. Reversal maps t to K - t, so the reversed start is K
            // minus the old end and the domain's length is kept.
            const double K = c->Knots()->Knot(n + 3);
            ASSERT_EQ(r->Reverse(), GEO_OK);
            EXPECT_EQ(r->Knots()->Knot(0), 0.0);
            EXPECT_NEAR(r->Start(), K - c->End(), 1e-12);
            EXPECT_NEAR(r->End() - r->Start(), c->End() - c->Start(), 1e-12);
            EXPECT_LT(Deviation(*c, *r, c->Start(), c->End(), [&](double t) { return K - t; }),
                      1e-12)
                << periodic << rational;
        }
}

TEST(CNURBSShape, KnotInsertionKeepsTheCurve) {
    for (bool periodic : {false, true})
        for (bool rational : {false, true})
            for (double t : {0.5, 1.0, 3.2, 6.9, 0.0}) {
                auto c = Build(Cubic(periodic, rational));
                if (!periodic && t > 3.5) continue;
                auto k = Build(Cubic(periodic, rational));
                double at = t;
                int span = 0, times = 0;
                // times reports how many copies were inserted. The curve must gain exactly that
                // many control points, still validate, and keep every sample within 1e-12.
                ASSERT_EQ(k->InsertKnot(at, 0, span, times), GEO_OK);
                if (!periodic && t == 0.0) {
                    EXPECT_EQ(times, 0);  // already of multiplicity 4
                }
                EXPECT_EQ(k->ControlPointCount(), c->ControlPointCount() + times);
                EXPECT_EQ(k->Validate(), GEO_OK);
                EXPECT_LT(Deviation(*c, *k, c->Start(), c->End(), Same), 1e-12)
                    << periodic << rational << t;
            }
}

TEST(CNURBSShape, TrimKeepsTheGeometryOfTheRange) {
    struct Case {
        bool periodic, rational;
        double from, to;
    };
    const Case cases[] = {
        {false, false, 0.3, 2.2}, {false, true, 1.0, 1.5}, {false, true, 0.0, 2.0},
        {false, false, 2.5, 4.0}, {true, false, 0.5, 6.5}, {true, true, 4.0, 7.0},
        {true, true, 6.0, 1.0},  // through the seam
    };
    for (const Case& c : cases) {
        auto original = Build(Cubic(c.periodic, c.rational));
        CCurve* heap = Build(Cubic(c.periodic, c.rational)).release();
        CCurve* result = nullptr;
        ASSERT_EQ(heap->Trim(c.from, c.to, result), GEO_OK) << c.from << " " << c.to;
        ASSERT_NE(result, nullptr);
        // A range whose to lies below from wraps through the seam, so it ends one period later:
        // 6.0 to 1.0 ends at 1.0 + Period().
        const double to = c.to > c.from ? c.to : c.to + original->Period();
        EXPECT_NEAR(result->Start(), c.from, 1e-12);
        EXPECT_NEAR(result->End(), to, 1e-12);
        // Every trimmed result is open, with period 0, even when it comes from a periodic curve.
        EXPECT_EQ(result->Period(), 0.0);
        EXPECT_LT(Deviation(*original, *result, c.from, to, Same), 1e-12) << c.from << " " << c.to;
        delete result;
    }
    CCurve* open = Build(Cubic(false, false)).release();
    CCurve* result = nullptr;
    EXPECT_EQ(open->Trim(3.0, 1.0, result), GEO_NOT_SUPPORTED);  // not closed: no wrap
    EXPECT_EQ(open->Trim(1.0, 5.0, result), GEO_NOT_SUPPORTED);  // beyond the end
    EXPECT_EQ(open->Trim(1.0, 1.0, result), GEO_NOT_SUPPORTED);
    EXPECT_EQ(open->Trim(NAN, 1.0, result), GEO_NOT_SUPPORTED);
    // Each refused trim leaves result null.
    EXPECT_EQ(result, nullptr);
    delete open;
}

TEST(CNURBSShape, ClosedOpenCurveTrimsThroughItsSeam) {
    CurveDef s = Cubic(false, true);
    s.points.back() = s.points.front();
    s.weights.back() = 3.0;  // the joint averages unequal end weights
    auto original = Build(s);
    ASSERT_EQ(original->Closed(), 1);
    CCurve* heap = Build(s).release();
    CCurve* result = nullptr;
    // The closed open curve wraps like a periodic one: 2.0 to 1.0 yields [2, 5]. That is the
    // original's [2, 4] followed by its [0, 1] shifted by 4.
    ASSERT_EQ(heap->Trim(2.0, 1.0, result), GEO_OK);
    EXPECT_NEAR(result->Start(), 2.0, 1e-12);
    EXPECT_NEAR(result->End(), 5.0, 1e-12);
    EXPECT_LT(Deviation(*original, *result, 2.0, 4.0, Same), 1e-12);
    EXPECT_LT(Deviation(*original, *result, 0.0, 1.0, [](double t) { return t + 4.0; }), 1e-12);
    delete result;
}

TEST(CNURBSShape, SlicesEndAtBreaks) {
    CurveDef s = Cubic(false, false);
    // The interior knot 1 appears three times, equal to the degree, so the cubic is only
    // positionally continuous there and 1 is a break.
    s.stored = {0, 0, 0, 0, 1, 1, 1};  // a corner at 1
    CCurve* c = Build(s).release();
    double next = 0;
    ASSERT_EQ(c->NextBreakParameter(0.0, next), GEO_OK);
    EXPECT_EQ(next, 1.0);
    EXPECT_EQ(c->NextBreakParameter(1.0, next), GEO_NO_RESULT);
    int index = 0;
    CCurve* slice = nullptr;
    // NextSlice cuts off the piece up to the next break and moves the curve's own start there.
    // When no break is left, it returns GEO_NO_RESULT and hands back the curve itself as the
    // slice.
    ASSERT_EQ(c->NextSlice(index, slice), GEO_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(slice->End(), 1.0);
    EXPECT_EQ(c->Start(), 1.0);
    delete slice;
    ASSERT_EQ(c->NextSlice(index, slice), GEO_NO_RESULT);
    EXPECT_EQ(slice, c);
    delete c;
    CRealArray* breaks = nullptr;
    auto again = Build(s);
    ASSERT_EQ(again->GetBreakParameters(1, breaks), GEO_OK);
    ASSERT_EQ(breaks->Size(), 2);  // the corner and the end
    EXPECT_EQ((*breaks)[0], 1.0);
    delete breaks;
}

TEST(CNURBSShape, RefinePieceSplitsTheControlPolygon) {
    auto c = Build(Cubic(false, false));
    CPointArray piece, left, right;
    for (C3Point p : {C3Point(0, 0, 0), C3Point(1, 2, 0), C3Point(3, 2, 0), C3Point(4, 0, 0)})
        piece.Add(p);
    // Splits the four-point Bezier piece at 0.25 into two four-point pieces. The pieces share the
    // curve point there and keep the piece's end points.
    c->RefinePiece(piece, 0.25, left, right);
    ASSERT_EQ(left.Size(), 4);
    ASSERT_EQ(right.Size(), 4);
    EXPECT_EQ(left[3].DistanceTo(right[0]), 0.0);
    // The split point is the Bezier curve at 0.25.
    const double s = 0.25, u = 0.75;
    // Bernstein form of the cubic at s = 0.25, with weights 0.421875, 0.421875, 0.140625 and
    // 0.015625.
    const C3Point expected = piece[0] * (u * u * u) + piece[1] * (3 * u * u * s) +
                             piece[2] * (3 * u * s * s) + piece[3] * (s * s * s);
    EXPECT_NEAR(left[3].DistanceTo(expected), 0.0, 1e-15);
    EXPECT_EQ(left[0].DistanceTo(piece[0]), 0.0);
    EXPECT_EQ(right[3].DistanceTo(piece[3]), 0.0);
}

}  // namespace

namespace {

TEST(CControlVertices, AppendSharesTheJointAsTheAverage) {
    CPointArray a, b;
    a.Add(C3Point(0, 0, 0));
    a.Add(C3Point(1, 0, 0));
    b.Add(C3Point(1, 0.5, 0));
    b.Add(C3Point(2, 1, 0));
    CRealArray wa, wb;
    wa.Add(1), wa.Add(2), wb.Add(4), wb.Add(1);
    long status = -9;
    CControlVertices first(a, &wa, status), second(b, &wb, status);
    ASSERT_EQ(status, GEO_OK);
    // Sharing merges a's last vertex (1, 0, 0), weight 2, with b's first (1, 0.5, 0), weight 4,
    // into their average: y 0.25 and weight 3. That leaves 2 + 2 - 1 = 3 vertices.
    ASSERT_EQ(first.Append(second, true), GEO_OK);
    ASSERT_EQ(first.Count(), 3);
    EXPECT_EQ(first[1][1], 0.25);
    EXPECT_EQ(first[1].Weight(), 3.0);
    EXPECT_EQ(first[2][0], 2.0);
    CControlVertices plain(a, nullptr, status);
    EXPECT_EQ(plain[0].Weight(), 1.0);
    EXPECT_EQ(plain.Append(second, false), GEO_INVALID_DATA);  // 3 and 4 values
    CRealArray short1;
    short1.Add(1);
    // One weight for two points is refused.
    CControlVertices bad(a, &short1, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
}

}  // namespace

namespace {

// Projection along a slanted direction onto a plane off the origin, compared
// with projecting curve points one by one.
TEST(CNURBSShape, ProjectionFollowsTheCurvePoints) {
    auto c = Build(Cubic(false, true));
    const CPlane plane(C3Point(0, 0, 2), C3Vector(0, 0, 1));
    const C3Vector direction(0.3, -0.2, -1.0);
    std::unique_ptr<CCurve> projected(c->ProjectTo(plane, &direction, false));
    ASSERT_NE(projected, nullptr);
    ASSERT_EQ(projected->Type(), TYPE_NURBS);
    for (int i = 0; i <= 50; ++i) {
        const double t = 3.0 * i / 50;
        C3Point p, q;
        c->Evaluate(t, p);
        projected->Evaluate(t, q);
        const double s = (2.0 - p.z) / -1.0;  // along the direction down to z = 2
        // The point moves along the direction by s = p.z - 2, so z lands on 2. For example, a
        // point at z = 3 moves by (0.3, -0.2, -1) to (p.x + 0.3, p.y - 0.2, 2).
        const C3Point expected(p.x + 0.3 * s, p.y - 0.2 * s, 2.0);
        EXPECT_NEAR(q.DistanceTo(expected), 0.0, 1e-12) << t;
    }
    const C3Vector flat(1, 0, 0);
    // A direction parallel to the plane never reaches it, so no curve is returned.
    EXPECT_EQ(c->ProjectTo(plane, &flat, false), nullptr);

    // A planar curve seen edge-on: a segment over the extreme projections.
    auto planarCurve =
        Build({2, {0, 0, 0, 1}, 2, {{0, 0, 0}, {1, 0, 1}, {3, 0, -1}, {2, 0, 0}}, {}});
    const CPlane xy;
    const C3Vector sideways(0.0, 0.0, -1.0);
    // Projecting a curve that lies in the xz plane along -z flattens it onto the x axis. The
    // result is a line between the extreme projected points, (0,0,0) and (3,0,0).
    std::unique_ptr<CCurve> segment(planarCurve->ProjectTo(xy, &sideways, false));
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->Type(), TYPE_LINE);
    C3Point a, b;
    segment->GetStartPoint(a);
    segment->GetEndPoint(b);
    EXPECT_NEAR(a.DistanceTo(C3Point(0, 0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(b.DistanceTo(C3Point(3, 0, 0)), 0.0, 1e-12);
}

}  // namespace

namespace {

TEST(CNURBSShape, PerpendicularThroughAPointMeetsTheCircleOnItsRadius) {
    const double w = std::sqrt(0.5);
    // The quarter of the unit circle about the origin, as a rational quadratic with middle weight
    // √0.5.
    auto arc = Build({2, {0, 0, 0}, 1, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}});
    C3Point foot;
    double t = 0;
    // The perpendicular from (2, 1) to a circle about the origin meets it on the radius through
    // (2, 1), at (2, 1)/√5.
    ASSERT_EQ(arc->PerpendicularThru(C3Point(2, 1, 0), C3Point(0.9, 0.5, 0), foot, t), GEO_OK);
    const double r = std::sqrt(5.0);
    EXPECT_NEAR(foot.DistanceTo(C3Point(2 / r, 1 / r, 0)), 0.0, 1e-5);
}

}  // namespace
