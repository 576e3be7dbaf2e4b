#pragma once

#include <string>

#include "tools/Frame.h"
#include "tools/Scene.h"
#include "tools/SceneOutcome.h"

// Draws a played scene as one SVG picture in pixels: a title block (the
// scene's name, the capabilities in force), the frame with the region
// (dashed), the input faint and what reached the next renderer solid, and a
// legend below. Everything drawn is cut at the frame's edge. The contours
// one polygon call sent are one even-odd path, so a hole shows as a hole;
// triangles are outlined one by one.
std::string svgPicture(const Scene& scene, const SceneOutcome& outcome, const Frame& frame,
                       const std::string& sceneName);
