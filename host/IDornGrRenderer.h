#pragma once

#include <cstdint>

#include "host/GrTypes.h"

class CGrPolygonRegion;

// The renderer interface of the host graphics library. A drawing host talks
// to a chain of renderers through it; each link may act on a call, pass it to
// the next link, or both.
//
// The declaration order below is the order of the host's virtual table and
// must not change: a module built against this header is called through slot
// positions. That is also why the destructor stands in the middle.
//
// Conventions: bool results mean "done" (true) or "nothing drawn / failed"
// (false). Counts are `long` as the host passes them; device points are
// tagPOINT, model points tagWCPoint.
class IDornGrRenderer {
  public:
    // Native drawing context of the device, or null.
    virtual void* getHDC() = 0;
    // Binds the renderer to a device of the given pixel size.
    virtual bool create(void* device, std::int32_t width, std::int32_t height) = 0;
    // Follows a change of the device's pixel size.
    virtual bool resize(std::int32_t width, std::int32_t height) = 0;
    // Opens a frame.
    virtual bool beginDraw() = 0;
    // Closes the frame opened by beginDraw.
    virtual bool endDraw() = 0;
    // Switches a renderer state (host-defined code).
    virtual bool changeStat(std::int32_t state) = 0;
    // Marks the whole device for redraw.
    virtual void invalidate() = 0;
    // Marks a device rectangle for redraw.
    virtual void invalidate(const tagRECT& area) = 0;
    // Clears the device to the background.
    virtual void clear() = 0;
    // Clears the device to a colour (0xAARRGGBB).
    virtual void clear(std::uint32_t color) = 0;
    // Takes a native (platform) clip region.
    virtual void setClipRgn(void* nativeRegion) = 0;
    // Copies the native clip region into the given one.
    virtual bool getClipRgn(void* nativeRegion) = 0;
    // A point in device coordinates.
    virtual bool pointOut(const tagPOINT& point) = 0;
    // A point in model coordinates.
    virtual bool pointOut(const tagWCPoint& point) = 0;
    // A point in double-precision device coordinates.
    virtual bool pointOut(const tagDPoint& point) = 0;
    // A model point in its own colour.
    virtual bool pointOut(const tagWCPoint& point, std::uint32_t color) = 0;
    // A polyline in device coordinates.
    virtual bool polylineOut(const tagPOINT* points, long count) = 0;
    // A polyline in model coordinates.
    virtual bool polylineOut(const tagWCPoint* points, long count) = 0;
    // A polyline in double-precision device coordinates.
    virtual bool polylineOut(const tagDPoint* points, long count) = 0;
    // A model polyline, closed back to its first point when asked.
    virtual bool polylineOut(const tagWCPoint* points, long count, bool closed) = 0;
    // A filled polygon in device coordinates; the flag is the host's.
    virtual bool polygonOut(const tagPOINT* points, long count, bool flag) = 0;
    // A filled polygon in model coordinates.
    virtual bool polygonOut(const tagWCPoint* points, long count, bool flag) = 0;
    // A filled polygon in double-precision device coordinates.
    virtual bool polygonOut(const tagDPoint* points, long count, bool flag) = 0;
    // A filled model polygon of several rings back to back (even-odd).
    virtual bool polygonOut(const tagWCPoint* points, const std::int32_t* counts, long ringCount,
                            bool flag) = 0;
    // A shell: vertices and a face list (n, i0..in-1, n, ...).
    virtual bool shellFaceOut(const tagWCPoint* vertices, long vertexCount,
                              const std::int32_t* faceList, long faceListSize) = 0;
    // A shell with a normal per vertex.
    virtual bool shellFaceOut(const tagWCPoint* vertices, const tagWCPoint* normals,
                              long vertexCount, const std::int32_t* faceList,
                              long faceListSize) = 0;
    // A shell with a colour per face.
    virtual bool shellFaceOut(const tagWCPoint* vertices, long vertexCount,
                              const std::int32_t* faceList, long faceListSize,
                              const std::uint32_t* faceColors) = 0;
    // A flat shell in double-precision device coordinates.
    virtual bool shellFaceOut(const tagDPoint* vertices, long vertexCount,
                              const std::int32_t* faceList, long faceListSize) = 0;
    // Cubic Bezier pieces in model coordinates (1 + 3n points).
    virtual bool polybezierOut(const tagWCPoint* points, long count) = 0;
    // Cubic Bezier pieces in double-precision device coordinates.
    virtual bool polybezierOut(const tagDPoint* points, long count) = 0;
    // Fills the area of a closed model outline with the brush.
    virtual bool fillOut(const tagWCPoint* points, long count) = 0;
    // The device rectangle that fills are limited to.
    virtual bool GetExtentForFill(tagRECT& extent) = 0;
    // A native context that image output draws into.
    virtual bool setImageDC(void* dc) = 0;
    // An image stretched to a device rectangle.
    virtual bool imageout(const void* image, const tagRECT& target) = 0;
    // An image placed in model coordinates.
    virtual bool imageout(const void* image, const tagWCPoint& origin, double width,
                          double height) = 0;
    // Lets the owner draw into the given native context.
    virtual bool ownerDrawDc(void* dc) = 0;
    // UTF-8 text at a model point.
    virtual bool textOut(const tagWCPoint& at, const char* text) = 0;
    // A device rectangle, outlined or filled.
    virtual bool rectOut(const tagRECT& rect, bool filled) = 0;
    // Opens a path: the outline follows as polylines.
    virtual bool beginPath() = 0;
    // Closes the path opened by beginPath.
    virtual bool endPath() = 0;
    // Fills the closed path.
    virtual bool fillPath() = 0;
    // Strokes the closed path with the pen.
    virtual bool strokePath() = 0;
    // Fills the closed path without the host's polygon flag.
    virtual bool fillPathUnflagged() = 0;
    // Selects a host pen object.
    virtual bool setPen(void* pen) = 0;
    // Pen width in device units.
    virtual bool setPenWidth(double width) = 0;
    // Pen colour (0xAARRGGBB).
    virtual bool setPenColor(std::uint32_t color) = 0;
    // Current pen colour.
    virtual std::uint32_t getPenColor() = 0;
    // Selects a host brush object.
    virtual bool setBrush(void* brush) = 0;
    // Current brush colour.
    virtual std::uint32_t getBrushColor() = 0;
    // Raster operation mode (host-defined code).
    virtual bool setDrawMode(std::int32_t mode) = 0;
    // Current raster operation mode.
    virtual std::int32_t getDrawMode() = 0;
    // Model point to device point.
    virtual bool LPtoDP(const tagWCPoint& in, tagPOINT& out) = 0;
    // Model points to device points.
    virtual bool LPtoDP(const tagWCPoint* in, tagPOINT* out, long count) = 0;
    // Device point to model point.
    virtual bool DPtoLP(const tagPOINT& in, tagWCPoint& out) = 0;
    // Device points to model points.
    virtual bool DPtoLP(const tagPOINT* in, tagWCPoint* out, long count) = 0;
    // Pushes a 4x4 row-major model transform (16 doubles).
    virtual bool pushModelTransform(const double* matrix) = 0;
    // Pops the last pushed model transform.
    virtual bool popModelTransform() = 0;
    // Writes the current 4x4 model transform (16 doubles).
    virtual bool getModelTransform(double* matrix) = 0;
    // The device the renderer draws on.
    virtual void* getDevice() = 0;
    // Rebinds the renderer to another device.
    virtual bool setDevice(void* device) = 0;
    // Whether output goes through the platform's native drawing API.
    virtual bool useGDI() = 0;
    // Whether images with alpha are drawn blended.
    virtual bool IsSupportTransparentImage() = 0;
    // Whether the renderer can draw without an off-screen buffer.
    virtual bool supportDirectRender() = 0;
    // Reserved operation.
    virtual bool notImplemented1() = 0;
    // Reserved operation.
    virtual bool notImplemented2() = 0;
    // Reserved operation.
    virtual bool notImplemented3() = 0;
    // Selects the output layer.
    virtual bool setLayer(std::int32_t layer) = 0;
    // Reserved operation.
    virtual bool notImplemented4() = 0;
    // Reserved operation.
    virtual bool notImplemented5() = 0;
    // Freezes the watermark layer.
    virtual bool lockWatermarkLayer() = 0;
    // Releases the watermark layer.
    virtual bool unlockWatermarkLayer() = 0;
    // Moves the device origin by whole pixels.
    virtual bool shiftDC(std::int32_t dx, std::int32_t dy) = 0;
    // The destructor's slot follows shiftDC in the host's table.
    virtual ~IDornGrRenderer() = default;
    // Copies the device into a host image.
    virtual bool snapshot(void* image) = 0;
    // Copies a device rectangle into a host image.
    virtual bool snapshot(void* image, const tagRECT& area) = 0;
    // Switches a renderer state tied to a region.
    virtual bool changeStat(CGrPolygonRegion* region) = 0;
    // Takes the clip region (device-coordinate rings); null or a null region: none.
    virtual void setClipRgn(CGrPolygonRegion* region) = 0;
    // Copies the clip region into the given one.
    virtual bool getClipRgn(CGrPolygonRegion* region) = 0;
    // An image mapped onto a device parallelogram (three corners).
    virtual bool imageout(const void* image, const tagPOINT* corners) = 0;
    // UTF-8 text at a device point.
    virtual bool textOut(const tagPOINT& at, const char* text) = 0;
    // UTF-8 text through the platform's native drawing API.
    virtual bool doTextOutForGDI(const tagPOINT& at, const char* text) = 0;
    // The selected host pen object.
    virtual void* getPen() = 0;
    // Converts a region's rings from model to device coordinates in place.
    virtual bool LPtoDP(CGrPolygonRegion* region) = 0;
    // Converts a region's rings from device to model coordinates in place.
    virtual bool DPtoLP(CGrPolygonRegion* region) = 0;
    // The device implementation object.
    virtual void* getDeviceImp() = 0;
    // Replaces the device implementation object.
    virtual bool setDeviceImp(void* device) = 0;
    // Prepares the parameters of a virtual (off-screen) device.
    virtual bool prePareVirParam() = 0;
    // Limits the device's output resolution.
    virtual bool AdjastDeviceMaxOutputDPI(std::int32_t dpi) = 0;
    // The device's pixel buffer, when it has one.
    virtual void* pixelBuffer() = 0;
    // A circular arc in model coordinates (angles in radians).
    virtual bool circleArcOut(const tagWCPoint& center, double radius, double startAngle,
                              double sweepAngle) = 0;
    // Whether the renderer strokes paths itself.
    virtual bool canStroke() = 0;
    // Whether text is drawn as filled and stroked paths.
    virtual bool textStrokeFillPath() = 0;
    // Asks for a capability: true when the renderer answers, value may be written.
    virtual bool getRenderCaps(std::int32_t code, std::int32_t& value) = 0;
    // Model point to double-precision device point.
    virtual bool ModelToDeviceForOverride(const tagWCPoint& in, tagDPoint& out) = 0;
    // Where text anchored at a point starts.
    virtual bool CalculateTextoutInsertPoint(const tagWCPoint& anchor, const char* text,
                                             tagWCPoint& insertPoint) = 0;
    // Device font height for a model text height.
    virtual double CalculateTextoutFontHeight(double modelHeight) = 0;

  protected:
    IDornGrRenderer() = default;
    IDornGrRenderer(const IDornGrRenderer&) = default;
    IDornGrRenderer& operator=(const IDornGrRenderer&) = default;
};
