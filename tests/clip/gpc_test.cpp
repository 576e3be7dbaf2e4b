#include "clip/gpc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/PolygonOracle.h"

namespace {

// A gpc_polygon view of rings held in vectors (the layer only reads inputs).
struct GpcInput {
    explicit GpcInput(const OracleRings& rings) {
        for (const OracleRing& ring : rings) {
            vertices.emplace_back();
            for (const OraclePoint& p : ring) vertices.back().push_back({p.x, p.y});
        }
        for (auto& v : vertices) lists.push_back({static_cast<int>(v.size()), v.data()});
        holes.assign(lists.size(), 0);
        polygon = {static_cast<int>(lists.size()), holes.data(), lists.data()};
    }
    std::vector<std::vector<gpc_vertex>> vertices;
    std::vector<gpc_vertex_list> lists;
    std::vector<int> holes;
    gpc_polygon polygon{};
};

OracleRings ringsOf(const gpc_polygon& p) {
    OracleRings out;
    for (int i = 0; i < p.num_contours; ++i) {
        out.emplace_back();
        for (int j = 0; j < p.contour[i].num_vertices; ++j)
            out.back().push_back({p.contour[i].vertex[j].x, p.contour[i].vertex[j].y});
    }
    return out;
}

int trianglesCovering(const gpc_tristrip& t, double x, double y) {
    int n = 0;
    for (int i = 0; i < t.num_strips; ++i) {
        const gpc_vertex* v = t.strip[i].vertex;
        EXPECT_EQ(t.strip[i].num_vertices, 3);
        if (insideTriangle({v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}, x, y)) ++n;
    }
    return n;
}

// Total area of the triangles; each must be counter-clockwise.
double tristripArea(const gpc_tristrip& t) {
    double area = 0;
    for (int i = 0; i < t.num_strips; ++i) {
        const gpc_vertex* v = t.strip[i].vertex;
        const double twice =
            (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        EXPECT_GT(twice, 0.0);
        area += twice / 2;
    }
    return area;
}

OracleRing randomRealRing(std::mt19937& rng, int n, bool star) {
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    std::uniform_real_distribution<double> r(20.0, 90.0);
    OracleRing ring;
    for (int i = 0; i < n; ++i) {
        if (star) {
            const double a = 2 * 3.14159265358979 * i / n;
            const double rad = r(rng);
            ring.push_back({rad * std::cos(a) + u(rng) / 10, rad * std::sin(a) + u(rng) / 10});
        } else {
            ring.push_back({u(rng), u(rng)});
        }
    }
    return ring;
}

// Every operation, read by the even-odd rule on both sides, against a point
// sampler: a point well away from all edges is in the result (and in exactly
// one of its triangles) exactly when the operation's truth table says so.
TEST(GpcLayer, BooleanOperationsAndTriangulationMatchEvenOddSampling) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coord(-110.0, 110.0);
    const gpc_op ops[] = {GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION};
    for (int trial = 0; trial < 60; ++trial) {
        OracleRings a, b;
        const int ringsA = 1 + trial % 3, ringsB = 1 + (trial / 3) % 2;
        for (int i = 0; i < ringsA; ++i)
            a.push_back(randomRealRing(rng, 3 + (i + trial) % 9, i == 0));
        for (int i = 0; i < ringsB; ++i)
            b.push_back(randomRealRing(rng, 3 + (i * 5 + trial) % 8, trial % 2 == 0));
        GpcInput ga(a), gb(b);
        for (gpc_op op : ops) {
            gpc_polygon result{};
            gpc_polygon_clip(op, &ga.polygon, &gb.polygon, &result);
            gpc_tristrip strips{};
            gpc_polygon_to_tristrip(&result, &strips);
            const OracleRings out = ringsOf(result);
            int checked = 0;
            for (int s = 0; s < 400 && checked < 120; ++s) {
                const double x = coord(rng), y = coord(rng);
                if (distanceToRings(a, x, y) < 0.01 || distanceToRings(b, x, y) < 0.01) continue;
                ++checked;
                const bool inA = insideEvenOdd(a, x, y), inB = insideEvenOdd(b, x, y);
                const bool want = op == GPC_DIFF  ? (inA && !inB)
                                  : op == GPC_INT ? (inA && inB)
                                  : op == GPC_XOR ? (inA != inB)
                                                  : (inA || inB);
                ASSERT_EQ(insideEvenOdd(out, x, y), want)
                    << "trial " << trial << " op " << op << " at " << x << "," << y;
                ASSERT_EQ(trianglesCovering(strips, x, y), want ? 1 : 0)
                    << "trial " << trial << " op " << op << " at " << x << "," << y;
            }
            gpc_free_tristrip(&strips);
            gpc_free_polygon(&result);
        }
    }
}

TEST(GpcLayer, FlagsHolesOfTheResult) {
    // Ring flags of the input do not matter; the nested ring is a hole by the
    // even-odd rule and comes back flagged.
    GpcInput a({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {6, 3}, {6, 6}, {3, 6}}});
    a.holes = {1, 0};
    gpc_polygon result{};
    gpc_polygon_clip(GPC_UNION, &a.polygon, nullptr, &result);
    ASSERT_EQ(result.num_contours, 2);
    int holes = 0;
    for (int i = 0; i < 2; ++i) {
        const bool small = std::fabs(result.contour[i].vertex[0].x - 4.5) < 2;
        EXPECT_EQ(result.hole[i], small ? 1 : 0);
        holes += result.hole[i];
    }
    EXPECT_EQ(holes, 1);
    gpc_free_polygon(&result);
    EXPECT_EQ(result.num_contours, 0);
    EXPECT_EQ(result.contour, nullptr);
    EXPECT_EQ(result.hole, nullptr);
}

TEST(GpcLayer, TriangulationReadsSharedAndOverlappingEdgesByParity) {
    struct Case {
        OracleRings rings;
        double area;  // even-odd area, by hand
    };
    // The rows reach each way the layer triangulates: contours apart or
    // meeting at vertices (the plain triangulation), sharing or overlapping
    // edges (the one counting contours per edge), crossing (exact crossings).
    const Case cases[] = {
        // A square with a square hole that touches nothing.
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, 84},
        // A triangle whose vertex lies inside an edge of a square.
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10, 5}, {15, 0}, {15, 10}}}, 125},
        // Two squares sharing an edge: both inside, the shared edge cancels.
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}}, 200},
        // Overlapping squares: the overlap is outside.
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 0}, {15, 0}, {15, 10}, {5, 10}}}, 100},
        // The same ring twice: nothing inside.
        {{{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}}, 0},
        // A bow tie: two triangles of area 25 each.
        {{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 50},
        // Repeated vertices, the first one also closing the ring.
        {{{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 0}}}, 50},
        // A square with a square hole sharing the corner (0,0).
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, 84},
        // A flat triangle and a segment there and back, crossing far from the
        // origin: nothing is inside. A crossing rounded to doubles splits the
        // flat triangle's overlapping edges differently, and the walk then
        // marked billions of square units as inside.
        {{{{16, -10}, {-15, -2147483651}, {-46, -4294967292}},
          {{19, -2147483652}, {-16, -16}, {-16, -16}, {-16, -16}}},
         0},
    };
    for (const Case& c : cases) {
        GpcInput in(c.rings);
        gpc_tristrip strips{};
        gpc_polygon_to_tristrip(&in.polygon, &strips);
        EXPECT_NEAR(tristripArea(strips), c.area, 1e-9);
        gpc_free_tristrip(&strips);
    }
}

TEST(GpcLayer, DegenerateInputGivesEmptyResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OracleRings degenerate[] = {
        {},
        {{}},
        {{{1, 1}}},
        {{{0, 0}, {5, 5}}},
        {{{0, 0}, {5, 5}, {10, 10}}},  // collinear
        {{{0, 0}, {5, 0}, {nan, 5}}},  // not a number
    };
    const GpcInput square({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    for (const OracleRings& rings : degenerate) {
        GpcInput in(rings);
        gpc_polygon result{};
        gpc_polygon_clip(GPC_UNION, &in.polygon, nullptr, &result);
        EXPECT_EQ(result.num_contours, 0);
        EXPECT_EQ(result.contour, nullptr);
        gpc_tristrip strips{};
        gpc_polygon_to_tristrip(&in.polygon, &strips);
        EXPECT_EQ(strips.num_strips, 0);
        EXPECT_EQ(strips.strip, nullptr);
        // As an operand it counts as nothing.
        gpc_polygon_clip(GPC_UNION, const_cast<gpc_polygon*>(&square.polygon), &in.polygon,
                         &result);
        EXPECT_EQ(result.num_contours, 1);
        gpc_free_polygon(&result);
    }
    // Beyond the range the Boolean operation accepts: left out there (the
    // triangulation has no such limit).
    GpcInput huge({{{0, 0}, {1e300, 0}, {0, 1e300}}});
    gpc_polygon result{};
    gpc_polygon_clip(GPC_UNION, &huge.polygon, nullptr, &result);
    EXPECT_EQ(result.num_contours, 0);

    gpc_polygon_clip(GPC_INT, nullptr, nullptr, nullptr);  // no result record: nothing happens
    gpc_polygon_to_tristrip(nullptr, nullptr);
    gpc_free_polygon(nullptr);
    gpc_free_tristrip(nullptr);
}

// Every vertex of a result lies in the box where a true result lies, also
// where Clipper's crossing of long, nearly parallel edges comes out past the
// ends of both edges: the operands' box for a union or an exclusive or ...
TEST(GpcLayer, ResultsStayInsideTheOperandsBox) {
    const GpcInput in({{{16, 3}, {4294967296.0, -2147483644}, {1.0625, -2147483650}},
                       {{4294967296.0, -2147483644}, {1, -2147483652}, {-16, -16}, {-16, -16}}});
    for (const gpc_op op : {GPC_UNION, GPC_XOR}) {
        gpc_polygon result{};
        gpc_polygon_clip(op, const_cast<gpc_polygon*>(&in.polygon), nullptr, &result);
        EXPECT_GT(result.num_contours, 0);
        for (const OracleRing& ring : ringsOf(result)) {
            for (const OraclePoint& p : ring) {
                EXPECT_GE(p.x, -16.0);
                EXPECT_LE(p.x, 4294967296.0);
                EXPECT_GE(p.y, -2147483652.0);
                EXPECT_LE(p.y, 3.0);
            }
        }
        gpc_free_polygon(&result);
    }
}

// ... and both operands' boxes for an intersection. Device coordinates: two
// long, nearly horizontal edges of the clip polygon cross at about (32, 0),
// outside the region, and Clipper's rounding of their crossings with the
// region's edges put a vertex at (31, 0).
TEST(GpcLayer, IntersectionStaysInsideBothBoxes) {
    const GpcInput region({{{-12, -15},
                            {0, -2147483648.0},
                            {-16, -2147483648.0},
                            {-2147483646, 16},
                            {16, 40},
                            {-16, -12},
                            {-10, -10}}});
    const GpcInput polygon({{{-5, 0},
                             {-13, -2147483648.0},
                             {44, 0},
                             {-2147483645, -1},
                             {-2147483648.0, -13},
                             {32, 0},
                             {32, 32},
                             {-2147483646, 16},
                             {16, 40},
                             {-16, -12},
                             {-10, -10}}});
    gpc_polygon result{};
    gpc_polygon_clip(GPC_INT, const_cast<gpc_polygon*>(&region.polygon),
                     const_cast<gpc_polygon*>(&polygon.polygon), &result);
    EXPECT_GT(result.num_contours, 0);
    for (const OracleRing& ring : ringsOf(result)) {
        for (const OraclePoint& p : ring) {
            EXPECT_GE(p.x, -2147483646.0);
            EXPECT_LE(p.x, 16.0);
            EXPECT_GE(p.y, -2147483648.0);
            EXPECT_LE(p.y, 40.0);
        }
    }
    gpc_free_polygon(&result);
}

// Two edges crossing at a shallow angle: the crossing vertex must stay within
// a thousandth of a unit of the exact crossing (1e6/3, 1).
TEST(GpcLayer, ShallowCrossingsStayNearTheExactPoint) {
    const GpcInput wedge({{{0, 0}, {1000000, 3}, {1000000, -1000}}});
    const GpcInput band({{{0, 1}, {1000000, 1}, {1000000, 1000}, {0, 1000}}});
    gpc_polygon result{};
    gpc_polygon_clip(GPC_INT, const_cast<gpc_polygon*>(&wedge.polygon),
                     const_cast<gpc_polygon*>(&band.polygon), &result);
    ASSERT_EQ(result.num_contours, 1);
    const long double exactX = 1000000.0L / 3.0L;
    bool found = false;
    for (int j = 0; j < result.contour[0].num_vertices; ++j) {
        const gpc_vertex v = result.contour[0].vertex[j];
        if (std::fabs(v.x - 333333.0) < 10) {
            found = true;
            EXPECT_NEAR(static_cast<double>(v.x - exactX), 0.0, 1e-3);
            EXPECT_NEAR(v.y, 1.0, 1e-3);
        }
    }
    EXPECT_TRUE(found);
    gpc_free_polygon(&result);
}

}  // namespace
