/*
 * Forwards every renderer call to one stored next renderer with the same arguments, so a link on
 * its own adds nothing to the output. Each override tests nextRenderer on every call: when set, it
 * calls the same overload on it and returns that result; when null, it falls back to the same
 * answers KvGrBaseRenderer gives. A subclass can override a few calls to act on them and then call
 * this class's version to pass them on. The link keeps no drawing, path, transform or clip state,
 * so the order of calls (frames, paths, pushes and pops) is whatever the next renderer needs.
 */
#pragma once

#include <cstdint>

#include "host/KvGrBaseRenderer.h"

// A link of the host's renderer chain.
//
// Promises: every operation is passed unchanged to the next renderer given at
// construction, and its result returned. Without a next renderer every
// operation does nothing and returns false (null, 0 for the queries),
// getRenderCaps included.
// Refuses: ownership. The next renderer belongs to whoever created it and is
// never destroyed here.
class KvGrChainRenderer : public KvGrBaseRenderer {
  public:
    // explicit keeps a bare renderer pointer from turning into a link by implicit conversion. The
    // pointer is stored unchecked, and null is accepted; the next renderer must outlive this link,
    // since nothing here clears the pointer.
    explicit KvGrChainRenderer(KvGrRenderer* next) : nextRenderer(next) {}
    // Defaulted, so destroying the link leaves nextRenderer untouched.
    ~KvGrChainRenderer() override = default;

    // Copy and assignment are deleted, so a link cannot be duplicated by value into a second
    // object that forwards to the same next renderer.
    KvGrChainRenderer(const KvGrChainRenderer&) = delete;
    KvGrChainRenderer& operator=(const KvGrChainRenderer&) = delete;

    // The renderer this link passes its output to (may be null).
    KvGrRenderer* getNextRenderer() const { return nextRenderer; }

    // Every forwarder repeats this test, so if a subclass changes the protected nextRenderer, the
    // change takes effect on the very next call.
    void* getHDC() override { return nextRenderer ? nextRenderer->getHDC() : nullptr; }
    bool create(void* device, std::int32_t width, std::int32_t height) override {
        // The device pointer is passed on and not kept here.
        return nextRenderer ? nextRenderer->create(device, width, height) : false;
    }
    bool resize(std::int32_t width, std::int32_t height) override {
        return nextRenderer ? nextRenderer->resize(width, height) : false;
    }
    // This link does not record whether a frame is open; pairing beginDraw with endDraw is
    // checked, if at all, by the next renderer.
    bool beginDraw() override { return nextRenderer ? nextRenderer->beginDraw() : false; }
    bool endDraw() override { return nextRenderer ? nextRenderer->endDraw() : false; }
    // Where std::int32_t is int, a literal 0 picks this overload and nullptr picks the
    // CGrPolygonRegion one further down.
    bool changeStat(std::int32_t state) override {
        return nextRenderer ? nextRenderer->changeStat(state) : false;
    }
    // With no next renderer, void calls are dropped with no sign to the caller.
    void invalidate() override {
        if (nextRenderer) nextRenderer->invalidate();
    }
    void invalidate(const tagRECT& area) override {
        if (nextRenderer) nextRenderer->invalidate(area);
    }
    void clear() override {
        if (nextRenderer) nextRenderer->clear();
    }
    void clear(std::uint32_t color) override {
        if (nextRenderer) nextRenderer->clear(color);
    }
    // The native region is passed through without inspection; whoever created it still owns it.
    void setClipRgn(void* nativeRegion) override {
        if (nextRenderer) nextRenderer->setClipRgn(nativeRegion);
    }
    bool getClipRgn(void* nativeRegion) override {
        return nextRenderer ? nextRenderer->getClipRgn(nativeRegion) : false;
    }
    // A false result here can mean either that no next renderer exists or that it drew nothing;
    // getNextRenderer tells the two apart.
    bool pointOut(const tagPOINT& point) override {
        return nextRenderer ? nextRenderer->pointOut(point) : false;
    }
    bool pointOut(const tagWCPoint& point) override {
        return nextRenderer ? nextRenderer->pointOut(point) : false;
    }
    bool pointOut(const tagDPoint& point) override {
        return nextRenderer ? nextRenderer->pointOut(point) : false;
    }
    bool pointOut(const tagWCPoint& point, std::uint32_t color) override {
        return nextRenderer ? nextRenderer->pointOut(point, color) : false;
    }
    // Neither points nor count is read or checked here, so a zero or negative count reaches the
    // next renderer as given.
    bool polylineOut(const tagPOINT* points, long count) override {
        return nextRenderer ? nextRenderer->polylineOut(points, count) : false;
    }
    bool polylineOut(const tagWCPoint* points, long count) override {
        return nextRenderer ? nextRenderer->polylineOut(points, count) : false;
    }
    bool polylineOut(const tagDPoint* points, long count) override {
        return nextRenderer ? nextRenderer->polylineOut(points, count) : false;
    }
    bool polylineOut(const tagWCPoint* points, long count, bool closed) override {
        return nextRenderer ? nextRenderer->polylineOut(points, count, closed) : false;
    }
    bool polygonOut(const tagPOINT* points, long count, bool flag) override {
        return nextRenderer ? nextRenderer->polygonOut(points, count, flag) : false;
    }
    bool polygonOut(const tagWCPoint* points, long count, bool flag) override {
        return nextRenderer ? nextRenderer->polygonOut(points, count, flag) : false;
    }
    bool polygonOut(const tagDPoint* points, long count, bool flag) override {
        return nextRenderer ? nextRenderer->polygonOut(points, count, flag) : false;
    }
    // The counts array and ringCount are forwarded untouched; rings are neither split nor
    // validated here.
    bool polygonOut(const tagWCPoint* points, const std::int32_t* counts, long ringCount,
                    bool flag) override {
        return nextRenderer ? nextRenderer->polygonOut(points, counts, ringCount, flag) : false;
    }
    bool shellFaceOut(const tagWCPoint* vertices, long vertexCount, const std::int32_t* faceList,
                      long faceListSize) override {
        // The face list (n, i0..in-1, n, ...) is not parsed here, so a malformed list is caught
        // only by the next renderer, if at all.
        return nextRenderer
                   ? nextRenderer->shellFaceOut(vertices, vertexCount, faceList, faceListSize)
                   : false;
    }
    bool shellFaceOut(const tagWCPoint* vertices, const tagWCPoint* normals, long vertexCount,
                      const std::int32_t* faceList, long faceListSize) override {
        return nextRenderer ? nextRenderer->shellFaceOut(vertices, normals, vertexCount, faceList,
                                                         faceListSize)
                            : false;
    }
    bool shellFaceOut(const tagWCPoint* vertices, long vertexCount, const std::int32_t* faceList,
                      long faceListSize, const std::uint32_t* faceColors) override {
        return nextRenderer ? nextRenderer->shellFaceOut(vertices, vertexCount, faceList,
                                                         faceListSize, faceColors)
                            : false;
    }
    bool shellFaceOut(const tagDPoint* vertices, long vertexCount, const std::int32_t* faceList,
                      long faceListSize) override {
        return nextRenderer
                   ? nextRenderer->shellFaceOut(vertices, vertexCount, faceList, faceListSize)
                   : false;
    }
    // No check that count has the 1 + 3n form; for example, a count of 5 is forwarded as is.
    bool polybezierOut(const tagWCPoint* points, long count) override {
        return nextRenderer ? nextRenderer->polybezierOut(points, count) : false;
    }
    bool polybezierOut(const tagDPoint* points, long count) override {
        return nextRenderer ? nextRenderer->polybezierOut(points, count) : false;
    }
    bool fillOut(const tagWCPoint* points, long count) override {
        return nextRenderer ? nextRenderer->fillOut(points, count) : false;
    }
    // extent is written only by the next renderer; with none, it keeps whatever the caller put in
    // it and the call returns false.
    bool GetExtentForFill(tagRECT& extent) override {
        return nextRenderer ? nextRenderer->GetExtentForFill(extent) : false;
    }
    bool setImageDC(void* dc) override {
        return nextRenderer ? nextRenderer->setImageDC(dc) : false;
    }
    bool imageout(const void* image, const tagRECT& target) override {
        return nextRenderer ? nextRenderer->imageout(image, target) : false;
    }
    bool imageout(const void* image, const tagWCPoint& origin, double width,
                  double height) override {
        return nextRenderer ? nextRenderer->imageout(image, origin, width, height) : false;
    }
    bool ownerDrawDc(void* dc) override {
        return nextRenderer ? nextRenderer->ownerDrawDc(dc) : false;
    }
    bool textOut(const tagWCPoint& at, const char* text) override {
        return nextRenderer ? nextRenderer->textOut(at, text) : false;
    }
    bool rectOut(const tagRECT& rect, bool filled) override {
        return nextRenderer ? nextRenderer->rectOut(rect, filled) : false;
    }
    // Each path step is forwarded on its own, and the polylines drawn between beginPath and
    // endPath pass through the same forwarders, so the next renderer sees the path in the caller's
    // order.
    bool beginPath() override { return nextRenderer ? nextRenderer->beginPath() : false; }
    bool endPath() override { return nextRenderer ? nextRenderer->endPath() : false; }
    bool fillPath() override { return nextRenderer ? nextRenderer->fillPath() : false; }
    bool strokePath() override { return nextRenderer ? nextRenderer->strokePath() : false; }
    bool fillPathUnflagged() override {
        return nextRenderer ? nextRenderer->fillPathUnflagged() : false;
    }
    // The pen handle is forwarded as an opaque pointer; this link neither keeps nor releases it.
    bool setPen(void* pen) override { return nextRenderer ? nextRenderer->setPen(pen) : false; }
    bool setPenWidth(double width) override {
        return nextRenderer ? nextRenderer->setPenWidth(width) : false;
    }
    bool setPenColor(std::uint32_t color) override {
        return nextRenderer ? nextRenderer->setPenColor(color) : false;
    }
    // The fallback 0 is also a possible colour value (0x00000000), so a 0 result does not prove
    // that there is no next renderer.
    std::uint32_t getPenColor() override { return nextRenderer ? nextRenderer->getPenColor() : 0; }
    bool setBrush(void* brush) override {
        return nextRenderer ? nextRenderer->setBrush(brush) : false;
    }
    std::uint32_t getBrushColor() override {
        return nextRenderer ? nextRenderer->getBrushColor() : 0;
    }
    bool setDrawMode(std::int32_t mode) override {
        return nextRenderer ? nextRenderer->setDrawMode(mode) : false;
    }
    // The same goes for 0 as a draw mode: it is both the fallback and a code the next renderer
    // could return.
    std::int32_t getDrawMode() override { return nextRenderer ? nextRenderer->getDrawMode() : 0; }
    // out is written only through the next renderer; with none, it is left unchanged and false
    // comes back.
    bool LPtoDP(const tagWCPoint& in, tagPOINT& out) override {
        return nextRenderer ? nextRenderer->LPtoDP(in, out) : false;
    }
    bool LPtoDP(const tagWCPoint* in, tagPOINT* out, long count) override {
        return nextRenderer ? nextRenderer->LPtoDP(in, out, count) : false;
    }
    bool DPtoLP(const tagPOINT& in, tagWCPoint& out) override {
        return nextRenderer ? nextRenderer->DPtoLP(in, out) : false;
    }
    bool DPtoLP(const tagPOINT* in, tagWCPoint* out, long count) override {
        return nextRenderer ? nextRenderer->DPtoLP(in, out, count) : false;
    }
    // No transform stack is kept here, so pushes and pops balance only in the next renderer.
    bool pushModelTransform(const double* matrix) override {
        return nextRenderer ? nextRenderer->pushModelTransform(matrix) : false;
    }
    bool popModelTransform() override {
        return nextRenderer ? nextRenderer->popModelTransform() : false;
    }
    // The 16 doubles are written only by the next renderer; with none, the caller's array stays as
    // it was.
    bool getModelTransform(double* matrix) override {
        return nextRenderer ? nextRenderer->getModelTransform(matrix) : false;
    }
    void* getDevice() override { return nextRenderer ? nextRenderer->getDevice() : nullptr; }
    bool setDevice(void* device) override {
        return nextRenderer ? nextRenderer->setDevice(device) : false;
    }
    bool useGDI() override { return nextRenderer ? nextRenderer->useGDI() : false; }
    bool IsSupportTransparentImage() override {
        return nextRenderer ? nextRenderer->IsSupportTransparentImage() : false;
    }
    bool supportDirectRender() override {
        return nextRenderer ? nextRenderer->supportDirectRender() : false;
    }
    // The reserved operations are forwarded like the others, so a renderer further down the chain
    // that answers these slots still receives them.
    bool notImplemented1() override {
        return nextRenderer ? nextRenderer->notImplemented1() : false;
    }
    bool notImplemented2() override {
        return nextRenderer ? nextRenderer->notImplemented2() : false;
    }
    bool notImplemented3() override {
        return nextRenderer ? nextRenderer->notImplemented3() : false;
    }
    bool setLayer(std::int32_t layer) override {
        return nextRenderer ? nextRenderer->setLayer(layer) : false;
    }
    bool notImplemented4() override {
        return nextRenderer ? nextRenderer->notImplemented4() : false;
    }
    bool notImplemented5() override {
        return nextRenderer ? nextRenderer->notImplemented5() : false;
    }
    bool lockWatermarkLayer() override {
        return nextRenderer ? nextRenderer->lockWatermarkLayer() : false;
    }
    bool unlockWatermarkLayer() override {
        return nextRenderer ? nextRenderer->unlockWatermarkLayer() : false;
    }
    // The pixel shift goes to the next renderer; this link keeps no origin of its own.
    bool shiftDC(std::int32_t dx, std::int32_t dy) override {
        return nextRenderer ? nextRenderer->shiftDC(dx, dy) : false;
    }
    bool snapshot(void* image) override {
        return nextRenderer ? nextRenderer->snapshot(image) : false;
    }
    bool snapshot(void* image, const tagRECT& area) override {
        return nextRenderer ? nextRenderer->snapshot(image, area) : false;
    }
    // The region pointer is forwarded as is; any state change it causes happens downstream.
    bool changeStat(CGrPolygonRegion* region) override {
        return nextRenderer ? nextRenderer->changeStat(region) : false;
    }
    // The region is neither copied nor inspected here, so a null pointer and a null region reach
    // the next renderer in the same way.
    void setClipRgn(CGrPolygonRegion* region) override {
        if (nextRenderer) nextRenderer->setClipRgn(region);
    }
    bool getClipRgn(CGrPolygonRegion* region) override {
        return nextRenderer ? nextRenderer->getClipRgn(region) : false;
    }
    // That corners holds three points is taken on trust here; nothing counts them.
    bool imageout(const void* image, const tagPOINT* corners) override {
        return nextRenderer ? nextRenderer->imageout(image, corners) : false;
    }
    bool textOut(const tagPOINT& at, const char* text) override {
        return nextRenderer ? nextRenderer->textOut(at, text) : false;
    }
    bool doTextOutForGDI(const tagPOINT& at, const char* text) override {
        return nextRenderer ? nextRenderer->doTextOutForGDI(at, text) : false;
    }
    void* getPen() override { return nextRenderer ? nextRenderer->getPen() : nullptr; }
    // The conversion happens in place through the next renderer; with none, the region keeps its
    // coordinates and false comes back.
    bool LPtoDP(CGrPolygonRegion* region) override {
        return nextRenderer ? nextRenderer->LPtoDP(region) : false;
    }
    bool DPtoLP(CGrPolygonRegion* region) override {
        return nextRenderer ? nextRenderer->DPtoLP(region) : false;
    }
    void* getDeviceImp() override { return nextRenderer ? nextRenderer->getDeviceImp() : nullptr; }
    bool setDeviceImp(void* device) override {
        return nextRenderer ? nextRenderer->setDeviceImp(device) : false;
    }
    bool prePareVirParam() override {
        return nextRenderer ? nextRenderer->prePareVirParam() : false;
    }
    bool AdjastDeviceMaxOutputDPI(std::int32_t dpi) override {
        return nextRenderer ? nextRenderer->AdjastDeviceMaxOutputDPI(dpi) : false;
    }
    // With no next renderer, null is returned, just as for a device that has no pixel buffer.
    void* pixelBuffer() override { return nextRenderer ? nextRenderer->pixelBuffer() : nullptr; }
    bool circleArcOut(const tagWCPoint& center, double radius, double startAngle,
                      double sweepAngle) override {
        return nextRenderer ? nextRenderer->circleArcOut(center, radius, startAngle, sweepAngle)
                            : false;
    }
    bool canStroke() override { return nextRenderer ? nextRenderer->canStroke() : false; }
    bool textStrokeFillPath() override {
        return nextRenderer ? nextRenderer->textStrokeFillPath() : false;
    }
    // Capability queries pass straight through. For example, with a CountingRenderer next whose
    // triangles is true, code 32 writes 1 to value and returns true, while code 5 returns false
    // and leaves value as the caller set it.
    bool getRenderCaps(std::int32_t code, std::int32_t& value) override {
        return nextRenderer ? nextRenderer->getRenderCaps(code, value) : false;
    }
    bool ModelToDeviceForOverride(const tagWCPoint& in, tagDPoint& out) override {
        return nextRenderer ? nextRenderer->ModelToDeviceForOverride(in, out) : false;
    }
    bool CalculateTextoutInsertPoint(const tagWCPoint& anchor, const char* text,
                                     tagWCPoint& insertPoint) override {
        return nextRenderer ? nextRenderer->CalculateTextoutInsertPoint(anchor, text, insertPoint)
                            : false;
    }
    // 0.0 is the fallback when no next renderer exists.
    double CalculateTextoutFontHeight(double modelHeight) override {
        return nextRenderer ? nextRenderer->CalculateTextoutFontHeight(modelHeight) : 0.0;
    }

  protected:
    // Set only by the constructor in this class; protected, so subclasses can call the next
    // renderer directly or replace it.
    KvGrRenderer* nextRenderer;  // receives the output; not owned, may be null
};
