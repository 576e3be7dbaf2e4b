/*
 * Writes the whole SVG as one string. svgPicture sizes the canvas from the title, frame and legend
 * heights, then writes the title, the frame group and the legend from top to bottom. Inside the
 * frame, FrameDrawer clips device-unit geometry to a box padded beyond the frame, converts it to
 * pixels through the Frame and writes one path or circle element per call. drawFrame paints back
 * to front: regions, then faint input, then output marks with polygons under lines and points. The
 * group's clipPath trims what the padded box lets through.
 */
#include "tools/SvgPicture.h"

#include <map>
#include <sstream>
#include <utility>

#include "tools/Legend.h"
#include "tools/SvgStyle.h"

namespace {

// Geometry is cut a little outside the frame, so that the cut's own edges
// and the strokes along them fall outside what the picture shows.
constexpr double kCutPadPixels = 4;

// Holds references to the stream and the frame, so both must outlive the drawer; the cut box is
// computed once, here.
class FrameDrawer {
  public:
    FrameDrawer(std::ostream& out, const Frame& frame) : out_(out), frame_(frame) {
        // The pad converts pixels to device units: with a scale of 0.5 pixels per unit, 4 pixels
        // become 8 units on each side.
        const double pad = kCutPadPixels / frame.scale;
        cut_ = Box{frame.device.x0 - pad, frame.device.y0 - pad, frame.device.x1 + pad,
                   frame.device.y1 + pad};
    }

    void rings(const std::vector<std::vector<tagPOINT>>& rings, const std::string& style) {
        std::string d;
        // All rings go into one d string, so an even-odd style can show holes. A ring clipped away
        // entirely adds nothing.
        for (const auto& ring : rings) appendSubpath(d, pixels(clipRingToBox(ring, cut_)), true);
        emit(d, style);
    }
    void line(const std::vector<tagPOINT>& points, const std::string& style) {
        std::string d;
        // Clipping may split one line into several pieces, and each piece becomes its own open
        // subpath.
        for (const DPath& piece : clipLineToBox(points, cut_))
            appendSubpath(d, pixels(piece), false);
        emit(d, style);
    }
    void point(const tagPOINT& p, const std::string& style) {
        // The point is tested in device units against the padded box before it is converted to
        // pixels.
        if (!cut_.contains(p)) return;
        const tagDPoint c = frame_.toPixel(tagDPoint{double(p.x), double(p.y)});
        out_ << "<circle cx=\"" << svgNumber(c.x) << "\" cy=\"" << svgNumber(c.y) << "\" r=\""
             << svgNumber(svgstyle::kPointRadius) << "\" " << style << "/>\n";
    }

  private:
    DPath pixels(const DPath& device) const {
        DPath out;
        for (const tagDPoint& p : device) out.push_back(frame_.toPixel(p));
        return out;
    }
    void emit(const std::string& d, const std::string& style) {
        // An empty d means everything was clipped away, so no element is written.
        if (!d.empty()) out_ << "<path " << style << " d=\"" << d << "\"/>\n";
    }

    std::ostream& out_;
    const Frame& frame_;
    Box cut_;
};

// The region as drawn, and the rectangle a first ring of two corners stands
// for when points and lines are clipped.
void drawRegion(FrameDrawer& draw, const std::vector<std::vector<tagPOINT>>& rings) {
    if (rings.empty()) return;
    draw.rings(rings, svgstyle::kRegion);
    // Only a first ring of exactly two points also gets the dashed rectangle. Its corners
    // (a.x,a.y), (b.x,a.y), (b.x,b.y) and (a.x,b.y) are spanned by a and b.
    if (rings[0].size() != 2) return;
    const tagPOINT a = rings[0][0], b = rings[0][1];
    draw.rings({{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}}, svgstyle::kRectangle);
}

void drawInput(FrameDrawer& draw, const SceneCall& c) {
    switch (c.op) {
        case SceneCall::Op::Point:
            // A Point call must carry at least one point, because points[0] is read unchecked.
            draw.point(c.points[0], svgstyle::kInputPoint);
            break;
        case SceneCall::Op::Polyline:
            // A path of a single "M" draws nothing visible, so a one-point polyline is also shown
            // as a dot.
            if (c.points.size() == 1) draw.point(c.points[0], svgstyle::kInputPoint);
            draw.line(c.points, svgstyle::kInputLine);
            break;
        case SceneCall::Op::Polygon:
            draw.rings({c.points}, svgstyle::kInputPolygon);
            break;
        // Region calls and any other ops draw nothing here; drawFrame draws regions first.
        default:
            break;
    }
}

// Contours go out one polygon each, holes too; those of one call and flag
// are drawn together as one even-odd path so that a hole stays open.
void drawPolygons(FrameDrawer& draw, const SceneOutcome& outcome) {
    // The key is (call, flag). std::map orders it by call, then with false before true, so
    // contours are drawn in ascending call order.
    std::map<std::pair<std::size_t, bool>, std::vector<std::vector<tagPOINT>>> contours;
    for (const Mark& m : outcome.marks) {
        // Triangles are written at once, in mark order, so every triangle lies beneath the contour
        // paths written after this loop.
        if (m.kind == MarkKind::Triangle)
            draw.rings({m.points}, svgstyle::markStyle(m.kind, m.flag));
        if (m.kind == MarkKind::Contour) contours[{m.call, m.flag}].push_back(m.points);
    }
    for (const auto& [callAndFlag, rings] : contours)
        draw.rings(rings, svgstyle::markStyle(MarkKind::Contour, callAndFlag.second));
}

// Lines and points over the polygons, so that none hides under a fill.
void drawMarks(FrameDrawer& draw, const SceneOutcome& outcome) {
    drawPolygons(draw, outcome);
    // Separate passes put every polyline before every point, so points sit on top.
    for (const Mark& m : outcome.marks)
        if (m.kind == MarkKind::Polyline) draw.line(m.points, svgstyle::markStyle(m.kind, m.flag));
    for (const Mark& m : outcome.marks)
        if (m.kind == MarkKind::Point) draw.point(m.points[0], svgstyle::markStyle(m.kind, m.flag));
}

void drawFrame(std::ostream& out, const Scene& scene, const SceneOutcome& outcome,
               const Frame& frame) {
    const std::string w = svgNumber(frame.width), h = svgNumber(frame.height);
    // The clip rectangle starts at 0,0 in the group's coordinates, and the group's translate moves
    // it down past the title with the geometry.
    out << "<clipPath id=\"frame-edge\"><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h
        << "\"/></clipPath>\n"
        << "<g id=\"frame\" transform=\"translate(0 " << svgNumber(kTitleHeight)
        << ")\" clip-path=\"url(#frame-edge)\">\n";
    FrameDrawer draw(out, frame);
    // The scene's own region goes first, then each Region call's rings in call order.
    drawRegion(draw, scene.region);
    for (const SceneCall& c : scene.calls)
        if (c.op == SceneCall::Op::Region) drawRegion(draw, c.rings);
    for (const SceneCall& c : scene.calls) drawInput(draw, c);
    drawMarks(draw, outcome);
    // The border comes last so that no fill covers it.
    out << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" "
        << svgstyle::kFrameBorder << "/>\n</g>\n";
}

}  // namespace

std::string svgPicture(const Scene& scene, const SceneOutcome& outcome, const Frame& frame,
                       const std::string& sceneName) {
    // The legend rows are built before any output because their height sets the SVG's height.
    const std::vector<LegendRow> rows =
        legendRows(scene, outcome, beyondFrame(scene, outcome, frame.device));
    // With a frame 300 high and a legend 60 high, the height is kTitleHeight + 360.
    const double height = kTitleHeight + frame.height + legendHeight(rows);
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << svgNumber(frame.width)
        << "\" height=\"" << svgNumber(height) << "\" viewBox=\"0 0 " << svgNumber(frame.width)
        << ' ' << svgNumber(height) << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    writeTitle(out, sceneName, scene);
    drawFrame(out, scene, outcome, frame);
    writeLegend(out, rows, kTitleHeight + frame.height);
    out << "</svg>\n";
    return out.str();
}
