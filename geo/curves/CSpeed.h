#pragma once

#include "geo/base/CRealFunction.h"
#include "geo/base/KvExport.h"

class CCurve;

// The speed |Q'(t)| of a curve as a real function on the curve's domain; the
// integrand of arc lengths.
//
// Promises: EvaluateValue gives the Euclidean length of the curve's first
// derivative (EvaluateTangent), with the curve's status.
// Refuses: derivatives of the speed (GEO_NOT_SUPPORTED). The curve is not owned and must
// outlive the function.
class KV_API CSpeed : public CRealFunction {
  public:
    explicit CSpeed(const CCurve& curve);
    CSpeed(const CSpeed& other);
    CSpeed& operator=(const CSpeed& other);
    ~CSpeed() override;

    CRealFunction* Clone() const override;
    long EvaluateValue(double t, double& value) const override;

    const CCurve* Curve() const { return m_curve; }

  private:
    const CCurve* m_curve;  // not owned
};
