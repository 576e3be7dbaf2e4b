#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/GrTypes.h"

// A drawing session for the clip renderer, as the kvclip host reads it from
// a scene file.

// One drawing call.
struct SceneCall {
    enum class Op {
        Point,      // pointOut of points[0]
        Polyline,   // polylineOut of points
        Polygon,    // polygonOut of points with flag
        Region,     // setClipRgn with rings (empty rings: null region)
        BeginPath,  // path operations, no arguments
        EndPath,
        FillPath,
        FillPathUnflagged,
        StrokePath,
    };
    Op op = Op::Point;
    std::vector<tagPOINT> points;              // the call's vertices
    std::vector<std::vector<tagPOINT>> rings;  // Region only
    bool flag = true;                          // Polygon only
};

// Everything a scene file holds.
struct Scene {
    std::vector<std::vector<tagPOINT>> region;                   // initial clip rings; empty: none
    std::map<std::int32_t, std::pair<bool, std::int32_t>> caps;  // code -> answer, value
    std::vector<SceneCall> calls;                                // in drawing order
    // Things the module answers in a defined way that is rarely meant: rings,
    // polygons and polylines too short to enclose or draw anything. Each
    // names its place ("calls[2] (polygon): ...").
    std::vector<std::string> warnings;
};

// Upper bounds that keep a hostile scene from exhausting memory; far above
// any drawing a person writes by hand.
constexpr std::size_t kMaxScenePoints = 4'000'000;  // vertices over the whole scene
constexpr std::size_t kMaxSceneCalls = 1'000'000;   // drawing calls

// Parses a scene from JSON text, strictly: every key must be one this format
// knows. On failure returns false, leaves an empty scene and sets error to a
// message that names the place ("calls[3].points[1]: ...", "regoin: unknown
// key; the nearest known key is \"region\"", "line 3, column 4: not valid
// JSON: ...").
bool parseScene(const std::string& text, Scene& scene, std::string& error);

class KvGrRenderer;

// Told the index of each call just played; kInitialRegion after the scene's
// initial region has been set.
using PlayObserver = std::function<void(std::size_t call)>;
constexpr std::size_t kInitialRegion = static_cast<std::size_t>(-1);

// Sends the scene's region and calls to a renderer, in order, telling the
// observer (when given) after each. The renderer's answers are not
// collected: what reaches its next renderer is the result.
void playScene(const Scene& scene, KvGrRenderer& renderer, const PlayObserver& observer = {});
