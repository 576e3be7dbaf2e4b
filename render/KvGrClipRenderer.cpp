/*
 * Clips each device-coordinate drawing call against the KvClipper's region and passes only the
 * surviving pieces to the next renderer in the chain. Polygons go on as clipped contours, or as
 * triangles when capability 32 answers non-zero. Points and polylines are cut as polylines.
 * Between beginPath and a fill or stroke, recordingActive decides whether polylines are buffered
 * in pathPoints and pathCounts. fillPath and fillPathUnflagged then triangulate all buffered rings
 * at once through fillRecorded, and strokePath replays them through polylineOut. Each array the
 * clipper allocates is taken into a unique_ptr, so it is freed on every return.
 */
#include "render/KvGrClipRenderer.h"

#include <cstdint>
#include <memory>

namespace {

// The text every reserved operation throws.
const char* const kNotImplemented = "not implement!";

}  // namespace

KvGrClipRenderer::KvGrClipRenderer(KvGrRenderer* next) : KvGrChainRenderer(next) {
    // Starts with no region, so polygons produce nothing until setClipRgn supplies one.
    clipper.setRegion(nullptr, nullptr, 0);
    recording = false;
    pathPoints.clear();
    pathCounts.clear();
}

KvGrClipRenderer::~KvGrClipRenderer() = default;

bool KvGrClipRenderer::polygonOut(const tagPOINT* points, long count, bool flag) {
    // Fewer than three vertices enclose no area, so nothing is clipped or forwarded.
    if (nextRenderer == nullptr || points == nullptr || count < 3) return false;
    // The clipper counts in 32 bits; a larger count is refused, not truncated.
    if (count > INT32_MAX) return false;
    const std::int32_t n = static_cast<std::int32_t>(count);

    // Only a true answer with a non-zero value selects triangles; a chain that does not answer
    // gets contours.
    std::int32_t capsValue = 1;
    if (getRenderCaps(kCapsTriangles, capsValue) && capsValue != 0) {
        tagPOINT* rawTriangles = nullptr;
        std::int32_t triangleCount = 0;
        const bool clipped = clipper.clipPolygonToTriangles(points, n, rawTriangles, triangleCount);
        const std::unique_ptr<tagPOINT[]> triangles(rawTriangles);
        if (clipped && triangleCount > 0 && triangles) {
            // Triangles are packed three points each: with triangleCount 2, the calls receive
            // points 0-2, then 3-5.
            for (std::int32_t k = 0; k < triangleCount; ++k)
                nextRenderer->polygonOut(triangles.get() + 3 * static_cast<std::size_t>(k), 3,
                                         flag);
        }
        // The result is the clipping's, not the next renderer's; a polygon wholly outside returns
        // false with nothing drawn.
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
        // Contours lie back to back in one array, and first advances by each count: counts {4,3}
        // send points 0-3, then 4-6.
        for (std::int32_t i = 0; i < contourCount; ++i) {
            nextRenderer->polygonOut(first, contourCounts[i], flag);
            first += contourCounts[i];
        }
    }
    return clipped;
}

bool KvGrClipRenderer::recordingActive() {
    // Both capabilities are asked at every call rather than cached, so a changed answer takes
    // effect at the next polyline or fill.
    std::int32_t triangles = 1;
    const bool trianglesOn = getRenderCaps(kCapsTriangles, triangles) && triangles != 0;
    std::int32_t passThrough = 1;
    const bool passThroughOn = getRenderCaps(kCapsPathPassThrough, passThrough) && passThrough != 0;
    // fillRecorded emits only triangles, so recording is tied to capability 32; capability 1003
    // switches it off regardless.
    return recording && trianglesOn && !passThroughOn;
}

bool KvGrClipRenderer::pointOut(const tagPOINT& point) {
    if (nextRenderer == nullptr) return false;
    // A point is a polyline of no length: inside exactly when some piece of
    // it survives.
    const tagPOINT twice[2] = {point, point};
    tagPOINT* rawPoints = nullptr;
    std::int32_t* rawCounts = nullptr;
    std::int32_t pieceCount = 0;
    const bool clipped = clipper.clipPolyline(twice, 2, rawPoints, rawCounts, pieceCount);
    const std::unique_ptr<tagPOINT[]> pieces(rawPoints);
    const std::unique_ptr<std::int32_t[]> counts(rawCounts);
    const bool inside = clipped && pieceCount >= 1 && pieces && counts;
    if (!inside) return true;
    // The clipped pieces are only checked, never read; the original point goes on unchanged.
    return nextRenderer->pointOut(point);
}

bool KvGrClipRenderer::polylineOut(const tagPOINT* points, long count) {
    if (nextRenderer == nullptr || points == nullptr || count < 1) return false;
    // The clipper and the path buffers count in 32 bits; a larger count is
    // refused, not truncated.
    if (count > INT32_MAX) return false;
    // Such input goes out as a point, so it is never recorded into the path, even while recording.
    if (count == 1 || (count == 2 && points[0].x == points[1].x && points[0].y == points[1].y))
        return pointOut(points[0]);
    const std::int32_t n = static_cast<std::int32_t>(count);

    if (recordingActive()) {
        // The sizes are saved first so that a std::bad_alloc from either buffer's growth can
        // truncate both back before it is rethrown.
        const std::int32_t countsBefore = pathCounts.size();
        const std::int32_t pointsBefore = pathPoints.size();
        try {
            // Each count goes in before its points; the readers pair count i with the next
            // counts[i] points.
            pathCounts.append(n);
            for (std::int32_t i = 0; i < n; ++i) pathPoints.append(points[i]);
        } catch (...) {
            // Keep every recorded count matched by its points.
            pathCounts.truncate(countsBefore);
            pathPoints.truncate(pointsBefore);
            throw;
        }
        // Recorded polylines are not clipped here; clipping happens when the path is filled or
        // stroked.
        return true;
    }

    tagPOINT* rawPoints = nullptr;
    std::int32_t* rawCounts = nullptr;
    std::int32_t pieceCount = 0;
    const bool clipped = clipper.clipPolyline(points, n, rawPoints, rawCounts, pieceCount);
    const std::unique_ptr<tagPOINT[]> pieces(rawPoints);
    const std::unique_ptr<std::int32_t[]> counts(rawCounts);
    if (clipped && pieceCount > 0 && pieces && counts) {
        const tagPOINT* first = pieces.get();
        for (std::int32_t i = 0; i < pieceCount; ++i) {
            nextRenderer->polylineOut(first, counts[i]);
            first += counts[i];
        }
    }
    // The next renderer's results are ignored; the clipping's result is returned.
    return clipped;
}

bool KvGrClipRenderer::beginPath() {
    if (nextRenderer == nullptr) return false;
    // Clearing keeps the buffers' blocks for reuse; whether polylines are actually captured is
    // decided per call by recordingActive.
    recording = true;
    pathPoints.clear();
    pathCounts.clear();
    return nextRenderer->beginPath();
}

bool KvGrClipRenderer::endPath() {
    if (nextRenderer == nullptr) return false;
    return nextRenderer->endPath();
}

bool KvGrClipRenderer::fillRecorded(bool flag) {
    tagPOINT* rawTriangles = nullptr;
    std::int32_t triangleCount = 0;
    // All recorded polylines form the rings of one polygon; with none recorded, the ring count is
    // 0, which the clipper refuses, so no triangles are emitted.
    const bool clipped = clipper.clipRingsToTriangles(
        pathPoints.data(), pathCounts.data(), pathCounts.size(), rawTriangles, triangleCount);
    const std::unique_ptr<tagPOINT[]> triangles(rawTriangles);
    if (clipped && triangleCount > 0 && triangles) {
        for (std::int32_t k = 0; k < triangleCount; ++k)
            nextRenderer->polygonOut(triangles.get() + 3 * static_cast<std::size_t>(k), 3, flag);
    }
    return true;  // an empty or wholly outside path is not a failure
}

bool KvGrClipRenderer::fillPath() {
    if (nextRenderer == nullptr) return false;
    // Triangles carry flag true here and false in fillPathUnflagged; without recording, the
    // chain's own fill runs.
    const bool result = recordingActive() ? fillRecorded(true) : nextRenderer->fillPath();
    // Recording ends whatever the result, so later polylines draw directly until the next
    // beginPath.
    recording = false;
    return result;
}

bool KvGrClipRenderer::fillPathUnflagged() {
    if (nextRenderer == nullptr) return false;
    const bool result = recordingActive() ? fillRecorded(false) : nextRenderer->fillPathUnflagged();
    recording = false;
    return result;
}

bool KvGrClipRenderer::strokePath() {
    if (nextRenderer == nullptr) return false;
    bool result = true;
    if (recordingActive()) {
        recording = false;  // the polylines below are drawn, not recorded again
        // first walks the buffer by each recorded count, matching the order in which counts and
        // points were appended.
        const tagPOINT* first = pathPoints.data();
        for (std::int32_t i = 0; i < pathCounts.size(); ++i) {
            // Each recorded polyline is clipped here; since recording is now false, it is not
            // stored again. Its result is discarded, so the stroke returns true.
            polylineOut(first, pathCounts[i]);
            first += pathCounts[i];
        }
    } else {
        result = nextRenderer->strokePath();
    }
    recording = false;
    return result;
}

// Throws a const char*, not a std::exception, so only a catch of that type or catch (...) stops
// it.
bool KvGrClipRenderer::notImplemented1() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented2() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented3() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented4() { throw kNotImplemented; }
bool KvGrClipRenderer::notImplemented5() { throw kNotImplemented; }

void KvGrClipRenderer::setClipRgn(CGrPolygonRegion* region) {
    // Without a next renderer, the clipper's region stays unchanged.
    if (nextRenderer == nullptr) return;
    // The next renderer receives the region before it is read here, even when the region is null.
    nextRenderer->setClipRgn(region);
    if (region == nullptr || region->isNull()) {
        clipper.setRegion(nullptr, nullptr, 0);
        return;
    }
    const tagPOINT* points = nullptr;
    const std::uint32_t* counts = nullptr;
    std::uint32_t ringCount = 0;
    region->getClipData(points, counts, ringCount);
    // An oversized count makes setRegion clear the region and throw std::bad_alloc, while the next
    // renderer already holds the region.
    clipper.setRegion(points, counts, ringCount);
}
