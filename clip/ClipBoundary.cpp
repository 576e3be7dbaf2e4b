/*
 * Turns one polygon-layer contour into a closed polyline record with its bounding box, and frees
 * the records a boundary set owns. build empties outline, extents and index before filling outline
 * and extents together, so a failed build leaves a partial record.
 */
#include "clip/ClipBoundary.h"

#include "geo/base/GeoStatus.h"

namespace {

// A two-vertex ring is widened to the rectangle of its corners: five points
// with the closing repeat.
constexpr int kRectangleOutlinePoints = 5;

}  // namespace

bool ClipBoundary::build(const gpc_vertex_list& contour) {
    outline.RemoveAll();
    extents.Reset();
    index.clear();
    const int n = contour.num_vertices;
    if (n <= 0 || contour.vertex == nullptr) return false;  // nothing to close

    const auto add = [this](double x, double y) {
        const C3Point p(x, y, 0.0);
        if (outline.Add(p) != GEO_OK) return false;
        extents.AddPoint(p);
        return true;
    };
    if (n == 2) {
        const double x0 = contour.vertex[0].x, y0 = contour.vertex[0].y;
        const double x1 = contour.vertex[1].x, y1 = contour.vertex[1].y;
        // Example: corners (0,0) and (4,2) give (0,0),(0,2),(4,2),(4,0),(0,0), where the fifth
        // point closes the ring.
        const double corners[kRectangleOutlinePoints][2] = {
            {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
        for (const auto& c : corners)
            if (!add(c[0], c[1])) return false;
    } else {
        for (int j = 0; j < n; ++j)
            if (!add(contour.vertex[j].x, contour.vertex[j].y)) return false;
        // Repeating vertex 0 closes the ring, so the outline ends on its first vertex.
        if (!add(contour.vertex[0].x, contour.vertex[0].y)) return false;
    }
    return outline.VertexCount() > 0;
}

void ClipBoundarySet::clear() {
    for (ClipBoundary* b : records) delete b;
    records.clear();
    // Reset together with the list, so present stays true exactly when records is non-empty.
    present = false;
}
