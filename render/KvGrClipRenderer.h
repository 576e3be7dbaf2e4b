#pragma once

#include <cstdint>

#include "clip/KvClipper.h"
#include "host/CGrPolygonRegion.h"
#include "host/KvGrChainRenderer.h"

// A link of the host's renderer chain that cuts device-coordinate output
// against a polygonal clip region and passes on only what lies inside.
//
// Promises: polygons in device coordinates (tagPOINT) reach the next renderer
// clipped to the region, as contours or, when the chain reports capability
// 32 with a non-zero value, as triangles; the host's flag travels unchanged.
// The region is whatever the last setClipRgn handed over (none at first:
// polygons then produce nothing). Every operation not replaced here is
// forwarded unchanged by the chain base; so, for now, are points, polylines
// and the path operations.
// Refuses: a missing next renderer (false, nothing touched), null points,
// counts below 3 or above INT32_MAX (false, nothing drawn), and the five
// reserved operations (they throw the const char* "not implement!").
// Never owns or destroys the next renderer. Hosts create it with CreateRender
// and destroy it with ReleaseRender.
class KvGrClipRenderer : public KvGrChainRenderer {
  public:
    explicit KvGrClipRenderer(KvGrRenderer* next);
    ~KvGrClipRenderer() override;

    // The other overloads stay the chain base's.
    using KvGrChainRenderer::polygonOut;
    using KvGrChainRenderer::setClipRgn;

    bool polygonOut(const tagPOINT* points, long count, bool flag) override;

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

  protected:
    KvClipper clipper;  // the clip region and the clipping operations
};
