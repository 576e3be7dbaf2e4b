#include "geo/freeform/COffsetCurve.h"

#include <cmath>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"

namespace {

constexpr double kMinSide = 1e-9;             // shorter N x P' has no side to offset to
constexpr double kCuspCurvature = 1e30;       // curvature reported at a cusp of the offset
const C3Point kDefaultNormal(0.0, 0.0, 1.0);  // the xy plane, counter-clockwise

}  // namespace

COffsetCurve::COffsetCurve()
    : m_base(nullptr), m_distance(0.0), m_normal(kDefaultNormal), m_start(0.0), m_end(0.0) {}

COffsetCurve::COffsetCurve(const CCurve* base, double distance, const C3Vector* normal)
    : m_base(base),
      m_distance(distance),
      m_normal(normal ? normal->AsPoint() : kDefaultNormal),
      m_start(base ? base->Start() : 0.0),
      m_end(base ? base->End() : 0.0) {}

COffsetCurve::COffsetCurve(const COffsetCurve& other) = default;

COffsetCurve& COffsetCurve::operator=(const COffsetCurve& other) = default;

COffsetCurve::~COffsetCurve() = default;

CCurve* COffsetCurve::Clone() const { return new (std::nothrow) COffsetCurve(*this); }

double COffsetCurve::Period() const { return m_base ? m_base->Period() : 0.0; }

int COffsetCurve::Planar() const { return m_base ? m_base->Planar() : 0; }

long COffsetCurve::CheckUsable() const {
    if (!m_base) return GEO_NOT_SUPPORTED;
    // A distance that is not a number would give points that are not either,
    // reported as success.
    if (!std::isfinite(m_distance)) return GEO_OUT_OF_RANGE;
    return GEO_OK;
}

long COffsetCurve::Side(const C3Point& derivative, C3Point& w, double& length) const {
    w = m_normal.Cross(derivative);
    // Not C3Point::Length, which reads lengths below about 3e-8 as zero.
    length = std::sqrt(w.Dot(w));
    // Written so that a length that is not a number is refused too.
    return length >= kMinSide ? GEO_OK : GEO_DEGENERATE;
}

long COffsetCurve::Evaluate(double t, C3Point& point) const {
    long status = CheckUsable();
    C3Point p, dp, w;
    if (status == GEO_OK) status = m_base->EvaluateTangent(t, p, dp);
    double length = 0.0;
    if (status == GEO_OK) status = Side(dp, w, length);
    if (status != GEO_OK) return status;
    point = p + w * (m_distance / length);
    return GEO_OK;
}

// The derivative of P + d w / |w| with w = N x P': w' = N x P'', and the unit
// vector's derivative is (w' - w (w . w') / |w|^2) / |w|. For a planar base
// perpendicular to a unit N this is P' + (d / |P'|) N x (P'' - (P'' . u) u).
long COffsetCurve::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    long status = CheckUsable();
    C3Point d[3];
    if (status == GEO_OK) status = m_base->EvaluateDerivatives(t, 2, d);
    C3Point w;
    double length = 0.0;
    if (status == GEO_OK) status = Side(d[1], w, length);
    if (status != GEO_OK) return status;
    const C3Point dw = m_normal.Cross(d[2]);
    const double scale = m_distance / length;
    point = d[0] + w * scale;
    derivative = d[1] + (dw - w * (w.Dot(dw) / (length * length))) * scale;
    return GEO_OK;
}

// The base's frame moved to the side. f = 1 - k d is the ratio of the
// offset's speed to the base's, k the base's turn about N (the caller's
// normal may point the other way). Where f < 0 the offset runs backwards:
// the tangent is turned round to the direction of travel, and the signed
// curvature with it, so that the centre of curvature P + (N x T) / curvature
// stays the true one.
long COffsetCurve::EvaluateCurvature(double t, C3Point& point, C3Vector& unitTangent,
                                     double& curvature, double* speed,
                                     const C3Vector* normal) const {
    long status = CheckUsable();
    double k = 0.0;
    double baseSpeed = 0.0;
    if (status == GEO_OK)
        status = m_base->EvaluateCurvature(t, point, unitTangent, k, &baseSpeed, normal);
    if (status != GEO_OK) return status;
    const C3Point u = unitTangent.AsPoint();
    C3Point w;
    double length = 0.0;
    status = Side(u, w, length);
    if (status != GEO_OK) return status;
    point += w * (m_distance / length);

    const C3Point n = normal ? normal->AsPoint() : kDefaultNormal;
    const double turn = n.Dot(m_normal) < 0.0 ? -k : k;
    const double f = 1.0 - turn * m_distance;
    double s = 0.0;
    if (std::fabs(k) > std::fabs(f) * kCuspCurvature) {
        curvature = k * f > 0.0 ? kCuspCurvature : -kCuspCurvature;
    } else {
        curvature = k / f;
        s = baseSpeed * f;
        if (s < 0.0) {
            unitTangent = -u;
            curvature = -curvature;
            s = -s;
        }
    }
    if (speed) *speed = s;
    return GEO_OK;
}

long COffsetCurve::GetSeedParameters(CRealArray& seeds, const double* from,
                                     const double* to) const {
    if (!m_base) return GEO_NOT_SUPPORTED;
    const double a = from ? *from : m_start;
    const double b = to ? *to : m_end;
    return m_base->GetSeedParameters(seeds, &a, &b);
}

long COffsetCurve::SetDomain(double from, double to) {
    if (!(from <= to)) return GEO_OUT_OF_RANGE;
    m_start = from;
    m_end = to;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

long COffsetCurve::TrimStart(double t) {
    if (!(t < m_end)) return GEO_OUT_OF_RANGE;
    m_start = t;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

long COffsetCurve::TrimEnd(double t) {
    if (!(t > m_start)) return GEO_OUT_OF_RANGE;
    m_end = t;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

// The speed of an offset is the base's speed times 1 - k d, so it has a
// kink wherever the base's curvature does (at a cubic's knots); Gauss
// points placed across such a kink lose their order. The base's Integrate
// reads nothing of the base but its breaks, so it serves any function.
long COffsetCurve::Integrate(CRealFunction& f, double from, double to, double& result) const {
    if (!m_base) return CCurve::Integrate(f, from, to, result);
    return m_base->Integrate(f, from, to, result);
}
