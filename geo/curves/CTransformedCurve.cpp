/*
 * Wraps a curve and a transform held by pointer, so each evaluation runs the inner curve and then
 * maps the results: points through ApplyToPoint, derivatives through ApplyToVector. Domain, period
 * and planarity queries pass straight to the inner curve and answer 0 when it is null. The
 * constructor clears both pointers if either is missing, so every later evaluation returns
 * GEO_OUT_OF_RANGE.
 */
#include "geo/curves/CTransformedCurve.h"

#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/CTransform.h"

CTransformedCurve::CTransformedCurve(const CCurve* curve, const CTransform* transform, long& status)
    : m_curve(curve), m_transform(transform) {
    status = GEO_OK;
    // Both pointers are cleared together, so a non-null m_curve implies a non-null m_transform;
    // the evaluations rely on this by checking only m_curve.
    if (!curve || !transform) {
        m_curve = nullptr;
        m_transform = nullptr;
        status = GEO_OUT_OF_RANGE;
    }
}

// The defaulted copy copies the two pointers, so the copy shares the curve and the transform.
CTransformedCurve::CTransformedCurve(const CTransformedCurve& other) = default;

CTransformedCurve& CTransformedCurve::operator=(const CTransformedCurve& other) = default;

CTransformedCurve::~CTransformedCurve() = default;

CCurve* CTransformedCurve::Clone() const { return new (std::nothrow) CTransformedCurve(*this); }

double CTransformedCurve::Start() const { return m_curve ? m_curve->Start() : 0.0; }

double CTransformedCurve::End() const { return m_curve ? m_curve->End() : 0.0; }

double CTransformedCurve::Period() const { return m_curve ? m_curve->Period() : 0.0; }

long CTransformedCurve::EvaluateDerivatives(double t, int count, C3Point* values) const {
    if (!m_curve) return GEO_OUT_OF_RANGE;
    if (count < 0 || !values) return GEO_OUT_OF_RANGE;
    // The curve writes into values first; each entry is then mapped in place
    // (through a copy, since the mappings take in and out separately).
    long status = m_curve->EvaluateDerivatives(t, count, values);
    if (status != GEO_OK) return status;
    const C3Point point = values[0];
    status = m_transform->ApplyToPoint(point, values[0]);
    // The loop stops at the first failing vector mapping; the entries after it keep the
    // untransformed values written by the inner curve.
    for (int i = 1; i <= count && status == GEO_OK; ++i) {
        const C3Point d = values[i];
        status = m_transform->ApplyToVector(d, values[i]);
    }
    return status;
}

long CTransformedCurve::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    if (!m_curve) return GEO_OUT_OF_RANGE;
    C3Point p;
    C3Point d;
    long status = m_curve->EvaluateTangent(t, p, d);
    // The derivative is mapped before the point; whichever mapping fails first sets the returned
    // status.
    if (status == GEO_OK) status = m_transform->ApplyToVector(d, derivative);
    if (status == GEO_OK) status = m_transform->ApplyToPoint(p, point);
    return status;
}

long CTransformedCurve::Evaluate(double t, C3Point& point) const {
    if (!m_curve) return GEO_OUT_OF_RANGE;
    C3Point p;
    const long status = m_curve->Evaluate(t, p);
    return status == GEO_OK ? m_transform->ApplyToPoint(p, point) : status;
}

CURVETYPE CTransformedCurve::Type() const { return TYPE_TRANSFORMED; }

int CTransformedCurve::Planar() const { return m_curve ? m_curve->Planar() : 0; }
