#include <cmath>
#include <memory>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CPlane.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CLine.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace {

constexpr double kParallelToPlane = 0.0003;  // |normal . direction| at or below: no projection
constexpr double kEdgeOn = 1e-6;             // the curve's plane contains the direction
constexpr double kBeyondEnds = 1e-9;         // line parameters this far outside [0, 1] extend it
constexpr int kNewtonSteps = 50;
constexpr double kFlatNewton = 1e-6;  // |f'| at or below: the step fails
constexpr double kMaxStep = 0.1;
constexpr double kDamping = 0.9;
constexpr double kConverged = 1e-6;

// A curve seen edge-on projects to a segment: the line through the first two
// projected points, stretched to every further one beyond its ends.
CCurve* EdgeOnLine(const CControlPoints& projected) {
    if (projected.Size() < 2) return nullptr;
    CLine* line = new (std::nothrow) CLine(projected[0], projected[1]);
    if (!line) return nullptr;
    const C3Point a = projected[0], d = projected[1] - projected[0];
    const double dd = d.Dot(d);
    C3Point lo = a, hi = projected[1];
    double low = 0.0, high = 1.0;
    for (int i = 2; i < projected.Size() && dd > 0.0; ++i) {
        const double s = (projected[i] - a).Dot(d) / dd;
        if (s < low - kBeyondEnds) low = s, lo = projected[i];
        if (s > high + kBeyondEnds) high = s, hi = projected[i];
    }
    line->SetStartPoint(lo);
    line->SetEndPoint(hi);
    return line;
}

}  // namespace

// Projection along a direction is affine, so projecting the Cartesian control
// points (then weighting them again) projects the curve exactly.
CCurve* CNURBS::ProjectTo(const CPlane& plane, const C3Vector* direction,
                          bool planeCoordinates) const {
    if (!m_knots || !m_points) return nullptr;
    const C3Point normal = plane.GetNormal().AsPoint();
    if (direction && std::fabs(normal.Dot(direction->AsPoint())) <= kParallelToPlane)
        return nullptr;
    long status = GEO_OK;
    CControlPoints cartesian(m_points->Size(), status);
    if (status != GEO_OK) return nullptr;
    for (int i = 0; i < m_points->Size(); ++i) cartesian[i] = ControlPoint(i);
    std::unique_ptr<CControlPoints> projected(
        cartesian.ProjectTo(plane, direction, planeCoordinates));
    if (!projected) return nullptr;
    C3Vector curveNormal;
    const C3Point along = direction ? direction->AsPoint() : normal * -1.0;
    if (m_planar && cartesian.IsPlanar(&curveNormal) &&
        curveNormal.AsPoint().Dot(curveNormal.AsPoint()) > 0.0 &&
        std::fabs(along.Dot(curveNormal.AsPoint())) <= kEdgeOn * std::sqrt(along.Dot(along)))
        return EdgeOnLine(*projected);
    for (int i = 0; i < projected->Size(); ++i) (*projected)[i] = (*projected)[i] * Weight(i);
    std::unique_ptr<CKnots> knots(new (std::nothrow) CKnots(*m_knots));
    std::unique_ptr<CRealArray> weights(
        m_weights ? new (std::nothrow) CRealArray(*m_weights, status) : nullptr);
    if (!knots || knots->Count() != m_knots->Count() || (m_weights && !weights) || status != GEO_OK)
        return nullptr;
    CNURBS* result = new (std::nothrow) CNURBS(knots.release(), projected.release(),
                                               weights.release(), m_start, m_end, m_period, status);
    if (result && status != GEO_OK) {
        delete result;
        return nullptr;
    }
    return result;
}

// Damped Newton steps on f(t) = P'(t) . (point − P(t)) in the xy projection,
// seeded at the curve point nearest to near; a periodic parameter is kept
// within the knot domain between steps.
long CNURBS::PerpendicularThru(const C3Point& point, const C3Point& near, C3Point& foot,
                               double& t) const {
    C3Point nearest;
    double distance = 0.0;
    if (GetNearestPoint(near, nearest, t, distance, 0) != GEO_OK) return GEO_NOT_SUPPORTED;
    for (int i = 0; i < kNewtonSteps; ++i) {
        C3Point v[3];
        if (EvaluateDerivatives(t, 2, v) != GEO_OK) return GEO_NOT_SUPPORTED;
        const double gx = point.x - v[0].x, gy = point.y - v[0].y;
        const double f = v[1].x * gx + v[1].y * gy;
        const double df = v[2].x * gx + v[2].y * gy - (v[1].x * v[1].x + v[1].y * v[1].y);
        if (std::fabs(df) <= kFlatNewton) return GEO_NOT_SUPPORTED;
        const double delta = std::fmax(-kMaxStep, std::fmin(kMaxStep, -f / df));
        t += kDamping * delta;
        if (m_period > 0.0) PullIntoDomain(t);
        if (std::fabs(delta) <= kConverged) {
            C3Point derivative;
            return EvaluateTangent(t, foot, derivative) == GEO_OK ? GEO_OK : GEO_NOT_SUPPORTED;
        }
    }
    return GEO_NOT_SUPPORTED;
}
