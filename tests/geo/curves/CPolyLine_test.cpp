/*
 * Tests CPolyLine, a vertex list whose parameter t in [k, k + 1] runs along the segment from
 * Vertex(k) to Vertex(k + 1), with the first and last segments extended past the ends. Helpers
 * build polylines from points (Make), compare points within a few ULPs (ExpectPoint), read back
 * what a linearizing sink received (Points), and generate random polylines with repeated vertices
 * (RandomPolyline). Length, arc length and nearest-point results are checked against reference
 * values summed in long double (Distance) or found by dense sampling. Each test owns its objects,
 * apart from the heap polylines and slices whose ownership passes through NextSlice, Clone and
 * ProjectTo.
 */
#include "geo/curves/CPolyLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CGeoObjectArray.h"
#include "geo/base/CPlane.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CSpeed.h"
#include "support/TestCurves.h"

namespace {

// EXPECT rather than ASSERT lets a helper that returns a value keep going; a failed Add is
// reported and the remaining vertices are still added.
CPolyLine Make(const std::vector<C3Point>& vertices) {
    CPolyLine p;
    for (const C3Point& v : vertices) EXPECT_EQ(p.Add(v), GEO_OK);
    return p;
}

// EXPECT_DOUBLE_EQ allows a difference of a few ULPs, not an exact match.
void ExpectPoint(const C3Point& got, double x, double y, double z = 0.0) {
    EXPECT_DOUBLE_EQ(got.x, x);
    EXPECT_DOUBLE_EQ(got.y, y);
    EXPECT_DOUBLE_EQ(got.z, z);
}

using testcurves::RecordingSink;

// The points a recording sink received, in order.
std::vector<C3Point> Points(const RecordingSink& sink) {
    std::vector<C3Point> points;
    for (const RecordingSink::Entry& e : sink.entries) {
        // Every entry must be a point with t = 0; the caller then compares only the positions.
        EXPECT_EQ(e.kind, RecordingSink::kPoint);
        EXPECT_EQ(e.t, 0.0);
        points.push_back(e.point);
    }
    return points;
}

}  // namespace

TEST(CPolyLine, ConstructionAppendAndVertexAccess) {
    CPolyLine empty;
    EXPECT_EQ(empty.VertexCount(), 0);
    // SegmentCount is Size minus one, so an empty polyline reports -1.
    EXPECT_EQ(empty.SegmentCount(), -1);

    long status = -5;
    // Reserving 8 and then adding 12 vertices checks that adding grows the storage past the
    // reserved capacity.
    CPolyLine reserved(8, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_EQ(reserved.Size(), 0);
    EXPECT_GE(reserved.Capacity(), 8);
    for (int k = 0; k < 12; ++k) ASSERT_EQ(reserved.Add(C3Point(k, 2.0 * k, 0)), GEO_OK);
    EXPECT_EQ(reserved.SegmentCount(), 11);
    for (int k = 0; k < 12; ++k) ExpectPoint(reserved.Vertex(k), k, 2.0 * k);
    // End is the last vertex index, 11 for twelve vertices.
    EXPECT_DOUBLE_EQ(reserved.End(), 11.0);

    // A negative reserve size is refused, and the polyline is left empty.
    CPolyLine negative(-3, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
    EXPECT_EQ(negative.Size(), 0);
}

TEST(CPolyLine, CopiesNeverShareVertices) {
    CPolyLine a = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    a.SetUserData(42);
    long status = -5;
    CPolyLine b(a, status);
    CPolyLine c(a);
    CPolyLine d;
    d = a;
    EXPECT_EQ(status, GEO_OK);
    // Changing a after copying must not reach b, c or d, and each copy keeps the user data 42.
    a.Vertex(1).x = 9.0;
    for (const CPolyLine* copy : {&b, &c, &d}) {
        ASSERT_EQ(copy->Size(), 3);
        EXPECT_EQ(copy->Vertex(1).x, 1.0);
        EXPECT_EQ(copy->GetUserData(), 42);
    }
    // The clone is taken after the change, so t = 1 evaluates to x = 9.
    CCurve* clone = a.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Type(), TYPE_POLYLINE);
    C3Point p;
    EXPECT_EQ(clone->Evaluate(1.0, p), GEO_OK);
    EXPECT_EQ(p.x, 9.0);
    delete clone;
}

TEST(CPolyLine, EvaluationFollowsSegmentsAndExtrapolatesEnds) {
    // Segment 0 has tangent V1 - V0 = (2, 0, 0) and segment 1 has tangent (0, 4, 2). t = 1.0
    // already belongs to segment 1, t = 2.0 uses the last segment, and -0.5 and 2.5 extrapolate,
    // for example to (2, 6, 3).
    const CPolyLine p = Make({{0, 0, 0}, {2, 0, 0}, {2, 4, 2}});
    struct Case {
        double t;
        C3Point point;
        C3Point tangent;
    } cases[] = {
        {0.0, {0, 0, 0}, {2, 0, 0}}, {0.25, {0.5, 0, 0}, {2, 0, 0}}, {1.0, {2, 0, 0}, {0, 4, 2}},
        {1.5, {2, 2, 1}, {0, 4, 2}}, {2.0, {2, 4, 2}, {0, 4, 2}},    {-0.5, {-1, 0, 0}, {2, 0, 0}},
        {2.5, {2, 6, 3}, {0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        C3Point q, d;
        ASSERT_EQ(p.Evaluate(c.t, q), GEO_OK);
        ExpectPoint(q, c.point.x, c.point.y, c.point.z);
        ASSERT_EQ(p.EvaluateTangent(c.t, q, d), GEO_OK);
        ExpectPoint(q, c.point.x, c.point.y, c.point.z);
        ExpectPoint(d, c.tangent.x, c.tangent.y, c.tangent.z);
        // Filling with 7 shows that the second and third derivatives are written as zero rather
        // than left untouched.
        C3Point values[4] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
        ASSERT_EQ(p.EvaluateDerivatives(c.t, 3, values), GEO_OK);
        ExpectPoint(values[0], c.point.x, c.point.y, c.point.z);
        ExpectPoint(values[1], c.tangent.x, c.tangent.y, c.tangent.z);
        ExpectPoint(values[2], 0, 0);
        ExpectPoint(values[3], 0, 0);
    }
    // Parameters far outside the int range, or NaN, pick an end segment
    // instead of converting to a garbage index.
    C3Point q, d;
    ASSERT_EQ(p.EvaluateTangent(1e30, q, d), GEO_OK);
    ExpectPoint(d, 0, 4, 2);
    ASSERT_EQ(p.EvaluateTangent(-1e30, q, d), GEO_OK);
    ExpectPoint(d, 2, 0, 0);
    // NaN picks the first segment, as -1e30 does.
    ASSERT_EQ(p.EvaluateTangent(std::nan(""), q, d), GEO_OK);
    ExpectPoint(d, 2, 0, 0);
}

TEST(CPolyLine, PointIsTheWeightedSumOfTheSegmentEnds) {
    // (1 - u) V[i] + u V[i + 1] rounds differently from V[i] + u (V[i+1] -
    // V[i]); pin the stated form bit for bit.
    const C3Point a(0.1, 1e16, -3.3), b(0.7, 3.0, 1e-3);
    const CPolyLine p = Make({a, b});
    for (double u : {0.1, 0.3, 0.7, 0.9}) {
        C3Point q;
        ASSERT_EQ(p.Evaluate(u, q), GEO_OK);
        EXPECT_EQ(q.x, (1.0 - u) * a.x + u * b.x);
        EXPECT_EQ(q.y, (1.0 - u) * a.y + u * b.y);
        EXPECT_EQ(q.z, (1.0 - u) * a.z + u * b.z);
    }
}

TEST(CPolyLine, FewerThanTwoVerticesRefuseSegmentOperations) {
    // With zero or one vertex, every segment operation fails, leaves its outputs at their sentinel
    // values, and leaves the vertex count unchanged.
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        CPolyLine p;
        for (int k = 0; k < n; ++k) p.Add(C3Point(1, 2, 3));
        C3Point q(5, 5, 5), d(6, 6, 6);
        EXPECT_EQ(p.Evaluate(0.0, q), GEO_DEGENERATE);
        EXPECT_EQ(p.EvaluateTangent(0.0, q, d), GEO_DEGENERATE);
        C3Point values[2] = {{5, 5, 5}, {5, 5, 5}};
        EXPECT_EQ(p.EvaluateDerivatives(0.0, 1, values), GEO_DEGENERATE);
        ExpectPoint(q, 5, 5, 5);
        ExpectPoint(d, 6, 6, 6);
        ExpectPoint(values[0], 5, 5, 5);
        EXPECT_EQ(p.TrimStart(0.5), GEO_DEGENERATE);
        EXPECT_EQ(p.TrimEnd(-0.5), GEO_DEGENERATE);
        RecordingSink sink;
        EXPECT_EQ(p.LinearizeRange(0.0, 0.5, 0.1, nullptr, sink), GEO_DEGENERATE);
        EXPECT_EQ(p.Size(), n);
    }
    CPolyLine empty;
    // An empty polyline has no end vertex to move.
    EXPECT_EQ(empty.MoveEndPoint(-1, C3Point(1, 1, 1)), GEO_DEGENERATE);
}

TEST(CPolyLine, TrimKeepsTheRequestedPart) {
    // TrimEnd(t) keeps [0, t] and TrimStart(t) keeps [t, End]. For example, TrimEnd(2.25) keeps
    // the first three vertices plus (1.5, 2), a quarter of the way from (2, 2) to (0, 2). A cut
    // outside the domain, such as 7 or -1, keeps the whole polyline without extending it.
    const std::vector<C3Point> v = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    struct Case {
        bool start;
        double t;
        std::vector<C3Point> expected;
    } cases[] = {
        {false, 1.0, {v[0], v[1]}},
        {false, 0.5, {v[0], {1, 0, 0}}},
        {false, 2.25, {v[0], v[1], v[2], {1.5, 2, 0}}},
        {false, 3.0, v},
        {false, 7.0, v},
        {true, 0.0, v},
        {true, -1.0, v},
        {true, 1.5, {{2, 1, 0}, v[2], v[3]}},
        {true, 2.0, {{2, 2, 0}, v[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.start ? "start " : "end ") << c.t);
        CPolyLine p = Make(v);
        ASSERT_EQ(c.start ? p.TrimStart(c.t) : p.TrimEnd(c.t), GEO_OK);
        ASSERT_EQ(p.Size(), static_cast<int>(c.expected.size()));
        for (int k = 0; k < p.Size(); ++k) {
            ExpectPoint(p.Vertex(k), c.expected[k].x, c.expected[k].y, c.expected[k].z);
        }
    }
}

// Break parameters are the segment starts 0, 1 and 2. The caller receives a new array and deletes
// it.
TEST(CPolyLine, BreakParameters) {
    const CPolyLine p = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CRealArray* breaks = nullptr;
    ASSERT_EQ(p.GetBreakParameters(0, breaks), GEO_OK);
    ASSERT_NE(breaks, nullptr);
    ASSERT_EQ(breaks->Size(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ((*breaks)[k], k);
    delete breaks;

    struct Case {
        double t;
        double next;
        long status;
    } cases[] = {{1.2, 2, GEO_OK},       {2.2, 3, GEO_NO_RESULT}, {0.0, 1, GEO_OK},
                 {-0.5, 0, GEO_OK},      {-1e30, 0, GEO_OK},      {1e30, 3, GEO_NO_RESULT},
                 {2.0, 3, GEO_NO_RESULT}};
    // NextBreakParameter returns the next vertex parameter above t, or 0 for any t below the
    // start. When that next parameter is the end, 3, the status is GEO_NO_RESULT instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        double next = -7;
        EXPECT_EQ(p.NextBreakParameter(c.t, next), c.status);
        EXPECT_EQ(next, c.next);
    }

    CRealArray seeds;
    // The seeds are every vertex parameter, 0 through 3.
    ASSERT_EQ(p.GetSeedParameters(seeds, nullptr, nullptr), GEO_OK);
    ASSERT_EQ(seeds.Size(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(seeds[k], k);
}

TEST(CPolyLine, OrientationOfOutlines) {
    // Counter-clockwise unit square in a y-up plane, then the same reversed.
    CPolyLine square = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    // The counter-clockwise square is not clockwise; after Reverse it is, and Vertex(1) becomes
    // (0, 1).
    EXPECT_FALSE(square.IsClockwise());
    ASSERT_EQ(square.Reverse(), GEO_OK);
    EXPECT_TRUE(square.IsClockwise());
    ExpectPoint(square.Vertex(1), 0, 1);
    // A single vertex encloses nothing, so it is not clockwise.
    EXPECT_FALSE(Make({{3, 3, 0}}).IsClockwise());
}

TEST(CPolyLine, LinearizeHandsOverVerticesInOrder) {
    const CPolyLine p = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    RecordingSink sink;
    ASSERT_EQ(p.Linearize(0.1, nullptr, sink), GEO_OK);
    const std::vector<C3Point> got = Points(sink);
    ASSERT_EQ(got.size(), 4u);
    for (int k = 0; k < 4; ++k) ExpectPoint(got[k], p.Vertex(k).x, p.Vertex(k).y);

    // A sink built with 1 receives three entries. The first is vertex 1 moved by the shift to (11,
    // 0).
    RecordingSink continuing(1);
    const double unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const CAffine shift(unit, C3Point(10, 0, 0));
    ASSERT_EQ(p.Linearize(0.1, &shift, continuing), GEO_OK);
    ASSERT_EQ(continuing.entries.size(), 3u);
    ExpectPoint(continuing.entries[0].point, 11, 0);

    RecordingSink failing;
    failing.failAfter = 2;
    // The sink's failure code 7 comes back unchanged, and no further entries are sent after the
    // failure.
    EXPECT_EQ(p.Linearize(0.1, nullptr, failing), 7);
    EXPECT_EQ(failing.entries.size(), 2u);
}

TEST(CPolyLine, LinearizeRangeSendsEndsAndInteriorVertices) {
    const CPolyLine p = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    struct Case {
        double from, to;
        std::vector<C3Point> expected;
    } cases[] = {
        {0.5, 2.5, {{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}}},
        {1.0, 2.0, {{1, 0, 0}, {1, 1, 0}}},
        {0.25, 0.75, {{0.25, 0, 0}, {0.75, 0, 0}}},
        // A fraction just below the next vertex lands on the vertex exactly.
        {0.0, 1.9999999999, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        // Every vertex lies strictly inside; a fraction past 1 at to also snaps.
        {-1e30, 1e30, {{-1e30, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        RecordingSink sink;
        ASSERT_EQ(p.LinearizeRange(c.from, c.to, 0.1, nullptr, sink), GEO_OK);
        const std::vector<C3Point> got = Points(sink);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(got[k].x, c.expected[k].x);
            EXPECT_EQ(got[k].y, c.expected[k].y);
        }
    }
    // The fraction at to snaps even for the first vertex above the range.
    RecordingSink sink;
    // 0.9999999995 lies a hair short of vertex 1, so x comes back as exactly 1.0.
    ASSERT_EQ(p.LinearizeRange(0.5, 0.9999999995, 0.1, nullptr, sink), GEO_OK);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[1].point.x, 1.0);
}

TEST(CPolyLine, ExtentsTransformAndTranslate) {
    CPolyLine p = Make({{0, 0, 0}, {3, -1, 2}, {1, 4, -2}});
    CExtents box;
    // The box covers every vertex, so z ranges from -2 to 2.
    ASSERT_EQ(p.UpdateExtents(0, 1, box, nullptr), GEO_OK);
    EXPECT_EQ(box.MinX(), 0);
    EXPECT_EQ(box.MaxX(), 3);
    EXPECT_EQ(box.MinY(), -1);
    EXPECT_EQ(box.MaxY(), 4);
    EXPECT_EQ(box.MinZ(), -2);
    EXPECT_EQ(box.MaxZ(), 2);

    ASSERT_EQ(p.Translate(C3Vector(1, 1, 1)), GEO_OK);
    ExpectPoint(p.Vertex(1), 4, 0, 3);
    const double unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    CAffine shift(unit, C3Point(-1, -1, -1));
    // Translating by +1 and then shifting by -1 restores (3, -1, 2).
    ASSERT_EQ(p.Transform(shift), GEO_OK);
    ExpectPoint(p.Vertex(1), 3, -1, 2);

    ASSERT_EQ(p.MoveEndPoint(-1, C3Point(9, 9, 9)), GEO_OK);
    ASSERT_EQ(p.MoveEndPoint(0, C3Point(8, 8, 8)), GEO_OK);
    // As these checks show, end -1 moves the first vertex and end 0 moves the last.
    ExpectPoint(p.Vertex(0), 9, 9, 9);
    ExpectPoint(p.Vertex(2), 8, 8, 8);
    EXPECT_EQ(p.Complexity(), 3);
}

namespace {

// A random planar-ish polyline with n vertices (some repeated, so that
// zero-length segments appear).
CPolyLine RandomPolyline(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    CPolyLine p;
    for (int k = 0; k < n; ++k) {
        // About one vertex in seven repeats the previous one, creating zero-length segments.
        if (k > 0 && rng() % 7 == 0) {
            p.Add(p.Last());
        } else {
            p.Add(C3Point(coord(rng), coord(rng), 0.1 * coord(rng)));
        }
    }
    return p;
}

// Long double keeps the reference sums more precise than the double results they check.
long double Distance(const C3Point& a, const C3Point& b) {
    const long double dx = static_cast<long double>(a.x) - b.x;
    const long double dy = static_cast<long double>(a.y) - b.y;
    const long double dz = static_cast<long double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

TEST(CPolyLine, LengthIsTheSumOfTheSegmentLengths) {
    const CPolyLine sides = Make({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    double length = 0.0;
    ASSERT_EQ(sides.Length(length), GEO_OK);
    EXPECT_EQ(length, 7.0);

    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        const CPolyLine p = RandomPolyline(rng, 2 + round);
        long double expected = 0.0L;
        for (int k = 1; k < p.Size(); ++k) expected += Distance(p.Vertex(k - 1), p.Vertex(k));
        ASSERT_EQ(p.Length(length), GEO_OK);
        // The tolerance is relative, 1e-12 of the total.
        EXPECT_NEAR(length, static_cast<double>(expected), 1e-12 * static_cast<double>(expected));
        // Between two parameters, in either order, against the same sum
        // restricted to the pieces.
        const double from = 0.3 + 0.1 * round / 20.0;
        const double to = p.End() - 0.45;
        C3Point a, b;
        p.Evaluate(from, a);
        p.Evaluate(to, b);
        int i = static_cast<int>(std::floor(from));
        int j = static_cast<int>(std::floor(to));
        long double part;
        if (i == j) {
            part = Distance(a, b);
        } else {
            part = Distance(a, p.Vertex(i + 1)) + Distance(p.Vertex(j), b);
            for (int k = i + 1; k < j; ++k) part += Distance(p.Vertex(k), p.Vertex(k + 1));
        }
        double between = -1.0;
        ASSERT_EQ(p.GetLengthBetween(from, to, between), GEO_OK);
        EXPECT_NEAR(between, static_cast<double>(part), 1e-12 * (1.0 + static_cast<double>(part)));
        // Swapping the bounds must give the same nonnegative length.
        ASSERT_EQ(p.GetLengthBetween(to, from, between), GEO_OK);
        EXPECT_NEAR(between, static_cast<double>(part), 1e-12 * (1.0 + static_cast<double>(part)));
    }
    double zero = -1.0;
    EXPECT_EQ(sides.GetLengthBetween(1.5, 1.5, zero), GEO_OK);
    EXPECT_EQ(zero, 0.0);
    // Outside the domain the end segments are extended.
    ASSERT_EQ(sides.GetLengthBetween(-1.0, 2.5, zero), GEO_OK);
    // -1 to 0 extends segment 0 for 3 and 2 to 2.5 extends segment 1 for half of 4, around the
    // inner 3 + 4, giving 12.
    EXPECT_DOUBLE_EQ(zero, 3.0 + 3.0 + 4.0 + 2.0);
}

TEST(CPolyLine, IntegrateCutsAtTheVertices) {
    // Speeds 2 and 4 on either side of vertex 1: one quadrature over the
    // kink would miss by far more than rounding.
    const CPolyLine sides = Make({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}});
    // The intervals are not symmetric about the kink, where the symmetric
    // nodes would hide the error.
    CSpeed speed(sides);
    double result = 0.0;
    ASSERT_EQ(sides.Integrate(speed, 0.25, 1.5, result), GEO_OK);
    // 0.75 of segment 0 at speed 2 plus 0.5 of segment 1 at speed 4 gives 3.5.
    EXPECT_NEAR(result, 0.75 * 2 + 0.5 * 4, 1e-14);
    ASSERT_EQ(sides.Integrate(speed, 1.9, 0.2, result), GEO_OK);
    // Integrating from 1.9 down to 0.2 gives the negative of the forward integral.
    EXPECT_NEAR(result, -(0.8 * 2 + 0.9 * 4), 1e-14);
    ASSERT_EQ(sides.Integrate(speed, -1.0, 2.5, result), GEO_OK);  // extended end segments
    // -1 to 1 is two units at speed 2, and 1 to 2.5 is 1.5 units at speed 4, for 10.
    EXPECT_NEAR(result, 2.0 * 2 + 1.5 * 4, 1e-13);
}

TEST(CPolyLine, PointAtArcLengthMatchesTheWalkAlongTheVertices) {
    std::mt19937 rng(11);
    for (int round = 0; round < 10; ++round) {
        const CPolyLine p = RandomPolyline(rng, 3 + round);
        std::vector<long double> cumulative = {0.0L};
        for (int k = 1; k < p.Size(); ++k) {
            cumulative.push_back(cumulative.back() + Distance(p.Vertex(k - 1), p.Vertex(k)));
        }
        const long double total = cumulative.back();
        for (int q = 1; q < 20; ++q) {
            const long double s = total * q / 20.0L;
            size_t i = 0;
            while (i + 2 < cumulative.size() && cumulative[i + 1] < s) ++i;
            const long double len = cumulative[i + 1] - cumulative[i];
            // On a zero-length segment the parameter is not unique, so the sample is skipped.
            if (len == 0.0L) continue;
            const long double u = (s - cumulative[i]) / len;
            double t = -1.0;
            C3Point point;
            ASSERT_EQ(p.GetPointAtArcLength(static_cast<double>(s), t, point), GEO_OK);
            EXPECT_NEAR(t, static_cast<double>(i + u), 1e-9);
            const C3Point &a = p.Vertex(static_cast<int>(i)),
                          &b = p.Vertex(static_cast<int>(i) + 1);
            EXPECT_NEAR(point.x, static_cast<double>(a.x + u * (b.x - a.x)), 1e-9);
            EXPECT_NEAR(point.y, static_cast<double>(a.y + u * (b.y - a.y)), 1e-9);
            EXPECT_NEAR(point.z, static_cast<double>(a.z + u * (b.z - a.z)), 1e-9);
        }
    }
    // The ends and the vertices themselves, and the refusals. Segment
    // lengths 2 and 4 are exact under the library's square root.
    const CPolyLine sides = Make({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}});
    double total = 0.0;
    ASSERT_EQ(sides.Length(total), GEO_OK);
    ASSERT_EQ(total, 6.0);
    struct Case {
        double s;
        long status;
        double t;
        C3Point point;
    } cases[] = {{0.0, GEO_OK, 0.0, {0, 0, 0}},      {2.0, GEO_OK, 1.0, {2, 0, 0}},
                 {6.0, GEO_OK, 2.0, {2, 4, 0}},      {3.0, GEO_OK, 1.25, {2, 1, 0}},
                 {-1e-9, GEO_NOT_SUPPORTED, -9, {}}, {6.5, GEO_NOT_SUPPORTED, -9, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        double t = -9.0;
        C3Point point;
        ASSERT_EQ(sides.GetPointAtArcLength(c.s, t, point), c.status);
        EXPECT_EQ(t, c.t);
        if (c.status == GEO_OK) ExpectPoint(point, c.point.x, c.point.y, c.point.z);
    }
}

TEST(CPolyLine, PullBackAgreesWithDenseSampling) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-12.0, 12.0);
    for (int round = 0; round < 12; ++round) {
        const CPolyLine p = RandomPolyline(rng, 2 + round % 6);
        for (int probe = 0; probe < 10; ++probe) {
            const C3Point q(coord(rng), coord(rng), coord(rng) * 0.1);
            double best = 1e300;
            // 4001 samples per segment bound the sampled minimum to within about 1e-3 of the true
            // one. That is why d may fall below best by that much but must not exceed it by more
            // than 1e-9.
            const int samples = 4000;
            for (int k = 0; k + 1 < p.Size(); ++k) {
                for (int m = 0; m <= samples; ++m) {
                    const double u = static_cast<double>(m) / samples;
                    const C3Point &a = p.Vertex(k), &b = p.Vertex(k + 1);
                    const C3Point s(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y),
                                    a.z + u * (b.z - a.z));
                    best = std::min(best, static_cast<double>(Distance(q, s)));
                }
            }
            C3Point foot;
            double t = -1.0, d = -1.0;
            // The exclusion parameter 1e30 lies outside the domain, so no foot is excluded.
            ASSERT_EQ(p.PullBack(q, foot, t, d, 1e-9, 1e30), GEO_OK);
            EXPECT_LE(d, best + 1e-9);
            EXPECT_GE(d, best - 1e-3);
            C3Point at;
            ASSERT_EQ(p.Evaluate(t, at), GEO_OK);
            EXPECT_NEAR(at.x, foot.x, 1e-9);
            EXPECT_NEAR(at.y, foot.y, 1e-9);
            EXPECT_NEAR(static_cast<double>(Distance(q, foot)), d, 1e-9);

            C3Point nearest;
            double tn = -1.0, dn = -1.0;
            ASSERT_EQ(p.GetNearestPoint(q, nearest, tn, dn, 0), GEO_OK);
            EXPECT_LE(dn, best + 1e-9);
            EXPECT_GE(dn, best - 1e-3);
        }
    }
}

TEST(CPolyLine, PullBackCandidates) {
    // An L: the point (3, -1) lies outside both segments' perpendicular
    // strips except at the corner vertex.
    const CPolyLine ell = Make({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    C3Point foot;
    double t = -1.0, d = -1.0;
    // Segment 0's perpendicular foot would be at x = 3, past its end, and segment 1's at y = -1,
    // before its start. The corner at t = 1 wins with distance sqrt 2.
    ASSERT_EQ(ell.PullBack(C3Point(3, -1, 0), foot, t, d, 1e-9, 1e30), GEO_OK);
    EXPECT_EQ(t, 1.0);
    ExpectPoint(foot, 2, 0);
    EXPECT_DOUBLE_EQ(d, std::sqrt(2.0));

    // Excluding the nearest foot's parameter falls back to the next best.
    ASSERT_EQ(ell.PullBack(C3Point(1, 0.5, 0), foot, t, d, 1e-9, 1e30), GEO_OK);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The best foot is t = 0.5 on segment 0, at distance 0.5. Excluding it leaves the foot (2,
    // 0.5) on segment 1, at distance 1.
    ASSERT_EQ(ell.PullBack(C3Point(1, 0.5, 0), foot, t, d, 1e-9, 0.5), GEO_OK);
    EXPECT_DOUBLE_EQ(t, 1.25);  // the foot on the second segment, at (2, 0.5)
    EXPECT_DOUBLE_EQ(d, 1.0);

    // Nothing to take: no vertices.
    CPolyLine empty;
    d = -1.0;
    EXPECT_EQ(empty.PullBack(C3Point(0, 0, 0), foot, t, d, 1e-9, 1e30), GEO_NO_RESULT);
    // With no vertices, d is set to 1e30.
    EXPECT_EQ(d, 1e30);
}

TEST(CPolyLine, NextSliceHandsOutSegmentsAndGivesUpThePolyline) {
    // p is on the heap because the call that hands out the last slice deletes the polyline itself.
    CPolyLine* p = new CPolyLine(Make({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {4, 2, 0}}));
    const C3Point vertices[4] = {p->Vertex(0), p->Vertex(1), p->Vertex(2), p->Vertex(3)};
    int index = 0;
    std::vector<CCurve*> slices;
    long status = GEO_OK;
    while (status == GEO_OK) {
        CCurve* slice = nullptr;
        // Each call yields the next segment as an unbounded line from 0 to 1. The final slice
        // comes with GEO_NO_RESULT, which ends the loop.
        status = p->NextSlice(index, slice);
        ASSERT_NE(slice, nullptr);
        slices.push_back(slice);
    }
    // p is gone now: the sanitizer build reports a leak or a double delete
    // if the ownership is wrong.
    EXPECT_EQ(status, GEO_NO_RESULT);
    EXPECT_EQ(index, 3);
    ASSERT_EQ(slices.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(slices[k]->Type(), TYPE_UNBOUNDED_LINE);
        EXPECT_EQ(slices[k]->Start(), 0.0);
        EXPECT_EQ(slices[k]->End(), 1.0);
        C3Point a, b;
        ASSERT_EQ(slices[k]->Evaluate(0.0, a), GEO_OK);
        ASSERT_EQ(slices[k]->Evaluate(1.0, b), GEO_OK);
        ExpectPoint(a, vertices[k].x, vertices[k].y);
        ExpectPoint(b, vertices[k + 1].x, vertices[k + 1].y);
        // Every slice, including the last, belongs to the test.
        delete slices[k];
    }

    // No segment at the index: nothing is handed out and nothing deleted,
    // so this is safe even on a stack object.
    CPolyLine local = Make({{0, 0, 0}, {1, 0, 0}});
    // A non-null dummy value shows that slice is reset to null on failure.
    CCurve* slice = reinterpret_cast<CCurve*>(&local);
    index = 1;
    EXPECT_EQ(local.NextSlice(index, slice), GEO_NO_RESULT);
    EXPECT_EQ(slice, nullptr);
    // With no segment at index 1, the index is left unchanged.
    EXPECT_EQ(index, 1);
    index = -1;
    EXPECT_EQ(local.NextSlice(index, slice), GEO_OUT_OF_RANGE);
    EXPECT_EQ(slice, nullptr);
    CPolyLine single = Make({{0, 0, 0}});
    index = 0;
    EXPECT_EQ(single.NextSlice(index, slice), GEO_NO_RESULT);
    EXPECT_EQ(slice, nullptr);
    EXPECT_EQ(local.Size(), 2);
}

TEST(CPolyLine, BuiltFromAChainOfCurves) {
    CGeoObjectArray chain;
    ASSERT_EQ(chain.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0))), GEO_OK);
    ASSERT_EQ(chain.Add(new CLine(C3Point(1, 0, 0), C3Point(1, 1, 0))), GEO_OK);
    ASSERT_EQ(chain.Add(new CLine(C3Point(1, 1, 0), C3Point(5, 1, 0))), GEO_OK);
    long status = -5;
    const CPolyLine p(chain, status);
    EXPECT_EQ(status, GEO_OK);
    // The start points of the three lines plus the last end give four vertices.
    ASSERT_EQ(p.Size(), 4);
    ExpectPoint(p.Vertex(3), 5, 1);
    ExpectPoint(p.Vertex(2), 1, 1);

    CGeoObjectArray none;
    const CPolyLine empty(none, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_EQ(empty.Size(), 0);

    // A ray has no end point: the start points so far stay.
    CGeoObjectArray open;
    open.Add(new CLine(C3Point(0, 0, 0), C3Point(1, 0, 0)));
    open.Add(new CRay(C3Point(1, 0, 0), C3Point(0, 1, 0)));
    const CPolyLine partial(open, status);
    EXPECT_EQ(status, GEO_NO_RESULT);
    // The line's start and the ray's start are kept, and the status reports the missing end.
    EXPECT_EQ(partial.Size(), 2);

    CGeoObjectArray notCurves;
    notCurves.Add(new CRealArray());
    const CPolyLine refused(notCurves, status);
    // A non-curve element rejects the whole chain, leaving no vertices.
    EXPECT_EQ(status, GEO_INVALID_DATA);
    EXPECT_EQ(refused.Size(), 0);
}

TEST(CPolyLine, SimplifyDropsVerticesOnTheChord) {
    // Collinear interior vertices with one real corner in the middle.
    CPolyLine p = Make(
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}});
    // Vertices within 1e-6 of the chord between kept vertices are dropped.
    ASSERT_EQ(p.Simplify(1e-6), GEO_OK);
    // Only the corner and the two ends are needed.
    ASSERT_EQ(p.Size(), 3);
    ExpectPoint(p.Vertex(0), 0, 0);
    ExpectPoint(p.Vertex(1), 4, 0);
    ExpectPoint(p.Vertex(2), 4, 3);

    CPolyLine bent = Make({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
    ASSERT_EQ(bent.Simplify(0.1), GEO_OK);
    // Each zigzag vertex is 1 off its neighbours' chord, well over the 0.1 tolerance, so all
    // vertices are kept.
    EXPECT_EQ(bent.Size(), 5);
}

TEST(CPolyLine, ClosedAndProjected) {
    CPolyLine ring = Make({{0, 0, 1}, {2, 0, 2}, {2, 2, 3}, {0, 0, 1}});
    EXPECT_EQ(ring.Closed(), 1);
    // A last vertex 1e-6 off the first already counts as open.
    ring.Vertex(3).x = 1e-6;
    EXPECT_EQ(ring.Closed(), 0);

    const CPlane xy;
    // Projecting onto the default plane zeroes z here. The caller owns and deletes the returned
    // curve.
    CCurve* flat = ring.ProjectTo(xy, nullptr, false);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->Type(), TYPE_POLYLINE);
    const CPolyLine& f = static_cast<const CPolyLine&>(*flat);
    ASSERT_EQ(f.Size(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(f.Vertex(k).x, ring.Vertex(k).x, 1e-12);
        EXPECT_NEAR(f.Vertex(k).y, ring.Vertex(k).y, 1e-12);
        EXPECT_NEAR(f.Vertex(k).z, 0.0, 1e-12);
    }
    delete flat;
}

TEST(CPolyLine, VerticesTravelInThePointArrayByteForm) {
    const CPolyLine p = Make({{1, 2, 3}, {4, 5, 6}, {-7, 8.5, 1e-300}});
    std::vector<char> bytes(static_cast<size_t>(p.GetStreamSize()));
    char* out = bytes.data();
    ASSERT_EQ(p.Write(out), GEO_OK);
    // Write advances the pointer by exactly GetStreamSize bytes.
    ASSERT_EQ(out, bytes.data() + bytes.size());
    const char* in = bytes.data();
    long status = -5;
    const CPointArray back(in, bytes.data() + bytes.size(), status);
    ASSERT_EQ(status, GEO_OK);
    ASSERT_EQ(back.Size(), 3);
    for (int k = 0; k < 3; ++k) {
        // Exact comparison, including for 1e-300, shows that the coordinates make the round trip
        // bit for bit.
        EXPECT_EQ(back[k].x, p.Vertex(k).x);
        EXPECT_EQ(back[k].y, p.Vertex(k).y);
        EXPECT_EQ(back[k].z, p.Vertex(k).z);
    }
}
