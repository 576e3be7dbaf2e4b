/*
 * Defines a renderer that draws nothing and only logs what it is asked to do. Each override calls
 * record once, which appends a fresh RecordedCall to calls_ and returns a reference; the override
 * then fills in the fields that fit its arguments. Array arguments pass through helpers guarded by
 * copyable, so null pointers or out-of-range counts leave the vectors empty instead of being read.
 * Tests read the log through calls or callsWith and empty it with reset. They steer bool results
 * with drawResult and steer getRenderCaps through the caps_ map that setCaps fills.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/CGrPolygonRegion.h"
#include "host/KvGrBaseRenderer.h"

// One call as a RecordingRenderer received it. Arrays are copied, so a record
// stays valid after the caller has released its buffers.
struct RecordedCall {
    std::string op;                       // operation name, e.g. "polygonOut"
    std::string signature;                // name and parameter types: tells overloads apart
    std::vector<tagPOINT> points;         // device points received (a region's rings too)
    std::vector<tagWCPoint> modelPoints;  // model or double-precision points
    std::vector<std::int32_t> counts;     // per-ring counts, face lists, a region's ring counts
    std::vector<double> numbers;    // scalar arguments in order (getRenderCaps: code, preset value)
    long count = 0;                 // the count argument as received
    bool flag = false;              // the bool argument (polygon flag, closed, filled)
    const void* pointer = nullptr;  // the last pointer argument (region, handle, image)
    std::string text;               // a text argument
};

// A next renderer for tests and demo hosts: it records every call it
// receives, in order, and otherwise draws nothing.
//
// Promises: each operation appends exactly one RecordedCall, with copies of
// its point and count arrays (arrays are copied only for counts from 1 to
// INT32_MAX and non-null pointers, so a refused call records without
// reading). Drawing operations return drawResult; queries return null or 0.
// getRenderCaps answers per code as configured by setCaps: unconfigured codes
// answer false and leave the value untouched.
// Refuses: to read output parameters or to change anything it is given.
class RecordingRenderer : public KvGrBaseRenderer {
  public:
    // Every call received so far, oldest first.
    const std::vector<RecordedCall>& calls() const { return calls_; }

    // The calls with the given exact signature, e.g.
    // "polygonOut(const tagPOINT*, long, bool)".
    std::vector<RecordedCall> callsWith(const std::string& signature) const {
        // Returns copies, not references, so the result stays valid when later calls append to
        // calls_ and it reallocates.
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : calls_)
            if (c.signature == signature) out.push_back(c);
        return out;
    }

    // Clears only the log; caps_ and drawResult keep their settings, so a test that needs fresh
    // answers also calls clearCaps.
    void reset() { calls_.clear(); }

    // getRenderCaps(code, value) will return answer and, when answer is true,
    // write value.
    void setCaps(std::int32_t code, bool answer, std::int32_t value) {
        // A second setCaps for the same code replaces the first. With answer false the code
        // behaves like an unconfigured one: the stored value is never written out.
        caps_[code] = std::make_pair(answer, value);
    }
    void clearCaps() { caps_.clear(); }

    // Public and read at the moment of each call, so a test can flip it between calls to make the
    // next drawing operation fail. getRenderCaps ignores it and answers from caps_ instead.
    bool drawResult = true;  // what every bool drawing operation returns

    // The signatures of the device-coordinate forms that a clip renderer
    // passes its output to.
    static constexpr const char* kPointOut = "pointOut(const tagPOINT&)";
    static constexpr const char* kPolylineOut = "polylineOut(const tagPOINT*, long)";
    static constexpr const char* kPolygonOut = "polygonOut(const tagPOINT*, long, bool)";
    static constexpr const char* kSetClipRgn = "setClipRgn(CGrPolygonRegion*)";

    void* getHDC() override {
        record("getHDC", "getHDC()");
        return nullptr;
    }
    bool create(void* device, std::int32_t width, std::int32_t height) override {
        // numbers holds width then height; any std::int32_t converts to double exactly, so the
        // recorded values compare equal to the arguments.
        RecordedCall& c = record("create", "create(void*, std::int32_t, std::int32_t)");
        c.pointer = device;
        c.numbers.push_back(static_cast<double>(width));
        c.numbers.push_back(static_cast<double>(height));
        return drawResult;
    }
    bool resize(std::int32_t width, std::int32_t height) override {
        RecordedCall& c = record("resize", "resize(std::int32_t, std::int32_t)");
        c.numbers.push_back(static_cast<double>(width));
        c.numbers.push_back(static_cast<double>(height));
        return drawResult;
    }
    bool beginDraw() override {
        record("beginDraw", "beginDraw()");
        return drawResult;
    }
    bool endDraw() override {
        record("endDraw", "endDraw()");
        return drawResult;
    }
    bool changeStat(std::int32_t state) override {
        RecordedCall& c = record("changeStat", "changeStat(std::int32_t)");
        c.numbers.push_back(static_cast<double>(state));
        return drawResult;
    }
    void invalidate() override { record("invalidate", "invalidate()"); }
    // The area is not recorded; only the signature tells this call apart from the no-argument
    // invalidate.
    void invalidate(const tagRECT& /*area*/) override {
        record("invalidate", "invalidate(const tagRECT&)");
    }
    void clear() override { record("clear", "clear()"); }
    void clear(std::uint32_t color) override {
        RecordedCall& c = record("clear", "clear(std::uint32_t)");
        // A std::uint32_t colour also fits a double exactly, so the value can be cast back without
        // loss.
        c.numbers.push_back(static_cast<double>(color));
    }
    // Only the opaque handle is kept; the CGrPolygonRegion overload further down also copies the
    // region's rings. Both share the op "setClipRgn", so a test must use the signature to tell
    // them apart.
    void setClipRgn(void* nativeRegion) override {
        RecordedCall& c = record("setClipRgn", "setClipRgn(void*)");
        c.pointer = nativeRegion;
    }
    bool getClipRgn(void* nativeRegion) override {
        RecordedCall& c = record("getClipRgn", "getClipRgn(void*)");
        c.pointer = nativeRegion;
        return drawResult;
    }
    bool pointOut(const tagPOINT& point) override {
        RecordedCall& c = record("pointOut", "pointOut(const tagPOINT&)");
        c.points.push_back(point);
        return drawResult;
    }
    bool pointOut(const tagWCPoint& point) override {
        RecordedCall& c = record("pointOut", "pointOut(const tagWCPoint&)");
        c.modelPoints.push_back(point);
        return drawResult;
    }
    bool pointOut(const tagDPoint& point) override {
        RecordedCall& c = record("pointOut", "pointOut(const tagDPoint&)");
        // The double-precision point is stored as a tagWCPoint built from its x and y, so model
        // and double forms share modelPoints and differ only in signature.
        c.modelPoints.push_back(tagWCPoint{point.x, point.y});
        return drawResult;
    }
    bool pointOut(const tagWCPoint& point, std::uint32_t color) override {
        RecordedCall& c = record("pointOut", "pointOut(const tagWCPoint&, std::uint32_t)");
        c.modelPoints.push_back(point);
        c.numbers.push_back(static_cast<double>(color));
        return drawResult;
    }
    bool polylineOut(const tagPOINT* points, long count) override {
        RecordedCall& c = record("polylineOut", "polylineOut(const tagPOINT*, long)");
        // count is stored as received even when copyPoints refuses. For example, count -1 or a
        // null array records count -1 with an empty points vector.
        copyPoints(c.points, points, count);
        c.count = count;
        return drawResult;
    }
    bool polylineOut(const tagWCPoint* points, long count) override {
        RecordedCall& c = record("polylineOut", "polylineOut(const tagWCPoint*, long)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        return drawResult;
    }
    bool polylineOut(const tagDPoint* points, long count) override {
        RecordedCall& c = record("polylineOut", "polylineOut(const tagDPoint*, long)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        return drawResult;
    }
    // closed lands in flag, the same field polygonOut uses for its own bool.
    bool polylineOut(const tagWCPoint* points, long count, bool closed) override {
        RecordedCall& c = record("polylineOut", "polylineOut(const tagWCPoint*, long, bool)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        c.flag = closed;
        return drawResult;
    }
    bool polygonOut(const tagPOINT* points, long count, bool flag) override {
        RecordedCall& c = record("polygonOut", "polygonOut(const tagPOINT*, long, bool)");
        copyPoints(c.points, points, count);
        c.count = count;
        c.flag = flag;
        return drawResult;
    }
    bool polygonOut(const tagWCPoint* points, long count, bool flag) override {
        RecordedCall& c = record("polygonOut", "polygonOut(const tagWCPoint*, long, bool)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        c.flag = flag;
        return drawResult;
    }
    bool polygonOut(const tagDPoint* points, long count, bool flag) override {
        RecordedCall& c = record("polygonOut", "polygonOut(const tagDPoint*, long, bool)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        c.flag = flag;
        return drawResult;
    }
    bool polygonOut(const tagWCPoint* points, const std::int32_t* counts, long ringCount,
                    bool flag) override {
        RecordedCall& c =
            record("polygonOut", "polygonOut(const tagWCPoint*, const std::int32_t*, long, bool)");
        // copyRings copies the ring counts first and sums them to find how many points to read.
        // Example: counts {3, 4} with ringCount 2 copies both counts, totals 7 and copies 7
        // points.
        copyRings(c, points, counts, ringCount);
        // count here is the number of rings, not the point total; the points' length gives the
        // total.
        c.count = ringCount;
        c.flag = flag;
        return drawResult;
    }
    bool shellFaceOut(const tagWCPoint* vertices, long vertexCount, const std::int32_t* faceList,
                      long faceListSize) override {
        RecordedCall& c = record(
            "shellFaceOut", "shellFaceOut(const tagWCPoint*, long, const std::int32_t*, long)");
        copyPoints(c.modelPoints, vertices, vertexCount);
        c.count = vertexCount;
        // The face list is copied into counts as a flat run of integers; its layout is not
        // interpreted here.
        copyInts(c.counts, faceList, faceListSize);
        return drawResult;
    }
    // Normals are accepted but neither copied nor kept, so this record looks like the
    // four-argument form apart from its signature.
    bool shellFaceOut(const tagWCPoint* vertices, const tagWCPoint* /*normals*/, long vertexCount,
                      const std::int32_t* faceList, long faceListSize) override {
        RecordedCall& c = record(
            "shellFaceOut",
            "shellFaceOut(const tagWCPoint*, const tagWCPoint*, long, const std::int32_t*, long)");
        copyPoints(c.modelPoints, vertices, vertexCount);
        c.count = vertexCount;
        copyInts(c.counts, faceList, faceListSize);
        return drawResult;
    }
    bool shellFaceOut(const tagWCPoint* vertices, long vertexCount, const std::int32_t* faceList,
                      long faceListSize, const std::uint32_t* faceColors) override {
        RecordedCall& c = record("shellFaceOut",
                                 "shellFaceOut(const tagWCPoint*, long, const std::int32_t*, long, "
                                 "const std::uint32_t*)");
        copyPoints(c.modelPoints, vertices, vertexCount);
        c.count = vertexCount;
        copyInts(c.counts, faceList, faceListSize);
        // Only the address of the face colours is kept, not their contents, so it must not be
        // dereferenced after the caller frees the array.
        c.pointer = faceColors;
        return drawResult;
    }
    bool shellFaceOut(const tagDPoint* vertices, long vertexCount, const std::int32_t* faceList,
                      long faceListSize) override {
        RecordedCall& c = record("shellFaceOut",
                                 "shellFaceOut(const tagDPoint*, long, const std::int32_t*, long)");
        copyPoints(c.modelPoints, vertices, vertexCount);
        c.count = vertexCount;
        copyInts(c.counts, faceList, faceListSize);
        return drawResult;
    }
    bool polybezierOut(const tagWCPoint* points, long count) override {
        RecordedCall& c = record("polybezierOut", "polybezierOut(const tagWCPoint*, long)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        return drawResult;
    }
    bool polybezierOut(const tagDPoint* points, long count) override {
        RecordedCall& c = record("polybezierOut", "polybezierOut(const tagDPoint*, long)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        return drawResult;
    }
    bool fillOut(const tagWCPoint* points, long count) override {
        RecordedCall& c = record("fillOut", "fillOut(const tagWCPoint*, long)");
        copyPoints(c.modelPoints, points, count);
        c.count = count;
        return drawResult;
    }
    // The extent is left as the caller set it; only the call itself is logged.
    bool GetExtentForFill(tagRECT& /*extent*/) override {
        record("GetExtentForFill", "GetExtentForFill(tagRECT&)");
        return drawResult;
    }
    bool setImageDC(void* dc) override {
        RecordedCall& c = record("setImageDC", "setImageDC(void*)");
        c.pointer = dc;
        return drawResult;
    }
    // The target rectangle is dropped; only the image address is logged.
    bool imageout(const void* image, const tagRECT& /*target*/) override {
        RecordedCall& c = record("imageout", "imageout(const void*, const tagRECT&)");
        c.pointer = image;
        return drawResult;
    }
    bool imageout(const void* image, const tagWCPoint& origin, double width,
                  double height) override {
        RecordedCall& c =
            record("imageout", "imageout(const void*, const tagWCPoint&, double, double)");
        c.pointer = image;
        c.modelPoints.push_back(origin);
        // numbers holds width then height after origin in modelPoints.
        c.numbers.push_back(static_cast<double>(width));
        c.numbers.push_back(static_cast<double>(height));
        return drawResult;
    }
    bool ownerDrawDc(void* dc) override {
        RecordedCall& c = record("ownerDrawDc", "ownerDrawDc(void*)");
        c.pointer = dc;
        return drawResult;
    }
    bool textOut(const tagWCPoint& at, const char* text) override {
        RecordedCall& c = record("textOut", "textOut(const tagWCPoint&, const char*)");
        c.modelPoints.push_back(at);
        // A null text leaves text empty, so a null pointer and an empty string record the same
        // way.
        if (text) c.text = text;
        return drawResult;
    }
    // The rectangle is not recorded, only whether it was filled.
    bool rectOut(const tagRECT& /*rect*/, bool filled) override {
        RecordedCall& c = record("rectOut", "rectOut(const tagRECT&, bool)");
        c.flag = filled;
        return drawResult;
    }
    bool beginPath() override {
        record("beginPath", "beginPath()");
        return drawResult;
    }
    bool endPath() override {
        record("endPath", "endPath()");
        return drawResult;
    }
    bool fillPath() override {
        record("fillPath", "fillPath()");
        return drawResult;
    }
    bool strokePath() override {
        record("strokePath", "strokePath()");
        return drawResult;
    }
    bool fillPathUnflagged() override {
        record("fillPathUnflagged", "fillPathUnflagged()");
        return drawResult;
    }
    bool setPen(void* pen) override {
        RecordedCall& c = record("setPen", "setPen(void*)");
        c.pointer = pen;
        return drawResult;
    }
    bool setPenWidth(double width) override {
        RecordedCall& c = record("setPenWidth", "setPenWidth(double)");
        c.numbers.push_back(static_cast<double>(width));
        return drawResult;
    }
    bool setPenColor(std::uint32_t color) override {
        RecordedCall& c = record("setPenColor", "setPenColor(std::uint32_t)");
        c.numbers.push_back(static_cast<double>(color));
        return drawResult;
    }
    // Returns 0 whatever setPenColor last received; no pen state is kept.
    std::uint32_t getPenColor() override {
        record("getPenColor", "getPenColor()");
        return 0;
    }
    bool setBrush(void* brush) override {
        RecordedCall& c = record("setBrush", "setBrush(void*)");
        c.pointer = brush;
        return drawResult;
    }
    std::uint32_t getBrushColor() override {
        record("getBrushColor", "getBrushColor()");
        return 0;
    }
    bool setDrawMode(std::int32_t mode) override {
        RecordedCall& c = record("setDrawMode", "setDrawMode(std::int32_t)");
        c.numbers.push_back(static_cast<double>(mode));
        return drawResult;
    }
    std::int32_t getDrawMode() override {
        record("getDrawMode", "getDrawMode()");
        return 0;
    }
    // out is never written, so the caller's tagPOINT keeps whatever it held before.
    bool LPtoDP(const tagWCPoint& in, tagPOINT& /*out*/) override {
        RecordedCall& c = record("LPtoDP", "LPtoDP(const tagWCPoint&, tagPOINT&)");
        c.modelPoints.push_back(in);
        return drawResult;
    }
    // The input array is copied under the usual count rules; the output array is left untouched.
    bool LPtoDP(const tagWCPoint* in, tagPOINT* /*out*/, long count) override {
        RecordedCall& c = record("LPtoDP", "LPtoDP(const tagWCPoint*, tagPOINT*, long)");
        copyPoints(c.modelPoints, in, count);
        c.count = count;
        return drawResult;
    }
    bool DPtoLP(const tagPOINT& in, tagWCPoint& /*out*/) override {
        RecordedCall& c = record("DPtoLP", "DPtoLP(const tagPOINT&, tagWCPoint&)");
        c.points.push_back(in);
        return drawResult;
    }
    bool DPtoLP(const tagPOINT* in, tagWCPoint* /*out*/, long count) override {
        RecordedCall& c = record("DPtoLP", "DPtoLP(const tagPOINT*, tagWCPoint*, long)");
        copyPoints(c.points, in, count);
        c.count = count;
        return drawResult;
    }
    bool pushModelTransform(const double* matrix) override {
        RecordedCall& c = record("pushModelTransform", "pushModelTransform(const double*)");
        // Only the matrix address is kept; its element count is not known here, so nothing is
        // copied.
        c.pointer = matrix;
        return drawResult;
    }
    bool popModelTransform() override {
        record("popModelTransform", "popModelTransform()");
        return drawResult;
    }
    // Stores the caller's buffer address without filling it.
    bool getModelTransform(double* matrix) override {
        RecordedCall& c = record("getModelTransform", "getModelTransform(double*)");
        c.pointer = matrix;
        return drawResult;
    }
    void* getDevice() override {
        record("getDevice", "getDevice()");
        return nullptr;
    }
    bool setDevice(void* device) override {
        RecordedCall& c = record("setDevice", "setDevice(void*)");
        c.pointer = device;
        return drawResult;
    }
    bool useGDI() override {
        record("useGDI", "useGDI()");
        return drawResult;
    }
    bool IsSupportTransparentImage() override {
        record("IsSupportTransparentImage", "IsSupportTransparentImage()");
        return drawResult;
    }
    bool supportDirectRender() override {
        record("supportDirectRender", "supportDirectRender()");
        return drawResult;
    }
    // The notImplemented methods are logged like any other call and return drawResult.
    bool notImplemented1() override {
        record("notImplemented1", "notImplemented1()");
        return drawResult;
    }
    bool notImplemented2() override {
        record("notImplemented2", "notImplemented2()");
        return drawResult;
    }
    bool notImplemented3() override {
        record("notImplemented3", "notImplemented3()");
        return drawResult;
    }
    bool setLayer(std::int32_t layer) override {
        RecordedCall& c = record("setLayer", "setLayer(std::int32_t)");
        c.numbers.push_back(static_cast<double>(layer));
        return drawResult;
    }
    bool notImplemented4() override {
        record("notImplemented4", "notImplemented4()");
        return drawResult;
    }
    bool notImplemented5() override {
        record("notImplemented5", "notImplemented5()");
        return drawResult;
    }
    bool lockWatermarkLayer() override {
        record("lockWatermarkLayer", "lockWatermarkLayer()");
        return drawResult;
    }
    bool unlockWatermarkLayer() override {
        record("unlockWatermarkLayer", "unlockWatermarkLayer()");
        return drawResult;
    }
    // numbers holds dx then dy.
    bool shiftDC(std::int32_t dx, std::int32_t dy) override {
        RecordedCall& c = record("shiftDC", "shiftDC(std::int32_t, std::int32_t)");
        c.numbers.push_back(static_cast<double>(dx));
        c.numbers.push_back(static_cast<double>(dy));
        return drawResult;
    }
    bool snapshot(void* image) override {
        RecordedCall& c = record("snapshot", "snapshot(void*)");
        c.pointer = image;
        return drawResult;
    }
    bool snapshot(void* image, const tagRECT& /*area*/) override {
        RecordedCall& c = record("snapshot", "snapshot(void*, const tagRECT&)");
        c.pointer = image;
        return drawResult;
    }
    // The region's address is kept alongside a copy of its rings, so a test can check both
    // identity and contents. A null region or one whose isNull is true records the pointer only.
    bool changeStat(CGrPolygonRegion* region) override {
        RecordedCall& c = record("changeStat", "changeStat(CGrPolygonRegion*)");
        c.pointer = region;
        copyRegion(c, region);
        return drawResult;
    }
    void setClipRgn(CGrPolygonRegion* region) override {
        RecordedCall& c = record("setClipRgn", "setClipRgn(CGrPolygonRegion*)");
        c.pointer = region;
        copyRegion(c, region);
    }
    // The rings are read from the region as passed in; nothing is written back into it.
    bool getClipRgn(CGrPolygonRegion* region) override {
        RecordedCall& c = record("getClipRgn", "getClipRgn(CGrPolygonRegion*)");
        c.pointer = region;
        copyRegion(c, region);
        return drawResult;
    }
    bool imageout(const void* image, const tagPOINT* corners) override {
        RecordedCall& c = record("imageout", "imageout(const void*, const tagPOINT*)");
        c.pointer = image;
        c.pointer = corners;
        return drawResult;
    }
    bool textOut(const tagPOINT& at, const char* text) override {
        RecordedCall& c = record("textOut", "textOut(const tagPOINT&, const char*)");
        c.points.push_back(at);
        if (text) c.text = text;
        return drawResult;
    }
    bool doTextOutForGDI(const tagPOINT& at, const char* text) override {
        RecordedCall& c =
            record("doTextOutForGDI", "doTextOutForGDI(const tagPOINT&, const char*)");
        c.points.push_back(at);
        if (text) c.text = text;
        return drawResult;
    }
    void* getPen() override {
        record("getPen", "getPen()");
        return nullptr;
    }
    // The region is logged with its rings as they were before any conversion; it is not changed.
    bool LPtoDP(CGrPolygonRegion* region) override {
        RecordedCall& c = record("LPtoDP", "LPtoDP(CGrPolygonRegion*)");
        c.pointer = region;
        copyRegion(c, region);
        return drawResult;
    }
    bool DPtoLP(CGrPolygonRegion* region) override {
        RecordedCall& c = record("DPtoLP", "DPtoLP(CGrPolygonRegion*)");
        c.pointer = region;
        copyRegion(c, region);
        return drawResult;
    }
    void* getDeviceImp() override {
        record("getDeviceImp", "getDeviceImp()");
        return nullptr;
    }
    bool setDeviceImp(void* device) override {
        RecordedCall& c = record("setDeviceImp", "setDeviceImp(void*)");
        c.pointer = device;
        return drawResult;
    }
    bool prePareVirParam() override {
        record("prePareVirParam", "prePareVirParam()");
        return drawResult;
    }
    // The name is kept as spelled because it is part of the overridden interface and of the
    // recorded signature.
    bool AdjastDeviceMaxOutputDPI(std::int32_t dpi) override {
        RecordedCall& c =
            record("AdjastDeviceMaxOutputDPI", "AdjastDeviceMaxOutputDPI(std::int32_t)");
        c.numbers.push_back(static_cast<double>(dpi));
        return drawResult;
    }
    void* pixelBuffer() override {
        record("pixelBuffer", "pixelBuffer()");
        return nullptr;
    }
    bool circleArcOut(const tagWCPoint& center, double radius, double startAngle,
                      double sweepAngle) override {
        RecordedCall& c =
            record("circleArcOut", "circleArcOut(const tagWCPoint&, double, double, double)");
        c.modelPoints.push_back(center);
        c.numbers.push_back(static_cast<double>(radius));
        c.numbers.push_back(static_cast<double>(startAngle));
        c.numbers.push_back(static_cast<double>(sweepAngle));
        return drawResult;
    }
    bool canStroke() override {
        record("canStroke", "canStroke()");
        return drawResult;
    }
    bool textStrokeFillPath() override {
        record("textStrokeFillPath", "textStrokeFillPath()");
        return drawResult;
    }
    bool getRenderCaps(std::int32_t code, std::int32_t& value) override {
        // numbers holds code, then value as it arrived, before answerCaps may overwrite it.
        RecordedCall& c = record("getRenderCaps", "getRenderCaps(std::int32_t, std::int32_t&)");
        c.numbers.push_back(static_cast<double>(code));
        c.numbers.push_back(static_cast<double>(value));
        // Example: after setCaps(5, true, 42), getRenderCaps(5, v) with v 0 records {5, 0}, sets v
        // to 42 and returns true. After setCaps(6, false, 9), getRenderCaps(6, v) returns false
        // and v keeps its value.
        return answerCaps(code, value);
    }
    bool ModelToDeviceForOverride(const tagWCPoint& in, tagDPoint& /*out*/) override {
        RecordedCall& c = record("ModelToDeviceForOverride",
                                 "ModelToDeviceForOverride(const tagWCPoint&, tagDPoint&)");
        c.modelPoints.push_back(in);
        return drawResult;
    }
    bool CalculateTextoutInsertPoint(const tagWCPoint& anchor, const char* text,
                                     tagWCPoint& /*insertPoint*/) override {
        RecordedCall& c =
            record("CalculateTextoutInsertPoint",
                   "CalculateTextoutInsertPoint(const tagWCPoint&, const char*, tagWCPoint&)");
        c.modelPoints.push_back(anchor);
        if (text) c.text = text;
        return drawResult;
    }
    // Always returns 0.0, whatever the model height.
    double CalculateTextoutFontHeight(double modelHeight) override {
        RecordedCall& c =
            record("CalculateTextoutFontHeight", "CalculateTextoutFontHeight(double)");
        c.numbers.push_back(static_cast<double>(modelHeight));
        return 0.0;
    }

  private:
    // emplace_back may reallocate calls_, so the returned reference is valid only until the next
    // record. Each override finishes filling its entry before it returns.
    RecordedCall& record(const char* op, const char* signature) {
        calls_.emplace_back();
        calls_.back().op = op;
        calls_.back().signature = signature;
        return calls_.back();
    }

    // Accepts counts from 1 to INT32_MAX with a non-null pointer, so zero, negative or oversized
    // counts copy nothing. Where long is 32 bits the upper bound always holds.
    static bool copyable(const void* p, long n) { return p != nullptr && n > 0 && n <= INT32_MAX; }

    static void copyPoints(std::vector<tagPOINT>& to, const tagPOINT* p, long n) {
        // assign replaces the vector's content; each caller passes a freshly created record, so
        // nothing earlier is lost.
        if (copyable(p, n)) to.assign(p, p + n);
    }
    static void copyPoints(std::vector<tagWCPoint>& to, const tagWCPoint* p, long n) {
        if (copyable(p, n)) to.assign(p, p + n);
    }
    // Converts each double point to a tagWCPoint and appends it, because the types differ and
    // assign cannot copy directly.
    static void copyPoints(std::vector<tagWCPoint>& to, const tagDPoint* p, long n) {
        if (!copyable(p, n)) return;
        for (long i = 0; i < n; ++i) to.push_back(tagWCPoint{p[i].x, p[i].y});
    }
    static void copyInts(std::vector<std::int32_t>& to, const std::int32_t* p, long n) {
        if (copyable(p, n)) to.assign(p, p + n);
    }
    // Rings back to back: counts first, then as many points as they add up
    // to (negative counts add nothing).
    static void copyRings(RecordedCall& c, const tagWCPoint* points, const std::int32_t* counts,
                          long ringCount) {
        // If the counts pointer is null or ringCount is out of range, c.counts stays empty, total
        // stays 0 and no point is read.
        copyInts(c.counts, counts, ringCount);
        long total = 0;
        for (std::int32_t n : c.counts)
            if (n > 0 && total <= INT32_MAX - n) total += n;
        copyPoints(c.modelPoints, points, total);
    }
    // A region's rings, as its getClipData gives them.
    static void copyRegion(RecordedCall& c, const CGrPolygonRegion* region) {
        // A null region or an isNull region leaves counts and points empty; the caller has already
        // stored the pointer.
        if (region == nullptr || region->isNull()) return;
        const tagPOINT* points = nullptr;
        const std::uint32_t* counts = nullptr;
        std::uint32_t ringCount = 0;
        // getClipData fills the three out-parameters; a null counts array or more than INT32_MAX
        // rings records no rings at all.
        region->getClipData(points, counts, ringCount);
        if (counts == nullptr || ringCount > INT32_MAX) return;
        std::uint64_t total = 0;
        for (std::uint32_t i = 0; i < ringCount; ++i) {
            // A ring count above INT32_MAX cannot fit the int32 vector and is stored as -1. The
            // sum uses the raw count in 64 bits, which cannot overflow for up to INT32_MAX rings
            // of uint32 counts.
            c.counts.push_back(static_cast<std::int32_t>(counts[i] > INT32_MAX ? -1 : counts[i]));
            total += counts[i];
        }
        // Points are copied only when their total fits INT32_MAX, so any ring recorded as -1 also
        // stops the point copy. Example: counts {4, 4} copy 8 points.
        if (points != nullptr && total <= INT32_MAX) c.points.assign(points, points + total);
    }
    // Writes value only for a configured code whose answer is true; otherwise value is left as
    // received and the result is false.
    bool answerCaps(std::int32_t code, std::int32_t& value) const {
        auto it = caps_.find(code);
        if (it == caps_.end() || !it->second.first) return false;
        value = it->second.second;
        return true;
    }

    std::vector<RecordedCall> calls_;                             // every call, oldest first
    // Keyed by capability code; setCaps and clearCaps change it, reset does not.
    std::map<std::int32_t, std::pair<bool, std::int32_t>> caps_;  // code -> (answer, value)
};
