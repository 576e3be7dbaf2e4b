#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/Frame.h"
#include "tools/Scene.h"
#include "tools/SceneOutcome.h"

// The words around a kvclip picture: a title block above the frame and a
// legend below it that says what each mark drawn means.

// Pixel height of the title block.
constexpr double kTitleHeight = 54;

// The capabilities the scene's next renderer answers and what they make the
// clip renderer do.
std::string capabilitiesText(const Scene& scene);

// Writes the title block: the scene's name and the capabilities in force.
void writeTitle(std::ostream& out, const std::string& sceneName, const Scene& scene);

// What a legend row shows beside its text.
enum class Swatch { None, Region, Rectangle, Input, Point, Polyline, Contour, Triangle };

struct LegendRow {
    Swatch swatch = Swatch::None;
    bool flag = true;  // polygon swatches: the flag's colour
    std::string text;
};

// The rows for what the picture shows, then the notes that hold for every
// scene (points and lines are clipped against the first ring only) and
// those for this one (what the frame cut, polygons with no region).
std::vector<LegendRow> legendRows(const Scene& scene, const SceneOutcome& outcome,
                                  const BeyondFrame& beyond);

// Pixel height the rows take.
double legendHeight(const std::vector<LegendRow>& rows);

// Writes the legend as the group with id "legend", its top at pixel row top.
void writeLegend(std::ostream& out, const std::vector<LegendRow>& rows, double top);
