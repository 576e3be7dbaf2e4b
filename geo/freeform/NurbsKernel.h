#pragma once

// The evaluation steps every NURBS algorithm shares (internal, not
// exported): loading one span's homogeneous control points and running de
// Boor's triangle on them. Tables are fixed at degree 12; nothing allocates.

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
    const double* w = weights ? weights->GetData() : nullptr;
    for (int j = 0; j <= d; ++j) {
        const int i = Wrap(span - d + j, n);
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

// de Boor's triangle at t on P[0 ... d] (overwritten); the result in P[d].
inline void DeBoor(int d, const double* u, double t, Hom* P) {
    for (int r = 1; r <= d; ++r) {
        for (int j = d; j >= r; --j) {
            const double lo = u[j - 1];
            const double denominator = u[j + d - r] - lo;
            const double a = denominator != 0.0 ? (t - lo) / denominator : 0.0;
            const double b = 1.0 - a;
            P[j].x = b * P[j - 1].x + a * P[j].x;
            P[j].y = b * P[j - 1].y + a * P[j].y;
            P[j].z = b * P[j - 1].z + a * P[j].z;
            P[j].w = b * P[j - 1].w + a * P[j].w;
        }
    }
}

}  // namespace nurbs_kernel
