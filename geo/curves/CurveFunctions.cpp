/*
 * Defines two real functions of a curve over its domain, which a solver or integrator evaluates in
 * place of the curve itself. CCurl returns the area integrand from the curve's point and tangent.
 * CAngleToTangent returns the tangent-line test from EvaluateDerivatives up to second order, and
 * its value-only form runs the same evaluation and drops the derivative.
 */
#include "geo/curves/CurveFunctions.h"

#include <cmath>
#include <new>

#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"

namespace {

// Derivatives with every coordinate below this have no direction.
constexpr double kNoDirection = 1e-6;
// The status of a tangent condition evaluated where the curve stands still.
constexpr long kNoTangent = 1;

bool Vanishes(const C3Point& v) {
    return std::fabs(v.x) < kNoDirection && std::fabs(v.y) < kNoDirection &&
           std::fabs(v.z) < kNoDirection;
}

}  // namespace

CCurl::CCurl(const CCurve& curve, const C3Point* normal)
    : CRealFunction(curve.Start(), curve.End()),
      m_curve(&curve),
      m_normal(normal ? *normal : C3Point(0, 0, 1)) {}

CCurl::~CCurl() = default;

CRealFunction* CCurl::Clone() const { return new (std::nothrow) CCurl(*this); }

double CCurl::Period() const { return m_curve->Period(); }

long CCurl::EvaluateValue(double t, double& value) const {
    C3Point point;
    C3Point derivative;
    const long status = m_curve->EvaluateTangent(t, point, derivative);
    if (status != GEO_OK) return status;
    value = point.Cross(derivative).Dot(m_normal);
    return GEO_OK;
}

CAngleToTangent::CAngleToTangent(const CCurve& curve, const C3Point& point)
    : CRealFunction(curve.Start(), curve.End()), m_curve(&curve), m_point(point) {}

CAngleToTangent::~CAngleToTangent() = default;

CRealFunction* CAngleToTangent::Clone() const { return new (std::nothrow) CAngleToTangent(*this); }

double CAngleToTangent::Period() const { return m_curve->Period(); }

long CAngleToTangent::EvaluateDerivative(double t, double& value, double& derivative) const {
    C3Point d[3];
    const long status = m_curve->EvaluateDerivatives(t, 2, d);
    if (status != GEO_OK) return status;
    const C3Point offset = d[0] - m_point;
    // d holds the position and the first and second derivatives. The derivative is computed before
    // the tangent check, so it is filled even when status 1 is returned.
    derivative = Vanishes(d[2]) ? 0.0 : offset.CrossZ(d[2]);
    if (Vanishes(d[1])) {
        value = 0.0;
        return kNoTangent;
    }
    value = offset.CrossZ(d[1]);
    return GEO_OK;
}

long CAngleToTangent::EvaluateValue(double t, double& value) const {
    double derivative = 0.0;
    return EvaluateDerivative(t, value, derivative);
}
