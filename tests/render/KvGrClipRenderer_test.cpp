/*
 * Checks the clip renderer's polygon output and the edges of its interface, with a recording
 * renderer as the next renderer. The tests cover building and releasing through the exported entry
 * points, how calls behave without a next renderer, how setClipRgn forwards a region and then
 * replaces or clears it, and how capability 32 picks whole clipped polygons or triangles. They
 * also cover region shapes that split the output or cut a hole in it, refusal of bad counts and
 * pointers, reserved operations that throw, and model-point forms that pass through unclipped.
 * Output coverage is checked by sampling against the polygon oracle.
 */
#include "render/KvGrClipRenderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "host/RecordingRenderer.h"
#include "render/KvClipRender.h"
#include "support/PolygonOracle.h"
#include "support/RawRegion.h"

namespace {

using Ring = std::vector<tagPOINT>;

// Gives the four corners without repeating the first one.
Ring square(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A clip renderer in front of a recording next renderer.
struct Chain {
    RecordingRenderer next;
    KvGrClipRenderer clip{&next};

    // Clears the region before adding rings, so each call replaces the region rather than adding
    // to it. The log is reset so that the forwarded setClipRgn call does not show.
    void region(std::initializer_list<Ring> rings) {
        regionStore.clear();
        for (const Ring& r : rings) regionStore.addRing(r);
        clip.setClipRgn(&regionStore);
        next.reset();
    }
    std::vector<RecordedCall> polygons() const {
        return next.callsWith(RecordingRenderer::kPolygonOut);
    }
    CGrPolygonRegion regionStore;
};

TEST(CreateRender, BuildsAndReleasesThroughTheEntryPoints) {
    RecordingRenderer next;
    KvGrRenderer* out = nullptr;
    // CreateRender stores the new renderer through its first argument and also returns it.
    KvGrRenderer* made = CreateRender(&out, &next);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, out);
    ASSERT_NE(dynamic_cast<KvGrClipRenderer*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<KvGrClipRenderer*>(made)->getNextRenderer(), &next);
    // Created without a region: polygons give nothing.
    const Ring tri = {{0, 0}, {10, 0}, {0, 10}};
    // A renderer created without a region returns false for polygons and forwards none.
    EXPECT_FALSE(made->polygonOut(tri.data(), 3, true));
    EXPECT_TRUE(next.callsWith(RecordingRenderer::kPolygonOut).empty());
    const std::size_t callsBefore = next.calls().size();
    ReleaseRender(made);
    EXPECT_EQ(next.calls().size(), callsBefore);  // release never touches the next renderer

    EXPECT_EQ(CreateRender(nullptr, &next), nullptr);  // nowhere to store: nothing made
    ReleaseRender(nullptr);

    const CreateRenderFunction create = &CreateRender;  // the dlsym shapes match
    const ReleaseRenderFunction release = &ReleaseRender;
    KvGrRenderer* unchained = nullptr;
    // A renderer can be made with no next renderer at all.
    EXPECT_NE(create(&unchained, nullptr), nullptr);
    release(unchained);
}

TEST(KvGrClipRenderer, WithoutNextRendererDoesNothing) {
    KvGrClipRenderer clip(nullptr);
    CGrPolygonRegion region{{{0, 0}, {100, 0}, {100, 100}}};
    clip.setClipRgn(&region);
    const Ring tri = {{1, 1}, {10, 1}, {1, 10}};
    // Without a next renderer, every drawing call and capability query returns false, even with a
    // region set.
    EXPECT_FALSE(clip.polygonOut(tri.data(), 3, false));
    EXPECT_FALSE(clip.pointOut(tri[0]));
    EXPECT_FALSE(clip.polylineOut(tri.data(), 3));
    std::int32_t value = 1;
    EXPECT_FALSE(clip.getRenderCaps(32, value));
}

TEST(KvGrClipRenderer, SetClipRgnForwardsFirstThenTakesTheRegionOver) {
    Chain c;
    CGrPolygonRegion region;
    region.addRing(square(0, 0, 100, 100));
    c.clip.setClipRgn(&region);
    // Exactly one call is forwarded, and it carries the same region pointer.
    ASSERT_EQ(c.next.calls().size(), 1u);
    EXPECT_EQ(c.next.calls()[0].signature, RecordingRenderer::kSetClipRgn);
    EXPECT_EQ(c.next.calls()[0].pointer, &region);
    const Ring tri = {{10, 10}, {60, 20}, {30, 70}};
    EXPECT_TRUE(c.clip.polygonOut(tri.data(), 3, false));

    // A null pointer and a null region both clear, after being forwarded.
    CGrPolygonRegion nullRegion;
    // The region is restored and the log is cleared before each clearing call, so each check sees
    // only that one forwarded call.
    for (CGrPolygonRegion* r : {static_cast<CGrPolygonRegion*>(nullptr), &nullRegion}) {
        c.clip.setClipRgn(&region);
        c.next.reset();
        c.clip.setClipRgn(r);
        ASSERT_EQ(c.next.calls().size(), 1u);
        EXPECT_EQ(c.next.calls()[0].pointer, r);
        EXPECT_FALSE(c.clip.polygonOut(tri.data(), 3, false));
        EXPECT_TRUE(c.polygons().empty());
    }
}

TEST(KvGrClipRenderer, RegionDataWithoutCountsKeepsTheRegionAndOversizedDataClearsIt) {
    Chain c;
    c.region({square(0, 0, 100, 100)});
    const Ring tri = {{10, 10}, {60, 20}, {30, 70}};
    RawRegion raw;
    raw.points = tri.data();
    raw.ringCount = 2;  // counts stay null
    // Region data that has ring counts but no count array leaves the previous 0..100 square in
    // place, so the triangle is still drawn.
    c.clip.setClipRgn(&raw);
    EXPECT_TRUE(c.clip.polygonOut(tri.data(), 3, false));

    const std::uint32_t huge = 0x80000000u;
    raw.counts = &huge;
    raw.ringCount = 1;
    // An oversized ring count makes setClipRgn throw bad_alloc, and the region is cleared
    // afterwards, so drawing gives nothing.
    EXPECT_THROW(c.clip.setClipRgn(&raw), std::bad_alloc);
    EXPECT_FALSE(c.clip.polygonOut(tri.data(), 3, false));
}

// The capability answer chooses the output form; the preset value asked
// with is 1.
TEST(KvGrClipRenderer, CapabilityThirtyTwoChoosesTheForm) {
    struct Case {
        bool configured;
        bool answer;
        std::int32_t value;
        bool triangles;
    };
    // A true answer with any nonzero value (1 or -7) gives triangles. A value of 0, a false
    // answer, or no configuration at all gives one whole polygon.
    const Case cases[] = {
        {true, true, 1, true},   {true, true, -7, true},   {true, true, 0, false},
        {true, false, 1, false}, {false, false, 0, false},
    };
    const Ring subject = {{10, 10}, {60, 20}, {70, 60}, {20, 70}};
    for (const Case& k : cases) {
        for (const bool flag : {true, false}) {
            Chain c;
            c.region({square(0, 0, 100, 100)});
            if (k.configured) c.next.setCaps(32, k.answer, k.value);
            ASSERT_TRUE(c.clip.polygonOut(subject.data(), 4, flag));
            const auto caps = c.next.callsWith("getRenderCaps(std::int32_t, std::int32_t&)");
            // Capability 32 is asked exactly once for each polygonOut call.
            ASSERT_EQ(caps.size(), 1u);
            EXPECT_EQ(caps[0].numbers, (std::vector<double>{32, 1}));
            const auto polys = c.polygons();
            // The quad lies inside the region, so in triangle form it splits into two triangles of
            // three points each, and otherwise it stays one polygon of four points.
            if (k.triangles) {
                ASSERT_EQ(polys.size(), 2u);
                for (const RecordedCall& p : polys) EXPECT_EQ(p.count, 3);
            } else {
                ASSERT_EQ(polys.size(), 1u);
                EXPECT_EQ(polys[0].count, 4);
            }
            for (const RecordedCall& p : polys) {
                EXPECT_EQ(p.flag, flag);
                // The logged count always matches the number of points actually sent.
                EXPECT_EQ(static_cast<long>(p.points.size()), p.count);
            }
        }
    }
}

// A U-shaped region cut by a bar across both arms: two pieces. Both forms
// cover exactly the inside of both pieces (sampled).
TEST(KvGrClipRenderer, RegionSplittingThePolygonInTwo) {
    // The arms span x 0..30 and 70..100 above y=30, and the bar covers y 50..80. The intersection
    // is therefore two rectangles, 0..30 and 70..100 by 50..80.
    const Ring u = {{0, 0},   {100, 0}, {100, 100}, {70, 100},
                    {70, 30}, {30, 30}, {30, 100},  {0, 100}};
    const Ring bar = square(-10, 50, 110, 80);
    const OracleRings regionO = toOracle({u}), barO = toOracle({bar});
    for (const bool triangles : {false, true}) {
        Chain c;
        c.region({u});
        if (triangles) c.next.setCaps(32, true, 1);
        EXPECT_TRUE(c.clip.polygonOut(bar.data(), 4, true));
        const auto polys = c.polygons();
        // The number of triangles is not fixed by the test; only the whole-polygon form must give
        // exactly two pieces.
        if (!triangles) {
            ASSERT_EQ(polys.size(), 2u);
        }
        OracleRings out;
        for (const RecordedCall& p : polys) out.push_back(toOracle({p.points})[0]);
        for (int x = -15; x <= 115; x += 5) {
            for (int y = -5; y <= 105; y += 5) {
                const double px = x + 0.5, py = y + 0.5;
                const bool want = insideEvenOdd(regionO, px, py) && insideEvenOdd(barO, px, py);
                int covered = 0;
                if (triangles) {
                    for (const OracleRing& t : out)
                        covered += insideTriangle(t[0], t[1], t[2], px, py);
                } else {
                    // Even-odd over every output polygon gives 0 or 1, which is compared with want
                    // directly.
                    covered = insideEvenOdd(out, px, py);
                }
                EXPECT_EQ(covered, want ? 1 : 0) << triangles << " at " << px << "," << py;
            }
        }
    }
}

TEST(KvGrClipRenderer, RegionHoleComesOutAsItsOwnPolygon) {
    Chain c;
    c.region({square(0, 0, 100, 100), square(30, 30, 70, 70)});
    const Ring all = square(-10, -10, 110, 110);
    EXPECT_TRUE(c.clip.polygonOut(all.data(), 4, false));
    const auto polys = c.polygons();
    ASSERT_EQ(polys.size(), 2u);
    // The 4 outer corners plus the 4 hole corners make 8 vertices, split over two separate
    // polygons.
    EXPECT_EQ(polys[0].count + polys[1].count, 8);
}

TEST(KvGrClipRenderer, NothingInsideOrBadInputForwardsNothing) {
    Chain c;
    c.region({square(0, 0, 100, 100)});
    const Ring tri = {{200, 200}, {260, 200}, {200, 260}};
    const Ring inside = {{10, 10}, {60, 20}, {30, 70}};
    struct Case {
        const tagPOINT* points;
        long count;
    };
    const Case cases[] = {
        {tri.data(), 3},                                    // wholly outside
        {nullptr, 3},                                       // no points
        {inside.data(), 2},                                 // too few
        {inside.data(), -3},                                // negative
        {inside.data(), static_cast<long>(INT32_MAX) + 1},  // beyond 32 bits
        {inside.data(), static_cast<long>(INT32_MAX) + 4},  // would truncate to 3
    };
    for (const bool triangles : {false, true}) {
        // The capability setting persists, so in the second pass every case runs in triangle form.
        if (triangles) c.next.setCaps(32, true, 1);
        for (const Case& k : cases) {
            c.next.reset();
            // None of these inputs produces anything, in either form.
            EXPECT_FALSE(c.clip.polygonOut(k.points, k.count, true)) << k.count;
            EXPECT_TRUE(c.polygons().empty()) << k.count;
        }
    }
}

TEST(KvGrClipRenderer, ReservedOperationsThrow) {
    Chain c;
    using Op = bool (KvGrClipRenderer::*)();
    const Op ops[] = {&KvGrClipRenderer::notImplemented1, &KvGrClipRenderer::notImplemented2,
                      &KvGrClipRenderer::notImplemented3, &KvGrClipRenderer::notImplemented4,
                      &KvGrClipRenderer::notImplemented5};
    for (Op op : ops) {
        try {
            (c.clip.*op)();
            // Reaching this line means the reserved call returned instead of throwing.
            ADD_FAILURE() << "no exception";
        } catch (const char* text) {
            EXPECT_STREQ(text, "not implement!");
        }
    }
    // The reserved operations reach nothing downstream.
    EXPECT_TRUE(c.next.calls().empty());
}

// The model and double-precision forms are not the clip renderer's: they
// pass through unclipped.
TEST(KvGrClipRenderer, OtherPointFormsPassThrough) {
    Chain c;
    c.region({square(0, 0, 10, 10)});
    const tagWCPoint model[3] = {{0, 0}, {500, 0}, {0, 500}};
    // These model points lie far outside the 0..10 region, yet each call is forwarded once with
    // all its points intact.
    EXPECT_TRUE(c.clip.polygonOut(model, 3, true));
    EXPECT_TRUE(c.clip.polylineOut(model, 3));
    EXPECT_TRUE(c.clip.pointOut(model[1]));
    ASSERT_EQ(c.next.calls().size(), 3u);
    EXPECT_EQ(c.next.calls()[0].modelPoints.size(), 3u);
    EXPECT_EQ(c.next.calls()[1].modelPoints.size(), 3u);
    EXPECT_EQ(c.next.calls()[2].modelPoints[0].x, 500);
}

}  // namespace
