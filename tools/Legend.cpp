/*
 * Writes the SVG title and legend. capabilitiesText states the scene's capability answers and what
 * they mean for polygons and paths. legendRows picks rows from what the scene and the outcome
 * hold. writeLegend stacks the rows downward from a given top, and legendHeight gives the height
 * they take, so a caller can reserve that space first. Each row pairs a swatch, drawn by swatch()
 * in the style of the marks it stands for, with one line of text. Swatch::None rows are text only,
 * starting at the swatch's left edge.
 */
#include "tools/Legend.h"

#include "render/KvGrClipRenderer.h"
#include "tools/Summary.h"
#include "tools/SvgStyle.h"
#include "tools/Text.h"

namespace {

// Example: for a row starting at y, the swatch spans y+1 to y+15 and the text baseline sits at
// y+14.
constexpr double kRowHeight = 20;
constexpr double kLegendPadding = 10;  // above the first row and below the last
constexpr double kTextLeft = 52;       // where a row's words start; the swatch sits before
constexpr double kSwatchLeft = 12;
constexpr double kSwatchWidth = 30;
constexpr double kSwatchHeight = 14;

std::string capabilityList(const Scene& scene) {
    std::vector<std::string> caps;
    for (const auto& [code, answer] : scene.caps)
        caps.push_back(std::to_string(code) + " = " + (answer.first ? "true, " : "false, ") +
                       std::to_string(answer.second));
    // With no capability answered, the list reads "none answered".
    return caps.empty() ? "none answered" : listOrNothing(caps);
}

void rect(std::ostream& out, double x, double y, double w, double h, const std::string& style) {
    out << "<rect x=\"" << svgNumber(x) << "\" y=\"" << svgNumber(y) << "\" width=\""
        << svgNumber(w) << "\" height=\"" << svgNumber(h) << "\" " << style << "/>\n";
}

void path(std::ostream& out, const DPath& pixels, bool close, const std::string& style) {
    std::string d;
    appendSubpath(d, pixels, close);
    out << "<path " << style << " d=\"" << d << "\"/>\n";
}

// A square with a square hole for contours, two triangles for triangles.
void polygonSwatch(std::ostream& out, const LegendRow& row, double x, double y) {
    const double w = kSwatchWidth, h = kSwatchHeight;
    std::string d;
    // Contour: an outer rectangle plus an inner one covering the middle third across and the
    // middle half down, both as subpaths of one path, like one polygon call's contours.
    if (row.swatch == Swatch::Contour) {
        appendSubpath(d, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
        appendSubpath(d,
                      {{x + w / 3, y + h / 4},
                       {x + 2 * w / 3, y + h / 4},
                       {x + 2 * w / 3, y + 3 * h / 4},
                       {x + w / 3, y + 3 * h / 4}},
                      true);
    } else {
        // Triangle: two triangles that share the edge from top middle to bottom right and together
        // cover the right part of the swatch.
        appendSubpath(d, {{x, y + h}, {x + w / 2, y}, {x + w, y + h}}, true);
        appendSubpath(d, {{x + w / 2, y}, {x + w, y}, {x + w, y + h}}, true);
    }
    out << "<path "
        << svgstyle::markStyle(
               row.swatch == Swatch::Contour ? MarkKind::Contour : MarkKind::Triangle, row.flag)
        << " d=\"" << d << "\"/>\n";
}

void swatch(std::ostream& out, const LegendRow& row, double y) {
    const double x = kSwatchLeft, w = kSwatchWidth, h = kSwatchHeight, mid = y + h / 2;
    switch (row.swatch) {
        case Swatch::None:
            break;
        case Swatch::Region:
            rect(out, x, y, w, h, svgstyle::kRegion);
            break;
        case Swatch::Rectangle:
            rect(out, x, y, w, h, svgstyle::kRectangle);
            break;
        case Swatch::Input:
            // The input swatch is one open-based triangle over the swatch's full width and height.
            path(out, {{x, y + h}, {x + w / 2, y}, {x + w, y + h}}, true, svgstyle::kInputPolygon);
            break;
        case Swatch::Point:
            out << "<circle cx=\"" << svgNumber(x + w / 2) << "\" cy=\"" << svgNumber(mid)
                << "\" r=\"" << svgNumber(svgstyle::kPointRadius) << "\" "
                << svgstyle::markStyle(MarkKind::Point, true) << "/>\n";
            break;
        case Swatch::Polyline:
            // The polyline rises from the bottom left to 2 pixels below the top middle, then drops
            // to the right middle.
            path(out, {{x, y + h}, {x + w / 2, y + 2}, {x + w, mid}}, false,
                 svgstyle::markStyle(MarkKind::Polyline, true));
            break;
        case Swatch::Contour:
        case Swatch::Triangle:
            polygonSwatch(out, row, x, y);
            break;
    }
}

}  // namespace

std::string capabilitiesText(const Scene& scene) {
    const bool triangles = capabilityOn(scene, KvGrClipRenderer::kCapsTriangles);
    // Paths are recorded only when triangles are on and pass-through is off. Example: both on
    // gives "polygons go out as triangles; paths pass through unclipped".
    const bool recorded = triangles && !capabilityOn(scene, KvGrClipRenderer::kCapsPathPassThrough);
    return "capabilities: " + capabilityList(scene) + " - polygons go out as " +
           (triangles ? "triangles" : "contours") + "; paths " +
           (recorded ? "are recorded and clipped" : "pass through unclipped");
}

void writeTitle(std::ostream& out, const std::string& sceneName, const Scene& scene) {
    out << "<g id=\"title\" font-family=\"sans-serif\" fill=\"#222\">\n"
        << "<text x=\"12\" y=\"22\" font-size=\"16\" font-weight=\"bold\">kvclip: "
        << svgText(sceneName) << "</text>\n"
        << "<text x=\"12\" y=\"42\" font-size=\"12\">" << svgText(capabilitiesText(scene))
        << "</text>\n</g>\n";
}

double legendHeight(const std::vector<LegendRow>& rows) {
    // Example: 5 rows take 2 * 10 + 5 * 20 = 120 pixels.
    return 2 * kLegendPadding + kRowHeight * static_cast<double>(rows.size());
}

void writeLegend(std::ostream& out, const std::vector<LegendRow>& rows, double top) {
    out << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#222\">\n";
    double y = top + kLegendPadding;
    for (const LegendRow& row : rows) {
        // The swatch is centred in its row, then raised 2 pixels.
        swatch(out, row, y + (kRowHeight - kSwatchHeight) / 2 - 2);
        out << "<text x=\"" << svgNumber(row.swatch == Swatch::None ? kSwatchLeft : kTextLeft)
            << "\" y=\"" << svgNumber(y + kRowHeight - 6) << "\">" << svgText(row.text)
            << "</text>\n";
        y += kRowHeight;
    }
    out << "</g>\n";
}

namespace {

bool hasRegion(const Scene& scene, bool rectangleOnly) {
    const auto holds = [&](const std::vector<std::vector<tagPOINT>>& rings) {
        // rectangleOnly looks only at the first ring and asks for exactly two points, its two
        // corners.
        return !rings.empty() && (!rectangleOnly || rings[0].size() == 2);
    };
    if (holds(scene.region)) return true;
    for (const SceneCall& c : scene.calls)
        if (c.op == SceneCall::Op::Region && holds(c.rings)) return true;
    return false;
}

bool hasMark(const SceneOutcome& outcome, MarkKind kind, bool flag) {
    for (const Mark& m : outcome.marks)
        if (m.kind == kind &&
            (m.flag == flag || kind == MarkKind::Point || kind == MarkKind::Polyline))
            return true;
    return false;
}

void markRows(const SceneOutcome& outcome, std::vector<LegendRow>& rows) {
    // Rows come in a fixed order. Only contours and triangles get separate rows for flag false.
    if (hasMark(outcome, MarkKind::Point, true))
        rows.push_back({Swatch::Point, true, "point that reached the next renderer"});
    if (hasMark(outcome, MarkKind::Polyline, true))
        rows.push_back(
            {Swatch::Polyline, true, "polyline, or piece of one, that reached the next renderer"});
    if (hasMark(outcome, MarkKind::Contour, true))
        rows.push_back({Swatch::Contour, true,
                        "polygon contours: those of one polygon call as one even-odd path, so a "
                        "hole shows as one"});
    if (hasMark(outcome, MarkKind::Triangle, true))
        rows.push_back(
            {Swatch::Triangle, true, "polygon output as triangles (capability 32), each outlined"});
    if (hasMark(outcome, MarkKind::Contour, false))
        rows.push_back({Swatch::Contour, false, "polygon contours sent with flag false"});
    if (hasMark(outcome, MarkKind::Triangle, false))
        rows.push_back({Swatch::Triangle, false, "triangles sent with flag false"});
}

}  // namespace

std::vector<LegendRow> legendRows(const Scene& scene, const SceneOutcome& outcome,
                                  const BeyondFrame& beyond) {
    std::vector<LegendRow> rows;
    if (hasRegion(scene, false))
        rows.push_back({Swatch::Region, true,
                        "clip region, dashed (even-odd: a ring inside another is a hole)"});
    if (hasRegion(scene, true))
        rows.push_back({Swatch::Rectangle, true,
                        "first ring of two corners: points and lines are clipped against their "
                        "rectangle; for polygons it encloses nothing"});
    rows.push_back({Swatch::Input, true, "input as the scene draws it, before clipping"});
    markRows(outcome, rows);
    // Added when contours came out under either flag.
    if (hasMark(outcome, MarkKind::Contour, true) || hasMark(outcome, MarkKind::Contour, false))
        rows.push_back({Swatch::None, true,
                        "The next renderer gets each contour as a polygon of its own, holes "
                        "too; it may combine them (an exclusive-or draw mode)."});
    // The input row and this note appear whatever the scene holds, so a legend always has at least
    // two rows.
    rows.push_back({Swatch::None, true,
                    "Points and lines are clipped against the region's first ring only; polygons "
                    "against all its rings."});
    const std::string dropped = droppedText(outcome);
    // Added unless droppedText answers kNothing.
    if (dropped != kNothing)
        rows.push_back({Swatch::None, true, "Sent nothing on: " + dropped + "."});
    const std::string cut = beyondText(beyond);
    // An empty beyondText adds no row.
    if (!cut.empty()) rows.push_back({Swatch::None, true, "Cut at the frame's edge: " + cut + "."});
    for (const std::string& warning : outcomeWarnings(outcome))
        rows.push_back({Swatch::None, true, "Warning: " + warning + "."});
    return rows;
}
