#pragma once

#include <string>

#include "tools/BoxClip.h"
#include "tools/SceneOutcome.h"

// How each mark looks, in one place for the picture and its legend.
namespace svgstyle {

constexpr const char* kRegion =
    "fill=\"#fdf2c9\" fill-rule=\"evenodd\" stroke=\"#b7950b\" stroke-width=\"1.5\" "
    "stroke-dasharray=\"6 3\"";
constexpr const char* kRectangle =
    "fill=\"none\" stroke=\"#7d6608\" stroke-width=\"1\" stroke-dasharray=\"2 3\"";
constexpr const char* kInputLine =
    "fill=\"none\" stroke=\"#888\" stroke-width=\"1.5\" stroke-opacity=\"0.5\"";
constexpr const char* kInputPolygon =
    "fill=\"#bbb\" fill-opacity=\"0.35\" fill-rule=\"evenodd\" stroke=\"#888\" "
    "stroke-width=\"1\" stroke-opacity=\"0.5\"";
constexpr const char* kInputPoint = "fill=\"#888\" fill-opacity=\"0.5\"";
constexpr const char* kFrameBorder = "fill=\"none\" stroke=\"#555\" stroke-width=\"1\"";
constexpr double kPointRadius = 3.5;  // pixels, input and output points alike

// A mark of the given kind; polygons differ by their flag.
std::string markStyle(MarkKind kind, bool flag);

}  // namespace svgstyle

// A number for an SVG attribute, in pixels to a hundredth.
std::string svgNumber(double v);

// Text fit for SVG character data and attribute values; control characters
// become "?" (pass file names and scene text through printable first).
std::string svgText(const std::string& text);

// Appends one subpath of pixel points to SVG path data ("M x y L ... Z").
void appendSubpath(std::string& data, const DPath& pixels, bool close);
