/*
 * Implements the oracle's geometry in long double: an even-odd crossing test, a triangle sign
 * test, point-to-edge distances over all rings, conversion of integer rings, and two random ring
 * builders. The functions share no state, and the builders draw only from the caller's engine, so
 * one seed gives the same rings again.
 */
#include "PolygonOracle.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool insideEvenOdd(const OracleRings& rings, double x, double y) {
    bool inside = false;
    for (const OracleRing& ring : rings) {
        const std::size_t n = ring.size();
        // j trails i by one and starts at n - 1, so the closing edge is counted; an empty ring
        // adds nothing because i < n fails at once.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const long double xi = ring[i].x, yi = ring[i].y;
            const long double xj = ring[j].x, yj = ring[j].y;
            // Only edges that straddle the ray's height count, half-open at the top, so horizontal
            // edges never count and the division below never divides by zero.
            if ((yi > y) != (yj > y)) {
                // The x where the edge meets the horizontal line through y.
                const long double cross = xj + (y - yj) * (xi - xj) / (yi - yj);
                if (x < cross) inside = !inside;
            }
        }
    }
    return inside;
}

bool insideTriangle(const OraclePoint& a, const OraclePoint& b, const OraclePoint& c, double x,
                    double y) {
    auto side = [x, y](const OraclePoint& p, const OraclePoint& q) {
        return (static_cast<long double>(q.x) - p.x) * (static_cast<long double>(y) - p.y) -
               (static_cast<long double>(q.y) - p.y) * (static_cast<long double>(x) - p.x);
    };
    const long double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    // A zero from any side counts for neither sign, so points on an edge or a vertex come out
    // inside.
    return !(hasNeg && hasPos);
}

double distanceToRings(const OracleRings& rings, double x, double y) {
    long double best = std::numeric_limits<long double>::infinity();
    for (const OracleRing& ring : rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const OraclePoint& p = ring[i];
            const OraclePoint& q = ring[(i + 1) % n];
            const long double dx = static_cast<long double>(q.x) - p.x;
            const long double dy = static_cast<long double>(q.y) - p.y;
            const long double len2 = dx * dx + dy * dy;
            long double t = 0;
            // Projection clamped to the segment; for (0,0)-(10,0) and (15,3), t = 1.5 becomes 1,
            // giving distance 5.83. A zero-length edge keeps t = 0 and measures to its point.
            if (len2 > 0) t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0L, 1.0L);
            const long double ex = p.x + t * dx - x;
            const long double ey = p.y + t * dy - y;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
    }
    return static_cast<double>(best);
}

OracleRings toOracle(const std::vector<std::vector<tagPOINT>>& rings) {
    OracleRings out;
    for (const auto& ring : rings) {
        out.emplace_back();
        for (const tagPOINT& p : ring) out.back().push_back({double(p.x), double(p.y)});
    }
    return out;
}

OracleRings toOracle(const tagPOINT* points, const std::int32_t* counts, std::int32_t ringCount) {
    OracleRings out;
    for (std::int32_t i = 0; i < ringCount; ++i) {
        out.emplace_back();
        // points moves on across rings, so the counts must add up to the length of the array.
        for (std::int32_t j = 0; j < counts[i]; ++j, ++points)
            out.back().push_back({double(points->x), double(points->y)});
    }
    return out;
}

std::vector<tagPOINT> randomStarRing(std::mt19937& rng, int n, double cx, double cy, double rMin,
                                     double rMax) {
    std::uniform_real_distribution<double> radius(rMin, rMax);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<tagPOINT> ring;
    const double step = 2.0 * 3.14159265358979323846 / n;
    for (int i = 0; i < n; ++i) {
        // Jitter below half a step keeps each angle in its own slot, so the vertices stay in
        // angular order around the centre.
        const double a = (i + jitter(rng)) * step;
        const double r = radius(rng);
        ring.push_back({static_cast<std::int32_t>(std::lround(cx + r * std::cos(a))),
                        static_cast<std::int32_t>(std::lround(cy + r * std::sin(a)))});
    }
    return ring;
}

std::vector<tagPOINT> randomTangledRing(std::mt19937& rng, int n, std::int32_t lo,
                                        std::int32_t hi) {
    std::uniform_int_distribution<std::int32_t> coord(lo, hi);
    std::vector<tagPOINT> ring;
    for (int i = 0; i < n; ++i) ring.push_back({coord(rng), coord(rng)});
    return ring;
}
