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
#include <vector>

#include "clip/GpcAlloc.h"
#include "clip/gpc.h"

namespace {

// Two triangulations of the same kind, differing only in how constraint
// crossings are handled.
//
// The exact one computes crossings exactly: a crossing rounded to doubles
// lies beside both constraints, and where a third constraint runs along one
// of them (collinear or repeated contours) the rounded point splits the two
// differently: the walk then counts a sliver's border once instead of twice
// and marks large areas with the wrong parity. Points go back to doubles
// only on output. The "plus" hierarchy counts how many input constraints run
// along each edge, which the parity walk needs where contours share edges.
//
// The quick one has the same exact predicates but no constructions at all:
// it refuses (throws) at the first crossing that would need a new point,
// and is tried first. Most results (a Boolean engine's contours) never cross,
// and without crossings both build the very same triangulation, since only
// predicates decide it.
template <typename K, typename Itag>
struct TriangulationKind {
    using Kernel = K;
    using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
    // Face info: -1 not reached yet, else the parity of constraint crossings.
    using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
    using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
    using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
    using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, Itag>;
    using Triangulation = CGAL::Constrained_triangulation_plus_2<Cdt>;
    using Face = typename Triangulation::Face_handle;
};

using Exact = TriangulationKind<CGAL::Exact_predicates_exact_constructions_kernel,
                                CGAL::Exact_intersections_tag>;
using Quick = TriangulationKind<CGAL::Exact_predicates_inexact_constructions_kernel,
                                CGAL::No_constraint_intersection_requiring_constructions_tag>;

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

// Marks every face with the parity of the constraints crossed on a walk from
// the infinite face. An edge flips the parity when an odd number of contours
// run along it: two contours sharing an edge cancel out, which a plain
// nesting-level marking would get wrong.
template <typename Kind>
void markParity(typename Kind::Triangulation& t) {
    using Triangulation = typename Kind::Triangulation;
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
            int parity = f->info();
            if (t.is_constrained(typename Triangulation::Edge(f, i))) {
                const auto va = f->vertex(Triangulation::cw(i));
                const auto vb = f->vertex(Triangulation::ccw(i));
                if (t.number_of_enclosing_constraints(va, vb) % 2 == 1) parity ^= 1;
            }
            n->info() = parity;
            queue.push_back(n);
        }
    }
}

// The inside triangles of polygon (even-odd), counter-clockwise. The quick
// kind throws its triangulation's Intersection_of_constraints_exception
// where contours cross.
template <typename Kind>
void insideTriangles(const gpc_polygon& polygon, std::vector<OutTriangle>& out) {
    using Point = typename Kind::Kernel::Point_2;
    typename Kind::Triangulation t;
    std::vector<Point> ring;
    for (int i = 0; i < polygon.num_contours; ++i) {
        const gpc_vertex_list& contour = polygon.contour[i];
        if (!finiteContour(contour)) continue;
        ring.clear();
        for (int j = 0; j < contour.num_vertices; ++j)
            ring.emplace_back(contour.vertex[j].x, contour.vertex[j].y);
        t.insert_constraint(ring.begin(), ring.end(), true);
    }
    out.clear();
    if (t.dimension() != 2) return;  // empty or collinear input has no faces
    markParity<Kind>(t);
    for (typename Kind::Face f : t.finite_face_handles()) {
        if (f->info() != 1) continue;
        OutTriangle triangle;
        for (int v = 0; v < 3; ++v) {
            const Point& p = f->vertex(v)->point();
            triangle.v[v] = gpc_vertex{CGAL::to_double(p.x()), CGAL::to_double(p.y())};
        }
        out.push_back(triangle);
    }
}

}  // namespace

void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* tristrip) {
    if (tristrip == nullptr) return;
    gpc_tristrip out{0, nullptr};
    if (polygon != nullptr && polygon->num_contours > 0 && polygon->contour != nullptr) {
        std::vector<OutTriangle> inside;
        try {
            insideTriangles<Quick>(*polygon, inside);
        } catch (const Quick::Cdt::Intersection_of_constraints_exception&) {
            insideTriangles<Exact>(*polygon, inside);
        }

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
