#include <cmath>

#include "geo/base/CControlPoints.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/NurbsKernel.h"

using nurbs_kernel::Hom;
using nurbs_kernel::kOrder;

namespace {

constexpr int kHighestDerivative = 2;

}  // namespace

long CNURBS::EvaluateRational(double t, C3Point& point, double& weight) const {
    if (!m_knots || !m_points || m_points->Size() == 0) return GEO_INVALID_DATA;
    int span = 0;
    const long status = m_knots->FindSpan(t, span);
    if (status != GEO_OK) return status;
    const int d = m_knots->Degree();
    Hom P[kOrder];
    double u[2 * kOrder];
    nurbs_kernel::LoadPoints(*m_points, m_weights, d, span, P);
    nurbs_kernel::LoadKnots(*m_knots, d, span, u);
    nurbs_kernel::DeBoor(d, u, t, P);
    point = C3Point(P[d].x, P[d].y, P[d].z);
    weight = P[d].w;
    return GEO_OK;
}

long CNURBS::Evaluate(double t, C3Point& point) const {
    double w = 1.0;
    const long status = EvaluateRational(t, point, w);
    if (status != GEO_OK) return status;
    if (m_weights) point = point / w;
    return GEO_OK;
}

// Homogeneous derivatives A(k), w(k) from the basis derivatives, then the
// quotient rule: C = A / w, C' = (A' − w' C) / w, C'' = (A'' − 2 w' C' − w'' C) / w.
long CNURBS::EvaluateDerivatives(double t, int count, C3Point* values) const {
    if (count < 0 || count > kHighestDerivative) return GEO_NOT_SUPPORTED;
    if (!m_knots || !m_points || m_points->Size() == 0) return GEO_INVALID_DATA;
    int span = 0;
    long status = m_knots->FindSpan(t, span);
    if (status != GEO_OK) return status;
    const int d = m_knots->Degree();
    double N[3][kOrder];
    status = m_knots->BasisFunctions(span, t, N[0], count >= 1 ? N[1] : nullptr,
                                     count >= 2 ? N[2] : nullptr);
    if (status != GEO_OK) return status;
    Hom P[kOrder];
    nurbs_kernel::LoadPoints(*m_points, m_weights, d, span, P);
    Hom A[3] = {};
    for (int k = 0; k <= count; ++k) {
        for (int j = 0; j <= d; ++j) {
            const double b = N[k][j];
            A[k].x += b * P[j].x;
            A[k].y += b * P[j].y;
            A[k].z += b * P[j].z;
            A[k].w += b * P[j].w;
        }
    }
    const double w = A[0].w;
    C3Point c[3];
    c[0] = C3Point(A[0].x, A[0].y, A[0].z) / w;
    if (count >= 1) c[1] = (C3Point(A[1].x, A[1].y, A[1].z) - c[0] * A[1].w) / w;
    if (count >= 2)
        c[2] = (C3Point(A[2].x, A[2].y, A[2].z) - c[1] * (2.0 * A[1].w) - c[0] * A[2].w) / w;
    for (int k = 0; k <= count; ++k) values[k] = c[k];
    return GEO_OK;
}

long CNURBS::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    C3Point values[2];
    const long status = EvaluateDerivatives(t, 1, values);
    if (status != GEO_OK) return status;
    point = values[0];
    derivative = values[1];
    return GEO_OK;
}
