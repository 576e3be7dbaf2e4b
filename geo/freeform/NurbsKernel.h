#pragma once

// The evaluation steps every NURBS algorithm shares (internal, not
// exported): loading one span's homogeneous control points and running de
// Boor's triangle on them. Tables are fixed at degree 12; nothing allocates.

#include <cmath>

#include "geo/base/C3Point.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"

namespace nurbs_kernel {

constexpr int kOrder = CKnots::kMaxOrder;

// Homogeneous control point: x, y, z already multiplied by the weight w.
struct Hom {
    double x, y, z, w;
};

// The stored index of control point i (wrapped into 0 ... n − 1).
inline int Wrap(int i, int n) {
    if (i >= 0 && i < n) return i;
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Control points span − d ... span into P[0 ... d].
inline void LoadPoints(const CControlPoints& points, const CRealArray* weights, int d, int span,
                       Hom* P) {
    const int n = points.Size();
    const C3Point* data = points.GetData();
    const int first = span - d;
    if (first >= 0 && span < n && !weights) {  // the common case without a test per point
        for (int j = 0; j <= d; ++j)
            P[j] = Hom{data[first + j].x, data[first + j].y, data[first + j].z, 1.0};
        return;
    }
    const double* w = weights ? weights->GetData() : nullptr;
    for (int j = 0; j <= d; ++j) {
        const int i = Wrap(first + j, n);
        P[j] = Hom{data[i].x, data[i].y, data[i].z, w ? w[i] : 1.0};
    }
}

// Knots span − d + 1 ... span + d into u[0 ... 2d − 1].
inline void LoadKnots(const CKnots& knots, int d, int span, double* u) {
    const int first = span - d + 1;
    if (first >= 0 && span + d < knots.Count()) {
        const double* k = knots.GetData() + first;
        for (int j = 0; j < 2 * d; ++j) u[j] = k[j];
    } else {
        for (int j = 0; j < 2 * d; ++j) u[j] = knots.Knot(first + j);
    }
}

// de Boor's triangle at t on P[0 ... d] (overwritten), levels first ... last:
// after level d the point is P[d]; after level d − 1, P[d − 1] and P[d] are
// the two points whose blend it is.
inline __attribute__((always_inline)) void DeBoorLevels(int d, const double* u, double t, Hom* P,
                                                        int first, int last) {
    for (int r = first; r <= last; ++r) {
        for (int j = d; j >= r; --j) {
            const double lo = u[j - 1];
            const double denominator = u[j + d - r] - lo;
            // Divided first and then chosen, so the choice needs no branch.
            const double quotient = (t - lo) / denominator;
            const double a = denominator != 0.0 ? quotient : 0.0;
            const double b = 1.0 - a;
            P[j].x = b * P[j - 1].x + a * P[j].x;
            P[j].y = b * P[j - 1].y + a * P[j].y;
            P[j].z = b * P[j - 1].z + a * P[j].z;
            P[j].w = b * P[j - 1].w + a * P[j].w;
        }
    }
}

inline __attribute__((always_inline)) void DeBoor(int d, const double* u, double t, Hom* P,
                                                  int last) {
    DeBoorLevels(d, u, t, P, 1, last);
}

inline void DeBoor(int d, const double* u, double t, Hom* P) { DeBoor(d, u, t, P, d); }

inline Hom Scaled(const Hom& a, double s) { return Hom{a.x * s, a.y * s, a.z * s, a.w * s}; }

// One span's homogeneous polynomial as Taylor coefficients about the span's
// middle, for evaluation in increasing parameter order: while t stays inside
// [lo, hi) a point costs d multiply-adds per coordinate.
struct SpanCache {
    static constexpr int kHighestDegree = 5;  // above it the power form loses digits

    int span = 0;
    double lo = 1.0, hi = 0.0;  // empty until built
    double mid = 0.0;
    int degree = 0;
    Hom c[kOrder];

    int missed = -1;  // the span of the last evaluation outside the cache

    // The distance from the middle first: in random order t >= lo alone
    // would mispredict half the time.
    bool Holds(double t) const {
        return std::fabs(t - mid) <= 0.5 * (hi - lo) && t >= lo && t < hi;
    }
    void Clear() { lo = 1.0, hi = 0.0, missed = -1; }
    // Worth building for span k: two evaluations outside the cache in a row
    // fell into k. Random order rarely does; in increasing order the second
    // point of each span builds it.
    bool Wanted(int k) {
        const bool wanted = k == missed;
        missed = k;
        return wanted;
    }

    // From the span's control points P (d + 1) and knots u (2d): derivative
    // control points level by level, each derivative evaluated at the middle
    // by de Boor, divided by j!.
    __attribute__((noinline)) void Build(int d, const double* u, const Hom* P, int k) {
        Hom level[kOrder], work[kOrder];
        for (int i = 0; i <= d; ++i) level[i] = P[i];
        mid = 0.5 * (u[d - 1] + u[d]);
        double factorial = 1.0;
        for (int j = 0; j <= d; ++j) {
            if (j > 0) {
                factorial *= j;
                for (int i = 0; i <= d - j; ++i) {
                    const double gap = u[i + d] - u[i + j - 1];
                    const double f = gap != 0.0 ? (d - j + 1) / gap : 0.0;
                    level[i] =
                        Hom{(level[i + 1].x - level[i].x) * f, (level[i + 1].y - level[i].y) * f,
                            (level[i + 1].z - level[i].z) * f, (level[i + 1].w - level[i].w) * f};
                }
            }
            const int p = d - j;
            for (int i = 0; i <= p; ++i) work[i] = level[i];
            DeBoor(p, u + j, mid, work);
            c[j] = Scaled(work[p], 1.0 / factorial);
        }
        degree = d;
        span = k;
        lo = u[d - 1];
        hi = u[d];
    }

    // The value and derivatives 1 ... count (at most 2) at t by Horner.
    void Evaluate(double t, int count, Hom* out) const {
        const double s = t - mid;
        Hom v = c[degree], dv = {0, 0, 0, 0}, d2v = {0, 0, 0, 0};
        for (int j = degree - 1; j >= 0; --j) {
            if (count >= 2) d2v = Axpy(d2v, s, dv);
            if (count >= 1) dv = Axpy(dv, s, v);
            v = Axpy(v, s, c[j]);
        }
        out[0] = v;
        if (count >= 1) out[1] = dv;
        if (count >= 2) out[2] = Scaled(d2v, 2.0);
    }

  private:
    // a s + b, coordinate by coordinate.
    static Hom Axpy(const Hom& a, double s, const Hom& b) {
        return Hom{a.x * s + b.x, a.y * s + b.y, a.z * s + b.z, a.w * s + b.w};
    }
};

}  // namespace nurbs_kernel
