/*
 * Answers geometric queries on a curve: crossings with a probe line, hit testing, tight extents
 * and whether an offset is possible. The intercept queries build a prober object on the curve and
 * line and run it. Hit testing and extents linearise the curve into a cache sink that gathers the
 * result. The offset check samples curvature span by span over the domain from m_start to m_end.
 */
#include <algorithm>
#include <cmath>

#include "geo/base/C3Vector.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CExtents.h"
#include "geo/base/CTransform.h"
#include "geo/freeform/CCache.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/CProber.h"
#include "geo/freeform/FreeformTolerances.h"

using freeform::kWalkPeriods;

namespace {

// For example, a control box 200 wide and 50 high gives a linearisation tolerance of 2.
constexpr double kTightShare = 0.01;  // tight extents linearise to 1/100 of the control box
constexpr double kNoOffset = 1e-9;    // an offset this small always works
constexpr int kOffsetSamplesPerSpan = 8;

}  // namespace

long CNURBS::CountIntercepts(const CLine& probe, int& count) {
    long status = GEO_OK;
    CNURBSInterceptsCounter counter(*this, probe, status);
    if (status != GEO_OK) return status;
    status = counter.Run();
    // The count is added to rather than reset, so a caller can sum crossings over several curves.
    if (status == GEO_OK) count += counter.Size();
    return status;
}

long CNURBS::NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                              double* farthestAhead, double* nearestBehind,
                              double* farthestBehind) {
    long status = GEO_OK;
    CNearestIntercept nearest(*this, probe, keepZero, nearestAhead, farthestAhead, nearestBehind,
                              farthestBehind, status);
    if (status != GEO_OK) return status;
    return nearest.Run();
}

int CNURBS::HitTest(const C3Point& point, double tolerance) const {
    CHitTestCache cache(*this, point, tolerance);
    // The hit is read from what the cache collected while linearising at the same tolerance.
    Linearize(tolerance, nullptr, cache);
    return cache.Hit();
}

// The samples of a linearisation at a hundredth of the control box, with the
// x and y extremes between them solved for exactly.
long CNURBS::TightExtents(CExtents& box, const CTransform* transform) const {
    CExtents control;
    for (int i = 0; i < ControlPointCount(); ++i) control.AddPoint(ControlPoint(i), transform);
    const double tolerance =
        std::max(control.MaxX() - control.MinX(), control.MaxY() - control.MinY()) * kTightShare;
    // Coincident control points in x and y give a zero tolerance, which is reported as degenerate.
    if (!(tolerance > 0.0)) return GEO_DEGENERATE;
    CNURBSExtentsCache cache(*this, transform, box);
    return Linearize(tolerance, transform, cache);
}

long CNURBS::CheckOffset(double distance, const C3Vector& normal) const {
    if (std::fabs(distance) <= kNoOffset) return GEO_OK;
    if (!m_knots || m_knots->Count() == 0) return GEO_INVALID_DATA;
    int span = 0;
    long status = m_knots->FindSpan(m_start, span);
    // Caps the walk at kWalkPeriods passes over the knots, so a wrapping range still ends.
    const int limit = span + m_knots->Count() * kWalkPeriods + 1;
    for (double a = m_start; status == GEO_OK && a < m_end && span < limit; ++span) {
        const double b = std::min(m_end, m_knots->Knot(span + 1));
        // Samples j = 0 to 8 include both ends of each span.
        for (int j = 0; j <= kOffsetSamplesPerSpan && status == GEO_OK && b > a; ++j) {
            const double t = a + (b - a) * j / kOffsetSamplesPerSpan;
            C3Point point;
            C3Vector tangent;
            double curvature = 0.0;
            status = EvaluateCurvature(t, point, tangent, curvature, nullptr, &normal);
            // Fails when the signed curvature and distance together exceed the radius. For
            // example, curvature 0.5 (radius 2) with distance 3 gives 1.5 > 1.
            if (status == GEO_OK && curvature * distance > 1.0) return GEO_OUT_OF_TOLERANCE;
        }
        // The max keeps a from moving backward.
        a = std::max(a, b);
    }
    return status;
}
