#pragma once

#include <cmath>

#include "geo/base/C3Point.h"

// The per-edge rule of CPolyLine::ContainsPoint, shared with the clipper's
// outline index: both must decide every edge with the same expressions, or
// their answers would part in the last bits. Internal; not exported.
namespace polyline_rule {

// On-edge and crossing tolerance of the inside test.
constexpr double kInsideTolerance = 1e-9;
// edgeVerdict's answer for a probe lying on the edge.
constexpr int kOnOutline = -1;

inline bool withinRange(double v, double a, double b, double eps) {
    return v >= std::fmin(a, b) - eps && v <= std::fmax(a, b) + eps;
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

    // On a vertical edge.
    if (std::fabs(q.x - a.x) <= eps && std::fabs(q.x - b.x) <= eps &&
        withinRange(q.y, a.y, b.y, eps))
        return kOnOutline;
    // On a horizontal edge.
    if (std::fabs(q.y - a.y) <= eps && std::fabs(q.y - b.y) <= eps &&
        withinRange(q.x, a.x, b.x, eps))
        return kOnOutline;
    // On a sloped edge: within eps of its line, and within both spans.
    // The distance is what is compared, not the slopes seen from a: a
    // difference of slopes within eps lets a point eps |q.x - a.x| away
    // count as on the edge, two units beside an edge 2^31 long, and a
    // segment starting there would then be kept whole although it runs
    // outside.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double ex = q.x - a.x;
    if (std::fabs(dx) > eps && std::fabs(dy) > eps && std::fabs(ex) > eps) {
        const double fy = q.y - a.y;
        if (std::fabs(fy * dx - dy * ex) <= eps * std::hypot(dx, dy)) {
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
