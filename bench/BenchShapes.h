#pragma once

// Input shapes shared by the benchmarks: integer device rings, so that every
// peer sees exactly the same coordinates.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

struct IPoint {
    std::int32_t x;  // device x
    std::int32_t y;  // device y
};

using IRing = std::vector<IPoint>;

inline IPoint polar(double cx, double cy, double r, double a) {
    return {static_cast<std::int32_t>(std::lround(cx + r * std::cos(a))),
            static_cast<std::int32_t>(std::lround(cy + r * std::sin(a)))};
}

// A smooth ring: a circle whose radius waves gently, counter-clockwise.
inline IRing wavyCircle(int n, double cx, double cy, double r) {
    IRing ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        ring.push_back(polar(cx, cy, r * (1.0 + 0.08 * std::sin(7.0 * a)), a));
    }
    return ring;
}

// A spiky ring: vertices alternate between the full and a third of the
// radius, so every edge is long and nearly radial.
inline IRing zigzagStar(int n, double cx, double cy, double r) {
    IRing ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        ring.push_back(polar(cx, cy, (i % 2 == 0) ? r : r / 3.0, a));
    }
    return ring;
}

// A square as a 4-vertex ring.
inline IRing square(double cx, double cy, double half) {
    return {polar(cx, cy, half * std::sqrt(2.0), M_PI / 4),
            polar(cx, cy, half * std::sqrt(2.0), 3 * M_PI / 4),
            polar(cx, cy, half * std::sqrt(2.0), 5 * M_PI / 4),
            polar(cx, cy, half * std::sqrt(2.0), 7 * M_PI / 4)};
}

// A concave noisy star: n vertices at equal angles, radius uniform in
// [0.55, 1.0] of r, integer vertices. Deterministic for a given seed.
inline IRing noisyStar(int n, double r, unsigned seed = 7) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> k(0.55, 1.0);
    IRing ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i) ring.push_back(polar(0, 0, r * k(gen), 2.0 * M_PI * i / n));
    return ring;
}

}  // namespace bench
