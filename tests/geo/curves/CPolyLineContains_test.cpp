#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geo/curves/CPolyLine.h"
#include "support/PolygonOracle.h"

namespace {

struct XY {
    double x, y;
};

// The closed polyline through the points and back to the first.
CPolyLine closed(const std::vector<XY>& points) {
    CPolyLine outline;
    for (const XY& p : points) outline.Add(C3Point(p.x, p.y, 0));
    outline.Add(C3Point(points[0].x, points[0].y, 0));
    return outline;
}

TEST(CPolyLineContainsPoint, EdgesVerticesAndRaysThroughVertices) {
    const std::vector<XY> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<XY> triangle = {{0, 0}, {10, 0}, {0, 10}};
    // Apex (10, 5) a local top, and the same with the apex first.
    const std::vector<XY> top = {{5, 0}, {15, 0}, {10, 5}};
    const std::vector<XY> topFirst = {{10, 5}, {5, 0}, {15, 0}};
    const std::vector<XY> bottomFirst = {{10, 5}, {15, 10}, {5, 10}};
    // A diamond starting at its right corner: the ray passes through it.
    const std::vector<XY> diamond = {{10, 5}, {5, 10}, {0, 5}, {5, 0}};
    // A notch down from the top to (10, 5), a local bottom inside the ray's
    // way; and a spike up from the bottom to (10, 5), a local top.
    const std::vector<XY> notch = {{0, 0}, {20, 0}, {20, 10}, {10, 5}, {0, 10}};
    const std::vector<XY> spike = {{0, 0}, {10, 5}, {20, 0}, {20, 10}, {0, 10}};
    // A step whose horizontal edge lies on the ray.
    const std::vector<XY> step = {{0, 0}, {20, 0}, {20, 5}, {10, 5}, {10, 10}, {0, 10}};
    // A plateau top: both ends of a horizontal edge are upper ends.
    const std::vector<XY> plateau = {{0, 0}, {10, 5}, {20, 5}, {30, 0}, {30, 10}, {0, 10}};
    // A sloped edge across the device range, y = x / 2, with the inside
    // above.
    const std::vector<XY> long_ = {{-2e9, -1e9}, {2e9, 1e9}, {-2e9, 1e9}};
    // Collinear and repeated vertices on the right edge.
    const std::vector<XY> repeated = {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {10, 10}, {0, 10}};
    struct Case {
        const char* what;
        const std::vector<XY>* outline;
        XY q;
        bool inside;
    };
    const Case cases[] = {
        {"inside", &square, {5, 5}, true},
        {"outside", &square, {15, 5}, false},
        {"on a vertical edge", &square, {10, 5}, true},
        {"on a horizontal edge", &square, {5, 0}, true},
        {"on the closing edge", &square, {0, 5}, true},
        {"at a vertex", &square, {10, 10}, true},
        {"at the first vertex", &square, {0, 0}, true},
        {"within 1e-9 of an edge", &square, {10 + 5e-10, 5}, true},
        {"just off an edge", &square, {10 + 1e-6, 5}, false},
        {"on a sloped edge", &triangle, {5, 5}, true},
        {"just off a sloped edge", &triangle, {5.0001, 5}, false},
        {"on a sloped edge's extension", &triangle, {-1, 11}, false},
        {"on a long sloped edge", &long_, {1.5e9, 0.75e9}, true},
        {"a unit above a long sloped edge", &long_, {1.5e9, 0.75e9 + 1}, true},
        {"a unit below a long sloped edge", &long_, {1.5e9, 0.75e9 - 1}, false},
        {"level with a local top", &top, {0, 5}, false},
        {"level with a local top that is the first vertex", &topFirst, {0, 5}, false},
        {"level with a local bottom that is the first vertex", &bottomFirst, {0, 5}, false},
        {"ray through the first vertex", &diamond, {2, 5}, true},
        {"ray through two vertices", &diamond, {-3, 5}, false},
        {"inside, ray through a local bottom", &notch, {2, 5}, true},
        {"inside, ray through a local top", &spike, {2, 5}, true},
        {"outside, ray through a local top", &spike, {-2, 5}, false},
        {"in the spike's shadow", &spike, {10, 4}, false},
        {"ray along a step", &step, {2, 5}, true},
        {"outside, ray along a step", &step, {-2, 5}, false},
        {"under a plateau", &plateau, {2, 5}, true},
        {"ray along a plateau from outside", &plateau, {-2, 5}, false},
        {"ray through collinear and repeated vertices", &repeated, {2, 5}, true},
        {"level with a repeated vertex", &repeated, {2, 10}, true},
    };
    for (const Case& k : cases) {
        const CPolyLine outline = closed(*k.outline);
        EXPECT_EQ(outline.ContainsPoint(C3Point(k.q.x, k.q.y, 0)), k.inside) << k.what;
    }
    EXPECT_FALSE(CPolyLine().ContainsPoint(C3Point(0, 0, 0)));
    CPolyLine single;
    single.Add(C3Point(1, 1, 0));
    EXPECT_FALSE(single.ContainsPoint(C3Point(1, 1, 0)));
}

// Integer rings and integer points: rays run through vertices all the time.
// Away from the outline the answer is the even-odd rule's.
TEST(CPolyLineContainsPoint, AgreesWithEvenOddOffTheOutline) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-30, 30);
    int compared = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const std::vector<tagPOINT> ring = trial % 2
                                               ? randomStarRing(rng, 3 + trial % 11, 0, 0, 5, 25)
                                               : randomTangledRing(rng, 3 + trial % 7, -25, 25);
        std::vector<XY> points;
        for (const tagPOINT& p : ring) points.push_back({double(p.x), double(p.y)});
        const CPolyLine outline = closed(points);
        const OracleRings oracle = toOracle({ring});
        for (int i = 0; i < 60; ++i) {
            const double x = coord(rng), y = coord(rng);
            if (distanceToRings(oracle, x, y) < 1e-6) continue;
            EXPECT_EQ(outline.ContainsPoint(C3Point(x, y, 0)), insideEvenOdd(oracle, x, y))
                << "trial " << trial << " at " << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 5000);
}

}  // namespace
