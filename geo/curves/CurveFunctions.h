#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CRealFunction.h"
#include "geo/base/KvExport.h"

class CCurve;

// Real functions of a curve that the curve defaults integrate or solve.
// Both take the curve's domain and period; the curve is not owned and must
// outlive the function.

// The area integrand (Q(t) x Q'(t)) . N of a curve Q and a normal N: its
// integral over a closed chain of curves is twice the signed area the chain
// encloses, seen from N's tip.
//
// Promises: the value comes from the curve's EvaluateTangent, with its
// status. Refuses: derivatives (GEO_NOT_SUPPORTED).
class KV_API CCurl : public CRealFunction {
  public:
    // normal null: (0, 0, 1).
    CCurl(const CCurve& curve, const C3Point* normal);
    ~CCurl() override;

    CRealFunction* Clone() const override;
    double Period() const override;
    long EvaluateValue(double t, double& value) const override;

  private:
    const CCurve* m_curve;  // not owned
    C3Point m_normal;       // N
};

// The tangent condition of a point Q: with D = Q(t) - Q, the value
// (D x Q'(t))_z vanishes where the tangent line at t passes through Q (seen
// from +z); its derivative is (D x Q''(t))_z.
//
// Promises: values come from the curve's EvaluateDerivatives(t, 2). Where
// every coordinate of Q'(t) is below 1e-6 in magnitude there is no tangent
// to compare: the value is 0 and the status GEO_DENOMINATOR_ZERO. A second derivative that
// small gives the derivative 0 (FindRoot then stops on a flat derivative).
class KV_API CAngleToTangent : public CRealFunction {
  public:
    CAngleToTangent(const CCurve& curve, const C3Point& point);
    ~CAngleToTangent() override;

    CRealFunction* Clone() const override;
    double Period() const override;
    long EvaluateDerivative(double t, double& value, double& derivative) const override;
    long EvaluateValue(double t, double& value) const override;

  private:
    const CCurve* m_curve;  // not owned
    C3Point m_point;        // Q
};
