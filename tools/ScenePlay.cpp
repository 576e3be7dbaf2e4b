/*
 * Replays a parsed Scene into a renderer: it sets the initial region when rings were given, then
 * issues each call in scene order. After the region step and after every call it notifies the
 * optional observer, so the observer can tie whatever the renderer produced during that step to
 * the call that caused it.
 */
#include "host/CGrPolygonRegion.h"
#include "host/KvGrRenderer.h"
#include "tools/Scene.h"

namespace {

// A fresh region is built on each change and lives only until this function returns.
void setRegion(KvGrRenderer& renderer, const std::vector<std::vector<tagPOINT>>& rings) {
    CGrPolygonRegion region;
    for (const auto& ring : rings) region.addRing(ring);
    renderer.setClipRgn(&region);
}

void playCall(const SceneCall& c, KvGrRenderer& renderer) {
    const long n = static_cast<long>(c.points.size());
    switch (c.op) {
        case SceneCall::Op::Point:
            // Parsing always stores exactly one point in a Point call, so points[0] exists.
            renderer.pointOut(c.points[0]);
            break;
        case SceneCall::Op::Polyline:
            renderer.polylineOut(c.points.data(), n);
            break;
        case SceneCall::Op::Polygon:
            renderer.polygonOut(c.points.data(), n, c.flag);
            break;
        case SceneCall::Op::Region:
            setRegion(renderer, c.rings);
            break;
        case SceneCall::Op::BeginPath:
            renderer.beginPath();
            break;
        case SceneCall::Op::EndPath:
            renderer.endPath();
            break;
        case SceneCall::Op::FillPath:
            renderer.fillPath();
            break;
        case SceneCall::Op::FillPathUnflagged:
            renderer.fillPathUnflagged();
            break;
        case SceneCall::Op::StrokePath:
            renderer.strokePath();
            break;
    }
}

}  // namespace

void playScene(const Scene& scene, KvGrRenderer& renderer, const PlayObserver& observer) {
    if (!scene.region.empty()) setRegion(renderer, scene.region);
    // The observer hears kInitialRegion even when no initial region was set, so output produced
    // before call 0 always has an owner.
    if (observer) observer(kInitialRegion);
    for (std::size_t i = 0; i < scene.calls.size(); ++i) {
        playCall(scene.calls[i], renderer);
        if (observer) observer(i);
    }
}
