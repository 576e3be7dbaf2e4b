#include "tools/SvgPicture.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

// The picture's frame grows around every drawn point.
struct Bounds {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();

    void add(const tagPOINT& p) {
        minX = std::min(minX, double(p.x));
        minY = std::min(minY, double(p.y));
        maxX = std::max(maxX, double(p.x));
        maxY = std::max(maxY, double(p.y));
    }
    void add(const std::vector<tagPOINT>& pts) {
        for (const tagPOINT& p : pts) add(p);
    }
    bool empty() const { return minX > maxX; }
};

void pathData(std::ostringstream& out, const tagPOINT* pts, std::size_t n, bool close) {
    for (std::size_t i = 0; i < n; ++i) out << (i == 0 ? "M" : " L") << pts[i].x << ' ' << pts[i].y;
    if (close && n > 0) out << " Z";
}

void ringsPath(std::ostringstream& out, const std::vector<std::vector<tagPOINT>>& rings,
               const char* style) {
    if (rings.empty()) return;
    out << "<path fill-rule=\"evenodd\" " << style << " d=\"";
    for (const auto& ring : rings) {
        pathData(out, ring.data(), ring.size(), true);
        out << ' ';
    }
    out << "\"/>\n";
    // Lines are clipped against the first ring only, and a first ring of two
    // vertices stands for the rectangle of its corners: show that outline.
    if (rings[0].size() == 2) {
        const tagPOINT a = rings[0][0], b = rings[0][1];
        const tagPOINT box[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
        out << "<path fill-opacity=\"0\" " << style << " d=\"";
        pathData(out, box, 4, true);
        out << "\"/>\n";
    }
}

void inputCall(std::ostringstream& out, const SceneCall& c, double unit) {
    const char* faint = "opacity=\"0.35\"";
    switch (c.op) {
        case SceneCall::Op::Point:
            out << "<circle cx=\"" << c.points[0].x << "\" cy=\"" << c.points[0].y << "\" r=\""
                << 3 * unit << "\" fill=\"#888\" " << faint << "/>\n";
            break;
        case SceneCall::Op::Polyline:
            out << "<path fill=\"none\" stroke=\"#888\" stroke-width=\"" << unit << "\" " << faint
                << " d=\"";
            pathData(out, c.points.data(), c.points.size(), false);
            out << "\"/>\n";
            break;
        case SceneCall::Op::Polygon:
            out << "<path fill=\"#bbb\" fill-rule=\"evenodd\" stroke=\"#888\" stroke-width=\""
                << unit << "\" " << faint << " d=\"";
            pathData(out, c.points.data(), c.points.size(), true);
            out << "\"/>\n";
            break;
        default:
            break;
    }
}

void outputCall(std::ostringstream& out, const RecordedCall& c, double unit) {
    if (c.signature == RecordingRenderer::kPointOut && !c.points.empty()) {
        out << "<circle cx=\"" << c.points[0].x << "\" cy=\"" << c.points[0].y << "\" r=\""
            << 3 * unit << "\" fill=\"#c0392b\"/>\n";
    } else if (c.signature == RecordingRenderer::kPolylineOut) {
        out << "<path fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"" << 2 * unit << "\" d=\"";
        pathData(out, c.points.data(), c.points.size(), false);
        out << "\"/>\n";
    } else if (c.signature == RecordingRenderer::kPolygonOut) {
        // Triangles are outlined so that a triangulated fill shows its pieces.
        const bool triangle = c.points.size() == 3;
        out << "<path fill=\"" << (c.flag ? "#27ae60" : "#e67e22") << "\" fill-opacity=\"0.7\""
            << " stroke=\"" << (triangle ? "#145a32" : "none") << "\" stroke-width=\"" << unit
            << "\" d=\"";
        pathData(out, c.points.data(), c.points.size(), true);
        out << "\"/>\n";
    }
}

}  // namespace

std::string svgPicture(const Scene& scene, const std::vector<RecordedCall>& output) {
    Bounds b;
    for (const auto& ring : scene.region) b.add(ring);
    for (const SceneCall& c : scene.calls) {
        b.add(c.points);
        for (const auto& ring : c.rings) b.add(ring);
    }
    if (b.empty()) b.add(tagPOINT{0, 0});
    const double w = std::max(1.0, b.maxX - b.minX), h = std::max(1.0, b.maxY - b.minY);
    const double margin = 0.05 * std::max(w, h);
    const double unit = std::max(w, h) / 400.0;  // one stroke width at a 400-pixel picture

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\""
        << static_cast<int>(800 * (h + 2 * margin) / (w + 2 * margin)) << "\" viewBox=\""
        << b.minX - margin << ' ' << b.minY - margin << ' ' << w + 2 * margin << ' '
        << h + 2 * margin << "\">\n";
    out << "<rect x=\"" << b.minX - margin << "\" y=\"" << b.minY - margin << "\" width=\""
        << w + 2 * margin << "\" height=\"" << h + 2 * margin << "\" fill=\"white\"/>\n";

    std::ostringstream regionStyle;
    regionStyle << "fill=\"#fdf2c9\" stroke=\"#b7950b\" stroke-width=\"" << unit
                << "\" stroke-dasharray=\"" << 4 * unit << ' ' << 2 * unit << "\"";
    ringsPath(out, scene.region, regionStyle.str().c_str());
    for (const SceneCall& c : scene.calls)
        if (c.op == SceneCall::Op::Region) ringsPath(out, c.rings, regionStyle.str().c_str());
    for (const SceneCall& c : scene.calls) inputCall(out, c, unit);
    for (const RecordedCall& c : output) outputCall(out, c, unit);
    out << "</svg>\n";
    return out.str();
}
