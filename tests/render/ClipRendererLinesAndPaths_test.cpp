/*
 * Checks how the clip renderer clips points and polylines against its region, and how it records
 * paths, using a recording renderer as the next renderer in the chain. Each test builds a Chain,
 * which sets the region and then clears the log so that only calls made by the test show up. When
 * capability 32 answers with a nonzero value and 1003 is off, polylines drawn between beginPath
 * and a fill or stroke are held back. fillPath then sends even-odd triangles cut to the region,
 * and strokePath sends each held polyline after clipping it. Otherwise the path operations are
 * forwarded and polylines are clipped and drawn at once. Fill coverage is checked by sampling
 * against the polygon oracle.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/RecordingRenderer.h"
#include "render/KvGrClipRenderer.h"
#include "support/PolygonOracle.h"

namespace {

using Ring = std::vector<tagPOINT>;

// Gives the four corners without repeating the first one, which is the form the region rings use.
Ring square(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
// Repeats the first corner so that a polyline through these points traces all four edges, giving a
// closed outline that a path fill can use.
Ring closedSquare(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// This is the signature that capability queries are logged under. ops() filters it out, and the
// capability test counts the calls that carry it.
const char* const kCaps = "getRenderCaps(std::int32_t, std::int32_t&)";

// A clip renderer in front of a recording next renderer, with a region.
struct Chain {
    RecordingRenderer next;
    KvGrClipRenderer clip{&next};
    CGrPolygonRegion regionStore;

    // The default region is the square from 0 to 100. reset() runs after setClipRgn so that the
    // forwarded setClipRgn call is not in the log the tests inspect.
    explicit Chain(std::initializer_list<Ring> rings = {square(0, 0, 100, 100)}) {
        for (const Ring& r : rings) regionStore.addRing(r);
        clip.setClipRgn(&regionStore);
        next.reset();
    }
    // Capability 32 on, 1003 off: paths are recorded.
    void recordPaths() {
        next.setCaps(32, true, 1);
        // Capability 1003 answers, but with the value 0, which counts as off. With a nonzero
        // value, as in the pass-through cases, paths would be forwarded instead.
        next.setCaps(1003, true, 0);
    }
    // Passes the vector size as the long count that polylineOut takes.
    bool line(const Ring& r) { return clip.polylineOut(r.data(), static_cast<long>(r.size())); }
    std::vector<RecordedCall> with(const char* signature) const {
        return next.callsWith(signature);
    }
    // Names of the calls other than capability queries, in order.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : next.calls())
            if (c.signature != kCaps) out.push_back(c.op);
        return out;
    }
};

// Compares the coordinates pair by pair, and a length mismatch fails before any pair is compared.
bool samePoints(const std::vector<tagPOINT>& a, const Ring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

TEST(ClipRendererPoints, InsideOrOnTheEdgeGoesOnOutsideIsDroppedAsDone) {
    struct Case {
        tagPOINT p;
        bool forwarded;
    };
    // Edges count as inside: (100,50) and (0,0) lie on the boundary of the 0..100 square and are
    // forwarded, while (-1,50), one step outside it, is dropped.
    const Case cases[] = {
        {{50, 50}, true}, {{100, 50}, true}, {{0, 0}, true}, {{150, 50}, false}, {{-1, 50}, false},
    };
    for (const Case& k : cases) {
        Chain c;
        c.next.drawResult = false;  // an inside point returns the next renderer's answer
        // A dropped point returns true, and a forwarded one returns drawResult, which is false
        // here, so the expected result is !forwarded. For example, (150,50) lies right of the
        // square, is dropped, and returns true.
        EXPECT_EQ(c.clip.pointOut(k.p), !k.forwarded) << k.p.x << "," << k.p.y;
        const auto points = c.with(RecordingRenderer::kPointOut);
        ASSERT_EQ(points.size(), k.forwarded ? 1u : 0u) << k.p.x << "," << k.p.y;
        if (k.forwarded) {
            EXPECT_TRUE(samePoints(points[0].points, {k.p}));
        }
    }
    // Without a region every point goes on.
    RecordingRenderer next;
    // No region is ever set here. pointOut then forwards everything unclipped, whereas polygonOut
    // without a region draws nothing (see the CreateRender test).
    KvGrClipRenderer clip(&next);
    EXPECT_TRUE(clip.pointOut(tagPOINT{12345, -6789}));
    EXPECT_EQ(next.callsWith(RecordingRenderer::kPointOut).size(), 1u);
}

TEST(ClipRendererPolylines, InsidePiecesGoOnInOrder) {
    struct Case {
        const char* what;
        Ring line;
        std::vector<Ring> pieces;
        bool asPoint;
    };
    // In "leaving and re-entering", the line exits at x=100 on y=10 and comes back at x=100 on
    // y=20, so it gives two pieces in the original order. A single vertex, or two equal vertices,
    // goes out as one pointOut. Three equal vertices still go out as a three-point polyline.
    const Case cases[] = {
        {"crossing twice", {{-50, 50}, {150, 50}}, {{{0, 50}, {100, 50}}}, false},
        {"wholly outside", {{150, 0}, {150, 100}, {300, 300}}, {}, false},
        {"leaving and re-entering",
         {{10, 10}, {200, 10}, {200, 20}, {10, 20}},
         {{{10, 10}, {100, 10}}, {{100, 20}, {10, 20}}},
         false},
        {"one vertex", {{5, 6}}, {{{5, 6}}}, true},
        {"two equal vertices", {{5, 6}, {5, 6}}, {{{5, 6}}}, true},
        {"two equal vertices outside", {{500, 6}, {500, 6}}, {}, true},
        {"three equal vertices", {{5, 6}, {5, 6}, {5, 6}}, {{{5, 6}, {5, 6}, {5, 6}}}, false},
    };
    for (const Case& k : cases) {
        Chain c;
        c.next.drawResult = false;  // the next renderer's answers are ignored
        // Only a polyline forwarded as a point returns the next renderer's answer, which is false
        // here. Every other case returns true, even when nothing was drawn.
        EXPECT_EQ(c.line(k.line), !(k.asPoint && !k.pieces.empty())) << k.what;
        const auto sent =
            c.with(k.asPoint ? RecordingRenderer::kPointOut : RecordingRenderer::kPolylineOut);
        ASSERT_EQ(sent.size(), k.pieces.size()) << k.what;
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_TRUE(samePoints(sent[i].points, k.pieces[i])) << k.what << " piece " << i;
        // Once capability queries are left out, the only calls that reach the next renderer are
        // the pieces themselves.
        EXPECT_EQ(c.ops().size(), sent.size()) << k.what;  // nothing else reached it
    }
}

TEST(ClipRendererPolylines, BadInputIsRefused) {
    Chain c;
    const Ring line = {{1, 1}, {2, 2}, {3, 1}};
    // Counts of zero or less, and counts above INT32_MAX, are refused rather than narrowed to 32
    // bits.
    const long counts[] = {0, -1, static_cast<long>(INT32_MAX) + 1,
                           static_cast<long>(INT32_MAX) + 3};
    for (const long n : counts) EXPECT_FALSE(c.clip.polylineOut(line.data(), n)) << n;
    EXPECT_FALSE(c.clip.polylineOut(static_cast<const tagPOINT*>(nullptr), 3));
    c.recordPaths();
    EXPECT_TRUE(c.clip.beginPath());
    // A refused polyline is not recorded even while recording, so the fill that follows has
    // nothing to draw. It still returns true, and nothing is forwarded, not even fillPath.
    EXPECT_FALSE(c.clip.polylineOut(line.data(), static_cast<long>(INT32_MAX) + 3));
    c.next.reset();
    EXPECT_TRUE(c.clip.fillPath());  // nothing was recorded
    EXPECT_TRUE(c.with(RecordingRenderer::kPolygonOut).empty());
    EXPECT_EQ(c.ops(), std::vector<std::string>{});

    // Without a next renderer, every path operation returns false.
    KvGrClipRenderer alone(nullptr);
    EXPECT_FALSE(alone.beginPath());
    EXPECT_FALSE(alone.endPath());
    EXPECT_FALSE(alone.fillPath());
    EXPECT_FALSE(alone.fillPathUnflagged());
    EXPECT_FALSE(alone.strokePath());
}

// Two overlapping closed polylines filled as one path: the overlap is left
// out (even-odd) and so is everything outside the region.
TEST(ClipRendererPaths, FillLeavesTheOverlapOutAndKeepsToTheRegion) {
    const Ring a = closedSquare(10, 10, 60, 60);
    const Ring b = closedSquare(35, 35, 95, 95);
    // Square a spans 10..60 and square b spans 35..95, so they overlap on 35..60. The region 0..80
    // cuts off b's outer part.
    const Ring region = square(0, 0, 80, 80);
    const OracleRings aO = toOracle({a}), bO = toOracle({b}), regionO = toOracle({region});
    // Both fill entry points are exercised: fillPath sends triangles with flag true, and
    // fillPathUnflagged sends them with flag false.
    for (const bool unflagged : {false, true}) {
        Chain c({region});
        c.recordPaths();
        EXPECT_TRUE(c.clip.beginPath());
        EXPECT_TRUE(c.line(a));
        EXPECT_TRUE(c.clip.endPath());
        EXPECT_TRUE(c.line(b));  // still recorded after endPath
        // Nothing is drawn while recording.
        EXPECT_TRUE(c.with(RecordingRenderer::kPolylineOut).empty());
        EXPECT_TRUE(unflagged ? c.clip.fillPathUnflagged() : c.clip.fillPath());

        const auto triangles = c.with(RecordingRenderer::kPolygonOut);
        ASSERT_FALSE(triangles.empty());
        for (const RecordedCall& t : triangles) {
            EXPECT_EQ(t.count, 3);
            EXPECT_EQ(t.flag, !unflagged);
        }
        for (int x = 0; x <= 100; x += 3) {
            for (int y = 0; y <= 100; y += 3) {
                const double px = x + 0.5, py = y + 0.3;  // off every edge
                const bool want = insideEvenOdd(regionO, px, py) &&
                                  (insideEvenOdd(aO, px, py) != insideEvenOdd(bO, px, py));
                int covering = 0;
                for (const RecordedCall& t : triangles) {
                    const OracleRing r = toOracle({t.points})[0];
                    covering += insideTriangle(r[0], r[1], r[2], px, py);
                }
                // A wanted sample must be covered by exactly one triangle, which rules out both
                // gaps and overlapping triangles. An unwanted sample must be covered by none.
                EXPECT_EQ(covering, want ? 1 : 0) << px << "," << py;
            }
        }
        // beginPath and endPath are forwarded even while recording, and after them only the
        // triangles appear.
        EXPECT_EQ(c.ops().front(), "beginPath");
        EXPECT_EQ(c.ops()[1], "endPath");
        for (std::size_t i = 2; i < c.ops().size(); ++i) EXPECT_EQ(c.ops()[i], "polygonOut");

        // Recording has ended: a second fill goes to the next renderer.
        c.next.reset();
        EXPECT_TRUE(unflagged ? c.clip.fillPathUnflagged() : c.clip.fillPath());
        EXPECT_EQ(c.ops(), std::vector<std::string>{unflagged ? "fillPathUnflagged" : "fillPath"});
    }
}

TEST(ClipRendererPaths, StrokeSendsEachRecordedPolylineClippedInOrder) {
    Chain c;
    c.recordPaths();
    EXPECT_TRUE(c.clip.beginPath());
    EXPECT_TRUE(c.line({{-10, 10}, {50, 10}}));
    EXPECT_TRUE(c.line({{500, 500}, {600, 600}}));  // recorded, then clipped away
    EXPECT_TRUE(c.line({{20, 20}, {20, 200}}));
    EXPECT_TRUE(c.line({{30, 30}, {40, 40}, {50, 30}}));
    // A two-point polyline of one point is drawn at once, not recorded.
    EXPECT_TRUE(c.line({{7, 7}, {7, 7}}));
    EXPECT_TRUE(c.clip.endPath());
    // During recording, only beginPath, the single-point draw and endPath reach the next renderer;
    // the polylines are held back.
    EXPECT_EQ(c.ops(), (std::vector<std::string>{"beginPath", "pointOut", "endPath"}));
    c.next.reset();
    EXPECT_TRUE(c.clip.strokePath());
    const auto lines = c.with(RecordingRenderer::kPolylineOut);
    ASSERT_EQ(lines.size(), 3u);
    // (-10,10) is clipped to (0,10), (20,200) is clipped to (20,100), and the third polyline lies
    // inside and is unchanged. The second polyline is dropped entirely, so there are three calls.
    EXPECT_TRUE(samePoints(lines[0].points, {{0, 10}, {50, 10}}));
    EXPECT_TRUE(samePoints(lines[1].points, {{20, 20}, {20, 100}}));
    EXPECT_TRUE(samePoints(lines[2].points, {{30, 30}, {40, 40}, {50, 30}}));
    EXPECT_EQ(c.ops(), (std::vector<std::string>(3, "polylineOut")));

    // Recording has ended.
    c.next.reset();
    EXPECT_TRUE(c.clip.strokePath());
    EXPECT_EQ(c.ops(), std::vector<std::string>{"strokePath"});
}

// beginPath discards what was recorded before; an empty recording fills and
// strokes nothing and is still done.
TEST(ClipRendererPaths, BeginPathStartsAfreshAndEmptyPathsDrawNothing) {
    Chain c;
    c.recordPaths();
    c.clip.beginPath();
    c.line(closedSquare(10, 10, 20, 20));
    c.clip.beginPath();
    c.line(closedSquare(50, 50, 60, 60));
    c.next.reset();
    EXPECT_TRUE(c.clip.fillPath());
    // Every vertex lies at x of 50 or more, so the first square recorded before the second
    // beginPath was discarded.
    for (const RecordedCall& t : c.with(RecordingRenderer::kPolygonOut))
        for (const tagPOINT& p : t.points) EXPECT_GE(p.x, 50);
    // This guards the loop above, which would pass vacuously if nothing had been drawn.
    EXPECT_FALSE(c.with(RecordingRenderer::kPolygonOut).empty());

    // An empty recording reports success for both fill and stroke and forwards nothing, not even
    // the fill or stroke call itself.
    for (const bool stroke : {false, true}) {
        c.clip.beginPath();
        c.next.reset();
        EXPECT_TRUE(stroke ? c.clip.strokePath() : c.clip.fillPath());
        EXPECT_TRUE(c.ops().empty());
    }
    // Recorded but wholly outside.
    c.clip.beginPath();
    c.line(closedSquare(200, 200, 300, 300));
    c.next.reset();
    EXPECT_TRUE(c.clip.fillPath());
    EXPECT_TRUE(c.ops().empty());
}

// Without capability 32, or with 1003, the path operations go to the next
// renderer and polylines are clipped and drawn at once.
TEST(ClipRendererPaths, PassThroughUnlessTrianglesAndNotCapability1003) {
    struct Case {
        const char* what;
        bool answer32;
        std::int32_t value32;
        bool answer1003;
        std::int32_t value1003;
    };
    // Capability 32 counts as off when it answers false or when its value is 0. Capability 1003
    // counts as on for any nonzero value, including -1. Every case forwards all path operations.
    const Case cases[] = {
        {"32 off", false, 1, false, 0},
        {"32 with value 0", true, 0, false, 0},
        {"1003 on", true, 1, true, 1},
        {"1003 on, negative", true, 1, true, -1},
    };
    for (const Case& k : cases) {
        Chain c;
        c.next.setCaps(32, k.answer32, k.value32);
        c.next.setCaps(1003, k.answer1003, k.value1003);
        EXPECT_TRUE(c.clip.beginPath());
        EXPECT_TRUE(c.line({{-10, 10}, {50, 10}}));
        EXPECT_TRUE(c.clip.endPath());
        EXPECT_TRUE(c.clip.fillPath());
        EXPECT_TRUE(c.clip.beginPath());
        EXPECT_TRUE(c.clip.fillPathUnflagged());
        EXPECT_TRUE(c.clip.beginPath());
        EXPECT_TRUE(c.clip.strokePath());
        EXPECT_EQ(c.ops(), (std::vector<std::string>{"beginPath", "polylineOut", "endPath",
                                                     "fillPath", "beginPath", "fillPathUnflagged",
                                                     "beginPath", "strokePath"}))
            << k.what;
        const auto lines = c.with(RecordingRenderer::kPolylineOut);
        ASSERT_EQ(lines.size(), 1u);
        // The polyline was clipped and drawn at once, not recorded.
        EXPECT_TRUE(samePoints(lines[0].points, {{0, 10}, {50, 10}})) << k.what;
    }
}

// Each polyline and each fill asks both capabilities, 32 then 1003, with the
// value preset to 1, whatever the first answer was.
TEST(ClipRendererPaths, RecordingAsksBothCapabilitiesEveryTime) {
    // The value 1 for capability 1003 is never configured here, yet it is asked in both the on and
    // off runs.
    for (const bool on : {true, false}) {
        Chain c;
        c.next.setCaps(32, on, on ? 1 : 0);
        c.clip.beginPath();
        for (int i = 0; i < 2; ++i) {
            c.next.reset();
            c.line({{1, 1}, {2, 3}});
            const auto asked = c.with(kCaps);
            ASSERT_EQ(asked.size(), 2u);
            // Each query logs the capability id followed by the value passed in, which is preset
            // to 1.
            EXPECT_EQ(asked[0].numbers, (std::vector<double>{32, 1}));
            EXPECT_EQ(asked[1].numbers, (std::vector<double>{1003, 1}));
        }
    }
    // Not recording: still both asked.
    Chain c;
    // A fresh chain that has not begun a path still asks both capabilities for each polyline.
    c.line({{1, 1}, {2, 3}});
    EXPECT_EQ(c.with(kCaps).size(), 2u);
}

}  // namespace
