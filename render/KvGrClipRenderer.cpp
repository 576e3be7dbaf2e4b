#include "render/KvGrClipRenderer.h"

#include <cstdint>
#include <memory>

namespace {

// The text every reserved operation throws.
const char* const kNotImplemented = "not implement!";

}  // namespace

KvGrClipRenderer::KvGrClipRenderer(KvGrRenderer* next) : KvGrChainRenderer(next) {
    clipper.setRegion(nullptr, nullptr, 0);
}

KvGrClipRenderer::~KvGrClipRenderer() = default;

bool KvGrClipRenderer::polygonOut(const tagPOINT* points, long count, bool flag) {
    if (nextRenderer == nullptr || points == nullptr || count < 3) return false;
    // The clipper counts in 32 bits; a larger count is refused, not truncated.
    if (count > INT32_MAX) return false;
    const std::int32_t n = static_cast<std::int32_t>(count);

    std::int32_t capsValue = 1;
    if (getRenderCaps(kCapsTriangles, capsValue) && capsValue != 0) {
        tagPOINT* rawTriangles = nullptr;
        std::int32_t triangleCount = 0;
        const bool clipped = clipper.clipPolygonToTriangles(points, n, rawTriangles, triangleCount);
        const std::unique_ptr<tagPOINT[]> triangles(rawTriangles);
        if (clipped && triangleCount > 0 && triangles) {
            for (std::int32_t k = 0; k < triangleCount; ++k)
                nextRenderer->polygonOut(triangles.get() + 3 * static_cast<std::size_t>(k), 3,
                                         flag);
        }
        return clipped;
    }

    tagPOINT* rawPoints = nullptr;
    std::int32_t* rawCounts = nullptr;
    std::int32_t contourCount = 0;
    const bool clipped = clipper.clipPolygon(points, n, rawPoints, rawCounts, contourCount);
    const std::unique_ptr<tagPOINT[]> contourPoints(rawPoints);
    const std::unique_ptr<std::int32_t[]> contourCounts(rawCounts);
    if (clipped && contourCount > 0 && contourPoints && contourCounts) {
        const tagPOINT* first = contourPoints.get();
        for (std::int32_t i = 0; i < contourCount; ++i) {
            nextRenderer->polygonOut(first, contourCounts[i], flag);
            first += contourCounts[i];
        }
    }
    return clipped;
}

bool KvGrClipRenderer::notImplemented1() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented2() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented3() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented4() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented5() { throw kNotImplemented; }

void KvGrClipRenderer::setClipRgn(CGrPolygonRegion* region) {
    if (nextRenderer == nullptr) return;
    nextRenderer->setClipRgn(region);
    if (region == nullptr || region->isNull()) {
        clipper.setRegion(nullptr, nullptr, 0);
        return;
    }
    const tagPOINT* points = nullptr;
    const std::uint32_t* counts = nullptr;
    std::uint32_t ringCount = 0;
    region->getClipData(points, counts, ringCount);
    clipper.setRegion(points, counts, ringCount);
}
