#pragma once

// Rings and polylines that make polyline clipping decide close calls: small
// integer grids (so collinear runs, repeated vertices, horizontal and
// vertical edges and vertices at the same height are common), polylines
// whose vertices sit exactly on ring vertices, on ring edges and at vertex
// heights, and nearly parallel segments along long edges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "host/GrTypes.h"

namespace awkward {

using Ring = std::vector<tagPOINT>;

inline int uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

enum Kind { kScatter, kStar, kStairs, kHugeStar, kKinds };

// A ring of about n vertices of the given kind.
inline Ring ring(std::mt19937& rng, Kind kind, int n) {
    Ring r;
    switch (kind) {
        case kScatter: {  // self-overlapping, on a tiny grid
            const int g = uniform(rng, 4, 40);
            for (int i = 0; i < n; ++i) r.push_back({uniform(rng, 0, g), uniform(rng, 0, g)});
            break;
        }
        case kStar:
        case kHugeStar: {  // concave, radii snapped to a coarse grid
            const double radius = kind == kStar ? uniform(rng, 20, 4000) : 1.9e9;
            const int snap = kind == kStar ? uniform(rng, 1, 10) : 1 << uniform(rng, 0, 12);
            std::uniform_real_distribution<double> k(0.55, 1.0);
            for (int i = 0; i < n; ++i) {
                const double a = 2.0 * M_PI * i / n;
                const double rr = radius * k(rng);
                const auto snapped = [&](double v) {
                    return static_cast<std::int32_t>(std::lround(v / snap) * snap);
                };
                r.push_back({snapped(rr * std::cos(a)), snapped(rr * std::sin(a))});
            }
            break;
        }
        case kStairs: {  // axis-parallel steps; only the closing edge slopes
            std::int32_t x = 0, y = 0;
            r.push_back({x, y});
            for (int i = 1; i < n; ++i) {
                if (i % 2)
                    x += uniform(rng, -6, 6);
                else
                    y += uniform(rng, -2, 6);
                r.push_back({x, y});
            }
            break;
        }
        default:
            break;
    }
    // Repeated vertices and collinear midpoints here and there.
    Ring out;
    for (std::size_t i = 0; i < r.size(); ++i) {
        out.push_back(r[i]);
        const int roll = uniform(rng, 0, 19);
        if (roll == 0) out.push_back(r[i]);
        if (roll == 1) {
            const tagPOINT& b = r[(i + 1) % r.size()];
            const std::int64_t sx = static_cast<std::int64_t>(r[i].x) + b.x;
            const std::int64_t sy = static_cast<std::int64_t>(r[i].y) + b.y;
            if (sx % 2 == 0 && sy % 2 == 0)
                out.push_back(
                    {static_cast<std::int32_t>(sx / 2), static_cast<std::int32_t>(sy / 2)});
        }
    }
    return out;
}

// A point of edge i of the ring at a whole-number fraction k / d of it, when
// that is a grid point; else its start.
inline tagPOINT onEdge(std::mt19937& rng, const Ring& r, std::size_t i) {
    const tagPOINT a = r[i];
    const tagPOINT b = r[(i + 1) % r.size()];
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
    const int d = uniform(rng, 2, 8);
    const int k = uniform(rng, 0, d);
    if ((dx * k) % d != 0 || (dy * k) % d != 0) return a;
    return {static_cast<std::int32_t>(a.x + dx * k / d),
            static_cast<std::int32_t>(a.y + dy * k / d)};
}

// A polyline of count vertices around the ring: ring vertices, points on
// edges, points at vertex heights, repeats, grid points near the ring's box,
// and steps nearly along an edge.
inline Ring polyline(std::mt19937& rng, const Ring& r, int count) {
    std::int64_t x0 = r[0].x, x1 = r[0].x, y0 = r[0].y, y1 = r[0].y;
    for (const tagPOINT& p : r) {
        x0 = std::min<std::int64_t>(x0, p.x);
        x1 = std::max<std::int64_t>(x1, p.x);
        y0 = std::min<std::int64_t>(y0, p.y);
        y1 = std::max<std::int64_t>(y1, p.y);
    }
    const std::int64_t padX = (x1 - x0) / 8 + 2, padY = (y1 - y0) / 8 + 2;
    const auto clampI = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const auto between = [&](std::int64_t lo, std::int64_t hi) {
        return clampI(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng));
    };
    const auto vertex = [&]() {
        return r[static_cast<std::size_t>(uniform(rng, 0, r.size() - 1))];
    };
    Ring line;
    for (int i = 0; i < count; ++i) {
        tagPOINT p{};
        switch (uniform(rng, 0, 6)) {
            case 0:
                p = vertex();
                break;
            case 1:
            case 2:
                p = onEdge(rng, r, static_cast<std::size_t>(uniform(rng, 0, r.size() - 1)));
                break;
            case 3:
                p = {between(x0 - padX, x1 + padX), vertex().y};
                break;
            case 4:
                p = line.empty() ? vertex() : line.back();
                break;
            case 5: {  // a step almost along an edge, off by one unit
                const std::size_t e = static_cast<std::size_t>(uniform(rng, 0, r.size() - 1));
                const tagPOINT b = r[(e + 1) % r.size()];
                p = {clampI(static_cast<std::int64_t>(b.x) + uniform(rng, -1, 1)),
                     clampI(static_cast<std::int64_t>(b.y) + uniform(rng, -1, 1))};
                if (!line.empty() && uniform(rng, 0, 1)) line.back() = r[e];
                break;
            }
            default:
                p = {between(x0 - padX, x1 + padX), between(y0 - padY, y1 + padY)};
                break;
        }
        line.push_back(p);
    }
    return line;
}

}  // namespace awkward
