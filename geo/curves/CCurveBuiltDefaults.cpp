// The CCurve defaults built on other classes: the offset curve, the NURBS
// approximation, the transformed copy, the arc-length curve, and the
// crossings found by curve-pair intersection (self-intersections and the
// nearest crossings with a line probe). Curves with exact forms of their own
// override them. The flattening knots are in CCurveFlattening.cpp.

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/CInterceptor.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CMappedCurve.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CSpeed.h"
#include "geo/curves/CTransformedCurve.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/COffsetCurve.h"
#include "geo/freeform/CRationalFunction.h"

namespace {

constexpr double kMinNormal = 1e-9;         // a shorter normal turns no tangent
constexpr int kArcLengthSteps = 32;         // equal parameter steps sampled for arc length
constexpr double kDistinctCrossing = 1e-9;  // a self-crossing's parameters differ by more
constexpr double kProbeTolerance = 1e-9;    // crossings with a line probe

// Arc length s[i] from `from` to t[i] and the slope dt/ds = 1 / speed at
// t[i], for the 33 parameters of 32 equal steps over [from, to]. A zero
// speed gives an infinite slope, which the function refuses.
long ArcLengthSamples(const CCurve& curve, double from, double to, CRealArray& s, CRealArray& t,
                      CRealArray& slopes) {
    CSpeed speed(curve);
    double length = 0.0;
    long status = GEO_OK;
    for (int i = 0; i <= kArcLengthSteps && status == GEO_OK; ++i) {
        const double u = i == kArcLengthSteps ? to : from + i * ((to - from) / kArcLengthSteps);
        if (i > 0) {
            double piece = 0.0;
            status = curve.Integrate(speed, t[i - 1], u, piece);
            length += piece;
        }
        C3Point p, d;
        if (status == GEO_OK) status = curve.EvaluateTangent(u, p, d);
        if (status == GEO_OK) status = s.Add(length);
        if (status == GEO_OK) status = t.Add(u);
        if (status == GEO_OK) status = slopes.Add(1.0 / std::sqrt(d.Dot(d)));
    }
    return status;
}

}  // namespace

long CCurve::GetArcLengthCurve(double from, double to, CCurve*& result) const {
    result = nullptr;
    CRealArray s, t, slopes;
    long status = ArcLengthSamples(*this, from, to, s, t, slopes);
    if (status != GEO_OK) return status;
    CRationalFunction* map = new (std::nothrow) CRationalFunction(s, t, slopes, status);
    if (!map) return GEO_NO_MEMORY;
    if (status != GEO_OK) {
        delete map;
        return status;
    }
    CMappedCurve* mapped = new (std::nothrow) CMappedCurve(this, map);
    if (!mapped) {
        delete map;
        return GEO_NO_MEMORY;
    }
    result = mapped;
    return GEO_OK;
}

long CCurve::GetTransformed(CTransform& transform, CCurve*& result) const {
    result = nullptr;
    long status = GEO_OK;
    if (AffineInvariant() && transform.Affine()) {
        CCurve* copy = Clone();
        if (!copy) return GEO_NO_MEMORY;
        status = copy->Transform(transform);
        if (status != GEO_OK) {
            delete copy;
            return status;
        }
        result = copy;
        return GEO_OK;
    }
    CTransformedCurve* shown = new (std::nothrow) CTransformedCurve(this, &transform, status);
    if (!shown) return GEO_NO_MEMORY;
    if (status != GEO_OK) {
        delete shown;
        return status;
    }
    result = shown;
    return GEO_OK;
}

long CCurve::SelfIntersect(CRealArray& params, double tolerance) {
    params.SetSize(0);
    CRealArray seeds;
    long status = GetSeedParameters(seeds, nullptr, nullptr);
    if (status != GEO_OK) return status;
    for (int i = 0; i < seeds.Size(); ++i) {
        for (int j = 0; j < seeds.Size(); ++j) {
            if (i == j) continue;
            double a = 0.0, b = 0.0;
            status = SolveIntersection(this, this, seeds[i], seeds[j], a, b, tolerance);
            if (status == GEO_NO_RESULT) continue;
            if (status != GEO_OK) return status;
            if (!(std::fabs(a - b) > kDistinctCrossing)) continue;
            status = params.AddSort(a);
            if (status == GEO_OK) status = params.AddSort(b);
            if (status != GEO_OK) return status;
        }
    }
    return GEO_OK;
}

long CCurve::NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                              double* farthestAhead, double* nearestBehind,
                              double* farthestBehind) {
    long status = GEO_OK;
    // The probe rule of the polylines, fed with crossings instead of edges.
    const CPolyLine noEdges;
    CNearestPolyIntercept rule(noEdges, probe, keepZero, nearestAhead, farthestAhead, nearestBehind,
                               farthestBehind, status);
    if (status != GEO_OK) return status;
    // Crossings with the probe's carrier line, as the polyline and NURBS
    // probes take them: a ray or a segment as probe still reports what lies
    // behind its origin or past its end, so the outputs of one boundary made
    // of several curve classes agree. Same parameters: origin + r velocity.
    CUnboundedLine carrier(probe.Origin(), probe.Velocity());
    CRealArray onProbe, onCurve;
    status = IntersectCurves(&carrier, this, onProbe, onCurve, kProbeTolerance);
    for (int i = 0; i < onProbe.Size() && status == GEO_OK; ++i)
        status = rule.OnIntercept(onProbe[i], 0.0);
    return status;
}
long CCurve::Approximate(double tolerance, CCurve*& result) const {
    result = nullptr;
    long status = GEO_OK;
    CNURBS* approximation = new (std::nothrow) CNURBS(*this, tolerance, status);
    if (!approximation) return GEO_NO_MEMORY;
    if (status != GEO_OK) {
        delete approximation;
        return status;
    }
    result = approximation;
    return GEO_OK;
}

long CCurve::Offset(double distance, CCurve*& result, const C3Vector& normal) const {
    result = nullptr;
    if (!std::isfinite(distance)) return GEO_OUT_OF_RANGE;
    if (!(normal.AsPoint().Length() >= kMinNormal)) return GEO_DEGENERATE;
    COffsetCurve* offset = new (std::nothrow) COffsetCurve(this, distance, &normal);
    if (!offset) return GEO_NO_MEMORY;
    result = offset;
    return GEO_OK;
}
