/*
 * Checks that KvGrChainRenderer hands every renderer operation to the next renderer in the chain,
 * unchanged. allOperations() is a table that pairs each operation's exact signature text with a
 * lambda that calls it on fixed arguments taken from an OpArgs. The tests run each lambda against
 * a chain placed in front of a RecordingRenderer, then compare the single recorded call with the
 * table's signature and the returned value with the recorder's configured answer. Further tests
 * cover a chain with no next renderer, how capability answers come back, how RecordingRenderer
 * copies its inputs, and how CGrPolygonRegion lays out its rings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/CGrPolygonRegion.h"
#include "host/KvGrChainRenderer.h"
#include "host/RecordingRenderer.h"

namespace {

// Arguments for calling any operation of the interface once.
struct OpArgs {
    // Only its address is used, as the opaque void* argument of handle-taking operations; the
    // shown code never reads its value.
    int handle = 0;
    tagRECT rect{1, 2, 3, 4};
    tagRECT outRect{};
    // Every array argument has four elements, so each call that passes the count 4 stays inside
    // its array.
    tagPOINT pts[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    tagWCPoint wcs[4] = {{1, 2}, {4, 5}, {7, 8}, {1, 1}};
    tagDPoint dps[4] = {{0.5, 1.5}, {2.5, 3.5}, {4.5, 5.5}, {6.5, 7.5}};
    // The out-parameters start zeroed so that each call gets the same starting values whatever the
    // renderer writes into them.
    tagPOINT outPts[4] = {};
    tagWCPoint outWcs[4] = {};
    tagDPoint outDp{};
    // All four entries are 1 and are passed alongside the count 4, so a renderer that reads this
    // array up to the count stays in bounds.
    std::int32_t ints[4] = {1, 1, 1, 1};
    std::uint32_t colors[4] = {1, 2, 3, 4};
    // The 4x4 identity matrix, which is the same whether it is read by rows or by columns.
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double outMatrix[16] = {};
    const char* text = "abc";
    // A single triangular ring, used by the region-taking overloads of changeStat, setClipRgn,
    // getClipRgn, LPtoDP and DPtoLP.
    CGrPolygonRegion region{{{0, 0}, {10, 0}, {10, 10}}};
    // Out-parameter of getRenderCaps; it starts at 1 so that a value written by the callee can be
    // told apart from the initial one.
    std::int32_t capsValue = 1;
};

// One entry per operation of the interface, in interface order: its exact
// signature, its result kind and a call of it. The call gives 1 for true / non-null /
// non-zero, 0 otherwise, -1 for void operations.
enum class Kind { Bool, Void, Query };
// One table row: the signature to expect in the recording, how the result is checked, and the call
// that produces it.
struct OpCall {
    // Compared with the recorder's signature by string equality, so it must match that text
    // character for character, parameter spelling included.
    const char* signature;
    // Only Kind::Bool results are compared with the next renderer's answer. Void rows always give
    // -1, and Query results depend on the recorder's other state rather than drawResult.
    Kind kind;
    // Takes OpArgs by reference, so each call must get its own fresh OpArgs to avoid seeing output
    // left by an earlier call.
    std::function<int(KvGrRenderer&, OpArgs&)> call;
};

// A function-local static, built on first use and shared by all three tests that walk the table;
// its order does not affect any of the checks.
const std::vector<OpCall>& allOperations() {
    static const std::vector<OpCall> ops = {
    {"getHDC()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getHDC() ? 1 : 0; }},
    {"create(void*, std::int32_t, std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.create(&a.handle, 7, 7) ? 1 : 0; }},
    {"resize(std::int32_t, std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.resize(7, 7) ? 1 : 0; }},
    {"beginDraw()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.beginDraw() ? 1 : 0; }},
    {"endDraw()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.endDraw() ? 1 : 0; }},
    {"changeStat(std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.changeStat(7) ? 1 : 0; }},
    {"invalidate()", Kind::Void, [](KvGrRenderer& r, OpArgs&) { r.invalidate(); return -1; }},
    {"invalidate(const tagRECT&)", Kind::Void, [](KvGrRenderer& r, OpArgs& a) { r.invalidate(a.rect); return -1; }},
    {"clear()", Kind::Void, [](KvGrRenderer& r, OpArgs&) { r.clear(); return -1; }},
    {"clear(std::uint32_t)", Kind::Void, [](KvGrRenderer& r, OpArgs&) { r.clear(0xFF00FF00u); return -1; }},
    {"setClipRgn(void*)", Kind::Void, [](KvGrRenderer& r, OpArgs& a) { r.setClipRgn(&a.handle); return -1; }},
    {"getClipRgn(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.getClipRgn(&a.handle) ? 1 : 0; }},
    {"pointOut(const tagPOINT&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.pointOut(a.pts[0]) ? 1 : 0; }},
    {"pointOut(const tagWCPoint&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.pointOut(a.wcs[0]) ? 1 : 0; }},
    {"pointOut(const tagDPoint&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.pointOut(a.dps[0]) ? 1 : 0; }},
    {"pointOut(const tagWCPoint&, std::uint32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.pointOut(a.wcs[0], 0xFF00FF00u) ? 1 : 0; }},
    {"polylineOut(const tagPOINT*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polylineOut(a.pts, 4) ? 1 : 0; }},
    {"polylineOut(const tagWCPoint*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polylineOut(a.wcs, 4) ? 1 : 0; }},
    {"polylineOut(const tagDPoint*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polylineOut(a.dps, 4) ? 1 : 0; }},
    {"polylineOut(const tagWCPoint*, long, bool)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polylineOut(a.wcs, 4, true) ? 1 : 0; }},
    {"polygonOut(const tagPOINT*, long, bool)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polygonOut(a.pts, 4, true) ? 1 : 0; }},
    {"polygonOut(const tagWCPoint*, long, bool)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polygonOut(a.wcs, 4, true) ? 1 : 0; }},
    {"polygonOut(const tagDPoint*, long, bool)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polygonOut(a.dps, 4, true) ? 1 : 0; }},
    {"polygonOut(const tagWCPoint*, const std::int32_t*, long, bool)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polygonOut(a.wcs, a.ints, 4, true) ? 1 : 0; }},
    {"shellFaceOut(const tagWCPoint*, long, const std::int32_t*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.shellFaceOut(a.wcs, 4, a.ints, 4) ? 1 : 0; }},
    {"shellFaceOut(const tagWCPoint*, const tagWCPoint*, long, const std::int32_t*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.shellFaceOut(a.wcs, a.wcs, 4, a.ints, 4) ? 1 : 0; }},
    {"shellFaceOut(const tagWCPoint*, long, const std::int32_t*, long, const std::uint32_t*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.shellFaceOut(a.wcs, 4, a.ints, 4, a.colors) ? 1 : 0; }},
    {"shellFaceOut(const tagDPoint*, long, const std::int32_t*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.shellFaceOut(a.dps, 4, a.ints, 4) ? 1 : 0; }},
    {"polybezierOut(const tagWCPoint*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polybezierOut(a.wcs, 4) ? 1 : 0; }},
    {"polybezierOut(const tagDPoint*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.polybezierOut(a.dps, 4) ? 1 : 0; }},
    {"fillOut(const tagWCPoint*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.fillOut(a.wcs, 4) ? 1 : 0; }},
    {"GetExtentForFill(tagRECT&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.GetExtentForFill(a.outRect) ? 1 : 0; }},
    {"setImageDC(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.setImageDC(&a.handle) ? 1 : 0; }},
    {"imageout(const void*, const tagRECT&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.imageout(&a.handle, a.rect) ? 1 : 0; }},
    {"imageout(const void*, const tagWCPoint&, double, double)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.imageout(&a.handle, a.wcs[0], 2.5, 2.5) ? 1 : 0; }},
    {"ownerDrawDc(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.ownerDrawDc(&a.handle) ? 1 : 0; }},
    {"textOut(const tagWCPoint&, const char*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.textOut(a.wcs[0], a.text) ? 1 : 0; }},
    {"rectOut(const tagRECT&, bool)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.rectOut(a.rect, true) ? 1 : 0; }},
    {"beginPath()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.beginPath() ? 1 : 0; }},
    {"endPath()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.endPath() ? 1 : 0; }},
    {"fillPath()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.fillPath() ? 1 : 0; }},
    {"strokePath()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.strokePath() ? 1 : 0; }},
    {"fillPathUnflagged()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.fillPathUnflagged() ? 1 : 0; }},
    {"setPen(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.setPen(&a.handle) ? 1 : 0; }},
    {"setPenWidth(double)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.setPenWidth(2.5) ? 1 : 0; }},
    {"setPenColor(std::uint32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.setPenColor(0xFF00FF00u) ? 1 : 0; }},
    {"getPenColor()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getPenColor() ? 1 : 0; }},
    {"setBrush(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.setBrush(&a.handle) ? 1 : 0; }},
    {"getBrushColor()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getBrushColor() ? 1 : 0; }},
    {"setDrawMode(std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.setDrawMode(7) ? 1 : 0; }},
    {"getDrawMode()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getDrawMode() ? 1 : 0; }},
    {"LPtoDP(const tagWCPoint&, tagPOINT&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.LPtoDP(a.wcs[0], a.outPts[0]) ? 1 : 0; }},
    {"LPtoDP(const tagWCPoint*, tagPOINT*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.LPtoDP(a.wcs, a.outPts, 4) ? 1 : 0; }},
    {"DPtoLP(const tagPOINT&, tagWCPoint&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.DPtoLP(a.pts[0], a.outWcs[0]) ? 1 : 0; }},
    {"DPtoLP(const tagPOINT*, tagWCPoint*, long)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.DPtoLP(a.pts, a.outWcs, 4) ? 1 : 0; }},
    {"pushModelTransform(const double*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.pushModelTransform(a.matrix) ? 1 : 0; }},
    {"popModelTransform()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.popModelTransform() ? 1 : 0; }},
    {"getModelTransform(double*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.getModelTransform(a.outMatrix) ? 1 : 0; }},
    {"getDevice()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getDevice() ? 1 : 0; }},
    {"setDevice(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.setDevice(&a.handle) ? 1 : 0; }},
    {"useGDI()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.useGDI() ? 1 : 0; }},
    {"IsSupportTransparentImage()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.IsSupportTransparentImage() ? 1 : 0; }},
    {"supportDirectRender()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.supportDirectRender() ? 1 : 0; }},
    {"notImplemented1()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.notImplemented1() ? 1 : 0; }},
    {"notImplemented2()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.notImplemented2() ? 1 : 0; }},
    {"notImplemented3()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.notImplemented3() ? 1 : 0; }},
    {"setLayer(std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.setLayer(7) ? 1 : 0; }},
    {"notImplemented4()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.notImplemented4() ? 1 : 0; }},
    {"notImplemented5()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.notImplemented5() ? 1 : 0; }},
    {"lockWatermarkLayer()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.lockWatermarkLayer() ? 1 : 0; }},
    {"unlockWatermarkLayer()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.unlockWatermarkLayer() ? 1 : 0; }},
    {"shiftDC(std::int32_t, std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.shiftDC(7, 7) ? 1 : 0; }},
    {"snapshot(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.snapshot(&a.handle) ? 1 : 0; }},
    {"snapshot(void*, const tagRECT&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.snapshot(&a.handle, a.rect) ? 1 : 0; }},
    {"changeStat(CGrPolygonRegion*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.changeStat(&a.region) ? 1 : 0; }},
    {"setClipRgn(CGrPolygonRegion*)", Kind::Void, [](KvGrRenderer& r, OpArgs& a) { r.setClipRgn(&a.region); return -1; }},
    {"getClipRgn(CGrPolygonRegion*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.getClipRgn(&a.region) ? 1 : 0; }},
    {"imageout(const void*, const tagPOINT*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.imageout(&a.handle, a.pts) ? 1 : 0; }},
    {"textOut(const tagPOINT&, const char*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.textOut(a.pts[0], a.text) ? 1 : 0; }},
    {"doTextOutForGDI(const tagPOINT&, const char*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.doTextOutForGDI(a.pts[0], a.text) ? 1 : 0; }},
    {"getPen()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getPen() ? 1 : 0; }},
    {"LPtoDP(CGrPolygonRegion*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.LPtoDP(&a.region) ? 1 : 0; }},
    {"DPtoLP(CGrPolygonRegion*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.DPtoLP(&a.region) ? 1 : 0; }},
    {"getDeviceImp()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.getDeviceImp() ? 1 : 0; }},
    {"setDeviceImp(void*)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.setDeviceImp(&a.handle) ? 1 : 0; }},
    {"prePareVirParam()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.prePareVirParam() ? 1 : 0; }},
    {"AdjastDeviceMaxOutputDPI(std::int32_t)", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.AdjastDeviceMaxOutputDPI(7) ? 1 : 0; }},
    {"pixelBuffer()", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.pixelBuffer() ? 1 : 0; }},
    {"circleArcOut(const tagWCPoint&, double, double, double)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.circleArcOut(a.wcs[0], 2.5, 2.5, 2.5) ? 1 : 0; }},
    {"canStroke()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.canStroke() ? 1 : 0; }},
    {"textStrokeFillPath()", Kind::Bool, [](KvGrRenderer& r, OpArgs&) { return r.textStrokeFillPath() ? 1 : 0; }},
    {"getRenderCaps(std::int32_t, std::int32_t&)", Kind::Query, [](KvGrRenderer& r, OpArgs& a) { return r.getRenderCaps(7, a.capsValue) ? 1 : 0; }},
    {"ModelToDeviceForOverride(const tagWCPoint&, tagDPoint&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.ModelToDeviceForOverride(a.wcs[0], a.outDp) ? 1 : 0; }},
    {"CalculateTextoutInsertPoint(const tagWCPoint&, const char*, tagWCPoint&)", Kind::Bool, [](KvGrRenderer& r, OpArgs& a) { return r.CalculateTextoutInsertPoint(a.wcs[0], a.text, a.outWcs[0]) ? 1 : 0; }},
    {"CalculateTextoutFontHeight(double)", Kind::Query, [](KvGrRenderer& r, OpArgs&) { return r.CalculateTextoutFontHeight(2.5) ? 1 : 0; }},
    };
    return ops;
}

// Each operation must reach the next renderer exactly once, under its own overload, and a boolean
// answer must come back unchanged.
TEST(KvGrChainRenderer, ForwardsEveryOperationToItsOwnCounterpart) {
    // Collects every signature so that a duplicated table row, which would test one operation
    // twice, is caught.
    std::set<std::string> signatures;
    // The table is run twice, with the next renderer answering true and then false. A chain that
    // returned a constant would then fail one of the two passes.
    for (const bool answer : {true, false}) {
        for (const OpCall& op : allOperations()) {
            if (answer) {
                // Signatures are inserted only on the first pass, so insert reports false only for
                // a real duplicate within the table.
                EXPECT_TRUE(signatures.insert(op.signature).second) << op.signature;
            }
            // A fresh recorder for each operation means calls() holds only the call made by this
            // row.
            RecordingRenderer next;
            next.drawResult = answer;
            KvGrChainRenderer chain(&next);
            OpArgs args;
            const int result = op.call(chain, args);
            // ASSERT rather than EXPECT, so calls()[0] is never read when nothing was recorded.
            // Requiring exactly one call also fails a chain that forwards twice.
            ASSERT_EQ(next.calls().size(), 1u) << op.signature;
            // Matching the text shows that the same overload was reached; for example,
            // pointOut(const tagWCPoint&) must not arrive as pointOut(const tagDPoint&).
            EXPECT_EQ(next.calls()[0].signature, op.signature);
            // A drawing operation hands back the next renderer's answer.
            if (op.kind == Kind::Bool) {
                EXPECT_EQ(result, answer ? 1 : 0) << op.signature;
            }
        }
    }
    // Both passes insert into the same set, but only the first adds entries, so the final size is
    // the number of distinct table signatures.
    EXPECT_EQ(signatures.size(), 95u);
}

// With a null next renderer, every operation must return without result: Bool and Query calls give
// 0 and Void calls give -1. An escaping exception fails the test.
TEST(KvGrChainRenderer, DoesNothingWithoutNextRenderer) {
    KvGrChainRenderer chain(nullptr);
    for (const OpCall& op : allOperations()) {
        OpArgs args;
        EXPECT_LE(op.call(chain, args), 0) << op.signature;
    }
}

TEST(KvGrChainRenderer, PassesResultsAndCapabilityAnswersBack) {
    RecordingRenderer next;
    KvGrChainRenderer chain(&next);
    // Configures capability 32 to answer true with the value 5, which the next two checks read
    // back through the chain.
    next.setCaps(32, true, 5);
    std::int32_t value = 1;
    EXPECT_TRUE(chain.getRenderCaps(32, value));
    EXPECT_EQ(value, 5);
    value = 1;
    // 1003 has not been configured, so the answer is false and the chain must leave value at the 1
    // set just above.
    EXPECT_FALSE(chain.getRenderCaps(1003, value));  // not configured: untouched
    EXPECT_EQ(value, 1);

    // The false answer must come back through pointOut instead of the chain answering true itself.
    next.drawResult = false;
    const tagPOINT p{3, 4};
    EXPECT_FALSE(chain.pointOut(p));
    // The chain reports the same pointer it was constructed with.
    EXPECT_EQ(chain.getNextRenderer(), &next);
}

// RecordingRenderer keeps its own copies of point arrays and region data, and a call whose count
// it refuses is still recorded without reading its points.
TEST(RecordingRenderer, CopiesArraysAndRegions) {
    RecordingRenderer r;
    std::vector<tagPOINT> pts = {{1, 2}, {3, 4}, {5, 6}};
    r.polygonOut(pts.data(), 3, true);
    // Overwriting the caller's array after the call must not change the record; the check below
    // still expects x == 1.
    pts[0] = tagPOINT{9, 9};  // the record must not see later changes
    // Two rings of 3 and 2 points, which should appear in the record as counts {3, 2} and 5
    // flattened points.
    CGrPolygonRegion region{{{0, 0}, {4, 0}, {4, 4}}, {{1, 1}, {2, 1}}};
    r.setClipRgn(&region);
    r.polylineOut(pts.data(), -1);  // a refused count records without reading

    // callsWith filters the recorded calls by operation id, so each of the three calls is looked
    // up on its own.
    const auto polys = r.callsWith(RecordingRenderer::kPolygonOut);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].points.size(), 3u);
    EXPECT_EQ(polys[0].points[0].x, 1);
    EXPECT_TRUE(polys[0].flag);
    const auto regions = r.callsWith(RecordingRenderer::kSetClipRgn);
    ASSERT_EQ(regions.size(), 1u);
    // The region's address is recorded as well as copies of its contents, so both identity and
    // data can be checked.
    EXPECT_EQ(regions[0].pointer, &region);
    EXPECT_EQ(regions[0].counts, (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(regions[0].points.size(), 5u);
    const auto lines = r.callsWith(RecordingRenderer::kPolylineOut);
    ASSERT_EQ(lines.size(), 1u);
    // The refused count is recorded as given, and no points were copied for it.
    EXPECT_EQ(lines[0].count, -1);
    EXPECT_TRUE(lines[0].points.empty());
}

// getClipData hands out the rings as one flat point array plus a count per ring. An empty region
// hands out nulls and a zero count.
TEST(CGrPolygonRegion, HandsOutRingsBackToBack) {
    CGrPolygonRegion region;
    EXPECT_TRUE(region.isNull());
    // Deliberately non-null, so the test can tell that getClipData writes nullptr instead of
    // leaving the pointer as it was.
    const tagPOINT* points = reinterpret_cast<const tagPOINT*>(&region);  // must be overwritten
    const std::uint32_t* counts = nullptr;
    // Preset to a non-zero value for the same reason: the call must write 0.
    std::uint32_t ringCount = 7;
    region.getClipData(points, counts, ringCount);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(counts, nullptr);
    EXPECT_EQ(ringCount, 0u);

    region.addRing(std::vector<tagPOINT>{{0, 0}, {5, 0}, {5, 5}});
    // A null pointer with count 0 is accepted and kept as an empty ring, so the ring count below
    // is 3, not 2.
    region.addRing(nullptr, 0);  // an empty ring is kept as a ring
    region.addRing(std::vector<tagPOINT>{{1, 1}, {2, 2}});
    EXPECT_FALSE(region.isNull());
    region.getClipData(points, counts, ringCount);
    ASSERT_EQ(ringCount, 3u);
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(counts[1], 0u);
    EXPECT_EQ(counts[2], 2u);
    // The rings lie back to back: ring 0 takes indices 0 to 2 and the empty ring takes none, so
    // ring 2 starts at index 3 with {1, 1} and ends at index 4 with {2, 2}.
    EXPECT_EQ(points[3].x, 1);
    EXPECT_EQ(points[4].y, 2);

    // Only empty rings: still a region, with a non-null points array.
    CGrPolygonRegion empties;
    empties.addRing(nullptr, 0);
    empties.getClipData(points, counts, ringCount);
    // Even with no points at all, a region that has a ring gives a non-null points array, unlike
    // the null region above.
    EXPECT_NE(points, nullptr);
    EXPECT_EQ(ringCount, 1u);

    region.clear();
    EXPECT_TRUE(region.isNull());
    // A null pointer paired with a non-zero count is rejected with std::invalid_argument.
    EXPECT_THROW(region.addRing(nullptr, 3), std::invalid_argument);
}

}  // namespace
