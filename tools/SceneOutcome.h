#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/RecordingRenderer.h"
#include "tools/Scene.h"

// What a played scene sent to the next renderer, told apart by kind and by
// the scene call that sent it, and which pieces of input sent nothing.

// The drawing kinds a clip renderer passes on.
enum class MarkKind { Point, Polyline, Contour, Triangle };

// One drawing call that reached the next renderer.
struct Mark {
    MarkKind kind = MarkKind::Point;
    std::vector<tagPOINT> points;
    bool flag = true;                   // polygons: the flag they arrived with
    std::size_t call = kInitialRegion;  // the scene call during which it arrived
};

// The input kinds the module answers one at a time.
enum class DrawingKind { Point, Polyline, Polygon, Path };

// One piece of input: a point, polyline or polygon call, or a recorded path
// (its polylines, from beginPath to the fill or stroke that sends them).
struct Drawing {
    DrawingKind kind = DrawingKind::Point;
    std::size_t sendingCall = kNoCall;  // the call whose marks are its; kNoCall: never sent
    std::size_t marks = 0;              // how many marks it sent

    static constexpr std::size_t kNoCall = static_cast<std::size_t>(-2);
};

struct SceneOutcome {
    std::vector<Mark> marks;                // in the order they arrived
    std::vector<Drawing> drawings;          // in scene order
    std::size_t polygonsWithoutRegion = 0;  // polygons and path fills made with no region set
    bool triangles = false;                 // polygons go out as triangles (capability 32)
};

// True when the scene's next renderer answers code true with a non-zero
// value, the form in which the clip renderer takes a capability as on.
bool capabilityOn(const Scene& scene, std::int32_t code);

// The outcome from the next renderer's records; callOf[i] is the scene call
// during which records[i] arrived (records past its end count as the
// initial region's).
SceneOutcome outcomeOf(const Scene& scene, const std::vector<RecordedCall>& records,
                       const std::vector<std::size_t>& callOf);

// Plays the scene through clip, whose next renderer is next, and tells what
// arrived there.
SceneOutcome playAndCollect(const Scene& scene, KvGrRenderer& clip, const RecordingRenderer& next);
