#pragma once

#include <cstdint>

#include "clip/KvClipper.h"
#include "host/CGrPolygonRegion.h"
#include "host/KvGrChainRenderer.h"
#include "render/GrowArray.h"

// A link of the host's renderer chain that cuts device-coordinate output
// against a polygonal clip region and passes on only what lies inside.
//
// Promises: polygons in device coordinates (tagPOINT) reach the next renderer
// clipped to the region, as contours or, when the chain reports capability
// 32 with a non-zero value, as triangles; the host's flag travels unchanged.
// Points and polylines are cut against the region's first ring and only
// their inside pieces go on (a point on the ring's edge is inside); with no
// region they pass unchanged. Between beginPath and a fill or stroke, when
// the chain reports capability 32 and not capability 1003 (both asked at
// every call), polylines are recorded instead of drawn: a fill clips all of
// them as the rings of one polygon (even-odd) and sends triangles, a stroke
// sends each through the clipped polyline output. Otherwise the path
// operations are forwarded. The region is whatever the last setClipRgn
// handed over (none at first: polygons then produce nothing). Every
// operation not replaced here is forwarded unchanged by the chain base.
// Refuses: a missing next renderer (false, nothing touched), null points,
// counts below 3 (polygons) or 1 (polylines), counts above INT32_MAX (false,
// nothing drawn or recorded), and the five reserved operations (they throw
// the const char* "not implement!").
// Never owns or destroys the next renderer. Hosts create it with CreateRender
// and destroy it with ReleaseRender.
class KvGrClipRenderer : public KvGrChainRenderer {
  public:
    explicit KvGrClipRenderer(KvGrRenderer* next);
    ~KvGrClipRenderer() override;

    // The other overloads stay the chain base's.
    using KvGrChainRenderer::pointOut;
    using KvGrChainRenderer::polygonOut;
    using KvGrChainRenderer::polylineOut;
    using KvGrChainRenderer::setClipRgn;

    // The point goes on when it lies inside the region or on its edge; a
    // point outside gives true and draws nothing.
    bool pointOut(const tagPOINT& point) override;
    // One point, or two equal points, go out as a point. While a path is
    // being recorded the polyline is stored and true returned. Otherwise its
    // inside pieces go on in order; the result is the clipping's.
    bool polylineOut(const tagPOINT* points, long count) override;
    bool polygonOut(const tagPOINT* points, long count, bool flag) override;

    // Starts recording (discarding what was recorded) and forwards.
    bool beginPath() override;
    // Forwards only; recording goes on until the fill or stroke.
    bool endPath() override;
    // Recorded: the path's inside as triangles with flag true, result true.
    // Otherwise forwarded. Either way recording ends.
    bool fillPath() override;
    // Recorded: each polyline through polylineOut, result true. Otherwise
    // forwarded. Either way recording ends.
    bool strokePath() override;
    // As fillPath with the flag false.
    bool fillPathUnflagged() override;

    bool notImplemented1() override;
    bool notImplemented2() override;
    bool notImplemented3() override;
    bool notImplemented4() override;
    bool notImplemented5() override;

    // Forwards the region to the next renderer first, then takes it over:
    // null or a null region clears the clip region.
    void setClipRgn(CGrPolygonRegion* region) override;

    // Capability code asked before polygon output: answered true with a
    // non-zero value, filled polygons go out as triangles.
    static constexpr std::int32_t kCapsTriangles = 32;
    // Capability code that, answered true with a non-zero value, makes the
    // path operations pass through unrecorded.
    static constexpr std::int32_t kCapsPathPassThrough = 1003;
    // Minimum growth of the path buffers.
    static constexpr std::int32_t kPathGrowStep = 8;

  protected:
    // Recording captures polylines now: recording is set, capability 32 is
    // on and capability 1003 is off. Asks both capabilities every time.
    bool recordingActive();
    // Triangles of the recorded path go on with flag; see fillPath.
    bool fillRecorded(bool flag);

    KvClipper clipper;                              // the clip region and the clipping operations
    bool recording = false;                         // between beginPath and a fill or stroke
    GrowArray<tagPOINT> pathPoints{kPathGrowStep};  // recorded polylines back to back
    GrowArray<std::int32_t> pathCounts{kPathGrowStep};  // point count of each recorded polyline
};
