#pragma once

#include "geo/base/CRealFunction.h"
#include "geo/base/KvExport.h"

// The straight line through (start, a) and (end, b), extrapolated outside the
// domain. A domain shorter than 1e-9 has no slope: evaluation then gives the
// value a (derivative 0) and -1.
class KV_API CLinearFunction : public CRealFunction {
  public:
    // The identity on [0, 1].
    CLinearFunction();
    CLinearFunction(double start, double end, double a, double b);
    CLinearFunction(const CLinearFunction& other);
    CLinearFunction& operator=(const CLinearFunction& other);
    ~CLinearFunction() override;

    // A new copy, or null when it cannot be allocated.
    CRealFunction* Clone() const override;
    long EvaluateDerivative(double t, double& value, double& derivative) const override;
    long EvaluateValue(double t, double& value) const override;

  private:
    double m_a;  // value at the domain start
    double m_b;  // value at the domain end
};
