#pragma once

#include <cstdint>

#include "host/KvGrRenderer.h"

// A renderer that does nothing: every operation returns false (nothing drawn),
// a null pointer or 0, and every void operation is a no-op. Concrete renderers
// derive from it and replace what they support.
class KvGrBaseRenderer : public KvGrRenderer {
  public:
    ~KvGrBaseRenderer() override = default;

    void* getHDC() override { return nullptr; }
    bool create(void* /*device*/, std::int32_t /*width*/, std::int32_t /*height*/) override {
        return false;
    }
    bool resize(std::int32_t /*width*/, std::int32_t /*height*/) override { return false; }
    bool beginDraw() override { return false; }
    bool endDraw() override { return false; }
    bool changeStat(std::int32_t /*state*/) override { return false; }
    void invalidate() override {}
    void invalidate(const tagRECT& /*area*/) override {}
    void clear() override {}
    void clear(std::uint32_t /*color*/) override {}
    void setClipRgn(void* /*nativeRegion*/) override {}
    bool getClipRgn(void* /*nativeRegion*/) override { return false; }
    bool pointOut(const tagPOINT& /*point*/) override { return false; }
    bool pointOut(const tagWCPoint& /*point*/) override { return false; }
    bool pointOut(const tagDPoint& /*point*/) override { return false; }
    bool pointOut(const tagWCPoint& /*point*/, std::uint32_t /*color*/) override { return false; }
    bool polylineOut(const tagPOINT* /*points*/, long /*count*/) override { return false; }
    bool polylineOut(const tagWCPoint* /*points*/, long /*count*/) override { return false; }
    bool polylineOut(const tagDPoint* /*points*/, long /*count*/) override { return false; }
    bool polylineOut(const tagWCPoint* /*points*/, long /*count*/, bool /*closed*/) override {
        return false;
    }
    bool polygonOut(const tagPOINT* /*points*/, long /*count*/, bool /*flag*/) override {
        return false;
    }
    bool polygonOut(const tagWCPoint* /*points*/, long /*count*/, bool /*flag*/) override {
        return false;
    }
    bool polygonOut(const tagDPoint* /*points*/, long /*count*/, bool /*flag*/) override {
        return false;
    }
    bool polygonOut(const tagWCPoint* /*points*/, const std::int32_t* /*counts*/,
                    long /*ringCount*/, bool /*flag*/) override {
        return false;
    }
    bool shellFaceOut(const tagWCPoint* /*vertices*/, long /*vertexCount*/,
                      const std::int32_t* /*faceList*/, long /*faceListSize*/) override {
        return false;
    }
    bool shellFaceOut(const tagWCPoint* /*vertices*/, const tagWCPoint* /*normals*/,
                      long /*vertexCount*/, const std::int32_t* /*faceList*/,
                      long /*faceListSize*/) override {
        return false;
    }
    bool shellFaceOut(const tagWCPoint* /*vertices*/, long /*vertexCount*/,
                      const std::int32_t* /*faceList*/, long /*faceListSize*/,
                      const std::uint32_t* /*faceColors*/) override {
        return false;
    }
    bool shellFaceOut(const tagDPoint* /*vertices*/, long /*vertexCount*/,
                      const std::int32_t* /*faceList*/, long /*faceListSize*/) override {
        return false;
    }
    bool polybezierOut(const tagWCPoint* /*points*/, long /*count*/) override { return false; }
    bool polybezierOut(const tagDPoint* /*points*/, long /*count*/) override { return false; }
    bool fillOut(const tagWCPoint* /*points*/, long /*count*/) override { return false; }
    bool GetExtentForFill(tagRECT& /*extent*/) override { return false; }
    bool setImageDC(void* /*dc*/) override { return false; }
    bool imageout(const void* /*image*/, const tagRECT& /*target*/) override { return false; }
    bool imageout(const void* /*image*/, const tagWCPoint& /*origin*/, double /*width*/,
                  double /*height*/) override {
        return false;
    }
    bool ownerDrawDc(void* /*dc*/) override { return false; }
    bool textOut(const tagWCPoint& /*at*/, const char* /*text*/) override { return false; }
    bool rectOut(const tagRECT& /*rect*/, bool /*filled*/) override { return false; }
    bool beginPath() override { return false; }
    bool endPath() override { return false; }
    bool fillPath() override { return false; }
    bool strokePath() override { return false; }
    bool fillPathUnflagged() override { return false; }
    bool setPen(void* /*pen*/) override { return false; }
    bool setPenWidth(double /*width*/) override { return false; }
    bool setPenColor(std::uint32_t /*color*/) override { return false; }
    std::uint32_t getPenColor() override { return 0; }
    bool setBrush(void* /*brush*/) override { return false; }
    std::uint32_t getBrushColor() override { return 0; }
    bool setDrawMode(std::int32_t /*mode*/) override { return false; }
    std::int32_t getDrawMode() override { return 0; }
    bool LPtoDP(const tagWCPoint& /*in*/, tagPOINT& /*out*/) override { return false; }
    bool LPtoDP(const tagWCPoint* /*in*/, tagPOINT* /*out*/, long /*count*/) override {
        return false;
    }
    bool DPtoLP(const tagPOINT& /*in*/, tagWCPoint& /*out*/) override { return false; }
    bool DPtoLP(const tagPOINT* /*in*/, tagWCPoint* /*out*/, long /*count*/) override {
        return false;
    }
    bool pushModelTransform(const double* /*matrix*/) override { return false; }
    bool popModelTransform() override { return false; }
    bool getModelTransform(double* /*matrix*/) override { return false; }
    void* getDevice() override { return nullptr; }
    bool setDevice(void* /*device*/) override { return false; }
    bool useGDI() override { return false; }
    bool IsSupportTransparentImage() override { return false; }
    bool supportDirectRender() override { return false; }
    bool notImplemented1() override { return false; }
    bool notImplemented2() override { return false; }
    bool notImplemented3() override { return false; }
    bool setLayer(std::int32_t /*layer*/) override { return false; }
    bool notImplemented4() override { return false; }
    bool notImplemented5() override { return false; }
    bool lockWatermarkLayer() override { return false; }
    bool unlockWatermarkLayer() override { return false; }
    bool shiftDC(std::int32_t /*dx*/, std::int32_t /*dy*/) override { return false; }
    bool snapshot(void* /*image*/) override { return false; }
    bool snapshot(void* /*image*/, const tagRECT& /*area*/) override { return false; }
    bool changeStat(CGrPolygonRegion* /*region*/) override { return false; }
    void setClipRgn(CGrPolygonRegion* /*region*/) override {}
    bool getClipRgn(CGrPolygonRegion* /*region*/) override { return false; }
    bool imageout(const void* /*image*/, const tagPOINT* /*corners*/) override { return false; }
    bool textOut(const tagPOINT& /*at*/, const char* /*text*/) override { return false; }
    bool doTextOutForGDI(const tagPOINT& /*at*/, const char* /*text*/) override { return false; }
    void* getPen() override { return nullptr; }
    bool LPtoDP(CGrPolygonRegion* /*region*/) override { return false; }
    bool DPtoLP(CGrPolygonRegion* /*region*/) override { return false; }
    void* getDeviceImp() override { return nullptr; }
    bool setDeviceImp(void* /*device*/) override { return false; }
    bool prePareVirParam() override { return false; }
    bool AdjastDeviceMaxOutputDPI(std::int32_t /*dpi*/) override { return false; }
    void* pixelBuffer() override { return nullptr; }
    bool circleArcOut(const tagWCPoint& /*center*/, double /*radius*/, double /*startAngle*/,
                      double /*sweepAngle*/) override {
        return false;
    }
    bool canStroke() override { return false; }
    bool textStrokeFillPath() override { return false; }
    bool getRenderCaps(std::int32_t /*code*/, std::int32_t& /*value*/) override { return false; }
    bool ModelToDeviceForOverride(const tagWCPoint& /*in*/, tagDPoint& /*out*/) override {
        return false;
    }
    bool CalculateTextoutInsertPoint(const tagWCPoint& /*anchor*/, const char* /*text*/,
                                     tagWCPoint& /*insertPoint*/) override {
        return false;
    }
    double CalculateTextoutFontHeight(double /*modelHeight*/) override { return 0.0; }
};
