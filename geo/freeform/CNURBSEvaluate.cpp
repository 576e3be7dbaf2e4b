#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "geo/base/CControlPoints.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/NurbsKernel.h"

using nurbs_kernel::Hom;
using nurbs_kernel::kOrder;

namespace {

constexpr int kHighestDerivative = 2;
constexpr int kMaxDegree = CKnots::kMaxDegree;

inline double Inverse(double gap) { return gap != 0.0 ? 1.0 / gap : 0.0; }

inline Hom Difference(const Hom& b, const Hom& a, double f) {
    return Hom{(b.x - a.x) * f, (b.y - a.y) * f, (b.z - a.z) * f, (b.w - a.w) * f};
}

// d(d − 1) times the second difference of the three points A, B, C of de Boor's
// level d − 2 (blossom values with the knot pairs u[d−2 ... d+1] two by two).
Hom SecondDerivative(int d, const double* u, const Hom* ABC) {
    const Hom rise = Difference(ABC[1], ABC[0], Inverse(u[d] - u[d - 2]));
    const Hom next = Difference(ABC[2], ABC[1], Inverse(u[d + 1] - u[d - 1]));
    return Difference(next, rise, d * (d - 1) * Inverse(u[d] - u[d - 1]));
}

// Where one evaluation reads from: the curve's data and the span found.
struct Span {
    const CControlPoints& points;
    const CRealArray* weights;
    const CKnots& knots;
    int index;
    nurbs_kernel::SpanCache* cache;  // may be null
};

// The span's homogeneous value and derivatives 1 ... count at t, all by de
// Boor on its control points: the second derivative from level d − 2, the
// first from the two points of level d − 1, whose blend is the value. D is
// the degree, so the loads and loops unroll.
template <int D>
void SpanJet(const Span& span, double t, int count, Hom* out) {
    constexpr int d = D;
    Hom P[d + 1];
    double u[2 * d];
    nurbs_kernel::LoadPoints(span.points, span.weights, d, span.index, P);
    nurbs_kernel::LoadKnots(span.knots, d, span.index, u);
    if (span.cache && span.cache->Wanted(span.index)) span.cache->Build(d, u, P, span.index);
    if (count == 0) {
        nurbs_kernel::DeBoor(d, u, t, P, d);
        out[0] = P[d];
        return;
    }
    const int before = count >= 2 && d >= 2 ? d - 2 : d - 1;
    nurbs_kernel::DeBoorLevels(d, u, t, P, 1, before);
    if (count >= 2) out[2] = d >= 2 ? SecondDerivative(d, u, P + d - 2) : Hom{0, 0, 0, 0};
    nurbs_kernel::DeBoorLevels(d, u, t, P, before + 1, d - 1);
    const Hom& a = P[d - 1];
    const Hom& b = P[d];
    const double inverse = Inverse(u[d] - u[d - 1]);
    const double alpha = (t - u[d - 1]) * inverse;
    const double beta = 1.0 - alpha;
    out[0] = Hom{beta * a.x + alpha * b.x, beta * a.y + alpha * b.y, beta * a.z + alpha * b.z,
                 beta * a.w + alpha * b.w};
    out[1] = Difference(b, a, d * inverse);
}

using JetFunction = void (*)(const Span&, double, int, Hom*);

template <int... D>
constexpr std::array<JetFunction, kOrder> JetTable(std::integer_sequence<int, D...>) {
    return {nullptr, &SpanJet<D + 1>...};
}

constexpr std::array<JetFunction, kOrder> kSpanJets =
    JetTable(std::make_integer_sequence<int, kMaxDegree>());

}  // namespace

long CNURBS::EvaluateHomogeneous(double t, int count, Hom* out) const {
    if (m_cache && m_cache->Holds(t)) {
        m_cache->Evaluate(t, count, out);
        return GEO_OK;
    }
    if (!m_knots || !m_points || m_points->Size() == 0) return GEO_INVALID_DATA;
    int span = 0;
    const long status = m_knots->FindSpan(t, span);
    if (status != GEO_OK) return status;
    const int d = m_knots->Degree();
    if (d < 1 || d > kMaxDegree) return GEO_INVALID_DATA;
    if (d <= nurbs_kernel::SpanCache::kHighestDegree && !m_cache)
        m_cache = new (std::nothrow) nurbs_kernel::SpanCache();
    nurbs_kernel::SpanCache* cache =
        d <= nurbs_kernel::SpanCache::kHighestDegree ? m_cache : nullptr;
    kSpanJets[d](Span{*m_points, m_weights, *m_knots, span, cache}, t, count, out);
    return GEO_OK;
}

void CNURBS::InvalidateCache() const {
    if (m_cache) m_cache->Clear();
}

long CNURBS::EvaluateRational(double t, C3Point& point, double& weight) const {
    Hom h;
    const long status = EvaluateHomogeneous(t, 0, &h);
    if (status != GEO_OK) return status;
    point = C3Point(h.x, h.y, h.z);
    weight = h.w;
    return GEO_OK;
}

long CNURBS::Evaluate(double t, C3Point& point) const {
    Hom h;
    const long status = EvaluateHomogeneous(t, 0, &h);
    if (status != GEO_OK) return status;
    point = C3Point(h.x, h.y, h.z);
    if (m_weights) point = point / h.w;
    return GEO_OK;
}

// The quotient rule on the homogeneous derivatives A(k), w(k): C = A / w,
// C' = (A' − w' C) / w, C'' = (A'' − 2 w' C' − w'' C) / w.
long CNURBS::EvaluateDerivatives(double t, int count, C3Point* values) const {
    if (count < 0 || count > kHighestDerivative) return GEO_NOT_SUPPORTED;
    Hom A[kHighestDerivative + 1];
    const long status = EvaluateHomogeneous(t, count, A);
    if (status != GEO_OK) return status;
    for (int k = 0; k <= count; ++k) values[k] = C3Point(A[k].x, A[k].y, A[k].z);
    if (!m_weights) return GEO_OK;
    const double w = A[0].w;
    values[0] = values[0] / w;
    if (count >= 1) values[1] = (values[1] - values[0] * A[1].w) / w;
    if (count >= 2) values[2] = (values[2] - values[1] * (2.0 * A[1].w) - values[0] * A[2].w) / w;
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
