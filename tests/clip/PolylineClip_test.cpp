#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clip/KvClipper.h"
#include "geo/base/CRealArray.h"
#include "support/ClipRegionRings.h"
#include "support/PolygonOracle.h"

namespace {

using cliptest::Ring;
using cliptest::Rings;

using cliptest::setRegion;
using cliptest::square;

// The pieces of one clipPolyline call, owned.
struct Pieces {
    bool ok = false;
    std::int32_t count = 0;
    std::unique_ptr<tagPOINT[]> points;
    std::unique_ptr<std::int32_t[]> counts;

    std::vector<Ring> list() const {
        std::vector<Ring> out;
        const tagPOINT* p = points.get();
        for (std::int32_t i = 0; i < count; ++i) {
            out.emplace_back(p, p + counts[i]);
            p += counts[i];
        }
        return out;
    }
};

Pieces clipLine(const KvClipper& clipper, const Ring& line) {
    Pieces r;
    tagPOINT* p = nullptr;
    std::int32_t* c = nullptr;
    r.ok = clipper.clipPolyline(line.data(), static_cast<std::int32_t>(line.size()), p, c, r.count);
    r.points.reset(p);
    r.counts.reset(c);
    return r;
}

bool samePoints(const Ring& a, const Ring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

std::string show(const std::vector<Ring>& pieces) {
    std::string s;
    for (const Ring& r : pieces) {
        s += "[";
        for (const tagPOINT& p : r)
            s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        s += "]";
    }
    return s;
}

// The outcomes that show the rules of polyline clipping: crossings, edges,
// touching at a vertex, points, joining.
TEST(PolylineClip, PiecesAgainstTheFirstRing) {
    // A square with a notch cut from its top down to the reflex vertex (50, 50).
    const Ring notched = {{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 100}};
    struct Case {
        const char* what;
        Ring line;
        std::vector<Ring> pieces;
    };
    const Case cases[] = {
        {"wholly inside", {{10, 10}, {60, 20}, {90, 30}}, {{{10, 10}, {60, 20}, {90, 30}}}},
        {"wholly outside", {{200, 200}, {300, 300}}, {}},
        {"outside, boxes overlap", {{60, 90}, {90, 95}}, {}},
        {"crossing once", {{50, 20}, {150, 20}}, {{{50, 20}, {100, 20}}}},
        {"crossing twice", {{-50, 20}, {150, 20}}, {{{0, 20}, {100, 20}}}},
        {"along an edge", {{0, 20}, {0, 80}}, {{{0, 20}, {0, 80}}}},
        {"along an edge and beyond", {{0, -20}, {0, 80}}, {{{0, 0}, {0, 80}}}},
        {"touching a corner from outside", {{90, 110}, {110, 90}}, {}},
        {"touching the reflex vertex from outside", {{40, 70}, {50, 50}, {60, 70}}, {}},
        {"touching the reflex vertex from inside",
         {{10, 50}, {90, 50}},
         {{{10, 50}, {50, 50}, {90, 50}}}},
        {"through the reflex vertex from outside", {{50, 90}, {50, 10}}, {{{50, 50}, {50, 10}}}},
        {"leaving and re-entering",
         {{10, 20}, {150, 20}, {150, 30}, {10, 30}},
         {{{10, 20}, {100, 20}}, {{100, 30}, {10, 30}}}},
        // A closed polyline is cut at its crossings and not joined back across
        // its start, though the last piece ends where the first begins.
        {"closed, split",
         {{50, 20}, {150, 20}, {150, 40}, {50, 40}, {50, 20}},
         {{{50, 20}, {100, 20}}, {{100, 40}, {50, 40}, {50, 20}}}},
        {"repeated vertex kept", {{10, 10}, {10, 10}, {30, 40}}, {{{10, 10}, {10, 10}, {30, 40}}}},
        {"point inside", {{30, 30}, {30, 30}}, {{{30, 30}, {30, 30}}}},
        {"point on an edge", {{100, 30}, {100, 30}}, {{{100, 30}, {100, 30}}}},
        {"point on a sloped edge", {{80, 80}, {80, 80}}, {{{80, 80}, {80, 80}}}},
        {"point at the first vertex", {{0, 0}, {0, 0}}, {{{0, 0}, {0, 0}}}},
        {"point at the reflex vertex", {{50, 50}, {50, 50}}, {{{50, 50}, {50, 50}}}},
        {"point in the notch", {{50, 60}, {50, 60}}, {}},
        {"point outside", {{101, 30}, {101, 30}}, {}},
        {"one vertex", {{30, 30}}, {}},
    };
    KvClipper clipper;
    setRegion(clipper, {notched});
    for (const Case& k : cases) {
        const Pieces r = clipLine(clipper, k.line);
        ASSERT_TRUE(r.ok) << k.what;
        const std::vector<Ring> got = r.list();
        ASSERT_EQ(got.size(), k.pieces.size()) << k.what << ": " << show(got);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(samePoints(got[i], k.pieces[i])) << k.what << ": " << show(got);
        if (got.empty()) {
            EXPECT_EQ(r.points, nullptr) << k.what;
            EXPECT_EQ(r.counts, nullptr) << k.what;
        }
    }
}

TEST(PolylineClip, PieceCountIsAddedTo) {
    KvClipper clipper;
    setRegion(clipper, {square(0, 0, 100, 100)});
    const Ring line = {{-10, 10}, {50, 10}, {50, 200}};
    tagPOINT* p = nullptr;
    std::int32_t* c = nullptr;
    std::int32_t count = 5;
    ASSERT_TRUE(clipper.clipPolyline(line.data(), 3, p, c, count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(c[0], 3);
    delete[] p;
    delete[] c;
}

// Two-vertex first ring: the rectangle of its corners for lines, a degenerate
// contour (nothing) for polygons.
TEST(PolylineClip, TwoVertexRingIsARectangleForLinesOnly) {
    for (const Ring& ring : {Ring{{10, 20}, {60, 80}}, Ring{{60, 80}, {10, 20}}}) {
        KvClipper clipper;
        setRegion(clipper, {ring});
        ASSERT_TRUE(clipper.boundarySet().present);
        EXPECT_EQ(clipper.boundarySet().records.front()->outline.VertexCount(), 5);
        const std::vector<Ring> across = clipLine(clipper, {{0, 50}, {100, 50}}).list();
        ASSERT_EQ(across.size(), 1u);
        EXPECT_TRUE(samePoints(across[0], {{10, 50}, {60, 50}})) << show(across);
        const std::vector<Ring> down = clipLine(clipper, {{30, 0}, {30, 100}}).list();
        ASSERT_EQ(down.size(), 1u);
        EXPECT_TRUE(samePoints(down[0], {{30, 20}, {30, 80}})) << show(down);

        tagPOINT* p = nullptr;
        std::int32_t* c = nullptr;
        std::int32_t n = 0;
        const Ring all = square(0, 0, 100, 100);
        EXPECT_FALSE(clipper.clipPolygon(all.data(), 4, p, c, n));
        EXPECT_EQ(n, 0);
    }
}

// Lines see the first ring only; polygons see every ring. A first ring
// without vertices gives no boundary record, so lines pass whole.
TEST(PolylineClip, OnlyTheFirstRingCutsLines) {
    struct Case {
        const char* what;
        Rings region;
        std::vector<Ring> linePieces;  // of the line from (-50, 50) to (350, 50)
        std::int32_t polygonContours;  // of the square (-50, 0)-(350, 100)
    };
    const Ring line = {{-50, 50}, {350, 50}};
    const Case cases[] = {
        {"two disjoint rings",
         {square(0, 0, 100, 100), square(200, 0, 300, 100)},
         {{{0, 50}, {100, 50}}},
         2},
        {"ring with a hole",
         {square(0, 0, 100, 100), square(30, 30, 70, 70)},
         {{{0, 50}, {100, 50}}},
         2},
        {"empty first ring", {{}, square(200, 0, 300, 100)}, {line}, 1},
        {"empty second ring", {square(0, 0, 100, 100), {}}, {{{0, 50}, {100, 50}}}, 1},
    };
    for (const Case& k : cases) {
        KvClipper clipper;
        setRegion(clipper, k.region);
        EXPECT_EQ(clipper.boundarySet().present, !k.region[0].empty()) << k.what;
        EXPECT_EQ(clipper.boundarySet().records.size(), k.region[0].empty() ? 0u : 1u) << k.what;
        const Pieces r = clipLine(clipper, line);
        ASSERT_TRUE(r.ok) << k.what;
        const std::vector<Ring> got = r.list();
        ASSERT_EQ(got.size(), k.linePieces.size()) << k.what << ": " << show(got);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(samePoints(got[i], k.linePieces[i])) << k.what << ": " << show(got);

        tagPOINT* p = nullptr;
        std::int32_t* c = nullptr;
        std::int32_t n = 0;
        const Ring bar = square(-50, 0, 350, 100);
        EXPECT_TRUE(clipper.clipPolygon(bar.data(), 4, p, c, n)) << k.what;
        EXPECT_EQ(n, k.polygonContours) << k.what;
        delete[] p;
        delete[] c;
    }
}

// The boundary record follows every change of the region and only those.
TEST(PolylineClip, BoundaryFollowsTheRegion) {
    KvClipper clipper;
    const Ring line = {{-50, 5}, {50, 5}};
    EXPECT_FALSE(clipper.boundarySet().present);
    EXPECT_TRUE(samePoints(clipLine(clipper, line).list().at(0), line));  // no region: whole

    setRegion(clipper, {square(0, 0, 10, 10)});
    EXPECT_TRUE(samePoints(clipLine(clipper, line).list().at(0), {{0, 5}, {10, 5}}));
    const tagPOINT p{0, 0};
    const std::uint32_t three = 3;
    clipper.setRegion(&p, &three, 0);  // nothing changes
    EXPECT_TRUE(samePoints(clipLine(clipper, line).list().at(0), {{0, 5}, {10, 5}}));

    setRegion(clipper, {square(-20, 0, 0, 10)});
    EXPECT_TRUE(samePoints(clipLine(clipper, line).list().at(0), {{-20, 5}, {0, 5}}));
    const CPolyLine& outline = clipper.boundarySet().records.front()->outline;
    ASSERT_EQ(outline.VertexCount(), 5);
    EXPECT_EQ(outline.Vertex(4), outline.Vertex(0));
    EXPECT_EQ(clipper.boundarySet().records.front()->extents.MinX(), -20.0);

    clipper.setRegion(nullptr, nullptr, 0);
    EXPECT_FALSE(clipper.boundarySet().present);
    EXPECT_TRUE(clipper.boundarySet().records.empty());
    EXPECT_TRUE(samePoints(clipLine(clipper, line).list().at(0), line));
}

// Far from the origin the nearness of an end point to the other segment is
// judged within the rounding of the coordinates, not below it: a segment
// running along a ring that doubles back on itself keeps only the part the
// ring covers, not the part beyond it.
TEST(PolylineClip, CollinearOverlapFarFromTheOrigin) {
    struct Case {
        std::int32_t x;  // the ring's and the segment's common line
        std::int32_t scale;
    };
    for (const Case& c : {Case{10, 1}, Case{454761243, 1}, Case{-2147483000, 2}}) {
        SCOPED_TRACE(c.x);
        const std::int32_t s = c.scale;
        KvClipper clipper;
        // Three collinear vertices: the ring runs down the line and back up.
        setRegion(clipper, {{{c.x, 454761243 / s}, {c.x, -15000805 / s}, {c.x, -484762853 / s}}});
        const Pieces p = clipLine(clipper, {{c.x, 454761243 / s}, {c.x, -623191334 / s}});
        ASSERT_TRUE(p.ok);
        ASSERT_EQ(p.count, 1) << show(p.list());
        // The overlap, split where the ring's vertices lie on it.
        const Ring piece = p.list()[0];
        EXPECT_EQ(piece.front().y, 454761243 / s) << show(p.list());
        EXPECT_EQ(piece.back().y, -484762853 / s) << show(p.list());
        for (const tagPOINT& q : piece) EXPECT_EQ(q.x, c.x);
    }
}

// A segment crossing a long ring edge at an angle below the parallelism
// threshold (1e-9 radians) is still cut there: here y = x meets the edge
// from (-15, -16) to (-2^31, -2^31 + 3) at (-536870923.25, -536870923.25).
TEST(PolylineClip, NearlyParallelCrossingFarFromTheOrigin) {
    KvClipper clipper;
    setRegion(clipper,
              {{{2147483644, -2147483647}, {0, -16}, {-15, -16}, {INT32_MIN, -2147483645}}});
    const Pieces p = clipLine(clipper, {{INT32_MIN, INT32_MIN}, {-10, -10}});
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.count, 1) << show(p.list());
    const Ring piece = p.list()[0];
    // Cut where the segment leaves the ring, to within a few units (the
    // crossing parameter is resolved to about 1e-9 of the length), not at
    // the segment's end (-10, -10), six units above the ring.
    EXPECT_NEAR(piece.back().x, -536870923.25, 4.0) << show(p.list());
    EXPECT_NEAR(piece.back().y, -536870923.25, 4.0) << show(p.list());
}

// A segment starting on a long edge within 1e-9 of the edge's length from
// its end (here one unit from the end of an edge 2^31 long) and running off
// at an angle below the parallelism threshold. The ring is a vertical line
// with no area: only points on it are inside, and the segment leaves it at
// once (one unit to the side over its 2^32 units of height), so nothing of it
// may come back beyond its start. Both directions, and the mirror image
// across y = x for the horizontal rules. With the ring given an area, the
// part of the segment inside it is kept, up to where it leaves through the
// top.
TEST(PolylineClip, SegmentLeavingALongEdgeNearItsEnd) {
    constexpr std::int32_t kLine = -2147483646;  // the ring's x
    constexpr std::int32_t kTop = 33;            // the ring's highest y
    const Ring ring = {{kLine, 18}, {kLine, kTop}, {kLine, kLine}, {kLine, kLine}};
    const tagPOINT start{kLine, kLine + 1};
    const tagPOINT end{kLine + 1, 2147483644};
    // Where the segment is 1/1000 unit beside the line: no part of it beyond
    // that height is within any tolerance of the ring.
    const double nearTop = start.y + (static_cast<double>(end.y) - start.y) / 1000;

    const auto mirror = [](Ring r) {
        for (tagPOINT& p : r) p = {p.y, p.x};
        return r;
    };
    for (const bool mirrored : {false, true}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(mirrored ? "mirrored" : "upright") +
                         (reversed ? ", reversed" : ""));
            KvClipper clipper;
            setRegion(clipper, {mirrored ? mirror(ring) : ring});
            Ring line = reversed ? Ring{end, start} : Ring{start, end};
            if (mirrored) line = mirror(line);
            const Pieces p = clipLine(clipper, line);
            ASSERT_TRUE(p.ok);
            for (const Ring& piece : p.list()) {
                for (tagPOINT q : piece) {
                    if (mirrored) q = {q.y, q.x};
                    EXPECT_GE(q.x, kLine) << show(p.list());
                    EXPECT_LE(q.x, kLine + 1) << show(p.list());
                    EXPECT_GE(q.y, start.y) << show(p.list());
                    EXPECT_LE(q.y, nearTop) << show(p.list());
                }
            }

            Pieces ref;
            tagPOINT* rp = nullptr;
            std::int32_t* rc = nullptr;
            ASSERT_TRUE(KvClipper::clipPolylineReference(clipper.boundarySet(), line.data(),
                                                         static_cast<std::int32_t>(line.size()), rp,
                                                         rc, ref.count));
            ref.points.reset(rp);
            ref.counts.reset(rc);
            ASSERT_EQ(ref.count, p.count) << show(ref.list());
            for (std::size_t i = 0; i < p.list().size(); ++i)
                EXPECT_TRUE(samePoints(ref.list()[i], p.list()[i])) << show(ref.list());
        }
    }

    // The ring widened to the right: the segment runs inside it from its
    // start up to y = 33, where it has moved half a unit to the right.
    KvClipper clipper;
    setRegion(clipper, {square(kLine, kLine, kLine + 1000, kTop)});
    const Pieces p = clipLine(clipper, {start, end});
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.count, 1) << show(p.list());
    const Ring piece = p.list()[0];
    ASSERT_EQ(piece.size(), 2u) << show(p.list());
    EXPECT_EQ(piece[0].x, start.x) << show(p.list());
    EXPECT_EQ(piece[0].y, start.y) << show(p.list());
    EXPECT_NEAR(piece[1].x, kLine + 0.5, 1.0) << show(p.list());
    EXPECT_NEAR(piece[1].y, kTop, 3.0) << show(p.list());
}

// A segment starting just beside a long, nearly horizontal edge that reaches
// to -2^31: (-128, 164) lies 1.4e-5 above the edge from (74, 164) to
// (-2147483646, 18), close enough for the inside test to count it on the
// outline (its tolerance grows with the edge's far end), but nearer the
// origin than that end, so no crossing is recorded where it starts. The
// triangle's inside lies below the edge; the segment runs up and away from
// it and lies wholly outside, so nothing of it comes back. Run the other way,
// and with a segment from the same start down into the triangle, which is
// kept whole.
TEST(PolylineClip, SegmentStartingBesideAnEdgeReachingFarOut) {
    const Ring ring = {{-2147483646, 18}, {0, -16}, {74, 164}};
    const tagPOINT start{-128, 164};
    // Where the edge passes below the start, and by how much.
    const double edgeY = 164 - 146.0 * 202 / 2147483720;
    ASSERT_GT(start.y - edgeY, 1e-5);
    for (const Ring& line : {Ring{start, {-184, 224}}, Ring{{-184, 224}, start}}) {
        SCOPED_TRACE(show({line}));
        KvClipper clipper;
        setRegion(clipper, {ring});
        const Pieces p = clipLine(clipper, line);
        ASSERT_TRUE(p.ok);
        // At most the start itself, on the outline within the tolerance.
        for (const Ring& piece : p.list())
            for (const tagPOINT& q : piece) {
                EXPECT_EQ(q.x, start.x) << show(p.list());
                EXPECT_EQ(q.y, start.y) << show(p.list());
            }

        Pieces ref;
        tagPOINT* rp = nullptr;
        std::int32_t* rc = nullptr;
        ASSERT_TRUE(KvClipper::clipPolylineReference(clipper.boundarySet(), line.data(),
                                                     static_cast<std::int32_t>(line.size()), rp, rc,
                                                     ref.count));
        ref.points.reset(rp);
        ref.counts.reset(rc);
        EXPECT_EQ(ref.count, p.count) << show(ref.list());
    }

    // From the same start down to (-100, 100), inside the triangle (the edge
    // from (-2147483646, 18) to (0, -16) passes far below it). The segment
    // crosses the long edge 1.4e-5 below its start; the bit above is on the
    // outline within the tolerance, so the start may come twice.
    KvClipper clipper;
    setRegion(clipper, {ring});
    const tagPOINT inside{-100, 100};
    const Pieces p = clipLine(clipper, {start, inside});
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.count, 1) << show(p.list());
    const Ring piece = p.list()[0];
    EXPECT_TRUE(samePoints({piece.front(), piece.back()}, {start, inside})) << show(p.list());
    for (const tagPOINT& q : piece)
        EXPECT_TRUE(samePoints({q}, {start}) || samePoints({q}, {inside})) << show(p.list());
}

// A ring that is a spike from (-2147483645, 44) to its tip (-1, -1) and
// back, and a segment from (629, -1) to (-2147483646, 44), nearly parallel
// to it: it passes 1.3e-5 above the tip, and from there on runs within the
// inside test's tolerance of the spike, which counts that run as on the
// outline. The part before the tip, 630 units long, is outside: the ring
// has no area and nothing of it lies there. So the segment must be cut near
// the tip and nothing right of it may come back, either way round.
TEST(PolylineClip, SegmentRunningPastTheTipOfALongSpike) {
    const tagPOINT tip{-1, -1};
    const Ring ring = {{-2147483645, 44}, tip, tip, tip};
    const tagPOINT outside{629, -1};
    const tagPOINT farEnd{-2147483646, 44};
    for (const Ring& line : {Ring{outside, farEnd}, Ring{farEnd, outside}}) {
        SCOPED_TRACE(show({line}));
        KvClipper clipper;
        setRegion(clipper, {ring});
        const Pieces p = clipLine(clipper, line);
        ASSERT_TRUE(p.ok);
        for (const Ring& piece : p.list())
            for (const tagPOINT& q : piece) EXPECT_LE(q.x, tip.x + 1) << show(p.list());

        Pieces ref;
        tagPOINT* rp = nullptr;
        std::int32_t* rc = nullptr;
        ASSERT_TRUE(KvClipper::clipPolylineReference(clipper.boundarySet(), line.data(),
                                                     static_cast<std::int32_t>(line.size()), rp, rc,
                                                     ref.count));
        ref.points.reset(rp);
        ref.counts.reset(rc);
        ASSERT_EQ(ref.count, p.count) << show(ref.list());
        for (std::size_t i = 0; i < p.list().size(); ++i)
            EXPECT_TRUE(samePoints(ref.list()[i], p.list()[i])) << show(ref.list());
    }
}

// Parts of a polyline lying on an edge of the ring are inside wherever the
// shapes lie: each case, moved by 0, 2^20, 2^26 and 2^30 in x and y, gives
// its pieces moved alike, and the indexed clipper gives the reference's.
// Far from the origin a ring vertex reached from its two edges gets two
// crossing parameters an ulp apart, and the probe between them lands a few
// 1e-9 beside the edge: the on-edge test must allow for the rounding of the
// coordinates there. The run between those two parameters is on the outline
// too and is kept, so the vertex may come twice; that draws nothing, and
// repeats are left out of the comparison.
TEST(PolylineClip, PartsOnAnEdgeDoNotDependOnWhereTheShapesLie) {
    struct Case {
        const char* what;
        Ring ring;
        Ring line;
        std::vector<Ring> pieces;
    };
    const Case cases[] = {
        {"along an edge and beyond",
         {{20971520, 46137344}, {0, 0}, {58720256, 37748736}},
         {{0, 0}, {117440512, 75497472}},
         {{{0, 0}, {58720256, 37748736}}}},
        // Self-crossing rings: the edge is split where another crosses it
        // (44.7, 28.5 and 19.4, 37.8 by hand), all of it on the outline.
        {"a self-crossing ring's edge",
         {{4, 14}, {49, 20}, {28, 62}, {46, 29}},
         {{49, 20}, {28, 62}},
         {{{49, 20}, {45, 29}, {28, 62}}}},
        {"a self-crossing ring's edge and beyond",
         {{13, 22}, {28, 59}, {59, 16}, {1, 48}},
         {{13, 22}, {43, 96}},
         {{{13, 22}, {19, 38}, {28, 59}}}},
    };
    const auto moved = [](Ring r, std::int32_t by) {
        for (tagPOINT& p : r) p = {p.x + by, p.y + by};
        return r;
    };
    const auto drawn = [](const Ring& r) {
        Ring out;
        for (const tagPOINT& p : r)
            if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
        return out;
    };
    for (const Case& c : cases) {
        for (const std::int32_t offset : {0, 1 << 20, 1 << 26, 1 << 30}) {
            SCOPED_TRACE(std::string(c.what) + " moved by " + std::to_string(offset));
            KvClipper clipper;
            setRegion(clipper, {moved(c.ring, offset)});
            const Ring line = moved(c.line, offset);
            const Pieces got = clipLine(clipper, line);
            ASSERT_TRUE(got.ok);
            const std::vector<Ring> list = got.list();
            ASSERT_EQ(list.size(), c.pieces.size()) << show(list);
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_TRUE(samePoints(drawn(list[i]), moved(c.pieces[i], offset))) << show(list);

            Pieces ref;
            tagPOINT* p = nullptr;
            std::int32_t* k = nullptr;
            ASSERT_TRUE(KvClipper::clipPolylineReference(clipper.boundarySet(), line.data(),
                                                         static_cast<std::int32_t>(line.size()), p,
                                                         k, ref.count));
            ref.points.reset(p);
            ref.counts.reset(k);
            const std::vector<Ring> refList = ref.list();
            ASSERT_EQ(refList.size(), list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_TRUE(samePoints(refList[i], list[i])) << show(refList);
        }
    }
}

// The same for random four-vertex rings (most cross themselves) far from
// the origin, where one edge walk in five used to lose part of its edge:
// every edge, clipped as a polyline, comes back whole as one piece.
TEST(PolylineClip, EdgeWalksOfRandomQuadsAreKeptWhole) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int32_t> coordinate(0, 63);
    int walks = 0;
    for (int round = 0; round < 300; ++round) {
        Ring ring(4);
        for (tagPOINT& p : ring) p = {coordinate(rng), coordinate(rng)};
        for (const std::int32_t offset : {1 << 26, 1 << 30}) {
            for (tagPOINT& p : ring) p = {p.x + offset, p.y + offset};
            KvClipper clipper;
            setRegion(clipper, {ring});
            for (int e = 0; e < 4; ++e) {
                const tagPOINT a = ring[e], b = ring[(e + 1) % 4];
                if (a.x == b.x && a.y == b.y) continue;
                const std::vector<Ring> list = clipLine(clipper, {a, b}).list();
                ++walks;
                ASSERT_EQ(list.size(), 1u) << show({ring}) << " edge " << e << ": " << show(list);
                EXPECT_TRUE(list[0].front().x == a.x && list[0].front().y == a.y &&
                            list[0].back().x == b.x && list[0].back().y == b.y)
                    << show({ring}) << " edge " << e << ": " << show(list);
            }
            for (tagPOINT& p : ring) p = {p.x - offset, p.y - offset};
        }
    }
    EXPECT_GT(walks, 2000);
}

TEST(PolylineClip, BadInput) {
    KvClipper clipper;
    setRegion(clipper, {square(0, 0, 10, 10)});
    tagPOINT* p = nullptr;
    std::int32_t* c = nullptr;
    std::int32_t n = 0;
    const Ring line = {{1, 1}, {2, 2}};
    EXPECT_FALSE(clipper.clipPolyline(nullptr, 2, p, c, n));
    EXPECT_FALSE(clipper.clipPolyline(line.data(), -1, p, c, n));
    EXPECT_TRUE(clipper.clipPolyline(line.data(), 0, p, c, n));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(n, 0);

    // Curves that are not polylines are refused, and an empty set of records
    // leaves the list alone.
    KvClipper::CurveList curves;
    curves.push_back(new CLine(C3Point(0, 0, 0), C3Point(1, 1, 0)));
    EXPECT_FALSE(KvClipper::clipCurveList(clipper.boundarySet(), curves));
    ClipBoundarySet none;
    EXPECT_TRUE(KvClipper::clipCurveList(none, curves));
    EXPECT_EQ(curves.size(), 1u);
    for (CCurve* curve : curves) delete curve;
}

// Segment-segment parameters: the proper crossing first, then end points
// near the other segment, without repeats, snapped to the ends.
TEST(PolylineClip, IntersectSegments) {
    struct Case {
        const char* what;
        C3Point a0, a1, b0, b1;
        std::vector<double> onA, onB;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {10, 0, 0}, {4, -5, 0}, {4, 5, 0}, {0.4}, {0.5}},
        {"disjoint", {0, 0, 0}, {10, 0, 0}, {4, 1, 0}, {4, 5, 0}, {}, {}},
        {"end on end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, {1}, {0}},
        {"T at the middle", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0.5}, {0}},
        {"collinear overlap", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, {0.5, 1}, {0, 0.5}},
        {"parallel apart", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, {}, {}},
        {"point on segment", {3, 0, 0}, {3, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0}, {0.3}},
        {"segment through point", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {3, 0, 0}, {0.3}, {0}},
        {"equal points", {3, 4, 0}, {3, 4, 0}, {3, 4, 0}, {3, 4, 0}, {0, 1}, {0, 1}},
        {"points apart", {3, 4, 0}, {3, 4, 0}, {3, 5, 0}, {3, 5, 0}, {}, {}},
        // A crossing within 1e-9 of an end is snapped onto it.
        {"snapped", {0, 0, 0}, {1, 0, 0}, {1 - 5e-10, -1, 0}, {1 - 5e-10, 1, 0}, {1}, {0.5}},
        // An end point on the other segment (2^31 long), one unit from its
        // end: its parameter is snapped onto that end, yet the point lies on
        // the segment, not one unit beside it. Nearly parallel (one unit
        // across in 2^32), so no crossing is computed.
        {"on a long segment near its end",
         {0, 1, 0},
         {1, 4294967296.0, 0},
         {0, 2147483648.0, 0},
         {0, 0, 0},
         {0},
         {1}},
    };
    for (const Case& k : cases) {
        CRealArray onA, onB;
        EXPECT_EQ(KvClipper::intersectSegments(k.a0, k.a1, k.b0, k.b1, onA, onB, 1e-10), 0);
        ASSERT_EQ(onA.Size(), static_cast<int>(k.onA.size())) << k.what;
        ASSERT_EQ(onB.Size(), static_cast<int>(k.onB.size())) << k.what;
        for (int i = 0; i < onA.Size(); ++i) {
            EXPECT_NEAR(onA[i], k.onA[i], 1e-15) << k.what;
            EXPECT_NEAR(onB[i], k.onB[i], 1e-15) << k.what;
        }
    }
}

// ---- Against Boost.Geometry on random rings and lines ----

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;
using BLines = bg::model::multi_linestring<BLine>;

// A random first ring of one of three kinds, with integer vertices.
Ring randomRing(std::mt19937& rng, int kind) {
    std::uniform_int_distribution<int> count(3, 12);
    Ring ring;
    if (kind == 0) {
        // Convex: the hull of random points.
        bg::model::multi_point<BPoint> cloud;
        std::uniform_int_distribution<int> coord(-100, 100);
        for (int i = 0, n = count(rng) + 3; i < n; ++i)
            cloud.push_back(BPoint(coord(rng), coord(rng)));
        BPolygon hull;
        bg::convex_hull(cloud, hull);
        const auto& outer = hull.outer();
        for (std::size_t i = 0; i + 1 < outer.size(); ++i)
            ring.push_back(
                {static_cast<std::int32_t>(outer[i].x()), static_cast<std::int32_t>(outer[i].y())});
    } else {
        ring = randomStarRing(rng, count(rng), 0, 0, 20, 100);
    }
    if (kind == 2 && ring.size() >= 3) {
        // Collinear and repeated vertices: points on doubled edges, and a
        // vertex given twice.
        Ring doubled;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const tagPOINT a{ring[i].x * 2, ring[i].y * 2};
            const tagPOINT b{ring[(i + 1) % ring.size()].x * 2, ring[(i + 1) % ring.size()].y * 2};
            doubled.push_back(a);
            if (i % 2 == 0) doubled.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
            if (i == 1) doubled.push_back(a);
        }
        ring = doubled;
    }
    return ring;
}

double pieceLength(const Ring& piece) {
    double length = 0;
    for (std::size_t i = 1; i < piece.size(); ++i)
        length +=
            std::hypot(double(piece[i].x) - piece[i - 1].x, double(piece[i].y) - piece[i - 1].y);
    return length;
}

// Distance from (x, y) to the nearest segment of the pieces.
double distanceToPieces(const std::vector<Ring>& pieces, double x, double y) {
    double best = INFINITY;
    for (const Ring& piece : pieces) {
        for (std::size_t i = 1; i < piece.size(); ++i) {
            // A two-vertex ring is its one segment (its closing edge repeats it).
            const OracleRings seg = toOracle({Ring{piece[i - 1], piece[i]}});
            best = std::min(best, distanceToRings(seg, x, y));
        }
    }
    return best;
}

TEST(PolylineClip, AgreesWithBoostOnRandomRingsAndLines) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> coord(-260, 260);
    std::uniform_int_distribution<int> vertices(2, 6);
    int compared = 0;
    for (int trial = 0; trial < 240; ++trial) {
        const int kind = trial % 3;
        const Ring ring = randomRing(rng, kind);
        ASSERT_GE(ring.size(), 3u);
        KvClipper clipper;
        setRegion(clipper, {ring});

        BPolygon polygon;
        for (const tagPOINT& p : ring) polygon.outer().push_back(BPoint(p.x, p.y));
        bg::correct(polygon);
        const OracleRings oracleRing = toOracle({ring});

        for (int l = 0; l < 6; ++l) {
            Ring line;
            for (int i = 0, n = vertices(rng); i < n; ++i) line.push_back({coord(rng), coord(rng)});
            if (l == 5) line.push_back(line.front());  // closed
            if (l == 4) line = {ring[0], {coord(rng), coord(rng)}, ring[ring.size() / 2]};

            const Pieces r = clipLine(clipper, line);
            ASSERT_TRUE(r.ok);
            const std::vector<Ring> pieces = r.list();

            // Total length inside, within what rounding the crossing points
            // to device points can change: each moves at most sqrt(0.5) and
            // touches two segments.
            BLine bline;
            for (const tagPOINT& p : line) bline.push_back(BPoint(p.x, p.y));
            BLines inside;
            bg::intersection(bline, polygon, inside);
            double ours = 0;
            std::size_t ends = 0;
            for (const Ring& piece : pieces) {
                ours += pieceLength(piece);
                ends += 2;
            }
            const double slack = 2 * std::sqrt(0.5) * static_cast<double>(ends) + 1e-6;
            EXPECT_NEAR(ours, bg::length(inside), slack)
                << "trial " << trial << " line " << l << ": " << show(pieces);

            // Points along the line well away from the outline are covered
            // by a piece exactly when they lie inside the ring.
            for (std::size_t s = 1; s < line.size(); ++s) {
                for (int f = 0; f <= 16; ++f) {
                    const double x = line[s - 1].x + (line[s].x - line[s - 1].x) * (f / 16.0);
                    const double y = line[s - 1].y + (line[s].y - line[s - 1].y) * (f / 16.0);
                    if (distanceToRings(oracleRing, x, y) < 2.0) continue;
                    const bool covered = distanceToPieces(pieces, x, y) < 0.75;
                    EXPECT_EQ(covered, insideEvenOdd(oracleRing, x, y))
                        << "trial " << trial << " at " << x << "," << y << ": " << show(pieces);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
