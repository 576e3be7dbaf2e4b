#include "geo/curves/CPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CLinearizeSink.h"

namespace {

CPolyLine Make(const std::vector<C3Point>& vertices) {
    CPolyLine p;
    for (const C3Point& v : vertices) EXPECT_EQ(p.Add(v), GEO_OK);
    return p;
}

void ExpectPoint(const C3Point& got, double x, double y, double z = 0.0) {
    EXPECT_DOUBLE_EQ(got.x, x);
    EXPECT_DOUBLE_EQ(got.y, y);
    EXPECT_DOUBLE_EQ(got.z, z);
}

// Records what a linearization hands over; fails the call numbered failAt.
struct RecordingSink : CLinearizeSink {
    int skip = 0;
    int failAt = -1;
    std::vector<C3Point> points;
    std::vector<double> params;
    int SkipFirstPoint() override { return skip; }
    long AddPoint(const C3Point& p, double t) override {
        if (static_cast<int>(points.size()) == failAt) return 77;
        points.push_back(p);
        params.push_back(t);
        return GEO_OK;
    }
    long MoveTo(const C3Point&, double) override { return -1; }
    long AddRayPoint(const C3Point&, const C3Point&) override { return -1; }
};

}  // namespace

TEST(CPolyLine, ConstructionAppendAndVertexAccess) {
    CPolyLine empty;
    EXPECT_EQ(empty.VertexCount(), 0);
    EXPECT_EQ(empty.SegmentCount(), -1);

    long status = -5;
    CPolyLine reserved(8, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_EQ(reserved.Size(), 0);
    EXPECT_GE(reserved.Capacity(), 8);
    for (int k = 0; k < 12; ++k) ASSERT_EQ(reserved.Add(C3Point(k, 2.0 * k, 0)), GEO_OK);
    EXPECT_EQ(reserved.SegmentCount(), 11);
    for (int k = 0; k < 12; ++k) ExpectPoint(reserved.Vertex(k), k, 2.0 * k);
    EXPECT_DOUBLE_EQ(reserved.End(), 11.0);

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
    a.Vertex(1).x = 9.0;
    for (const CPolyLine* copy : {&b, &c, &d}) {
        ASSERT_EQ(copy->Size(), 3);
        EXPECT_EQ(copy->Vertex(1).x, 1.0);
        EXPECT_EQ(copy->GetUserData(), 42);
    }
    CCurve* clone = a.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Type(), TYPE_POLYLINE);
    C3Point p;
    EXPECT_EQ(clone->Evaluate(1.0, p), GEO_OK);
    EXPECT_EQ(p.x, 9.0);
    delete clone;
}

TEST(CPolyLine, EvaluationFollowsSegmentsAndExtrapolatesEnds) {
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
    EXPECT_EQ(empty.MoveEndPoint(-1, C3Point(1, 1, 1)), GEO_DEGENERATE);
}

TEST(CPolyLine, TrimKeepsTheRequestedPart) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        double next = -7;
        EXPECT_EQ(p.NextBreakParameter(c.t, next), c.status);
        EXPECT_EQ(next, c.next);
    }

    CRealArray seeds;
    ASSERT_EQ(p.GetSeedParameters(seeds, nullptr, nullptr), GEO_OK);
    ASSERT_EQ(seeds.Size(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(seeds[k], k);
}

TEST(CPolyLine, OrientationOfOutlines) {
    // Counter-clockwise unit square in a y-up plane, then the same reversed.
    CPolyLine square = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    EXPECT_FALSE(square.IsClockwise());
    ASSERT_EQ(square.Reverse(), GEO_OK);
    EXPECT_TRUE(square.IsClockwise());
    ExpectPoint(square.Vertex(1), 0, 1);
    EXPECT_FALSE(Make({{3, 3, 0}}).IsClockwise());
}

TEST(CPolyLine, LinearizeHandsOverVerticesInOrder) {
    const CPolyLine p = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    RecordingSink sink;
    ASSERT_EQ(p.Linearize(0.1, nullptr, sink), GEO_OK);
    ASSERT_EQ(sink.points.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        ExpectPoint(sink.points[k], p.Vertex(k).x, p.Vertex(k).y);
        EXPECT_EQ(sink.params[k], 0.0);
    }

    RecordingSink continuing;
    continuing.skip = 1;
    const double unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const CAffine shift(unit, C3Point(10, 0, 0));
    ASSERT_EQ(p.Linearize(0.1, &shift, continuing), GEO_OK);
    ASSERT_EQ(continuing.points.size(), 3u);
    ExpectPoint(continuing.points[0], 11, 0);

    RecordingSink failing;
    failing.failAt = 2;
    EXPECT_EQ(p.Linearize(0.1, nullptr, failing), 77);
    EXPECT_EQ(failing.points.size(), 2u);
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
        ASSERT_EQ(sink.points.size(), c.expected.size());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(sink.points[k].x, c.expected[k].x);
            EXPECT_EQ(sink.points[k].y, c.expected[k].y);
        }
    }
    // The fraction at to snaps even for the first vertex above the range.
    RecordingSink sink;
    ASSERT_EQ(p.LinearizeRange(0.5, 0.9999999995, 0.1, nullptr, sink), GEO_OK);
    ASSERT_EQ(sink.points.size(), 2u);
    EXPECT_EQ(sink.points[1].x, 1.0);
}

TEST(CPolyLine, ExtentsTransformAndTranslate) {
    CPolyLine p = Make({{0, 0, 0}, {3, -1, 2}, {1, 4, -2}});
    CExtents box;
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
    ASSERT_EQ(p.Transform(shift), GEO_OK);
    ExpectPoint(p.Vertex(1), 3, -1, 2);

    ASSERT_EQ(p.MoveEndPoint(-1, C3Point(9, 9, 9)), GEO_OK);
    ASSERT_EQ(p.MoveEndPoint(0, C3Point(8, 8, 8)), GEO_OK);
    ExpectPoint(p.Vertex(0), 9, 9, 9);
    ExpectPoint(p.Vertex(2), 8, 8, 8);
    EXPECT_EQ(p.Complexity(), 3);
}
