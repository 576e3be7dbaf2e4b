#pragma once

#include <string>
#include <vector>

#include "host/RecordingRenderer.h"
#include "tools/Scene.h"

// Draws a scene and what reached the next renderer as one SVG picture: the
// region outline, the unclipped input faint, the clipped output solid
// (triangles outlined). Device y grows downward, as in SVG.
std::string svgPicture(const Scene& scene, const std::vector<RecordedCall>& output);
