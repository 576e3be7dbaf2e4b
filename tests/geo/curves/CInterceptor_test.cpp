#include "geo/curves/CInterceptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CUnboundedLine.h"

namespace {

CPolyLine Make(const std::vector<C3Point>& vertices) {
    CPolyLine p;
    for (const C3Point& v : vertices) EXPECT_EQ(p.Add(v), GEO_OK);
    return p;
}

// The square [-1, 1]^2, closed, counter-clockwise.
CPolyLine Square() { return Make({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}); }

// The textbook even-odd crossing test for the ray from q along dir, done in
// the probe's own frame in long double: x' along dir, y' across it.
bool InsideByCrossings(const CPolyLine& ring, const C3Point& q, const C3Point& dir) {
    const long double len = std::sqrt(static_cast<long double>(dir.x) * dir.x +
                                      static_cast<long double>(dir.y) * dir.y);
    const long double ux = dir.x / len, uy = dir.y / len;
    auto frame = [&](const C3Point& p, long double& x, long double& y) {
        const long double dx = static_cast<long double>(p.x) - q.x;
        const long double dy = static_cast<long double>(p.y) - q.y;
        x = dx * ux + dy * uy;
        y = -dx * uy + dy * ux;
    };
    bool inside = false;
    for (int k = 1; k < ring.Size(); ++k) {
        long double ax, ay, bx, by;
        frame(ring.Vertex(k - 1), ax, ay);
        frame(ring.Vertex(k), bx, by);
        if ((ay > 0) != (by > 0) && 0 < ax + (bx - ax) * (0 - ay) / (by - ay)) inside = !inside;
    }
    return inside;
}

}  // namespace

TEST(CInterceptor, FeedVertexReportsStrictSignChanges) {
    const CRay probe(C3Point(0, 0, 0), C3Point(2, 0, 0));
    long status = -5;
    CInterceptor feed(probe, status);
    ASSERT_EQ(status, GEO_OK);
    double r = 7, w = 7;
    EXPECT_EQ(feed.FeedVertex(C3Point(0, -1, 0), r, w), 0);  // first vertex: no edge yet
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(w, 0.0);
    // The edge (0, -1) -> (2, 3) meets y = 0 at x = 0.5, a quarter along it;
    // the earlier vertex weighs 3/4 there; the probe's speed is 2.
    ASSERT_EQ(feed.FeedVertex(C3Point(2, 3, 0), r, w), 1);
    EXPECT_DOUBLE_EQ(w, 0.75);
    EXPECT_DOUBLE_EQ(r, 0.25);
    // A vertex on the carrier line changes no sign: neither of its edges
    // crosses.
    EXPECT_EQ(feed.FeedVertex(C3Point(5, 0, 0), r, w), 0);
    EXPECT_EQ(feed.FeedVertex(C3Point(6, -2, 0), r, w), 0);
    // Behind the origin the parameter is negative.
    ASSERT_EQ(feed.FeedVertex(C3Point(-6, 2, 0), r, w), 1);
    EXPECT_DOUBLE_EQ(r, 0.0);  // (6, -2) -> (-6, 2) crosses at the origin
    EXPECT_DOUBLE_EQ(w, 0.5);

    const CRay still(C3Point(1, 1, 0), C3Point(1e-5, 0, 0));
    CInterceptor refused(still, status);
    EXPECT_EQ(status, GEO_DEGENERATE);
}

TEST(CInterceptor, SquareCountsAndNearestCrossings) {
    CPolyLine square = Square();
    struct Case {
        C3Point origin, direction;
        int count;
        double nearestAhead, farthestAhead, nearestBehind, farthestBehind;
    } cases[] = {
        // From the centre: one crossing each way.
        {{0, 0, 0}, {1, 0, 0}, 1, 1, 1, -1, -1},
        // Along the diagonal through two corners: the corners lie on the
        // carrier line, so no edge changes sign.
        {{0, 0, 0}, {1, 1, 0}, 0, 1e30, -1e30, -1e30, 1e30},
        // From outside, looking away: both crossings lie behind.
        {{3, 0, 0}, {1, 0, 0}, 0, 1e30, -1e30, -2, -4},
        // From outside, looking in, with a probe of speed 2.
        {{-3, 0.5, 0}, {2, 0, 0}, 2, 1, 2, -1e30, 1e30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y);
        const CRay probe(c.origin, c.direction);
        int count = 0;
        ASSERT_EQ(square.CountIntercepts(probe, count), GEO_OK);
        EXPECT_EQ(count, c.count);
        double na = 1e30, fa = -1e30, nb = -1e30, fb = 1e30;
        ASSERT_EQ(square.NearestIntercept(probe, 0, &na, &fa, &nb, &fb), GEO_OK);
        EXPECT_DOUBLE_EQ(na, c.nearestAhead);
        EXPECT_DOUBLE_EQ(fa, c.farthestAhead);
        EXPECT_DOUBLE_EQ(nb, c.nearestBehind);
        EXPECT_DOUBLE_EQ(fb, c.farthestBehind);
    }
    // Counts accumulate over several curves of one boundary; null outputs
    // are skipped.
    const CRay probe(C3Point(0, 0, 0), C3Point(1, 0, 0));
    int count = 5;
    ASSERT_EQ(square.CountIntercepts(probe, count), GEO_OK);
    EXPECT_EQ(count, 6);
    double na = 0.5;
    ASSERT_EQ(square.NearestIntercept(probe, 0, &na, nullptr, nullptr, nullptr), GEO_OK);
    EXPECT_EQ(na, 0.5);
    // A probe without direction is refused before anything is counted.
    const CRay still(C3Point(0, 0, 0), C3Point(0, 0, 0));
    count = 3;
    EXPECT_EQ(square.CountIntercepts(still, count), GEO_DEGENERATE);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(square.NearestIntercept(still, 0, &na, nullptr, nullptr, nullptr), GEO_DEGENERATE);
}

TEST(CInterceptor, CounterIgnoresVertexHitsOriginAndRepeats) {
    const CRay probe(C3Point(0, 0, 0), C3Point(1, 0, 0));
    struct Case {
        const char* what;
        std::vector<C3Point> vertices;
        int count;
    } cases[] = {
        {"same place twice", {{1, -1, 0}, {1, 1, 0}, {1, -1, 0}}, 1},
        {"within 1e-9", {{1, -1, 0}, {1, 1, 0}, {1 + 5e-10, -1, 0}}, 1},
        {"1e-8 apart", {{1, -1, 0}, {1, 1, 0}, {1 + 2e-8, -1, 0}}, 2},
        {"at the origin", {{0, -1, 0}, {0, 1, 0}}, 0},
        {"just ahead of the origin", {{2e-9, -1, 0}, {2e-9, 1, 0}}, 1},
        // Edges that barely reach across the line cross it within 1e-9 (in
        // edge weight) of a vertex: at the far end, then at the near end.
        {"at the far vertex", {{3, -1, 0}, {3, 1e-10, 0}}, 0},
        {"at the near vertex", {{3, 1e-10, 0}, {3, -1, 0}}, 0},
        {"behind", {{-1, -1, 0}, {-1, 1, 0}, {-2, -1, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPolyLine p = Make(c.vertices);
        long status = -5;
        CPolyInterceptsCounter counter(p, probe, status);
        ASSERT_EQ(status, GEO_OK);
        ASSERT_EQ(counter.Run(), GEO_OK);
        EXPECT_EQ(counter.Size(), c.count);
        for (int k = 1; k < counter.Size(); ++k) EXPECT_LT(counter[k - 1], counter[k]);
    }
}

TEST(CInterceptor, NearestKeepsAZeroFoundEarlier) {
    CPolyLine square = Square();
    const CUnboundedLine probe(C3Point(0, 0, 0), C3Point(1, 0, 0));
    for (int keepZero : {0, 1}) {
        SCOPED_TRACE(keepZero);
        double na = 0.0, fa = 0.0, nb = 0.0, fb = 0.0;
        ASSERT_EQ(square.NearestIntercept(probe, keepZero, &na, &fa, &nb, &fb), GEO_OK);
        EXPECT_EQ(na, 0.0);  // no crossing ahead is nearer than 0
        EXPECT_EQ(nb, 0.0);
        EXPECT_EQ(fa, keepZero ? 0.0 : 1.0);
        EXPECT_EQ(fb, keepZero ? 0.0 : -1.0);
    }
    // A crossing exactly at the origin updates both groups.
    CPolyLine through = Make({{0, -1, 0}, {0, 1, 0}});
    double na = 1e30, fa = -1e30, nb = -1e30, fb = 1e30;
    ASSERT_EQ(through.NearestIntercept(probe, 0, &na, &fa, &nb, &fb), GEO_OK);
    EXPECT_EQ(na, 0.0);
    EXPECT_EQ(fa, 0.0);
    EXPECT_EQ(nb, 0.0);
    EXPECT_EQ(fb, 0.0);
}

TEST(CInterceptor, SegmentCountsInClosedForm) {
    const CLine segment(C3Point(1, -1, 0), C3Point(1, 1, 0));
    struct Case {
        const char* what;
        C3Point origin, direction;
        bool unbounded;
        long status;
        int added;
    } cases[] = {
        {"crossing ahead", {0, 0, 0}, {1, 0, 0}, false, GEO_OK, 1},
        {"crossing behind a ray", {2, 0, 0}, {1, 0, 0}, false, GEO_OK, 0},
        {"behind, unbounded probe", {2, 0, 0}, {1, 0, 0}, true, GEO_OK, 1},
        {"beside the segment", {0, 2, 0}, {1, 0, 0}, false, GEO_OK, 0},
        {"parallel", {0, 0, 0}, {0, 1, 0}, false, GEO_NO_RESULT, 0},
        {"through the start point", {0, -1, 0}, {1, 0, 0}, false, GEO_NO_RESULT, 0},
        {"through the end point", {0, 0, 0}, {1, 1, 0}, false, GEO_NO_RESULT, 0},
        {"within 1e-9 of the end", {0, 1 - 1e-10, 0}, {1, 0, 0}, false, GEO_NO_RESULT, 0},
        {"just outside the end", {0, 1 + 1e-10, 0}, {1, 0, 0}, false, GEO_NO_RESULT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int count = 4;
        long status;
        if (c.unbounded) {
            const CUnboundedLine probe(c.origin, c.direction);
            status = const_cast<CLine&>(segment).CountIntercepts(probe, count);
        } else {
            const CRay probe(c.origin, c.direction);
            status = const_cast<CLine&>(segment).CountIntercepts(probe, count);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(count, 4 + c.added);
    }
}

TEST(CInterceptor, ParityAgreesWithThePlainCrossingTest) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    int polylineProbes = 0;
    int segmentProbes = 0;
    for (int round = 0; round < 200; ++round) {
        // A random closed ring, self-crossings allowed: even-odd is defined
        // for any closed ring.
        const int n = 3 + round % 12;
        CPolyLine ring;
        for (int k = 0; k < n; ++k) ring.Add(C3Point(coord(rng), coord(rng), 0));
        ring.Add(ring.Vertex(0));
        for (int probeIndex = 0; probeIndex < 10; ++probeIndex) {
            const C3Point q(1.2 * coord(rng), 1.2 * coord(rng), 0);
            const double a = angle(rng);
            const C3Point dir(std::cos(a), std::sin(a), 0);
            const CRay probe(q, dir);
            const bool expected = InsideByCrossings(ring, q, dir);

            int count = 0;
            ASSERT_EQ(ring.CountIntercepts(probe, count), GEO_OK);
            EXPECT_EQ(count % 2 == 1, expected) << "round " << round;
            ++polylineProbes;

            // Edge by edge through the segment form; a probe through an edge's
            // end point asks for another probe.
            int segmentCount = 0;
            bool retry = false;
            for (int k = 1; k < ring.Size() && !retry; ++k) {
                CLine edge(ring.Vertex(k - 1), ring.Vertex(k));
                retry = edge.CountIntercepts(probe, segmentCount) == GEO_NO_RESULT;
            }
            if (retry) continue;
            EXPECT_EQ(segmentCount % 2 == 1, expected) << "round " << round;
            ++segmentProbes;
        }
    }
    EXPECT_GT(segmentProbes, polylineProbes * 9 / 10);
}
