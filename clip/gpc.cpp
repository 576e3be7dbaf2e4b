#include "clip/gpc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "clip/GpcAlloc.h"
#include "clip/GpcGrid.h"

namespace {

// Largest accepted coordinate magnitude (exclusive): scaled, it stays inside
// Clipper's 62-bit range and an exactly representable integer.
constexpr double kMaxMagnitude = 4503599627370496.0;  // 2^52

// std::llround without the library call: halves round away from zero. The
// fraction v - trunc(v) is exact for every accepted magnitude (below 2^62),
// so the comparison with one half decides exactly.
inline long long roundToGrid(double v) {
    long long whole = static_cast<long long>(v);
    const double frac = v - static_cast<double>(whole);
    if (frac >= 0.5)
        ++whole;
    else if (frac <= -0.5)
        --whole;
    return whole;
}

// Converts one contour to Clipper's grid. False when the contour holds a
// vertex outside the accepted range (or NaN): it is then left out whole.
bool toPath(const gpc_vertex_list& contour, ClipperLib::Path& path) {
    path.clear();
    if (contour.num_vertices <= 0 || contour.vertex == nullptr) return false;
    path.reserve(static_cast<std::size_t>(contour.num_vertices));
    for (int i = 0; i < contour.num_vertices; ++i) {
        const double x = contour.vertex[i].x;
        const double y = contour.vertex[i].y;
        if (!(std::fabs(x) < kMaxMagnitude && std::fabs(y) < kMaxMagnitude)) return false;
        path.emplace_back(roundToGrid(x * kGpcGridScale), roundToGrid(y * kGpcGridScale));
    }
    return true;
}

// The box of every vertex handed to Clipper, on its grid.
struct GridBox {
    ClipperLib::cInt minX = std::numeric_limits<ClipperLib::cInt>::max(), minY = minX;
    ClipperLib::cInt maxX = std::numeric_limits<ClipperLib::cInt>::min(), maxY = maxX;
    void add(const ClipperLib::Path& path) {
        for (const ClipperLib::IntPoint& p : path) {
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        }
    }
    bool empty() const { return minX > maxX || minY > maxY; }
};

// The box every vertex of a true result lies in: both operands' boxes for an
// intersection, the subject's for a difference, either's for a union or an
// exclusive or.
GridBox resultBox(gpc_op op, const GridBox& subject, const GridBox& clip) {
    GridBox box = subject;
    if (op == GPC_DIFF) return box;
    if (op == GPC_UNION || op == GPC_XOR) {
        box.minX = std::min(box.minX, clip.minX), box.maxX = std::max(box.maxX, clip.maxX);
        box.minY = std::min(box.minY, clip.minY), box.maxY = std::max(box.maxY, clip.maxY);
    } else {  // an intersection, as clipTypeOf reads any other value
        box.minX = std::max(box.minX, clip.minX), box.maxX = std::min(box.maxX, clip.maxX);
        box.minY = std::max(box.minY, clip.minY), box.maxY = std::min(box.maxY, clip.maxY);
    }
    return box;
}

void addOperand(ClipperLib::Clipper& clipper, const gpc_polygon* polygon, ClipperLib::PolyType type,
                GridBox& box) {
    if (polygon == nullptr || polygon->num_contours <= 0 || polygon->contour == nullptr) return;
    ClipperLib::Path path;
    for (int i = 0; i < polygon->num_contours; ++i) {
        // Clipper refuses (returns false for) closed paths of fewer than three
        // distinct vertices; they enclose nothing.
        if (toPath(polygon->contour[i], path)) {
            clipper.AddPath(path, type, true);
            box.add(path);
        }
    }
}

ClipperLib::ClipType clipTypeOf(gpc_op op) {
    switch (op) {
        case GPC_DIFF:
            return ClipperLib::ctDifference;
        case GPC_XOR:
            return ClipperLib::ctXor;
        case GPC_UNION:
            return ClipperLib::ctUnion;
        case GPC_INT:
        default:
            return ClipperLib::ctIntersection;
    }
}

}  // namespace

void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result) {
    if (result == nullptr) return;

    ClipperLib::Clipper clipper;  // StrictlySimple stays off: it mislabels holes where rings touch
    GridBox subjectBox, clipBox;
    addOperand(clipper, subject, ClipperLib::ptSubject, subjectBox);
    addOperand(clipper, clip, ClipperLib::ptClip, clipBox);
    const GridBox box = resultBox(op, subjectBox, clipBox);
    ClipperLib::PolyTree tree;
    // False means there was no edge at all: an empty result, not an error.
    const bool ran =
        clipper.Execute(clipTypeOf(op), tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);

    std::vector<const ClipperLib::PolyNode*> kept;
    if (ran && !box.empty()) {  // an empty box holds no true result
        for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr;
             node = node->GetNext()) {
            if (node->IsOpen() || node->Contour.size() < 3 || ClipperLib::Area(node->Contour) == 0)
                continue;
            kept.push_back(node);
        }
    }

    gpc_polygon out{0, nullptr, nullptr};
    if (kept.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    if (!kept.empty()) {
        GpcPolygonGuard guard(out);
        out.hole = gpcAllocArray<int>(kept.size());
        out.contour = gpcAllocArray<gpc_vertex_list>(kept.size());
        out.num_contours = static_cast<int>(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const ClipperLib::Path& path = kept[i]->Contour;
            if (path.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
            gpc_vertex_list& contour = out.contour[i];
            contour.vertex = gpcAllocArray<gpc_vertex>(path.size());
            contour.num_vertices = static_cast<int>(path.size());
            for (std::size_t j = 0; j < path.size(); ++j) {
                // Every vertex of a true result lies in the result box.
                // Clipper rounds a crossing to its grid and derives the
                // other coordinate along one of the edges, so where long,
                // nearly horizontal (or vertical) edges cross, a vertex can
                // land tens of units off in the device range and hundreds
                // farther out, past the ends of both edges. Such a vertex is
                // pulled back into the box.
                const ClipperLib::cInt x = std::clamp(path[j].X, box.minX, box.maxX);
                const ClipperLib::cInt y = std::clamp(path[j].Y, box.minY, box.maxY);
                contour.vertex[j].x = static_cast<double>(x) / kGpcGridScale;
                contour.vertex[j].y = static_cast<double>(y) / kGpcGridScale;
            }
            out.hole[i] = kept[i]->IsHole() ? 1 : 0;
        }
        guard.release();
    }
    *result = out;
}

void gpc_free_polygon(gpc_polygon* polygon) {
    if (polygon == nullptr) return;
    if (polygon->contour != nullptr) {
        for (int i = 0; i < polygon->num_contours; ++i) std::free(polygon->contour[i].vertex);
    }
    std::free(polygon->contour);
    std::free(polygon->hole);
    polygon->num_contours = 0;
    polygon->contour = nullptr;
    polygon->hole = nullptr;
}

void gpc_free_tristrip(gpc_tristrip* tristrip) {
    if (tristrip == nullptr) return;
    if (tristrip->strip != nullptr) {
        for (int i = 0; i < tristrip->num_strips; ++i) std::free(tristrip->strip[i].vertex);
    }
    std::free(tristrip->strip);
    tristrip->num_strips = 0;
    tristrip->strip = nullptr;
}
