#include "clip/RegionCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "clip/KvClipper.h"
#include "support/ClipRegionRings.h"
#include "support/PolygonOracle.h"

namespace {

using ClipperLib::IntPoint;
using cliptest::Ring;
using cliptest::Rings;
using cliptest::setRegion;
using cliptest::square;

constexpr double kGrid = 1024.0;  // the polygon layer's grid steps per unit
constexpr ClipperLib::cInt kScale = 1024;

std::vector<IntPoint> toInt(const Ring& ring) {
    std::vector<IntPoint> out;
    for (const tagPOINT& p : ring) out.emplace_back(p.x, p.y);
    return out;
}

CutBox boxOf(const std::vector<IntPoint>& v, int first, int last) {
    CutBox box;
    for (int j = first; j <= last; ++j) {
        const IntPoint& p = v[static_cast<std::size_t>(j) % v.size()];
        box.add(p.X, p.Y);
    }
    return box;
}

// The boxes of the runs of edges RegionCut keeps, built here independently.
std::vector<CutBox> runBoxes(const std::vector<IntPoint>& v, int runEdges) {
    std::vector<CutBox> runs;
    const int n = static_cast<int>(v.size());
    for (int first = 0; first < n; first += runEdges)
        runs.push_back(boxOf(v, first, std::min(first + runEdges, n)));
    return runs;
}

OracleRings oracleOfPath(const ClipperLib::Path& path, double scale) {
    OracleRing ring;
    for (const IntPoint& p : path) ring.push_back({p.X / scale, p.Y / scale});
    return {ring};
}

// A zigzag star: long, nearly radial edges, as a spiky host region.
Ring zigzagStar(int n, double cx, double cy, double r) {
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n, radius = (i % 2 == 0) ? r : r / 3.0;
        ring.push_back({static_cast<std::int32_t>(std::lround(cx + radius * std::cos(a))),
                        static_cast<std::int32_t>(std::lround(cy + radius * std::sin(a)))});
    }
    return ring;
}

// The cut ring's even-odd reading equals the input ring's at every sample
// inside the box off the input ring (farther than the rounding of crossings
// to the grid), with run boxes and without; no vertex of the cut lies
// outside the box.
TEST(BoxCut, KeepsEvenOddParityInsideTheBox) {
    std::mt19937 rng(1807);
    std::uniform_int_distribution<int> coord(-1000, 1000), side(2, 600);
    int samples = 0, inside = 0, passing = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Ring ring;
        switch (trial % 4) {
            case 0:
                ring = randomTangledRing(rng, 3 + trial % 20, -1000, 1000);
                break;
            case 1:
                ring = randomStarRing(rng, 5 + trial % 40, 0, 0, 200, 1000);
                break;
            case 2:
                ring = zigzagStar(200 + 2 * (trial % 50), coord(rng) / 4, coord(rng) / 4, 900);
                break;
            default:  // a ring that goes round the box several times
                for (int turn = 0; turn < 3; ++turn)
                    for (const tagPOINT& p : randomStarRing(rng, 9, 0, 0, 700, 1000))
                        ring.push_back(p);
        }
        const std::vector<IntPoint> v = toInt(ring);
        const int n = static_cast<int>(v.size());
        CutBox box;
        const int x0 = coord(rng), y0 = coord(rng);
        box.add(x0, y0);
        box.add(x0 + side(rng), y0 + side(rng));
        const std::vector<CutBox> runs = runBoxes(v, RegionCut::kRunEdges);

        BoxCutter cutter(box, kScale);
        ClipperLib::Path plain, withRuns;
        if (cutter.cutRing(v.data(), n, boxOf(v, 0, n - 1), nullptr, 0, plain) ==
            BoxCutter::RingCut::kWhole)
            continue;  // not worth cutting: the ring itself
        const std::int64_t passedBefore = cutter.runsPassed();
        cutter.cutRing(v.data(), n, boxOf(v, 0, n - 1), runs.data(), RegionCut::kRunEdges,
                       withRuns);
        if (cutter.runsPassed() > passedBefore) ++passing;
        for (const ClipperLib::Path* path : {&plain, &withRuns})
            for (const IntPoint& p : *path)
                ASSERT_TRUE(p.X >= box.x0 * kScale && p.X <= box.x1 * kScale &&
                            p.Y >= box.y0 * kScale && p.Y <= box.y1 * kScale)
                    << "trial " << trial << " vertex " << p.X << "," << p.Y;
        const OracleRings input = toOracle({ring});
        const OracleRings a = oracleOfPath(plain, kScale), b = oracleOfPath(withRuns, kScale);
        std::uniform_real_distribution<double> sx(box.x0, box.x1), sy(box.y0, box.y1);
        for (int s = 0; s < 60; ++s) {
            const double x = sx(rng) + 1e-3, y = sy(rng) + 1e-3;
            if (x >= box.x1 || y >= box.y1 || distanceToRings(input, x, y) < 1e-2) continue;
            const bool want = insideEvenOdd(input, x, y);
            ++samples;
            inside += want ? 1 : 0;
            ASSERT_EQ(insideEvenOdd(a, x, y), want) << "trial " << trial << " at " << x << "," << y;
            ASSERT_EQ(insideEvenOdd(b, x, y), want) << "trial " << trial << " at " << x << "," << y;
        }
    }
    EXPECT_GT(samples, 10000);
    EXPECT_GT(inside, 2000);
    EXPECT_GT(passing, 50);  // runs were passed over
}

// Small cases whose cut is known: what became of the ring and a vertex the
// cut must hold (a corner passed or the box's outline).
TEST(BoxCut, PassesCornersAndOutlinesRingsAroundTheBox) {
    CutBox box;
    box.add(0, 0);
    box.add(10, 10);
    struct Case {
        const char* what;
        Ring ring;
        BoxCutter::RingCut want;
        IntPoint mustHold;  // ignored for omitted rings
    };
    const Case cases[] = {
        {"ring far away", square(100, 100, 200, 200), BoxCutter::RingCut::kOmitted, {}},
        {"ring inside", square(2, 2, 8, 8), BoxCutter::RingCut::kWhole, {2, 2}},
        {"ring round the box", square(-50, -50, 50, 50), BoxCutter::RingCut::kOutline, {10, 10}},
        // A U around the box: its box holds the cut box, no edge reaches it,
        // the box lies outside.
        {"U round the box",
         {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, 20}, {20, 20}, {20, -20}, {-50, -20}},
         BoxCutter::RingCut::kOmitted,
         {}},
        // One edge passes the upper left corner from the left side to the
        // top, another reaches the box.
        {"edge past a corner", {{-20, 5}, {5, 30}, {5, 5}}, BoxCutter::RingCut::kCut, {0, 10}},
        // An edge from below left to above right passing the lower right.
        {"edge past two corners", {{-5, -30}, {40, 15}, {5, 5}}, BoxCutter::RingCut::kCut, {10, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<IntPoint> v = toInt(c.ring);
        const int n = static_cast<int>(v.size());
        BoxCutter cutter(box, 1);
        ClipperLib::Path out;
        EXPECT_EQ(cutter.cutRing(v.data(), n, boxOf(v, 0, n - 1), nullptr, 0, out), c.want)
            << c.what;
        if (c.want == BoxCutter::RingCut::kOmitted) {
            EXPECT_TRUE(out.empty()) << c.what;
        } else {
            EXPECT_NE(std::find(out.begin(), out.end(), c.mustHold), out.end()) << c.what;
        }
    }
}

// Even-odd area of device contours: the sum of signed areas, as the
// Boolean engine hands out outer contours and holes with opposite windings.
double signedArea(const OracleRings& rings) {
    long double sum = 0;
    for (const OracleRing& r : rings)
        for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
            sum += static_cast<long double>(r[j].x) * r[i].y -
                   static_cast<long double>(r[i].x) * r[j].y;
    return static_cast<double>(sum / 2);
}

double perimeter(const OracleRings& rings) {
    double sum = 0;
    for (const OracleRing& r : rings)
        for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
            sum += std::hypot(r[i].x - r[j].x, r[i].y - r[j].y);
    return sum;
}

// The polygon layer on the whole stored region: the path every call took
// before the region was cut.
OracleRings layerResult(const KvClipper& clipper, const Ring& subject) {
    gpc_vertex_list contour{static_cast<int>(subject.size()), nullptr};
    std::vector<gpc_vertex> vertices;
    for (const tagPOINT& p : subject) vertices.push_back({double(p.x), double(p.y)});
    contour.vertex = vertices.data();
    int hole = 0;
    gpc_polygon input{1, &hole, &contour};
    gpc_polygon result{0, nullptr, nullptr};
    gpc_polygon_clip(GPC_INT, const_cast<gpc_polygon*>(&clipper.region()), &input, &result);
    OracleRings out;
    for (int i = 0; i < result.num_contours; ++i) {
        OracleRing ring;
        for (int j = 0; j < result.contour[i].num_vertices; ++j)
            ring.push_back({double(KvClipper::roundToDevice(result.contour[i].vertex[j].x)),
                            double(KvClipper::roundToDevice(result.contour[i].vertex[j].y))});
        if (ring.size() >= 3) out.push_back(ring);
    }
    gpc_free_polygon(&result);
    return out;
}

struct Drawn {
    bool ok = false;
    OracleRings contours;
    OracleRings triangles;  // each a ring of three
};

Drawn draw(const KvClipper& clipper, const Ring& subject) {
    Drawn d;
    tagPOINT* points = nullptr;
    std::int32_t* counts = nullptr;
    std::int32_t n = 0;
    d.ok = clipper.clipPolygon(subject.data(), static_cast<std::int32_t>(subject.size()), points,
                               counts, n);
    const std::unique_ptr<tagPOINT[]> ownPoints(points);
    const std::unique_ptr<std::int32_t[]> ownCounts(counts);
    d.contours = toOracle(points, counts, n);
    tagPOINT* tri = nullptr;
    std::int32_t triangles = 0;
    clipper.clipPolygonToTriangles(subject.data(), static_cast<std::int32_t>(subject.size()), tri,
                                   triangles);
    const std::unique_ptr<tagPOINT[]> ownTri(tri);
    for (std::int32_t k = 0; k < triangles; ++k)
        d.triangles.push_back({{double(tri[3 * k].x), double(tri[3 * k].y)},
                               {double(tri[3 * k + 1].x), double(tri[3 * k + 1].y)},
                               {double(tri[3 * k + 2].x), double(tri[3 * k + 2].y)}});
    return d;
}

// Triangles covering (x, y); those rounded flat cover nothing (the oracle's
// test would count a point triangle as covering every point).
int covering(const OracleRings& triangles, double x, double y) {
    int n = 0;
    for (const OracleRing& t : triangles) {
        const double twiceArea =
            (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
        if (twiceArea != 0 && insideTriangle(t[0], t[1], t[2], x, y)) ++n;
    }
    return n;
}

Rings randomRegion(std::mt19937& rng, int kind) {
    std::uniform_int_distribution<int> c(-3000, 3000);
    switch (kind) {
        case 0:  // simple, many vertices, spiky
            return {zigzagStar(400, 0, 0, 10000)};
        case 1:  // simple and smooth
            return {randomStarRing(rng, 600, 0, 0, 9000, 10000)};
        case 2: {  // ten rings of a hundred vertices
            Rings rings;
            for (int i = 0; i < 10; ++i)
                rings.push_back(randomStarRing(rng, 100, c(rng) * 2, c(rng) * 2, 1500, 3500));
            return rings;
        }
        case 3:  // holed
            return {randomStarRing(rng, 300, 0, 0, 8000, 10000),
                    randomStarRing(rng, 120, c(rng), c(rng), 2000, 5000)};
        default:  // self-overlapping
            return {randomTangledRing(rng, 40, -10000, 10000)};
    }
}

Ring randomSubject(std::mt19937& rng, int kind) {
    std::uniform_int_distribution<int> c(-9000, 9000), n(4, 8);
    switch (kind) {
        case 0:  // small, about 1% of the region's box
            return randomStarRing(rng, n(rng), c(rng), c(rng), 500, 1000);
        case 1:  // straddling the region's border
            return randomStarRing(rng, 30, 9000, c(rng), 1000, 4000);
        case 2:  // outside
            return randomStarRing(rng, n(rng), 30000, c(rng), 500, 1000);
        case 3:  // covering the region
            return randomStarRing(rng, 12, 0, 0, 15000, 20000);
        case 4:  // large and spiky
            return zigzagStar(300, c(rng) / 3, c(rng) / 3, 12000);
        default: {  // self-overlapping, small
            const int count = n(rng), lo = c(rng);
            return randomTangledRing(rng, count, lo, lo + 2000);
        }
    }
}

// Randomised equivalence with the polygon layer on the whole region: the
// even-odd areas agree within what rounding to whole units can move, and
// every sample farther than two units from every edge is inside both
// results or neither, for contours and for triangles.
TEST(RegionCut, ClipsAsThePolygonLayerOnTheWholeRegion) {
    std::mt19937 rng(2718);
    constexpr double kMargin = 2.0;
    int inside = 0, outside = 0;
    for (int trial = 0; trial < 60; ++trial) {
        KvClipper clipper;
        const Rings region = randomRegion(rng, trial % 5);
        setRegion(clipper, region);
        const Ring subject = randomSubject(rng, trial % 6);
        const OracleRings want = layerResult(clipper, subject);
        const Drawn got = draw(clipper, subject);
        ASSERT_EQ(got.ok, !want.empty()) << "trial " << trial;
        const double bound = 1.0 + perimeter(want) + perimeter(got.contours);
        EXPECT_NEAR(signedArea(got.contours), signedArea(want), bound) << "trial " << trial;

        double x0 = subject[0].x, x1 = x0, y0 = subject[0].y, y1 = y0;
        for (const tagPOINT& p : subject)
            x0 = std::min<double>(x0, p.x), x1 = std::max<double>(x1, p.x),
            y0 = std::min<double>(y0, p.y), y1 = std::max<double>(y1, p.y);
        std::uniform_real_distribution<double> sx(x0, x1), sy(y0, y1);
        for (int k = 0; k < 200; ++k) {
            const double x = sx(rng), y = sy(rng);
            if (distanceToRings(want, x, y) <= kMargin ||
                distanceToRings(got.contours, x, y) <= kMargin)
                continue;
            const bool in = insideEvenOdd(want, x, y);
            (in ? inside : outside)++;
            ASSERT_EQ(insideEvenOdd(got.contours, x, y), in)
                << "trial " << trial << " at " << x << "," << y;
            ASSERT_EQ(covering(got.triangles, x, y), in ? 1 : 0)
                << "trial " << trial << " at " << x << "," << y;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

// Each way through the fast path, and the fall-back, is taken by a case
// meant for it, and gives the polygon layer's answer.
TEST(RegionCut, TakesEachWayWhereItApplies) {
    constexpr std::int32_t kFar = (1 << 29) + 1;  // beyond the cutter's exact range
    struct Case {
        const char* what;
        Rings region;
        Ring subject;
        RegionCut::Outcome outcome;
        std::int64_t RegionCut::Tally::*way;  // a count that must grow
    };
    const Case cases[] = {
        {"ring whose box misses is left out",
         {square(0, 0, 100, 100), square(1000, 1000, 1100, 1100)},
         square(10, 10, 20, 20),
         RegionCut::Outcome::kClipped,
         &RegionCut::Tally::ringsOmitted},
        {"ring crossing the subject's box is cut",
         {zigzagStar(400, 0, 0, 10000)},
         square(8000, -200, 8600, 200),
         RegionCut::Outcome::kClipped,
         &RegionCut::Tally::ringsCut},
        {"ring round the subject's box is its outline",
         {square(-5000, -5000, 5000, 5000)},
         square(10, 10, 20, 20),
         RegionCut::Outcome::kClipped,
         &RegionCut::Tally::ringsOutlined},
        {"ring inside the subject's box is kept whole",
         {square(10, 10, 20, 20)},
         square(0, 0, 100, 100),
         RegionCut::Outcome::kClipped,
         &RegionCut::Tally::ringsWhole},
        {"ring reaching a little past the subject's box goes whole",
         {square(0, 0, 100, 100)},
         square(-10, -10, 90, 90),
         RegionCut::Outcome::kClipped,
         &RegionCut::Tally::ringsWhole},
        {"large subject is cut to the region's box",
         {square(0, 0, 100, 100)},
         zigzagStar(300, 3000, 50, 5000),
         RegionCut::Outcome::kClipped,
         &RegionCut::Tally::ringsCut},
        {"boxes apart: empty",
         {square(0, 0, 100, 100)},
         square(200, 200, 300, 300),
         RegionCut::Outcome::kEmpty,
         nullptr},
        {"region far out: the general path",
         {square(0, 0, kFar, 100)},
         square(10, 10, 20, 20),
         RegionCut::Outcome::kFallBack,
         &RegionCut::Tally::fallBacks},
        {"subject far out: the general path",
         {square(0, 0, 100, 100)},
         square(10, 10, kFar, 20),
         RegionCut::Outcome::kFallBack,
         &RegionCut::Tally::fallBacks},
        {"subject without vertices: the general path",
         {square(0, 0, 100, 100)},
         {},
         RegionCut::Outcome::kFallBack,
         &RegionCut::Tally::fallBacks},
    };
    for (const Case& c : cases) {
        KvClipper clipper;
        setRegion(clipper, c.region);
        RegionCut cut;
        cut.build(clipper.region());
        const std::int32_t count = static_cast<std::int32_t>(c.subject.size());
        const tagPOINT none{0, 0};
        EXPECT_EQ(cut.intersect(c.subject.empty() ? &none : c.subject.data(), &count, 1), c.outcome)
            << c.what;
        if (c.way != nullptr) EXPECT_GT(cut.tally().*c.way, 0) << c.what;

        // The clipper, whichever way it went, draws what the layer draws.
        if (c.subject.empty()) continue;
        const OracleRings want = layerResult(clipper, c.subject);
        const Drawn got = draw(clipper, c.subject);
        EXPECT_EQ(got.ok, !want.empty()) << c.what;
        EXPECT_NEAR(signedArea(got.contours), signedArea(want), 1e-9 + perimeter(want)) << c.what;
    }
}

// The result stays on the polygon layer's grid and inside both operands'
// boxes, as the layer's does.
TEST(RegionCut, ResultStaysInsideBothBoxes) {
    KvClipper clipper;
    setRegion(clipper, {zigzagStar(500, 0, 0, 10000)});
    RegionCut cut;
    cut.build(clipper.region());
    const Ring subject = square(-3000, -700, 9000, 900);
    const std::int32_t count = 4;
    ASSERT_EQ(cut.intersect(subject.data(), &count, 1), RegionCut::Outcome::kClipped);
    for (const ClipperLib::Path& path : cut.result()) {
        EXPECT_GE(path.size(), 3u);
        for (const IntPoint& p : path) {
            EXPECT_GE(p.X, -3000 * kGrid);
            EXPECT_LE(p.X, 9000 * kGrid);
            EXPECT_GE(p.Y, -700 * kGrid);
            EXPECT_LE(p.Y, 900 * kGrid);
        }
    }
}

}  // namespace
