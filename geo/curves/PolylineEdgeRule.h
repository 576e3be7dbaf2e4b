#pragma once

#include <cfloat>
#include <cmath>

#include "geo/base/C3Point.h"

// The per-edge rule of CPolyLine::ContainsPoint, shared with the clipper's
// outline index: both must decide every edge with the same expressions, or
// their answers would part in the last bits. Internal; not exported.
namespace polyline_rule {

// Crossing tolerance of the inside test, and its on-edge tolerance near the
// origin (see onEdgeTolerance).
constexpr double kInsideTolerance = 1e-9;
// Relative rounding of a point computed from coordinates (a probe between
// two crossing parameters, a foot point): 16 ulps of the magnitudes.
constexpr double kCoordinateRounding = 16 * DBL_EPSILON;
// edgeVerdict's answer for a probe lying on the edge.
constexpr int kOnOutline = -1;

inline bool withinRange(double v, double a, double b, double eps) {
    return v >= std::fmin(a, b) - eps && v <= std::fmax(a, b) + eps;
}

// How far from edge a-b a probe may lie and still be on it: the fixed
// tolerance, raised to the rounding of the edge's coordinates where that is
// coarser. A probe computed between two crossing parameters lies only that
// near a point of the edge: far from the origin (coordinates beyond about
// 2^18) the fixed tolerance would miss a probe on the edge and leave it to
// the ray, and the answer would change when the same shapes are moved. The
// probe's own coordinates are left out (near the edge they are the edge's),
// so a probe at infinity is on nothing; so is anything near an edge whose
// coordinates are not finite.
inline double onEdgeTolerance(const C3Point& a, const C3Point& b) {
    const double magnitude = std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                                       std::fmax(std::fabs(b.x), std::fabs(b.y)));
    const double length = std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
    const double rounding = kCoordinateRounding * (magnitude + length);
    return rounding > kInsideTolerance && rounding < HUGE_VAL ? rounding : kInsideTolerance;
}

// kOnOutline when q lies on edge i of the closed outline points[0..m] (the
// last vertex repeats the first), else the crossings (0 or 1) that edge i
// adds to the ray from q toward +x. m is the edge count.
inline int edgeVerdict(const C3Point* points, int m, int i, const C3Point& q) {
    const double eps = kInsideTolerance;
    const int ia = i;
    const int ib = (i + 1) % m;
    const C3Point& a = points[ia];
    const C3Point& b = points[ib];
    const double on = onEdgeTolerance(a, b);

    // On a vertical edge.
    if (std::fabs(q.x - a.x) <= on && std::fabs(q.x - b.x) <= on && withinRange(q.y, a.y, b.y, on))
        return kOnOutline;
    // On a horizontal edge.
    if (std::fabs(q.y - a.y) <= on && std::fabs(q.y - b.y) <= on && withinRange(q.x, a.x, b.x, on))
        return kOnOutline;
    // On a sloped edge: within the tolerance of its line, and within both
    // spans. The distance is what is compared, not the slopes seen from a:
    // a difference of slopes within eps lets a point eps |q.x - a.x| away
    // count as on the edge, two units beside an edge 2^31 long, and a
    // segment starting there would then be kept whole although it runs
    // outside.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double ex = q.x - a.x;
    if (std::fabs(dx) > eps && std::fabs(dy) > eps && std::fabs(ex) > eps) {
        const double fy = q.y - a.y;
        if (std::fabs(fy * dx - dy * ex) <= on * std::hypot(dx, dy)) {
            const double u = ex / dx;
            const double v = fy / dy;
            if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0) return kOnOutline;
        }
    }

    // Crossings of the ray toward +x. Horizontal edges never count.
    if (std::fabs(a.y - b.y) <= eps) return 0;
    if (!withinRange(q.y, a.y, b.y, eps)) return 0;
    const bool upperIsB = b.y > a.y;
    const C3Point& upper = upperIsB ? b : a;
    const C3Point& lower = upperIsB ? a : b;
    if (std::fabs(upper.y - q.y) <= eps && q.x < upper.x) {
        // The ray runs through the upper end: it crosses the outline only
        // when the vertex beyond it and this edge's lower end lie on
        // opposite sides (or on the ray), not at a local top. The vertex is
        // read directly, so no neighbouring edge needs to be visited.
        const int beyond = upperIsB ? (ib + 1) % m : (ia == 0 ? m - 1 : ia - 1);
        const double wy = points[beyond].y;
        const double hi = std::fmax(wy, lower.y);
        const double lo = std::fmin(wy, lower.y);
        return (hi >= q.y - eps && lo <= q.y + eps) ? 1 : 0;
    }
    if (std::fabs(lower.y - q.y) > eps && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
        return 1;
    return 0;
}

}  // namespace polyline_rule
