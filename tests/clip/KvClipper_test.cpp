#include "clip/KvClipper.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "support/ClipRegionRings.h"
#include "support/PolygonOracle.h"

namespace {

using cliptest::Ring;
using cliptest::Rings;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using cliptest::setRegion;
using cliptest::square;

// Output of the contour form, owned.
struct Contours {
    bool ok = false;
    std::int32_t count = 0;
    std::unique_ptr<tagPOINT[]> points;
    std::unique_ptr<std::int32_t[]> counts;
    OracleRings rings() const { return toOracle(points.get(), counts.get(), count); }
};

Contours clip(const KvClipper& clipper, const tagPOINT* points, std::int32_t n) {
    Contours c;
    tagPOINT* p = nullptr;
    std::int32_t* k = nullptr;
    c.ok = clipper.clipPolygon(points, n, p, k, c.count);
    c.points.reset(p);
    c.counts.reset(k);
    return c;
}
Contours clip(const KvClipper& clipper, const Ring& ring) {
    return clip(clipper, ring.data(), static_cast<std::int32_t>(ring.size()));
}

// Output of the triangle forms, owned.
struct Triangles {
    bool ok = false;
    std::int32_t count = 0;
    std::unique_ptr<tagPOINT[]> points;
    int covering(double x, double y) const {
        int n = 0;
        for (std::int32_t k = 0; k < count; ++k) {
            const tagPOINT* t = points.get() + 3 * k;
            if (insideTriangle({double(t[0].x), double(t[0].y)}, {double(t[1].x), double(t[1].y)},
                               {double(t[2].x), double(t[2].y)}, x, y))
                ++n;
        }
        return n;
    }
};

Triangles triangulate(const KvClipper& clipper, const Rings& rings) {
    Ring points;
    std::vector<std::int32_t> counts;
    for (const Ring& r : rings) {
        points.insert(points.end(), r.begin(), r.end());
        counts.push_back(static_cast<std::int32_t>(r.size()));
    }
    Triangles t;
    tagPOINT* p = nullptr;
    t.ok = rings.size() == 1
               ? clipper.clipPolygonToTriangles(points.data(), counts[0], p, t.count)
               : clipper.clipRingsToTriangles(points.data(), counts.data(),
                                              static_cast<std::int32_t>(counts.size()), p, t.count);
    t.points.reset(p);
    return t;
}

// The main oracle: random regions (several rings, holes, self-overlapping
// rings) and random subjects, integer coordinates of both signs. A sample
// point well away from every edge is covered by the emitted contours (even-
// odd) and by exactly one emitted triangle exactly when it is inside both the
// region and the subject by the even-odd rule. The margin covers the
// rounding of output vertices to whole device units.
TEST(KvClipper, ClipsLikeEvenOddSampling) {
    std::mt19937 rng(7031);
    std::uniform_int_distribution<int> coord(-1200, 1200);
    constexpr double kMargin = 4.0;
    int insideSeen = 0, outsideSeen = 0;
    for (int trial = 0; trial < 80; ++trial) {
        Rings region;
        switch (trial % 4) {
            case 0:  // a ring with a hole
                region = {randomStarRing(rng, 12, 0, 0, 700, 1000),
                          randomStarRing(rng, 7, 50, -30, 150, 400)};
                break;
            case 1:  // disjoint rings
                region = {randomStarRing(rng, 6, -600, -500, 200, 500),
                          randomStarRing(rng, 9, 600, 500, 200, 500)};
                break;
            case 2:  // a self-overlapping ring
                region = {randomTangledRing(rng, 7, -1000, 1000)};
                break;
            default:  // overlapping rings, one tangled
                region = {randomStarRing(rng, 5, -200, 0, 300, 800),
                          randomTangledRing(rng, 5, -900, 900), square(-300, -300, 300, 300)};
        }
        KvClipper clipper;
        setRegion(clipper, region);
        const Rings subject = trial % 3 == 0
                                  ? Rings{randomTangledRing(rng, 4 + trial % 6, -1100, 1100)}
                                  : Rings{randomStarRing(rng, 3 + trial % 10, coord(rng) / 3.0,
                                                         coord(rng) / 3.0, 100, 1100)};
        // Several rings read as one polygon (triangle form only).
        const Rings subjectRings = {subject[0], randomStarRing(rng, 5, 0, 0, 50, 600)};

        const Contours contours = clip(clipper, subject[0]);
        const Triangles triangles = triangulate(clipper, subject);
        const Triangles ringTriangles = triangulate(clipper, subjectRings);
        const OracleRings regionO = toOracle(region), subjectO = toOracle(subject),
                          subjectRingsO = toOracle(subjectRings);
        const OracleRings emitted = contours.rings();
        bool anyInside = false;
        for (int s = 0; s < 300; ++s) {
            const double x = coord(rng) + 0.25, y = coord(rng) + 0.25;
            if (distanceToRings(regionO, x, y) < kMargin ||
                distanceToRings(subjectRingsO, x, y) < kMargin)
                continue;
            const bool inRegion = insideEvenOdd(regionO, x, y);
            const bool want = inRegion && insideEvenOdd(subjectO, x, y);
            const bool wantRings = inRegion && insideEvenOdd(subjectRingsO, x, y);
            anyInside = anyInside || want;
            (want ? insideSeen : outsideSeen)++;
            ASSERT_EQ(insideEvenOdd(emitted, x, y), want)
                << "trial " << trial << " at " << x << "," << y;
            ASSERT_EQ(triangles.covering(x, y), want ? 1 : 0) << "trial " << trial;
            ASSERT_EQ(ringTriangles.covering(x, y), wantRings ? 1 : 0) << "trial " << trial;
        }
        // An intersection with inside samples is reported as drawn.
        if (anyInside) {
            EXPECT_TRUE(contours.ok);
            EXPECT_TRUE(triangles.ok);
        }
        if (!contours.ok) {
            EXPECT_EQ(contours.count, 0);
            EXPECT_EQ(contours.points, nullptr);
            EXPECT_EQ(contours.counts, nullptr);
        }
    }
    // The sampler saw both answers plenty of times.
    EXPECT_GT(insideSeen, 1000);
    EXPECT_GT(outsideSeen, 1000);
}

TEST(KvClipper, TriangleInsideComesBackWhole) {
    KvClipper clipper;
    setRegion(clipper, {square(0, 0, 100, 100)});
    const Ring tri = {{10, 10}, {60, 20}, {30, 70}};
    const Contours c = clip(clipper, tri);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.count, 1);
    ASSERT_EQ(c.counts[0], 3);
    // The same three points, as a rotation of the input or of its reverse.
    Ring got(c.points.get(), c.points.get() + 3);
    Ring rev(tri.rbegin(), tri.rend());
    auto same = [](const tagPOINT& a, const tagPOINT& b) { return a.x == b.x && a.y == b.y; };
    bool match = false;
    for (int r = 0; r < 3; ++r) {
        Ring rot = got;
        std::rotate(rot.begin(), rot.begin() + r, rot.end());
        match = match || std::equal(rot.begin(), rot.end(), tri.begin(), same) ||
                std::equal(rot.begin(), rot.end(), rev.begin(), same);
    }
    EXPECT_TRUE(match);
}

TEST(KvClipper, EmptyIntersectionsGiveFalseAndNoArrays) {
    KvClipper clipper;
    const Ring tri = {{10, 10}, {60, 20}, {30, 70}};
    // No region stored.
    EXPECT_FALSE(clip(clipper, tri).ok);
    EXPECT_FALSE(triangulate(clipper, {tri}).ok);
    // Wholly outside.
    setRegion(clipper, {square(100, 100, 200, 200)});
    const Contours c = clip(clipper, tri);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.points, nullptr);
    EXPECT_EQ(c.counts, nullptr);
    const Triangles t = triangulate(clipper, {tri});
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.points, nullptr);
}

TEST(KvClipper, RegionWithHoleGivesTwoContoursOrTheRingBetween) {
    KvClipper clipper;
    setRegion(clipper, {square(0, 0, 100, 100), square(30, 30, 70, 70)});
    const Ring big = square(-10, -10, 50, 110);  // covers the left half, hole included
    const Contours c = clip(clipper, big);
    ASSERT_TRUE(c.ok);
    // The left part of the region has the left part of the hole as a notch,
    // not as a hole: it comes back as one contour.
    EXPECT_EQ(c.count, 1);

    const Ring all = square(-10, -10, 110, 110);
    const Contours whole = clip(clipper, all);
    ASSERT_TRUE(whole.ok);
    ASSERT_EQ(whole.count, 2);  // outer and hole, each its own polygon
    EXPECT_EQ(whole.counts[0] + whole.counts[1], 8);

    const Triangles t = triangulate(clipper, {all});
    ASSERT_TRUE(t.ok);
    double area = 0;
    for (std::int32_t k = 0; k < t.count; ++k) {
        const tagPOINT* p = t.points.get() + 3 * k;
        area += std::fabs(double(p[1].x - p[0].x) * (p[2].y - p[0].y) -
                          double(p[2].x - p[0].x) * (p[1].y - p[0].y)) /
                2;
    }
    EXPECT_DOUBLE_EQ(area, 100.0 * 100 - 40.0 * 40);
    EXPECT_EQ(t.covering(50, 50), 0);
    EXPECT_EQ(t.covering(15, 50), 1);
}

TEST(KvClipper, RegionStoreTransitions) {
    KvClipper clipper;
    EXPECT_FALSE(clipper.hasRegion());
    clipper.setRegion(nullptr, nullptr, 0);  // clearing an empty store is harmless
    EXPECT_FALSE(clipper.hasRegion());

    setRegion(clipper, {square(0, 0, 10, 10), square(20, 0, 30, 10)});
    ASSERT_TRUE(clipper.hasRegion());
    EXPECT_EQ(clipper.region().num_contours, 2);
    EXPECT_EQ(clipper.region().hole[1], 0);  // every ring goes in as an outer contour
    EXPECT_EQ(clipper.region().contour[1].vertex[2].x, 30.0);

    // Points but no rings, or no counts: nothing changes.
    const tagPOINT p{5, 5};
    const std::uint32_t three = 3;
    clipper.setRegion(&p, &three, 0);
    clipper.setRegion(&p, nullptr, 4);
    EXPECT_EQ(clipper.region().num_contours, 2);

    // Null points clear, whatever the counts say.
    clipper.setRegion(nullptr, &three, 1);
    EXPECT_FALSE(clipper.hasRegion());
    EXPECT_EQ(clipper.region().contour, nullptr);
    EXPECT_EQ(clipper.region().hole, nullptr);
}

// Rings of 0, 1 or 2 vertices in a region enclose nothing; with a real ring
// beside them, that ring alone decides.
TEST(KvClipper, DegenerateRegionRings) {
    const Ring tri = {{10, 10}, {60, 20}, {30, 70}};
    for (const Rings& region : {Rings{{}}, Rings{{{5, 5}}}, Rings{{{0, 0}, {90, 90}}},
                                Rings{{}, {{5, 5}}, {{0, 0}, {90, 90}}}}) {
        KvClipper clipper;
        setRegion(clipper, region);
        EXPECT_TRUE(clipper.hasRegion());
        EXPECT_FALSE(clip(clipper, tri).ok);
        EXPECT_FALSE(triangulate(clipper, {tri}).ok);
        Rings withSquare = region;
        withSquare.push_back(square(0, 0, 100, 100));
        setRegion(clipper, withSquare);
        EXPECT_EQ(clip(clipper, tri).count, 1);
    }
}

TEST(KvClipper, BadSubjectsGiveFalse) {
    KvClipper clipper;
    setRegion(clipper, {square(0, 0, 100, 100)});
    const Ring tri = {{10, 10}, {60, 20}, {30, 70}};
    struct Case {
        const tagPOINT* points;
        std::int32_t count;
    };
    const Case cases[] = {{nullptr, 3},    {tri.data(), -1}, {tri.data(), kMin},
                          {tri.data(), 0}, {tri.data(), 1},  {tri.data(), 2}};
    for (const Case& c : cases) {
        EXPECT_FALSE(clip(clipper, c.points, c.count).ok) << c.count;
        tagPOINT* out = nullptr;
        std::int32_t n = 0;
        EXPECT_FALSE(clipper.clipPolygonToTriangles(c.points, c.count, out, n)) << c.count;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(n, 0);
    }

    // Several rings: null arrays, no ring, a negative count, or counts whose
    // total leaves the 32-bit range are refused before anything is read.
    const std::int32_t counts[] = {3, -3};
    const std::int32_t huge[] = {kMax, kMax};
    tagPOINT* out = nullptr;
    std::int32_t n = 0;
    EXPECT_FALSE(clipper.clipRingsToTriangles(nullptr, counts, 1, out, n));
    EXPECT_FALSE(clipper.clipRingsToTriangles(tri.data(), nullptr, 1, out, n));
    EXPECT_FALSE(clipper.clipRingsToTriangles(tri.data(), counts, 0, out, n));
    EXPECT_FALSE(clipper.clipRingsToTriangles(tri.data(), counts, -1, out, n));
    EXPECT_FALSE(clipper.clipRingsToTriangles(tri.data(), counts, 2, out, n));
    EXPECT_FALSE(clipper.clipRingsToTriangles(tri.data(), huge, 2, out, n));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(n, 0);
}

// A count the store cannot hold never reaches the ring reader: the region is
// cleared and std::bad_alloc thrown, as for a failed allocation.
TEST(KvClipper, OversizedRegionCountsAreRefusedAndClear) {
    const tagPOINT pts[3] = {{0, 0}, {10, 0}, {0, 10}};
    struct Case {
        std::vector<std::uint32_t> counts;
        std::uint32_t ringCount;
    };
    const Case cases[] = {
        {{0x80000000u}, 1},     // a vertex count above INT32_MAX
        {{0xFFFFFFFFu}, 1},     // would be -1 as a signed count
        {{3, 0x7FFFFFFFu}, 2},  // a total above INT32_MAX
        {{3}, 0x80000000u},     // a ring count above INT32_MAX
    };
    for (const Case& c : cases) {
        KvClipper clipper;
        setRegion(clipper, {square(0, 0, 10, 10)});
        ASSERT_TRUE(clipper.hasRegion());
        EXPECT_THROW(clipper.setRegion(pts, c.counts.data(), c.ringCount), std::bad_alloc);
        EXPECT_FALSE(clipper.hasRegion());
        EXPECT_EQ(clipper.region().contour, nullptr);
        EXPECT_EQ(clipper.region().hole, nullptr);
        // Still usable afterwards.
        setRegion(clipper, {square(0, 0, 10, 10)});
        EXPECT_TRUE(clip(clipper, Ring(pts, pts + 3)).ok);
    }
}

TEST(KvClipper, ManyReplacementsDoNotGrowTheHeap) {
    KvClipper clipper;
    std::mt19937 rng(1);
    const Rings a = {square(0, 0, 100, 100), square(10, 10, 20, 20),
                     randomStarRing(rng, 40, 0, 0, 10, 50)};
    const Rings b = {square(-5, -5, 5, 5)};
    auto replaceMany = [&](int times) {
        for (int i = 0; i < times; ++i) {
            setRegion(clipper, i % 2 ? a : b);
            if (i % 7 == 0) clipper.setRegion(nullptr, nullptr, 0);
        }
        setRegion(clipper, b);
    };
    replaceMany(200);  // the allocator settles its own bookkeeping first
    const std::size_t before = mallinfo2().uordblks;
    replaceMany(5000);
    // A leaked region would add kilobytes per replacement.
    EXPECT_LE(mallinfo2().uordblks, before + 256);
}

// Contours, polylines and triangle vertices round alike: halves away from
// zero, a sum above the int32 range clamped to INT32_MAX, one below it (or
// NaN) giving INT32_MIN.
TEST(KvClipper, RoundToDevice) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        std::int32_t out;
    };
    const Case cases[] = {
        {0.0, 0},
        {0.4, 0},
        {0.5, 1},
        {2.5, 3},
        {-0.4, 0},
        {-0.5, -1},
        {-1.6, -2},
        {-1.7, -2},
        {-2.5, -3},
        {-8.0, -8},
        {-100.0, -100},
        {2147483646.4, 2147483646},
        {2147483646.6, kMax},
        {2147483647.0, kMax},
        {2147483647.4, kMax},
        {2147483648.0, kMax},
        {1e300, kMax},
        {inf, kMax},
        {-2147483647.6, kMin},
        {-2147483648.0, kMin},
        {-2147483648.4, kMin},
        {-2147483649.0, kMin},
        {-1e300, kMin},
        {-inf, kMin},
        {nan, kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KvClipper::roundToDevice(c.in), c.out) << c.in;
        EXPECT_EQ(KvClipper::roundTriangleVertex(c.in), c.out) << c.in;
    }
}

// Triangles at negative device coordinates stay where they were drawn and
// inside the region: a square inside the region keeps its whole corners, and
// a polygon covering the region is cut at its edge x = -100, not beyond.
TEST(KvClipper, TrianglesKeepNegativeCoordinates) {
    KvClipper clipper;
    setRegion(clipper, {square(-400, -400, -100, -100)});
    const Triangles inner = triangulate(clipper, {square(-350, -350, -150, -150)});
    ASSERT_TRUE(inner.ok);
    ASSERT_EQ(inner.count, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(inner.points[i].x == -350 || inner.points[i].x == -150) << inner.points[i].x;
        EXPECT_TRUE(inner.points[i].y == -350 || inner.points[i].y == -150) << inner.points[i].y;
    }

    const Triangles cover = triangulate(clipper, {{{-1000, -1000}, {500, -1000}, {-1000, 500}}});
    ASSERT_TRUE(cover.ok);
    ASSERT_GE(cover.count, 1);
    for (std::int32_t i = 0; i < 3 * cover.count; ++i) {
        EXPECT_TRUE(cover.points[i].x >= -400 && cover.points[i].x <= -100) << cover.points[i].x;
        EXPECT_TRUE(cover.points[i].y >= -400 && cover.points[i].y <= -100) << cover.points[i].y;
    }
}

// Crossings at fractional negative coordinates: the region's edge y = 0 cuts
// the subject's edges at x = -6.4 and x = -1.6 (by hand). Contours round to
// the nearest unit, halves away from zero, triangle vertices too.
TEST(KvClipper, RoundsFractionalNegativeCrossings) {
    KvClipper clipper;
    setRegion(clipper, {square(-10, 0, 10, 10)});
    const Ring subject = {{-4, -6}, {0, 4}, {-8, 4}};
    auto sorted = [](Ring r) {
        std::sort(r.begin(), r.end(), [](const tagPOINT& a, const tagPOINT& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        return r;
    };
    const Contours c = clip(clipper, subject);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.count, 1);
    ASSERT_EQ(c.counts[0], 4);
    const Ring got = sorted(Ring(c.points.get(), c.points.get() + 4));
    const Ring want = sorted({{-6, 0}, {-2, 0}, {0, 4}, {-8, 4}});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
    }

    const Triangles t = triangulate(clipper, {subject});
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.count, 2);
    Ring corners(t.points.get(), t.points.get() + 6);
    corners = sorted(corners);
    corners.erase(
        std::unique(corners.begin(), corners.end(),
                    [](const tagPOINT& a, const tagPOINT& b) { return a.x == b.x && a.y == b.y; }),
        corners.end());
    ASSERT_EQ(corners.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, want[i].x);
        EXPECT_EQ(corners[i].y, want[i].y);
    }
}

// The extreme device coordinates survive a clip: a contour vertex at
// INT32_MAX stays there (its sum is clamped), one at INT32_MIN stays there,
// and so do triangle vertices.
TEST(KvClipper, RoundsAtTheEdgesOfTheDeviceRange) {
    KvClipper clipper;
    setRegion(clipper, {square(kMin, kMin, kMax, kMax)});
    const Ring subject = {{kMax - 100, kMax - 100}, {kMax, kMax - 100}, {kMax, kMax}};
    const Contours c = clip(clipper, subject);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.count, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(c.points[i].x, kMax - 100);
        EXPECT_GE(c.points[i].y, kMax - 100);
    }
    EXPECT_TRUE(std::any_of(c.points.get(), c.points.get() + 3,
                            [](const tagPOINT& p) { return p.x == kMax && p.y == kMax; }));

    const Ring low = {{kMin, kMin}, {kMin + 100, kMin}, {kMin, kMin + 100}};
    const Contours lc = clip(clipper, low);
    ASSERT_TRUE(lc.ok);
    EXPECT_TRUE(std::any_of(lc.points.get(), lc.points.get() + 3,
                            [](const tagPOINT& p) { return p.x == kMin && p.y == kMin; }));
    const Triangles lt = triangulate(clipper, {low});
    ASSERT_TRUE(lt.ok);
    ASSERT_EQ(lt.count, 1);
    EXPECT_TRUE(std::any_of(lt.points.get(), lt.points.get() + 3,
                            [](const tagPOINT& p) { return p.x == kMin && p.y == kMin; }));
    const Triangles ht = triangulate(clipper, {subject});
    ASSERT_TRUE(ht.ok);
    EXPECT_TRUE(std::any_of(ht.points.get(), ht.points.get() + 3,
                            [](const tagPOINT& p) { return p.x == kMax && p.y == kMax; }));
}

}  // namespace
