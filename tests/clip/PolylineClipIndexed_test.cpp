#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clip/KvClipper.h"
#include "support/AwkwardRings.h"

// clipPolyline finds its crossings through the outline index; the
// straightforward reference meets every edge. Their pieces must be the same
// to the last bit, so the comparison is exact.
namespace {

using awkward::Ring;

struct Clipped {
    bool ok = false;
    std::int32_t count = 0;
    std::vector<std::int32_t> counts;
    std::vector<tagPOINT> points;
};

template <typename Clip>
Clipped run(Clip&& clip, const Ring& line) {
    Clipped r;
    tagPOINT* p = nullptr;
    std::int32_t* c = nullptr;
    r.ok = clip(line.data(), static_cast<std::int32_t>(line.size()), p, c, r.count);
    const std::unique_ptr<tagPOINT[]> ownP(p);
    const std::unique_ptr<std::int32_t[]> ownC(c);
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < r.count; ++i) {
        r.counts.push_back(c[i]);
        total += c[i];
    }
    r.points.assign(p, p + total);
    return r;
}

std::string describe(const Ring& r) {
    std::string s;
    for (const tagPOINT& p : r) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Edges of the outline a ring of n vertices becomes (two give a rectangle).
int outlineEdges(std::size_t n) { return n == 2 ? 4 : static_cast<int>(n); }

// Clips every line against the ring both ways; returns the number of lines
// that gave pieces, so that callers can see the cases were not all empty.
// With plainLoops the index is dropped first, as when it could not be built.
int expectSamePieces(const Ring& ring, const std::vector<Ring>& lines, bool plainLoops = false) {
    KvClipper clipper;
    const std::uint32_t n = static_cast<std::uint32_t>(ring.size());
    clipper.setRegion(ring.data(), &n, 1);
    const ClipBoundarySet& set = clipper.boundarySet();
    EXPECT_TRUE(set.present);
    if (!set.present) return 0;
    OutlineIndex& index = const_cast<OutlineIndex&>(set.records.front()->index);
    if (plainLoops) index.clear();
    EXPECT_EQ(index.built(), !plainLoops && outlineEdges(ring.size()) >= OutlineIndex::kMinEdges)
        << ring.size() << " vertices";
    int withPieces = 0;
    for (const Ring& line : lines) {
        const Clipped fast =
            run([&](const tagPOINT* p, std::int32_t c, tagPOINT*& op, std::int32_t*& oc,
                    std::int32_t& k) { return clipper.clipPolyline(p, c, op, oc, k); },
                line);
        const Clipped ref = run(
            [&](const tagPOINT* p, std::int32_t c, tagPOINT*& op, std::int32_t*& oc,
                std::int32_t& k) { return KvClipper::clipPolylineReference(set, p, c, op, oc, k); },
            line);
        const bool same = fast.ok == ref.ok && fast.counts == ref.counts &&
                          fast.points.size() == ref.points.size() &&
                          std::equal(fast.points.begin(), fast.points.end(), ref.points.begin(),
                                     [](const tagPOINT& a, const tagPOINT& b) {
                                         return a.x == b.x && a.y == b.y;
                                     });
        EXPECT_TRUE(same) << "ring " << describe(ring) << "\nline " << describe(line);
        if (!same) return withPieces;  // one report per ring is enough
        withPieces += fast.count > 0 ? 1 : 0;
    }
    return withPieces;
}

// Thousands of small and mid-sized rings, each with a few polylines; every
// eighth one through the plain loops. Rings of one and two vertices too.
TEST(PolylineClipIndexed, SameAsReferenceOnAwkwardRings) {
    std::mt19937 rng(20240611);
    int withPieces = 0, lines = 0;
    for (int round = 0; round < 2500; ++round) {
        const auto kind = static_cast<awkward::Kind>(round % awkward::kKinds);
        const int n = round % 50 == 0 ? awkward::uniform(rng, 1, 2)
                                      : awkward::uniform(rng, 3, round % 3 == 0 ? 12 : 90);
        const Ring ring = awkward::ring(rng, kind, n);
        std::vector<Ring> set;
        for (int k = 0; k < 3; ++k)
            set.push_back(awkward::polyline(rng, ring, awkward::uniform(rng, 0, 24)));
        withPieces += expectSamePieces(ring, set, round % 8 == 0);
        lines += 3;
        if (HasFailure()) return;
    }
    EXPECT_GT(withPieces, lines / 4);
}

// Large rings: many slabs, long edges running through several of them, and
// long polylines that cross many.
TEST(PolylineClipIndexed, SameAsReferenceOnLargeRings) {
    std::mt19937 rng(77);
    for (int round = 0; round < 12; ++round) {
        const auto kind = static_cast<awkward::Kind>(round % awkward::kKinds);
        const Ring ring = awkward::ring(rng, kind, awkward::uniform(rng, 300, 1500));
        std::vector<Ring> set = {awkward::polyline(rng, ring, 60),
                                 awkward::polyline(rng, ring, 30)};
        // A long line through the whole ring along a vertex height, and one
        // across its diagonal.
        set.push_back({ring[0], ring[ring.size() / 2], ring[ring.size() / 3]});
        EXPECT_GT(expectSamePieces(ring, set), 0);
        if (HasFailure()) return;
    }
}

// Segments at shallow angles to edges billions of units long: their cross
// product barely passes the parallel test, so the crossing parameters carry
// the largest rounding errors the clipper has to allow for.
TEST(PolylineClipIndexed, SameAsReferenceAtShallowAnglesToLongEdges) {
    const Ring ring = {{-2000000000, 0}, {2000000000, 3},  {2000000000, 1000},
                       {0, 2000000000},  {-1999999999, 7}, {-2000000000, 2}};
    std::mt19937 rng(3);
    std::vector<Ring> lines;
    for (int i = 0; i < 300; ++i) {
        const std::int32_t x0 = -2000000000 + awkward::uniform(rng, 0, 1000000000);
        const std::int32_t x1 = 2000000000 - awkward::uniform(rng, 0, 1000000000);
        Ring line = {{x0, awkward::uniform(rng, -3, 9)}, {x1, awkward::uniform(rng, -3, 9)}};
        if (i % 3 == 0) std::swap(line[0], line[1]);
        if (i % 5 == 0) line.push_back({awkward::uniform(rng, -5, 5), 1999999990});
        lines.push_back(line);
    }
    EXPECT_GT(expectSamePieces(ring, lines), 0);
    EXPECT_GT(expectSamePieces(ring, lines, true), 0);
}

}  // namespace
