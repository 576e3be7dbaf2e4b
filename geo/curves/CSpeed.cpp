/*
 * A real function whose value at t is the length of a curve's first derivative, taken from
 * EvaluateTangent; its domain is fixed at construction from the curve's Start and End. The curve
 * is only pointed to, and copies and clones point to the same curve.
 */
#include "geo/curves/CSpeed.h"

#include <cmath>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/curves/CCurve.h"

CSpeed::CSpeed(const CCurve& curve) : CRealFunction(curve.Start(), curve.End()), m_curve(&curve) {}

CSpeed::CSpeed(const CSpeed& other) : CRealFunction(other), m_curve(other.m_curve) {}

CSpeed& CSpeed::operator=(const CSpeed& other) {
    CRealFunction::operator=(other);
    m_curve = other.m_curve;
    return *this;
}

CSpeed::~CSpeed() = default;

CRealFunction* CSpeed::Clone() const { return new (std::nothrow) CSpeed(*this); }

long CSpeed::EvaluateValue(double t, double& value) const {
    C3Point point;
    C3Point derivative;
    const long status = m_curve->EvaluateTangent(t, point, derivative);
    if (status != GEO_OK) return status;
    // E.g. a derivative of (3,4,0) gives speed 5.
    value = std::sqrt(derivative.x * derivative.x + derivative.y * derivative.y +
                      derivative.z * derivative.z);
    return GEO_OK;
}
