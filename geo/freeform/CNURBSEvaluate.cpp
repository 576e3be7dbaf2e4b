#include <cmath>
#include <new>

#include "geo/base/CControlPoints.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/NurbsKernel.h"

using nurbs_kernel::Hom;
using nurbs_kernel::kOrder;

namespace {

constexpr int kHighestDerivative = 2;

// de Boor to the last level but one, then the point and the slope
// d (b − a) / (u_k+1 − u_k) from the two points left. D is the degree when
// known at compile time (the loops unroll), 0 for any degree d.
template <int D>
void PointAndSlope(int d, const double* u, double t, Hom* P, Hom& value, Hom& slope) {
    if (D > 0) d = D;
    nurbs_kernel::DeBoor(d, u, t, P, d - 1);
    const Hom& a = P[d - 1];
    const Hom& b = P[d];
    const double gap = u[d] - u[d - 1];
    const double alpha = gap != 0.0 ? (t - u[d - 1]) / gap : 0.0;
    const double f = gap != 0.0 ? d / gap : 0.0;
    const double beta = 1.0 - alpha;
    value = Hom{beta * a.x + alpha * b.x, beta * a.y + alpha * b.y, beta * a.z + alpha * b.z,
                beta * a.w + alpha * b.w};
    slope = Hom{(b.x - a.x) * f, (b.y - a.y) * f, (b.z - a.z) * f, (b.w - a.w) * f};
}

void Dispatch(int d, const double* u, double t, Hom* P, Hom& value, Hom& slope) {
    switch (d) {
        case 1:
            return PointAndSlope<1>(d, u, t, P, value, slope);
        case 2:
            return PointAndSlope<2>(d, u, t, P, value, slope);
        case 3:
            return PointAndSlope<3>(d, u, t, P, value, slope);
        default:
            return PointAndSlope<0>(d, u, t, P, value, slope);
    }
}

}  // namespace

long CNURBS::EvaluateHomogeneous(double t, double* point, double* derivative) const {
    Hom value, slope;
    if (m_cache && m_cache->Holds(t)) {
        m_cache->Evaluate(t, value, derivative ? &slope : nullptr);
    } else {
        if (!m_knots || !m_points || m_points->Size() == 0) return GEO_INVALID_DATA;
        int span = 0;
        const long status = m_knots->FindSpan(t, span);
        if (status != GEO_OK) return status;
        const int d = m_knots->Degree();
        Hom P[kOrder];
        double u[2 * kOrder];
        nurbs_kernel::LoadPoints(*m_points, m_weights, d, span, P);
        nurbs_kernel::LoadKnots(*m_knots, d, span, u);
        if (d <= nurbs_kernel::SpanCache::kHighestDegree) {
            if (!m_cache) m_cache = new (std::nothrow) nurbs_kernel::SpanCache();
            if (m_cache && m_cache->Wanted(span)) m_cache->Build(d, u, P, span);
        }
        Dispatch(d, u, t, P, value, slope);
    }
    point[0] = value.x, point[1] = value.y, point[2] = value.z, point[3] = value.w;
    if (derivative)
        derivative[0] = slope.x, derivative[1] = slope.y, derivative[2] = slope.z,
        derivative[3] = slope.w;
    return GEO_OK;
}

void CNURBS::InvalidateCache() const {
    if (m_cache) m_cache->Clear();
}

long CNURBS::EvaluateRational(double t, C3Point& point, double& weight) const {
    double h[4];
    const long status = EvaluateHomogeneous(t, h, nullptr);
    if (status != GEO_OK) return status;
    point = C3Point(h[0], h[1], h[2]);
    weight = h[3];
    return GEO_OK;
}

long CNURBS::Evaluate(double t, C3Point& point) const {
    double h[4];
    const long status = EvaluateHomogeneous(t, h, nullptr);
    if (status != GEO_OK) return status;
    point = C3Point(h[0], h[1], h[2]);
    if (m_weights) point = point / h[3];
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

// C' = (A' − w' C) / w from the homogeneous point and slope.
long CNURBS::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    double h[4], dh[4];
    const long status = EvaluateHomogeneous(t, h, dh);
    if (status != GEO_OK) return status;
    point = C3Point(h[0], h[1], h[2]);
    derivative = C3Point(dh[0], dh[1], dh[2]);
    if (m_weights) {
        point = point / h[3];
        derivative = (derivative - point * dh[3]) / h[3];
    }
    return GEO_OK;
}
