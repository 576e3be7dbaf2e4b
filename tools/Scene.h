#pragma once

#include <cstdint>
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
};

// Upper bounds that keep a hostile scene from exhausting memory; far above
// any drawing a person writes by hand.
constexpr std::size_t kMaxScenePoints = 4'000'000;  // vertices over the whole scene
constexpr std::size_t kMaxSceneCalls = 1'000'000;   // drawing calls

// Parses a scene from JSON text. On failure returns false and sets error to a
// message that names the place ("calls[3].points[1]: ...").
bool parseScene(const std::string& text, Scene& scene, std::string& error);

class KvGrRenderer;

// Sends the scene's region and calls to a renderer, in order. The renderer's
// answers are not collected: what reaches its next renderer is the result.
void playScene(const Scene& scene, KvGrRenderer& renderer);
