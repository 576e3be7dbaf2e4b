// Bad input at the public entry points of the clip renderer, the clipper and
// the polygon layer: one row per case with the documented answer. Every row
// runs on a fresh renderer (or clipper) holding the region 0..100 square;
// after the call the row checks the answer, whether anything was drawn, and,
// by a probe polygon, whether the region is still in force. The sanitizer
// build adds: no out-of-bounds read, no leak.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <vector>

#include "clip/KvClipper.h"
#include "clip/gpc.h"
#include "host/RecordingRenderer.h"
#include "render/CreateRender.h"
#include "render/KvGrClipRenderer.h"
#include "support/RawRegion.h"

namespace {

using Ring = std::vector<tagPOINT>;

// The clip region installed on every fresh chain and clipper: a square from 0 to 100 on both axes.
const Ring kRegion = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
// A square strictly inside kRegion, used as the probe. It is also the data for the bad-count
// cases, so with its four points any count above 4 must go unread.
const Ring kInside = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
// A triangle wholly outside kRegion, so clipping leaves nothing of it.
const Ring kOutside = {{200, 200}, {300, 200}, {300, 300}};
// Three points on one line, enclosing zero area.
const Ring kCollinear = {{10, 10}, {20, 20}, {30, 30}};
// The first value above the std::int32_t range; the cases that pass it as a count expect it to be
// refused without reading the points.
const long kPast32Bits = static_cast<long>(INT32_MAX) + 1;

// How a call answered.
enum class Answer {
    False,           // returned false
    True,            // returned true (or a void call returned)
    BadAlloc,        // std::bad_alloc escaped, as for a failed allocation
    // answerOf maps a const char* with any other text to False.
    NotImplemented,  // threw the const char* "not implement!"
};

// Whether the region is in force after the call.
enum class Region { Kept, Gone };

// A clip renderer in front of a recorder, plus a second clip renderer built without a next
// renderer, with the region installed.
struct Chain {
    RecordingRenderer next;
    KvGrClipRenderer clip{&next};
    // Exercised only by the "no next renderer" rows; the probe always goes through clip.
    KvGrClipRenderer orphan{nullptr};  // built without a next renderer
    // Owned by the Chain so that the region passed to setClipRgn stays alive for the whole case.
    CGrPolygonRegion region;

    Chain() {
        // Capability kCapsTriangles is answered true with value 1.
        next.setCaps(KvGrClipRenderer::kCapsTriangles, true, 1);  // paths are recorded
        region.addRing(kRegion);
        clip.setClipRgn(&region);
        // Clears what was recorded during set-up, so drawn() counts only what the case itself
        // forwards.
        next.reset();
    }
    // Drawing calls that reached the next renderer.
    std::size_t drawn() const {
        // Only point, polyline and polygon calls count as drawing; forwarded path, region or
        // capability calls do not.
        return next.callsWith(RecordingRenderer::kPointOut).size() +
               next.callsWith(RecordingRenderer::kPolylineOut).size() +
               next.callsWith(RecordingRenderer::kPolygonOut).size();
    }
};

// Turns a call into an Answer. The two exception kinds the cases expect are caught here and become
// values, so one row can fail without ending the loop over the rows.
template <typename Call>
Answer answerOf(Call call) {
    try {
        // Rows for void calls return true after the call, so they read as True once the call
        // returns.
        return call() ? Answer::True : Answer::False;
    } catch (const std::bad_alloc&) {
        return Answer::BadAlloc;
    } catch (const char* text) {
        return std::strcmp(text, "not implement!") == 0 ? Answer::NotImplemented : Answer::False;
    }
}

// One row of the clip-renderer table: a label, the call, the expected Answer, whether it must draw
// nothing, and the probe's expected outcome.
struct RendererCase {
    const char* what;
    std::function<bool(Chain&)> call;
    Answer answer;
    bool drawsNothing;
    Region region;
};

// Every row is expected to draw nothing. The rows differ in their answer, and in whether the
// region still clips the probe through afterwards.
TEST(BadInput, ClipRenderer) {
    // One ring claiming 0xFFFFFFFF vertices behind a four-point array; that row expects
    // std::bad_alloc without those points being read.
    static const std::uint32_t hugeCount[] = {0xFFFFFFFFu};
    // A count array for one ring of four vertices, matching kInside.
    static const std::uint32_t oneRing[] = {4};
    const RendererCase cases[] = {
        // Polygons.
        {"polygonOut, null points",
         [](Chain& c) { return c.clip.polygonOut(static_cast<const tagPOINT*>(nullptr), 3, true); },
         Answer::False, true, Region::Kept},
        {"polygonOut, 2 points",
         [](Chain& c) { return c.clip.polygonOut(kInside.data(), 2, true); }, Answer::False, true,
         Region::Kept},
        {"polygonOut, count 0", [](Chain& c) { return c.clip.polygonOut(kInside.data(), 0, true); },
         Answer::False, true, Region::Kept},
        {"polygonOut, count -1",
         [](Chain& c) { return c.clip.polygonOut(kInside.data(), -1, true); }, Answer::False, true,
         Region::Kept},
        {"polygonOut, count past 32 bits (not read)",
         [](Chain& c) { return c.clip.polygonOut(kInside.data(), kPast32Bits, true); },
         Answer::False, true, Region::Kept},
        {"polygonOut, three collinear points",
         [](Chain& c) { return c.clip.polygonOut(kCollinear.data(), 3, true); }, Answer::False,
         true, Region::Kept},
        {"polygonOut, wholly outside",
         [](Chain& c) { return c.clip.polygonOut(kOutside.data(), 3, true); }, Answer::False, true,
         Region::Kept},
        // Polylines and points.
        {"polylineOut, null points",
         [](Chain& c) { return c.clip.polylineOut(static_cast<const tagPOINT*>(nullptr), 2); },
         Answer::False, true, Region::Kept},
        {"polylineOut, count 0", [](Chain& c) { return c.clip.polylineOut(kInside.data(), 0); },
         Answer::False, true, Region::Kept},
        {"polylineOut, count -1", [](Chain& c) { return c.clip.polylineOut(kInside.data(), -1); },
         Answer::False, true, Region::Kept},
        {"polylineOut, count past 32 bits (not read)",
         [](Chain& c) { return c.clip.polylineOut(kInside.data(), kPast32Bits); }, Answer::False,
         true, Region::Kept},
        {"polylineOut, wholly outside",
         [](Chain& c) { return c.clip.polylineOut(kOutside.data(), 3); }, Answer::True, true,
         Region::Kept},
        {"pointOut, outside",
         [](Chain& c) {
             // Just left of the square: the call answers true even though the point is clipped
             // away and nothing is forwarded.
             return c.clip.pointOut(tagPOINT{-1, 50});
         },
         Answer::True, true, Region::Kept},
        {"pointOut, at the corner of the device range",
         [](Chain& c) {
             // The most negative device coordinates; the call must answer true and draw nothing.
             return c.clip.pointOut(tagPOINT{INT32_MIN, INT32_MIN});
         },
         Answer::True, true, Region::Kept},
        // Paths out of order.
        {"fillPath of an empty recording",
         [](Chain& c) { return c.clip.beginPath() && c.clip.fillPath(); }, Answer::True, true,
         Region::Kept},
        {"strokePath of an empty recording",
         [](Chain& c) { return c.clip.beginPath() && c.clip.strokePath(); }, Answer::True, true,
         Region::Kept},
        {"fillPath without beginPath (forwarded)", [](Chain& c) { return c.clip.fillPath(); },
         Answer::True, true, Region::Kept},
        {"endPath without beginPath (forwarded)", [](Chain& c) { return c.clip.endPath(); },
         Answer::True, true, Region::Kept},
        {"recorded polyline of 2 far points, filled",
         [](Chain& c) {
             // A two-point path spanning the whole int32 range, which encloses no area when
             // filled.
             const tagPOINT far[2] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}};
             // The && short-circuits, so if beginPath fails, neither polylineOut nor fillPath is
             // called and the row reads False.
             return c.clip.beginPath() && c.clip.polylineOut(far, 2) && c.clip.fillPath();
         },
         Answer::True, true, Region::Kept},
        // Region hand-over.
        {"setClipRgn, null region",
         [](Chain& c) {
             // A null region leaves no region in force, so the probe that follows is not
             // forwarded.
             c.clip.setClipRgn(static_cast<CGrPolygonRegion*>(nullptr));
             return true;
         },
         Answer::True, true, Region::Gone},
        {"setClipRgn, region without rings",
         [](Chain& c) {
             // A region with no rings is taken the same way as null.
             CGrPolygonRegion none;
             c.clip.setClipRgn(&none);
             return true;
         },
         Answer::True, true, Region::Gone},
        {"setClipRgn, not null but no points",
         [](Chain& c) {
             // RawRegion sets the fields directly. Here counts and a ring count are set but points
             // are left unset.
             RawRegion r;
             r.counts = oneRing, r.ringCount = 1;
             c.clip.setClipRgn(&r);
             return true;
         },
         Answer::True, true, Region::Gone},
        {"setClipRgn, points but no counts",
         [](Chain& c) {
             // Points and a ring count are set but counts are not. This call must be ignored,
             // leaving the square region in force.
             RawRegion r;
             r.points = kInside.data(), r.ringCount = 3;
             c.clip.setClipRgn(&r);
             return true;
         },
         Answer::True, true, Region::Kept},
        {"setClipRgn, points and counts but no ring",
         [](Chain& c) {
             // ringCount is left as RawRegion constructs it; the row expects the old region to be
             // kept.
             RawRegion r;
             r.points = kInside.data(), r.counts = oneRing;
             c.clip.setClipRgn(&r);
             return true;
         },
         Answer::True, true, Region::Kept},
        {"setClipRgn, a ring count past 31 bits (not read)",
         [](Chain& c) {
             // The count is not read as vertex data. The row expects std::bad_alloc to escape and
             // the old region to be gone afterwards.
             RawRegion r;
             r.points = kInside.data(), r.counts = hugeCount, r.ringCount = 1;
             c.clip.setClipRgn(&r);
             return true;
         },
         Answer::BadAlloc, true, Region::Gone},
        {"setClipRgn, only empty rings",
         [](Chain& c) {
             // Two empty rings make a region that is not null but encloses nothing, and the row
             // expects it to remove the region.
             CGrPolygonRegion empty;
             empty.addRing(Ring{});
             empty.addRing(Ring{});
             c.clip.setClipRgn(&empty);
             return true;
         },
         Answer::True, true, Region::Gone},
        {"setClipRgn, a one-vertex ring",
         [](Chain& c) {
             // A single-vertex ring encloses nothing, and the region is removed as it is for empty
             // rings.
             CGrPolygonRegion dot;
             dot.addRing(Ring{{5, 5}});
             c.clip.setClipRgn(&dot);
             return true;
         },
         Answer::True, true, Region::Gone},
        // Reserved operations.
        {"notImplemented1", [](Chain& c) { return c.clip.notImplemented1(); },
         Answer::NotImplemented, true, Region::Kept},
        {"notImplemented5", [](Chain& c) { return c.clip.notImplemented5(); },
         Answer::NotImplemented, true, Region::Kept},
        // No next renderer.
        {"no next renderer: polygonOut",
         [](Chain& c) { return c.orphan.polygonOut(kInside.data(), 4, true); }, Answer::False, true,
         Region::Kept},
        {"no next renderer: polylineOut",
         [](Chain& c) { return c.orphan.polylineOut(kInside.data(), 4); }, Answer::False, true,
         Region::Kept},
        {"no next renderer: pointOut", [](Chain& c) { return c.orphan.pointOut(kInside[0]); },
         Answer::False, true, Region::Kept},
        {"no next renderer: beginPath", [](Chain& c) { return c.orphan.beginPath(); },
         Answer::False, true, Region::Kept},
        {"no next renderer: fillPath", [](Chain& c) { return c.orphan.fillPath(); }, Answer::False,
         true, Region::Kept},
        {"no next renderer: strokePath", [](Chain& c) { return c.orphan.strokePath(); },
         Answer::False, true, Region::Kept},
        {"no next renderer: getRenderCaps",
         [](Chain& c) {
             // Capability 32 is asked of the renderer without a next renderer; the row expects
             // false.
             std::int32_t v = 1;
             return c.orphan.getRenderCaps(32, v);
         },
         Answer::False, true, Region::Kept},
        // Entry points.
        {"CreateRender, nowhere to store it (returns null)",
         [](Chain& c) { return CreateRender(nullptr, &c.next) == nullptr; }, Answer::True, true,
         Region::Kept},
        {"ReleaseRender, null",
         [](Chain&) {
             // Releasing null must return normally.
             ReleaseRender(nullptr);
             return true;
         },
         Answer::True, true, Region::Kept},
    };
    // Each row gets a fresh Chain, so no state left by one case reaches the next.
    for (const RendererCase& k : cases) {
        // Labels any failure below with the row's text.
        SCOPED_TRACE(k.what);
        Chain chain;
        // The lambda captures by reference so that the row's call acts on this chain.
        EXPECT_EQ(answerOf([&] { return k.call(chain); }), k.answer);
        if (k.drawsNothing) {
            EXPECT_EQ(chain.drawn(), 0u);
        }
        // The probe: a square well inside the region goes on only while the
        // region is in force.
        chain.next.reset();
        chain.clip.polygonOut(kInside.data(), 4, true);
        // The probe square is forwarded exactly when the expected region outcome is Kept.
        EXPECT_EQ(chain.drawn() > 0, k.region == Region::Kept);
    }
}

// The clipper's outputs for a call: its answer and whether any array or
// count was touched.
struct ClipOutputs {
    // Outputs of one clipper call; the destructor frees points and counts with delete[].
    tagPOINT* points = nullptr;
    std::int32_t* counts = nullptr;
    std::int32_t count = 0;
    ~ClipOutputs() {
        delete[] points;
        delete[] counts;
    }
    // True only if all three outputs still hold their initial values, meaning the clipper wrote
    // nothing.
    bool untouched() const { return points == nullptr && counts == nullptr && count == 0; }
};

// One row of the clipper table; unlike RendererCase, it has no draw check, and every row must
// leave the outputs untouched.
struct ClipperCase {
    const char* what;
    std::function<bool(KvClipper&, ClipOutputs&)> call;
    Answer answer;
    Region region;
};

TEST(BadInput, Clipper) {
    // The second ring's count is negative.
    static const std::int32_t negative[] = {4, -1};
    static const std::int32_t four[] = {4};
    static const std::uint32_t uFour[] = {4};
    // A single ring count just past INT32_MAX.
    static const std::uint32_t past31[] = {0x80000000u};
    // Each count fits in 31 bits on its own, but their sum, 0xFFFFFFFE, does not.
    static const std::uint32_t totalPast31[] = {0x7FFFFFFFu, 0x7FFFFFFFu};
    // A typed null captured by value, so the calls get a const tagPOINT* without a cast at each
    // call site.
    const tagPOINT* none = nullptr;
    const ClipperCase cases[] = {
        {"clipPolygon, null points",
         [none](KvClipper& k, ClipOutputs& o) {
             return k.clipPolygon(none, 3, o.points, o.counts, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolygon, count -1",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipPolygon(kInside.data(), -1, o.points, o.counts, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolygon, count 2",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipPolygon(kInside.data(), 2, o.points, o.counts, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolygonToTriangles, null points",
         [none](KvClipper& k, ClipOutputs& o) {
             return k.clipPolygonToTriangles(none, 3, o.points, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolygonToTriangles, count -5",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipPolygonToTriangles(kInside.data(), -5, o.points, o.count);
         },
         Answer::False, Region::Kept},
        {"clipRingsToTriangles, null counts",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipRingsToTriangles(kInside.data(), nullptr, 1, o.points, o.count);
         },
         Answer::False, Region::Kept},
        {"clipRingsToTriangles, no ring",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipRingsToTriangles(kInside.data(), four, 0, o.points, o.count);
         },
         Answer::False, Region::Kept},
        {"clipRingsToTriangles, a negative ring count",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipRingsToTriangles(kInside.data(), negative, 2, o.points, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolyline, null points",
         [none](KvClipper& k, ClipOutputs& o) {
             return k.clipPolyline(none, 2, o.points, o.counts, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolyline, count -1",
         [](KvClipper& k, ClipOutputs& o) {
             return k.clipPolyline(kInside.data(), -1, o.points, o.counts, o.count);
         },
         Answer::False, Region::Kept},
        {"clipPolyline, count 0 (nothing to clip)",
         [](KvClipper& k, ClipOutputs& o) {
             // A count of 0 answers true, yet the outputs must still be untouched.
             return k.clipPolyline(kInside.data(), 0, o.points, o.counts, o.count);
         },
         Answer::True, Region::Kept},
        {"clipPolyline, one vertex (no segment)",
         [](KvClipper& k, ClipOutputs& o) {
             // A single vertex forms no segment: the call answers true and produces no output.
             return k.clipPolyline(kInside.data(), 1, o.points, o.counts, o.count);
         },
         Answer::True, Region::Kept},
        {"setRegion, points without counts",
         [](KvClipper& k, ClipOutputs&) {
             // Points without counts must be ignored, leaving the square region in force.
             k.setRegion(kInside.data(), nullptr, 1);
             return true;
         },
         Answer::True, Region::Kept},
        {"setRegion, no ring",
         [](KvClipper& k, ClipOutputs&) {
             // Zero rings must also be ignored, leaving the square region in force.
             k.setRegion(kInside.data(), uFour, 0);
             return true;
         },
         Answer::True, Region::Kept},
        {"setRegion, null points (clears)",
         [](KvClipper& k, ClipOutputs&) {
             // Null points clear the region, so the probe afterwards yields nothing.
             k.setRegion(nullptr, uFour, 1);
             return true;
         },
         Answer::True, Region::Gone},
        {"setRegion, a vertex count past 31 bits (not read)",
         [](KvClipper& k, ClipOutputs&) {
             // The row expects std::bad_alloc and the old region to be gone, without the vertex
             // data being read.
             k.setRegion(kInside.data(), past31, 1);
             return true;
         },
         Answer::BadAlloc, Region::Gone},
        {"setRegion, a vertex total past 31 bits (not read)",
         [](KvClipper& k, ClipOutputs&) {
             k.setRegion(kInside.data(), totalPast31, 2);
             return true;
         },
         Answer::BadAlloc, Region::Gone},
    };
    // Each row gets a fresh clipper holding the square.
    for (const ClipperCase& c : cases) {
        SCOPED_TRACE(c.what);
        KvClipper clipper;
        // The region is one ring of the four kRegion vertices.
        const std::uint32_t n = 4;
        clipper.setRegion(kRegion.data(), &n, 1);
        ClipOutputs out;
        EXPECT_EQ(answerOf([&] { return c.call(clipper, out); }), c.answer);
        // Checked for every row, including those that answer true.
        EXPECT_TRUE(out.untouched());
        ClipOutputs probe;
        // The probe polygon: a positive output count means the square region is still in force.
        // The probe's destructor frees whatever the clipper allocates.
        clipper.clipPolygon(kInside.data(), 4, probe.points, probe.counts, probe.count);
        EXPECT_EQ(probe.count > 0, c.region == Region::Kept);
    }
}

// The polygon layer: malformed records are ignored or refused, never read
// past.
TEST(BadInput, PolygonLayer) {
    gpc_vertex square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The second vertex has a NaN x coordinate.
    gpc_vertex withNaN[3] = {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}, {0, 5}};
    struct Case {
        const char* what;
        gpc_vertex_list contour;  // the bad contour, beside a good square
    };
    const Case cases[] = {
        {"a negative vertex count", {-3, square}},
        {"a vertex count without vertices", {4, nullptr}},
        {"a NaN vertex", {3, withNaN}},
        {"two vertices", {2, square}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad contour comes first, followed by the good square; neither is marked as a hole.
        gpc_vertex_list contours[2] = {c.contour, {4, square}};
        int holes[2] = {0, 0};
        gpc_polygon p{2, holes, contours};
        // The result starts empty, so a result the call does not fill can still be freed safely.
        gpc_polygon result{0, nullptr, nullptr};
        // A union with a null operand, which the case table expects to produce the good square
        // alone.
        gpc_polygon_clip(GPC_UNION, &p, nullptr, &result);
        // ASSERT so that contour[0] is never read when the result is empty.
        ASSERT_EQ(result.num_contours, 1);  // the square alone
        EXPECT_EQ(result.contour[0].num_vertices, 4);
        gpc_free_polygon(&result);
        gpc_tristrip strips{0, nullptr};
        gpc_polygon_to_tristrip(&p, &strips);
        EXPECT_EQ(strips.num_strips, 2);  // the square's two triangles
        gpc_free_tristrip(&strips);
    }

    // Null operands are empty polygons; a null result or strip set is a no-op.
    gpc_polygon result{0, nullptr, nullptr};
    // With both operands null, the result must stay empty: no contours and a null contour array.
    gpc_polygon_clip(GPC_INT, nullptr, nullptr, &result);
    EXPECT_EQ(result.num_contours, 0);
    EXPECT_EQ(result.contour, nullptr);
    // A null result must be a no-op and must not crash.
    gpc_polygon_clip(GPC_INT, nullptr, nullptr, nullptr);
    gpc_tristrip strips{0, nullptr};
    gpc_polygon_to_tristrip(nullptr, &strips);
    EXPECT_EQ(strips.num_strips, 0);
    // A null polygon and a null strip set are both no-ops, and so is freeing null.
    gpc_polygon_to_tristrip(nullptr, nullptr);
    gpc_free_polygon(nullptr);
    gpc_free_tristrip(nullptr);
}

}  // namespace
