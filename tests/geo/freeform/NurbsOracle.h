#pragma once

// An independent reference for B-spline curves: the Cox-de Boor recursion in
// long double over an explicit (unrolled) knot list, with no span search, no
// de Boor triangle and no periodic storage trick. Periodic curves are given
// to it unrolled over several periods.
#include <cmath>
#include <vector>

namespace oracle {

using LD = long double;

struct Spline {
    int degree = 1;
    std::vector<LD> knots;                // conventional list, count + degree + 1
    std::vector<std::vector<LD>> points;  // Cartesian control points (x, y, z)
    std::vector<LD> weights;              // empty: all 1
};

// Interval of t: the last non-empty [u_i, u_i+1) containing it, ends clamped.
inline int Interval(const Spline& s, LD t) {
    const int last = static_cast<int>(s.points.size()) - 1;
    int found = s.degree;
    for (int i = s.degree; i <= last; ++i)
        if (s.knots[i] < s.knots[i + 1] && s.knots[i] <= t) found = i;
    return found;
}

// k-th derivative of N_{i,p} at t (k = 0: the value).
inline LD Basis(const Spline& s, int i, int p, int k, LD t, int interval) {
    const std::vector<LD>& u = s.knots;
    if (i > interval || i < interval - p) return 0.0L;  // outside its support
    if (p == 0) return (k == 0 && i == interval) ? 1.0L : 0.0L;
    LD a = 0, b = 0;
    const LD da = u[i + p] - u[i], db = u[i + p + 1] - u[i + 1];
    if (k == 0) {
        if (da != 0) a = (t - u[i]) / da * Basis(s, i, p - 1, 0, t, interval);
        if (db != 0) b = (u[i + p + 1] - t) / db * Basis(s, i + 1, p - 1, 0, t, interval);
        return a + b;
    }
    if (da != 0) a = p / da * Basis(s, i, p - 1, k - 1, t, interval);
    if (db != 0) b = p / db * Basis(s, i + 1, p - 1, k - 1, t, interval);
    return a - b;
}

// Point and derivatives up to order 2 of the rational curve (quotient rule).
inline void Evaluate(const Spline& s, LD t, LD out[3][3]) {
    const int interval = Interval(s, t);
    LD A[3][3] = {}, W[3] = {};
    for (int i = 0; i < static_cast<int>(s.points.size()); ++i) {
        const LD w = s.weights.empty() ? 1.0L : s.weights[i];
        for (int k = 0; k <= 2; ++k) {
            const LD n = Basis(s, i, s.degree, k, t, interval);
            W[k] += n * w;
            for (int c = 0; c < 3; ++c) A[k][c] += n * w * s.points[i][c];
        }
    }
    for (int c = 0; c < 3; ++c) {
        out[0][c] = A[0][c] / W[0];
        out[1][c] = (A[1][c] - W[1] * out[0][c]) / W[0];
        out[2][c] = (A[2][c] - 2 * W[1] * out[1][c] - W[2] * out[0][c]) / W[0];
    }
}

}  // namespace oracle
