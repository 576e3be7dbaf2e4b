/*
 * Works out what a clip renderer forwarded to a recording next renderer, and which scene input
 * produced it. playAndCollect plays the scene with an observer that records, after each step, how
 * many records had arrived, giving callOf; outcomeOf turns the records into Marks tagged with
 * their call, splits the scene calls into Drawings with DrawingSplitter and counts each drawing's
 * marks through its sending call. The triangles capability decides whether polygon records count
 * as triangles or contours and, together with path pass-through, whether paths are recorded;
 * regionless fills are counted last from the finished drawings.
 */
#include "tools/SceneOutcome.h"

#include "render/KvGrClipRenderer.h"

namespace {

// Which records are drawing marks, and of which kind.
bool markKindOf(const RecordedCall& record, bool triangles, MarkKind& kind) {
    // A pointOut record carrying no points is not counted as a mark.
    if (record.signature == RecordingRenderer::kPointOut && !record.points.empty())
        kind = MarkKind::Point;
    else if (record.signature == RecordingRenderer::kPolylineOut)
        kind = MarkKind::Polyline;
    else if (record.signature == RecordingRenderer::kPolygonOut)
        kind = triangles ? MarkKind::Triangle : MarkKind::Contour;
    else
        return false;
    return true;
}

bool closesPath(SceneCall::Op op) {
    return op == SceneCall::Op::FillPath || op == SceneCall::Op::FillPathUnflagged ||
           op == SceneCall::Op::StrokePath;
}

// Splits the calls into drawings. The clip renderer records a path's
// polylines only while capability 32 is on and 1003 is off; a new beginPath
// discards what was recorded, and a path never filled or stroked sends
// nothing.
class DrawingSplitter {
  public:
    explicit DrawingSplitter(bool recording) : recording_(recording) {}

    // Branch order matters: a polyline inside an open path counts toward the path instead of
    // becoming its own drawing, and a fill or stroke with no open path matches no branch and is
    // ignored. When not recording, beginPath opens nothing, so later polylines stay separate
    // drawings. endPath has no branch and leaves the path open. Example: beginPath, polyline,
    // polyline, fillPath at index 3 gives one Path drawing with sendingCall 3.
    void add(const SceneCall& call, std::size_t index) {
        if (call.op == SceneCall::Op::BeginPath && recording_) {
            // A second beginPath discards the open path, which is kept only with kNoCall since
            // nothing sent it.
            closePath(Drawing::kNoCall);
            inPath_ = true;
        } else if (call.op == SceneCall::Op::Polyline && inPath_) {
            ++pathPolylines_;
        } else if (closesPath(call.op) && inPath_) {
            closePath(index);
        } else if (call.op == SceneCall::Op::Point) {
            drawings.push_back({DrawingKind::Point, index});
        } else if (call.op == SceneCall::Op::Polyline) {
            drawings.push_back({DrawingKind::Polyline, index});
        } else if (call.op == SceneCall::Op::Polygon) {
            drawings.push_back({DrawingKind::Polygon, index});
        }
    }
    // A path still open when the calls end is closed the same way, as a drawing that never sent
    // anything.
    void finish() { closePath(Drawing::kNoCall); }

    std::vector<Drawing> drawings;

  private:
    // A path without polylines draws nothing and is no drawing.
    void closePath(std::size_t sendingCall) {
        if (inPath_ && pathPolylines_ > 0) drawings.push_back({DrawingKind::Path, sendingCall});
        inPath_ = false;
        pathPolylines_ = 0;
    }

    const bool recording_;
    bool inPath_ = false;
    std::size_t pathPolylines_ = 0;
};

// Polygon calls and recorded fills made while no region was in force: the
// clip renderer draws no polygon then.
std::size_t polygonsWithoutRegion(const Scene& scene, const std::vector<Drawing>& drawings) {
    // regionAt[i] is whether a region is in force after call i; a Region call with no rings clears
    // it. Example: no initial region and calls [polygon, region with rings, polygon] give regionAt
    // [false, true, true] and a count of 1.
    std::vector<bool> regionAt(scene.calls.size());
    bool region = !scene.region.empty();
    for (std::size_t i = 0; i < scene.calls.size(); ++i) {
        if (scene.calls[i].op == SceneCall::Op::Region) region = !scene.calls[i].rings.empty();
        regionAt[i] = region;
    }
    std::size_t n = 0;
    for (const Drawing& d : drawings) {
        // A stroked path is not a fill, and a path never sent has no call whose region state could
        // be looked up.
        const bool fills = d.kind == DrawingKind::Polygon ||
                           (d.kind == DrawingKind::Path && d.sendingCall != Drawing::kNoCall &&
                            scene.calls[d.sendingCall].op != SceneCall::Op::StrokePath);
        n += fills && d.sendingCall != Drawing::kNoCall && !regionAt[d.sendingCall];
    }
    return n;
}

}  // namespace

bool capabilityOn(const Scene& scene, std::int32_t code) {
    auto it = scene.caps.find(code);
    // An absent code counts as off, as does answering false or answering true with 0.
    return it != scene.caps.end() && it->second.first && it->second.second != 0;
}

SceneOutcome outcomeOf(const Scene& scene, const std::vector<RecordedCall>& records,
                       const std::vector<std::size_t>& callOf) {
    SceneOutcome outcome;
    outcome.triangles = capabilityOn(scene, KvGrClipRenderer::kCapsTriangles);
    std::vector<std::size_t> marksOfCall(scene.calls.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        Mark mark;
        if (!markKindOf(records[i], outcome.triangles, mark.kind)) continue;
        mark.points = records[i].points;
        mark.flag = records[i].flag;
        // Records beyond callOf arrived after the last observer notification and are given to the
        // initial region.
        mark.call = i < callOf.size() ? callOf[i] : kInitialRegion;
        // kInitialRegion is the largest size_t, so its marks are never counted toward any call.
        if (mark.call < marksOfCall.size()) ++marksOfCall[mark.call];
        outcome.marks.push_back(std::move(mark));
    }
    DrawingSplitter splitter(outcome.triangles &&
                             !capabilityOn(scene, KvGrClipRenderer::kCapsPathPassThrough));
    for (std::size_t i = 0; i < scene.calls.size(); ++i) splitter.add(scene.calls[i], i);
    splitter.finish();
    outcome.drawings = std::move(splitter.drawings);
    for (Drawing& d : outcome.drawings)
        if (d.sendingCall < marksOfCall.size()) d.marks = marksOfCall[d.sendingCall];
    outcome.polygonsWithoutRegion = polygonsWithoutRegion(scene, outcome.drawings);
    return outcome;
}

SceneOutcome playAndCollect(const Scene& scene, KvGrRenderer& clip, const RecordingRenderer& next) {
    std::vector<std::size_t> callOf;
    // After each notification callOf is grown to the current record count, filling new slots with
    // that step's index, so records that arrived during call i map to i and those from the initial
    // region to kInitialRegion.
    playScene(scene, clip, [&](std::size_t call) { callOf.resize(next.calls().size(), call); });
    return outcomeOf(scene, next.calls(), callOf);
}
