#pragma once

#include "geo/base/CRealFunction.h"
#include "geo/base/KvExport.h"

class CCurve;
class CRealArray;

// A smooth strictly monotone real function held exactly as the ratio x / y of
// a planar curve whose points are (w f, w, 0): how the library maps one
// parameter onto another (arc length onto curve parameter, for example).
//
// Built from samples (t[i], f[i]) with slopes d[i], it interpolates every
// sample with its slope. The curve is a degree-1 NURBS on the knots t[0],
// t[0], (t[0] + t[1]) / 2, t[1], ..., (t[n-2] + t[n-1]) / 2, t[n-1]: on each
// half interval the function is a ratio of two linear functions, joined with
// a continuous derivative at every knot, so a sample set taken from one such
// ratio (a linear function included) is reproduced everywhere.
//
// Promises: EvaluateValue clamps t into the domain [t[0], t[n-1]];
// EvaluateDerivative does not. The function owns its curve; Clone copies it.
// Refuses: construction gives GEO_OUT_OF_RANGE for fewer than two samples, a
// value or slope array shorter than the parameters, a first slope within
// 1e-9 of zero, slopes of mixed sign (or one within 1e-9 of zero), values
// that do not move by at least 1e-9 in the slopes' direction, parameters that
// do not increase by at least 1e-9, or any sample that is not finite;
// GEO_INVALID_DATA for more than 2500 samples (5000 knots); GEO_NO_MEMORY.
// A function that failed to build has no curve and both evaluations answer
// GEO_NOT_SUPPORTED. Where |y| <= 1e-9 EvaluateValue gives
// GEO_DENOMINATOR_ZERO (value untouched) and EvaluateDerivative
// GEO_SINGULAR.
class KV_API CRationalFunction : public CRealFunction {
  public:
    // No curve (domain [0, 0]).
    CRationalFunction();
    // The interpolant of the first n = params.Size() samples.
    CRationalFunction(const CRealArray& params, const CRealArray& values, const CRealArray& slopes,
                      long& status);
    CRationalFunction(const CRationalFunction&) = delete;
    CRationalFunction& operator=(const CRationalFunction&) = delete;
    ~CRationalFunction() override;

    // Null when it or its curve cannot be allocated.
    CRealFunction* Clone() const override;
    long EvaluateDerivative(double t, double& value, double& derivative) const override;
    long EvaluateValue(double t, double& value) const override;

    // The owned curve, or null.
    const CCurve* Curve() const { return m_curve; }

  private:
    CRationalFunction(const CRationalFunction& other, CCurve* curve);
    long Build(const CRealArray& params, const CRealArray& values, const CRealArray& slopes);

    CCurve* m_curve;  // owned; points (w f, w, 0)
};
