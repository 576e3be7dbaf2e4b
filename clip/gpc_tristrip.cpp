// The only translation unit that includes CGAL: its headers are slow to
// compile, so the triangulation stays behind gpc_polygon_to_tristrip.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <climits>
#include <cmath>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

#include "clip/GpcAlloc.h"
#include "clip/gpc.h"

namespace {

// Three triangulations of one kind (constrained Delaunay, exact predicates),
// tried from the quickest on. Each of the first two refuses, by throwing its
// Intersection_of_constraints_exception, input it cannot triangulate right;
// the next one then starts afresh. All three cover the same even-odd area.
//
// - Plain: no constructions and no record of which contours run along an
//   edge. Refuses contours that cross, overlap along an edge or touch
//   inside an edge; contours meeting at vertices are fine. Then every
//   constrained edge is one contour's, and the parity walk flips on each.
//   A Boolean engine's result contours are mostly of this kind.
// - Shared: no constructions either, but the "plus" hierarchy counts how
//   many contours run along each edge, which the parity walk needs where
//   contours share edges. Refuses only crossings that need a new point.
//   Without those it builds the exact kind's very triangulation, since only
//   predicates decide it.
// - Exact: crossings computed exactly. A crossing rounded to doubles lies
//   beside both constraints, and where a third constraint runs along one of
//   them (collinear or repeated contours) the rounded point splits the two
//   differently: the walk then counts a sliver's border once instead of
//   twice and marks large areas with the wrong parity. Points go back to
//   doubles only on output.
template <typename K, typename Itag, bool kCountsContours>
struct TriangulationKind {
    using Kernel = K;
    using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
    // Face info: -1 not reached yet, else the parity of constraint crossings.
    using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
    using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
    using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
    using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, Itag>;
    using Triangulation =
        std::conditional_t<kCountsContours, CGAL::Constrained_triangulation_plus_2<Cdt>, Cdt>;
    using Face = typename Triangulation::Face_handle;
    static constexpr bool countsContours = kCountsContours;
};

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;
using Plain = TriangulationKind<Epick, CGAL::No_constraint_intersection_tag, false>;
using Shared =
    TriangulationKind<Epick, CGAL::No_constraint_intersection_requiring_constructions_tag, true>;
using Exact = TriangulationKind<CGAL::Exact_predicates_exact_constructions_kernel,
                                CGAL::Exact_intersections_tag, true>;

// A triangle on its way out, in doubles.
struct OutTriangle {
    gpc_vertex v[3];
};

bool finiteContour(const gpc_vertex_list& contour) {
    if (contour.num_vertices < 3 || contour.vertex == nullptr) return false;
    for (int i = 0; i < contour.num_vertices; ++i)
        if (!std::isfinite(contour.vertex[i].x) || !std::isfinite(contour.vertex[i].y))
            return false;
    return true;
}

// Whether crossing edge i of face f flips the parity: an odd number of
// contours run along it. Two contours sharing an edge cancel out, which a
// plain nesting-level marking would get wrong.
template <typename Kind>
bool flipsParity(const typename Kind::Triangulation& t, typename Kind::Face f, int i) {
    using Triangulation = typename Kind::Triangulation;
    if (!t.is_constrained(typename Triangulation::Edge(f, i))) return false;
    if constexpr (!Kind::countsContours) {
        return true;  // the plain kind refused every shared edge
    } else {
        const auto va = f->vertex(Triangulation::cw(i));
        const auto vb = f->vertex(Triangulation::ccw(i));
        return t.number_of_enclosing_constraints(va, vb) % 2 == 1;
    }
}

// Marks every face with the parity of the constraints crossed on a walk from
// the infinite face.
template <typename Kind>
void markParity(typename Kind::Triangulation& t) {
    using Face = typename Kind::Face;
    for (Face f : t.all_face_handles()) f->info() = -1;
    std::deque<Face> queue;
    t.infinite_face()->info() = 0;
    queue.push_back(t.infinite_face());
    while (!queue.empty()) {
        const Face f = queue.front();
        queue.pop_front();
        for (int i = 0; i < 3; ++i) {
            const Face n = f->neighbor(i);
            if (n->info() != -1) continue;
            n->info() = f->info() ^ (flipsParity<Kind>(t, f, i) ? 1 : 0);
            queue.push_back(n);
        }
    }
}

// Inserts every contour of polygon as constraints.
template <typename Kind>
void insertContours(const gpc_polygon& polygon, typename Kind::Triangulation& t) {
    using Point = typename Kind::Kernel::Point_2;
    std::vector<Point> points;
    if constexpr (!Kind::countsContours) {
        // All points first, in spatial order, then the edges between them.
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        for (int i = 0; i < polygon.num_contours; ++i) {
            const gpc_vertex_list& contour = polygon.contour[i];
            if (!finiteContour(contour)) continue;
            const std::size_t first = points.size();
            for (int j = 0; j < contour.num_vertices; ++j) {
                points.emplace_back(contour.vertex[j].x, contour.vertex[j].y);
                const std::size_t next = j + 1 == contour.num_vertices ? first : points.size();
                edges.emplace_back(points.size() - 1, next);
            }
        }
        t.insert_constraints(points.begin(), points.end(), edges.begin(), edges.end());
    } else {
        for (int i = 0; i < polygon.num_contours; ++i) {
            const gpc_vertex_list& contour = polygon.contour[i];
            if (!finiteContour(contour)) continue;
            points.clear();
            for (int j = 0; j < contour.num_vertices; ++j)
                points.emplace_back(contour.vertex[j].x, contour.vertex[j].y);
            t.insert_constraint(points.begin(), points.end(), true);
        }
    }
}

// The inside triangles of polygon (even-odd), counter-clockwise. The first
// two kinds throw where they refuse the input (see TriangulationKind).
template <typename Kind>
void insideTriangles(const gpc_polygon& polygon, std::vector<OutTriangle>& out) {
    typename Kind::Triangulation t;
    insertContours<Kind>(polygon, t);
    out.clear();
    if (t.dimension() != 2) return;  // empty or collinear input has no faces
    markParity<Kind>(t);
    for (typename Kind::Face f : t.finite_face_handles()) {
        if (f->info() != 1) continue;
        OutTriangle triangle;
        for (int v = 0; v < 3; ++v) {
            const auto& p = f->vertex(v)->point();
            triangle.v[v] = gpc_vertex{CGAL::to_double(p.x()), CGAL::to_double(p.y())};
        }
        out.push_back(triangle);
    }
}

void triangulate(const gpc_polygon& polygon, std::vector<OutTriangle>& out) {
    try {
        insideTriangles<Plain>(polygon, out);
        return;
    } catch (const Plain::Cdt::Intersection_of_constraints_exception&) {
    }
    try {
        insideTriangles<Shared>(polygon, out);
        return;
    } catch (const Shared::Cdt::Intersection_of_constraints_exception&) {
    }
    insideTriangles<Exact>(polygon, out);
}

}  // namespace

void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* tristrip) {
    if (tristrip == nullptr) return;
    gpc_tristrip out{0, nullptr};
    if (polygon != nullptr && polygon->num_contours > 0 && polygon->contour != nullptr) {
        std::vector<OutTriangle> inside;
        triangulate(*polygon, inside);

        if (inside.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
        if (!inside.empty()) {
            GpcTristripGuard guard(out);
            out.strip = gpcAllocArray<gpc_vertex_list>(inside.size());
            out.num_strips = static_cast<int>(inside.size());
            for (std::size_t k = 0; k < inside.size(); ++k) {
                gpc_vertex_list& strip = out.strip[k];
                strip.vertex = gpcAllocArray<gpc_vertex>(3);
                strip.num_vertices = 3;
                for (int v = 0; v < 3; ++v) strip.vertex[v] = inside[k].v[v];
            }
            guard.release();
        }
    }
    *tristrip = out;
}
