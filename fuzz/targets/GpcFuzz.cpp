// The polygon-clipping layer under random operands: every Boolean operation
// on two decoded polygons, and the tristrip of an operand and of every
// result.
//
// Invariants (beyond "no crash, no leak, no undefined behaviour"):
// - results are well-formed: each contour has at least 3 finite vertices on
//   the layer's 1/1024 grid, inside the box of the operands' vertices;
// - a strip set is well-formed: strips of 3 finite vertices, each triangle
//   counter-clockwise;
// - the triangles of a result cover the result's area within a relative 1e-9
//   plus floating-point rounding;
// - the triangles of an operand cover its even-odd area, and so does the
//   Boolean engine's reading of it (union with nothing), within the grid
//   rounding of the crossings;
// - the four operations agree: U + I = A + B, X = U - I, D = A - I.
// Areas are measured by an even-odd slab integration written here, not by
// either engine.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "clip/gpc.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz_gpc {
namespace {

using Real = long double;

constexpr unsigned kMaxContours = 5;
constexpr unsigned kMaxVertices = 13;
constexpr double kGrid = 1.0 / 1024.0;            // the Boolean engine's grid
constexpr double kAccepted = 4503599627370496.0;  // 2^52: larger magnitudes are left out
constexpr Real kRelative = 1e-9L;                 // the area agreement asked for
constexpr Real kProductEps = 64 * LDBL_EPSILON;   // rounding of one area product
constexpr Real kConstructEps = 16 * DBL_EPSILON;  // rounding of a constructed crossing

// One operand, kept in vectors the target owns and shown to the layer as a
// gpc_polygon that points into them.
struct Operand {
    std::vector<std::vector<gpc_vertex>> rings;
    std::vector<gpc_vertex_list> lists;
    std::vector<int> holes;

    gpc_polygon view() {
        return gpc_polygon{static_cast<int>(lists.size()), lists.empty() ? nullptr : holes.data(),
                           lists.empty() ? nullptr : lists.data()};
    }
};

double coordinate(FuzzBytes& in, unsigned mode) {
    switch (mode) {
        case 0:  // a small integer grid, where coincidences are common
            return static_cast<double>(static_cast<int>(in.below(33)) - 16);
        case 1:  // anywhere in the device range
            return static_cast<double>(in.i32());
        case 2: {  // at the ends of the device range
            const double base = in.flag() ? 2147483647.0 : -2147483648.0;
            return base + static_cast<double>(static_cast<int>(in.below(9)) - 4);
        }
        case 3:  // fractions, off the grid
            return static_cast<double>(static_cast<std::int16_t>(in.u16())) / 64.0;
        case 4: {  // large magnitudes up to and past the accepted range
            const double mantissa = 1.0 + in.u8() / 256.0;
            const int exponent = static_cast<int>(in.below(60));
            const double m = std::ldexp(mantissa, exponent);
            return in.flag() ? -m : m;
        }
        default:  // any bit pattern: NaN, infinities, subnormals
            return in.f64();
    }
}

void readOperand(FuzzBytes& in, Operand& op) {
    const unsigned contours = in.below(kMaxContours);
    op.rings.resize(contours);
    op.lists.resize(contours);
    op.holes.resize(contours);
    for (unsigned i = 0; i < contours; ++i) {
        const std::uint8_t control = in.u8();
        const unsigned n = in.below(kMaxVertices);
        std::vector<gpc_vertex>& ring = op.rings[i];
        ring.resize(n);
        for (unsigned j = 0; j < n; ++j) {
            const std::uint8_t how = in.u8();
            if (j >= 1 && how % 8 == 6) {
                ring[j] = ring[j - 1];  // a repeated vertex
            } else if (j >= 2 && how % 8 == 7) {
                // continues the last edge: a collinear run
                ring[j].x = 2 * ring[j - 1].x - ring[j - 2].x;
                ring[j].y = 2 * ring[j - 1].y - ring[j - 2].y;
            } else {
                ring[j].x = coordinate(in, how % 6);
                ring[j].y = coordinate(in, (how / 8) % 6);  // sequenced after x
            }
        }
        op.holes[i] = control & 1;
        op.lists[i] = gpc_vertex_list{static_cast<int>(n), n ? ring.data() : nullptr};
        // A few malformed contours: a negative count, or vertices missing.
        if ((control & 0xF0) == 0xF0) op.lists[i].num_vertices = -static_cast<int>(n) - 1;
        if ((control & 0xF0) == 0xE0) op.lists[i].vertex = nullptr;
    }
}

bool acceptedByClip(const gpc_vertex_list& c) {
    if (c.num_vertices <= 0 || c.vertex == nullptr) return false;
    for (int i = 0; i < c.num_vertices; ++i)
        if (!(std::fabs(c.vertex[i].x) < kAccepted && std::fabs(c.vertex[i].y) < kAccepted))
            return false;
    return true;
}

bool acceptedByStrip(const gpc_vertex_list& c) {
    if (c.num_vertices < 3 || c.vertex == nullptr) return false;
    for (int i = 0; i < c.num_vertices; ++i)
        if (!std::isfinite(c.vertex[i].x) || !std::isfinite(c.vertex[i].y)) return false;
    return true;
}

// A box of points, grown one point at a time.
struct Box {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    void add(const gpc_vertex& v) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    void add(const Box& b) {
        minX = std::min(minX, b.minX), maxX = std::max(maxX, b.maxX);
        minY = std::min(minY, b.minY), maxY = std::max(maxY, b.maxY);
    }
    void meet(const Box& b) {
        minX = std::max(minX, b.minX), maxX = std::min(maxX, b.maxX);
        minY = std::max(minY, b.minY), maxY = std::min(maxY, b.maxY);
    }
    bool empty() const { return minX > maxX || minY > maxY; }
    // Contains v with a margin that allows for the grid and for rounding.
    bool holds(const gpc_vertex& v, double margin) const {
        const double mx = margin + 1e-12 * std::max(std::fabs(minX), std::fabs(maxX));
        const double my = margin + 1e-12 * std::max(std::fabs(minY), std::fabs(maxY));
        return v.x >= minX - mx && v.x <= maxX + mx && v.y >= minY - my && v.y <= maxY + my;
    }
    Real extent() const {
        if (empty()) return 0;
        return std::max(static_cast<Real>(maxX) - minX, static_cast<Real>(maxY) - minY);
    }
    // The largest coordinate magnitude: what the spacing of doubles there
    // scales with.
    Real magnitude() const {
        if (empty()) return 0;
        return std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
    }
};

template <typename Accept>
Box boxOf(const gpc_polygon& p, Accept accept) {
    Box b;
    for (int i = 0; i < p.num_contours; ++i)
        if (accept(p.contour[i]))
            for (int j = 0; j < p.contour[i].num_vertices; ++j) b.add(p.contour[i].vertex[j]);
    return b;
}

// Twice the signed area of a ring, taken about its first vertex so that the
// products stay the size of the ring, not of its distance from the origin.
Real twiceArea(const gpc_vertex_list& c) {
    Real sum = 0;
    const gpc_vertex& o = c.vertex[0];
    for (int i = 1; i + 1 < c.num_vertices; ++i) {
        const Real ax = static_cast<Real>(c.vertex[i].x) - o.x;
        const Real ay = static_cast<Real>(c.vertex[i].y) - o.y;
        const Real bx = static_cast<Real>(c.vertex[i + 1].x) - o.x;
        const Real by = static_cast<Real>(c.vertex[i + 1].y) - o.y;
        sum += ax * by - ay * bx;
    }
    return sum;
}

template <typename Accept>
Real perimeter(const gpc_polygon& p, Accept accept) {
    Real sum = 0;
    for (int i = 0; i < p.num_contours; ++i) {
        const gpc_vertex_list& c = p.contour[i];
        if (!accept(c)) continue;
        for (int j = 0; j < c.num_vertices; ++j) {
            const gpc_vertex& a = c.vertex[j];
            const gpc_vertex& b = c.vertex[(j + 1) % c.num_vertices];
            sum += std::hypot(static_cast<Real>(b.x) - a.x, static_cast<Real>(b.y) - a.y);
        }
    }
    return sum;
}

int vertexCount(const gpc_polygon& p) {
    int n = 0;
    for (int i = 0; i < p.num_contours; ++i) n += std::max(0, p.contour[i].num_vertices);
    return n;
}

// The even-odd area of the accepted contours, computed independently of both
// engines: between consecutive x positions of vertices and edge crossings
// no two edges cross, so the length covered an odd number of times varies
// linearly across such a slab and its value at the slab's middle times the
// width is the slab's exact area.
template <typename Accept>
Real evenOddArea(const gpc_polygon& p, Accept accept) {
    struct Edge {
        Real x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    for (int i = 0; i < p.num_contours; ++i) {
        const gpc_vertex_list& c = p.contour[i];
        if (!accept(c)) continue;
        for (int j = 0; j < c.num_vertices; ++j) {
            const gpc_vertex& a = c.vertex[j];
            const gpc_vertex& b = c.vertex[(j + 1) % c.num_vertices];
            if (a.x != b.x) edges.push_back(Edge{a.x, a.y, b.x, b.y});
        }
    }
    std::vector<Real> xs;
    for (const Edge& e : edges) xs.push_back(e.x0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& a = edges[i];
            const Edge& b = edges[j];
            const Real dax = a.x1 - a.x0, day = a.y1 - a.y0, dbx = b.x1 - b.x0, dby = b.y1 - b.y0;
            const Real den = dax * dby - day * dbx;
            if (den == 0) continue;
            const Real s = ((b.x0 - a.x0) * dby - (b.y0 - a.y0) * dbx) / den;
            const Real t = ((b.x0 - a.x0) * day - (b.y0 - a.y0) * dax) / den;
            if (s > 0 && s < 1 && t > 0 && t < 1) xs.push_back(a.x0 + s * dax);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Real area = 0;
    std::vector<Real> ys;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const Real xm = (xs[k] + xs[k + 1]) / 2;
        ys.clear();
        for (const Edge& e : edges)
            if ((e.x0 < xm) != (e.x1 < xm))
                ys.push_back(e.y0 + (xm - e.x0) / (e.x1 - e.x0) * (e.y1 - e.y0));
        std::sort(ys.begin(), ys.end());
        Real odd = 0;
        for (std::size_t m = 0; m + 1 < ys.size(); m += 2) odd += ys[m + 1] - ys[m];
        area += (xs[k + 1] - xs[k]) * odd;
    }
    return area;
}

bool onGrid(double v) { return std::floor(v / kGrid) == v / kGrid; }

// A result of gpc_polygon_clip: well-formed and inside box.
void checkResult(const gpc_polygon& r, const Box& box) {
    FUZZ_CHECK(r.num_contours >= 0);
    if (r.num_contours == 0) {
        FUZZ_CHECK(r.contour == nullptr && r.hole == nullptr);
    } else {
        FUZZ_CHECK(r.contour != nullptr && r.hole != nullptr);
    }
    for (int i = 0; i < r.num_contours; ++i) {
        const gpc_vertex_list& c = r.contour[i];
        FUZZ_CHECK(c.num_vertices >= 3 && c.vertex != nullptr);
        FUZZ_CHECK(r.hole[i] == 0 || r.hole[i] == 1);
        for (int j = 0; j < c.num_vertices; ++j) {
            FUZZ_CHECK(std::isfinite(c.vertex[j].x) && std::isfinite(c.vertex[j].y));
            FUZZ_CHECK(onGrid(c.vertex[j].x) && onGrid(c.vertex[j].y));
            FUZZ_CHECK(box.holds(c.vertex[j], kGrid));
        }
    }
}

// A strip set: well-formed, every triangle counter-clockwise (within rounding)
// and inside box.
// Returns the triangles' total area.
Real checkStrips(const gpc_tristrip& t, const Box& box) {
    FUZZ_CHECK(t.num_strips >= 0);
    FUZZ_CHECK((t.num_strips == 0) == (t.strip == nullptr));
    Real total = 0;
    for (int k = 0; k < t.num_strips; ++k) {
        const gpc_vertex_list& s = t.strip[k];
        FUZZ_CHECK(s.num_vertices == 3 && s.vertex != nullptr);
        for (int v = 0; v < 3; ++v) {
            FUZZ_CHECK(std::isfinite(s.vertex[v].x) && std::isfinite(s.vertex[v].y));
            FUZZ_CHECK(box.holds(s.vertex[v], 0.0));
        }
        // Counter-clockwise, unless a nearly flat triangle flipped when a
        // crossing vertex was rounded to doubles.
        const Real a = twiceArea(s) / 2;
        Real around = 0;
        for (int v = 0; v < 3; ++v)
            around += std::hypot(static_cast<Real>(s.vertex[(v + 1) % 3].x) - s.vertex[v].x,
                                 static_cast<Real>(s.vertex[(v + 1) % 3].y) - s.vertex[v].y);
        const Real m = std::max<Real>(1, box.magnitude()), e = std::max<Real>(1, box.extent());
        FUZZ_CHECK(a >= -(kConstructEps * m * around + kProductEps * e * e));
        total += a;
    }
    return total;
}

bool near(Real a, Real b, Real tolerance) { return std::fabs(a - b) <= tolerance; }

bool anyContour(const gpc_vertex_list&) { return true; }

// The floating-point part of an area comparison for the accepted contours of
// p: rounding of the area products, and of crossing points rounded to
// doubles (each off by a few ulps of its coordinates, which moves an area by
// that much times the length of the edges involved).
template <typename Accept>
Real rounding(const gpc_polygon& p, Accept accept) {
    const Box box = boxOf(p, accept);
    const Real e = std::max<Real>(1, box.extent());
    const Real m = std::max<Real>(1, box.magnitude());
    return kConstructEps * m * perimeter(p, accept) + kProductEps * e * e * (vertexCount(p) + 8);
}

// A result, released on scope exit, with its even-odd area.
struct Clipped {
    gpc_polygon polygon{0, nullptr, nullptr};
    Real area = 0;
    ~Clipped() { gpc_free_polygon(&polygon); }
};

}  // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzBytes in(data, size);
    Operand a, b;
    readOperand(in, a);
    readOperand(in, b);
    gpc_polygon pa = a.view(), pb = b.view();

    const Box boxA = boxOf(pa, acceptedByClip), boxB = boxOf(pb, acceptedByClip);
    Box boxAB = boxA, boxBoth = boxA;  // where a union's, an intersection's vertices lie
    boxAB.add(boxB);
    boxBoth.meet(boxB);

    // The four operations, and each operand read alone (union with nothing).
    Clipped i, u, x, d, aa, bb;
    gpc_polygon_clip(GPC_INT, &pa, &pb, &i.polygon);
    gpc_polygon_clip(GPC_UNION, &pa, &pb, &u.polygon);
    gpc_polygon_clip(GPC_XOR, &pa, &pb, &x.polygon);
    gpc_polygon_clip(GPC_DIFF, &pa, &pb, &d.polygon);
    gpc_polygon_clip(GPC_UNION, &pa, nullptr, &aa.polygon);
    gpc_polygon_clip(GPC_UNION, nullptr, &pb, &bb.polygon);
    checkResult(i.polygon, boxBoth);
    checkResult(u.polygon, boxAB);
    checkResult(x.polygon, boxAB);
    checkResult(d.polygon, boxA);
    checkResult(aa.polygon, boxA);
    checkResult(bb.polygon, boxB);
    // A result is read by the even-odd rule too: its contours may touch, and
    // a contour whose crossing was rounded to the grid may cross itself, so
    // summing outer minus hole areas would not measure it.
    for (Clipped* r : {&i, &u, &x, &d, &aa, &bb}) r->area = evenOddArea(r->polygon, anyContour);

    // Crossing vertices are rounded to the grid: each moves by at most a grid
    // step, which changes an area by at most that step times the length of
    // the edges it joins; input vertices off the grid move the same way.
    const Real snapping =
        8 * kGrid * (perimeter(pa, acceptedByClip) + perimeter(pb, acceptedByClip));
    const Real tolerance = kRelative * (aa.area + bb.area + u.area + i.area) + snapping +
                           rounding(pa, acceptedByClip) + rounding(pb, acceptedByClip);
    FUZZ_CHECK(near(u.area + i.area, aa.area + bb.area, tolerance));
    FUZZ_CHECK(near(x.area, u.area - i.area, tolerance));
    FUZZ_CHECK(near(d.area, aa.area - i.area, tolerance));

    // The triangles of each result cover it.
    for (Clipped* r : {&i, &u, &x, &d}) {
        gpc_tristrip strips{0, nullptr};
        gpc_polygon_to_tristrip(&r->polygon, &strips);
        const Real triangles = checkStrips(strips, boxOf(r->polygon, anyContour));
        gpc_free_tristrip(&strips);
        FUZZ_CHECK(
            near(triangles, r->area, kRelative * r->area + rounding(r->polygon, anyContour)));
    }

    // The triangles of an operand cover its even-odd area, and so does the
    // Boolean engine's reading of it, up to the grid.
    const Real exact = evenOddArea(pa, acceptedByStrip);
    gpc_tristrip strips{0, nullptr};
    gpc_polygon_to_tristrip(&pa, &strips);
    const Real triangles = checkStrips(strips, boxOf(pa, acceptedByStrip));
    gpc_free_tristrip(&strips);
    const Real tol = kRelative * exact + rounding(pa, acceptedByStrip);
    FUZZ_CHECK(near(triangles, exact, tol));
    bool same = true;  // both engines take the same contours
    for (int c = 0; c < pa.num_contours; ++c)
        same = same && acceptedByClip(pa.contour[c]) == acceptedByStrip(pa.contour[c]);
    if (same) FUZZ_CHECK(near(aa.area, exact, tol + 8 * kGrid * perimeter(pa, acceptedByStrip)));
    return 0;
}

}  // namespace fuzz_gpc
