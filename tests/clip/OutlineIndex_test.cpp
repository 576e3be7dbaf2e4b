/*
 * Checks that OutlineIndex answers point-in-outline queries exactly as CPolyLine::ContainsPoint
 * does, using probes placed on or a hair away from polyline points through awkward rings. The
 * first test builds an index per random ring and compares both answers probe by probe. The second
 * test covers outlines the index refuses (open, two edges, a huge coordinate, a NaN): build
 * returns false and containsPoint must still give the plain answer. It also covers NaN and
 * infinite probes, rebuilding onto another outline, and clear.
 */
#include "clip/OutlineIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geo/curves/CPolyLine.h"
#include "support/AwkwardRings.h"

namespace {

// Repeats the first vertex at the end so the outline is closed; the ring must not be empty, since
// ring[0] is read.
CPolyLine closedOutline(const awkward::Ring& ring) {
    CPolyLine outline;
    for (const tagPOINT& p : ring) outline.Add(C3Point(p.x, p.y, 0.0));
    outline.Add(C3Point(ring[0].x, ring[0].y, 0.0));
    return outline;
}

// Probes that land on the tolerance boundaries of the inside test: vertices,
// edge points, vertex heights, and points a hair away from those.
std::vector<C3Point> probes(std::mt19937& rng, const awkward::Ring& ring, int count) {
    const std::vector<awkward::Ring> lines = {awkward::polyline(rng, ring, count)};
    // Zero appears three times so that many probes keep their exact coordinate; the others sit
    // 1e-10 to 2e-9 away, or clearly off at 0.5 or 1e-6.
    static const double kHairs[] = {0.0,   0.0,  0.0,   1e-10, -1e-10, 1e-9,
                                    -1e-9, 2e-9, -2e-9, 0.5,   1e-6};
    std::vector<C3Point> out;
    for (const tagPOINT& p : lines[0]) {
        const double hx = kHairs[awkward::uniform(rng, 0, 10)];
        const double hy = kHairs[awkward::uniform(rng, 0, 10)];
        out.emplace_back(p.x + hx, p.y + hy, 0.0);
    }
    return out;
}

// The index answers exactly what the straightforward test answers.
TEST(OutlineIndex, InsideTestSameAsPlainLoop) {
    std::mt19937 rng(4711);
    int indexed = 0, inside = 0, total = 0;
    for (int round = 0; round < 1500; ++round) {
        const auto kind = static_cast<awkward::Kind>(round % awkward::kKinds);
        // Every fiftieth round uses a large ring of 1000 to 4000 vertices; the rest stay small.
        const int n =
            round % 50 == 0 ? awkward::uniform(rng, 1000, 4000) : awkward::uniform(rng, 3, 120);
        const awkward::Ring ring = awkward::ring(rng, kind, n);
        const CPolyLine outline = closedOutline(ring);
        OutlineIndex index;
        // Counted so that the check below can require every one of the 1500 builds to succeed.
        indexed += index.build(outline) ? 1 : 0;
        for (const C3Point& q : probes(rng, ring, 60)) {
            const bool expected = outline.ContainsPoint(q);
            ASSERT_EQ(index.containsPoint(outline, q), expected)
                << "round " << round << " probe " << q.x << "," << q.y;
            inside += expected ? 1 : 0;
            ++total;
        }
    }
    EXPECT_EQ(indexed, 1500);
    // These bounds require between a fifth and four fifths of probes inside, so both answers are
    // exercised.
    EXPECT_GT(inside, total / 5);
    EXPECT_LT(inside, total * 4 / 5);
}

TEST(OutlineIndex, RefusesWhatItCannotServeAndStillAnswers) {
    std::mt19937 rng(5);
    const awkward::Ring ring = awkward::ring(rng, awkward::kStar, 200);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    CPolyLine open;  // last vertex does not repeat the first
    for (const tagPOINT& p : ring) open.Add(C3Point(p.x, p.y, 0.0));
    CPolyLine small = closedOutline({ring.begin(), ring.begin() + 2});  // two edges
    CPolyLine huge = closedOutline(ring);
    huge.Vertex(3).x = 1e300;
    CPolyLine broken = closedOutline(ring);
    broken.Vertex(7).y = nan;
    // Each of these must fail to build, yet containsPoint must still agree with the plain test for
    // the same outline.
    const CPolyLine* refused[] = {&open, &small, &huge, &broken};
    for (const CPolyLine* outline : refused) {
        OutlineIndex index;
        EXPECT_FALSE(index.build(*outline));
        EXPECT_FALSE(index.built());
        for (const C3Point& q : probes(rng, ring, 20))
            EXPECT_EQ(index.containsPoint(*outline, q), outline->ContainsPoint(q));
    }

    // Probes that are not numbers or lie at infinity, on a served outline.
    const CPolyLine outline = closedOutline(ring);
    OutlineIndex index;
    ASSERT_TRUE(index.build(outline));
    // The last probe comes from minus infinity at the height of the first vertex.
    const C3Point odd[] = {{nan, 0, 0},
                           {0, nan, 0},
                           {-inf, 0, 0},
                           {inf, 0, 0},
                           {0, inf, 0},
                           {0, -inf, 0},
                           {-inf, static_cast<double>(ring[0].y), 0}};
    for (const C3Point& q : odd)
        EXPECT_EQ(index.containsPoint(outline, q), outline.ContainsPoint(q));

    // A rebuilt index follows its new outline; clear empties it.
    const CPolyLine other = closedOutline(awkward::ring(rng, awkward::kStairs, 300));
    ASSERT_TRUE(index.build(other));
    // The probes still come from the old ring; they are only points to query against the new
    // outline.
    for (const C3Point& q : probes(rng, ring, 50))
        EXPECT_EQ(index.containsPoint(other, q), other.ContainsPoint(q));
    index.clear();
    EXPECT_FALSE(index.built());
}

}  // namespace
