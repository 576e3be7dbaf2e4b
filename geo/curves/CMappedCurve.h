#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

class CRealFunction;

// Another curve re-parameterised by a real function f: point(u) =
// curve(f(u)) over f's domain (the arc-length curves of GetArcLengthCurve
// are mapped curves). The curve is not owned; the mapping is owned and
// deleted with this object.
//
// Promises: EvaluateTangent multiplies the curve's derivative by f'(u).
// Refuses: second derivatives (the mapping offers no f'', so
// EvaluateDerivatives stays GEO_NOT_SUPPORTED); a null curve or mapping answers
// GEO_OUT_OF_RANGE from every evaluation. A mapping that cannot be cloned
// makes Clone return null.
class KV_API CMappedCurve : public CCurve {
  public:
    // Takes ownership of mapping.
    CMappedCurve(const CCurve* curve, CRealFunction* mapping);
    CMappedCurve(const CMappedCurve&) = delete;
    CMappedCurve& operator=(const CMappedCurve&) = delete;
    ~CMappedCurve() override;

    const CCurve* GetCurve() const { return m_curve; }
    const CRealFunction* GetMapping() const { return m_mapping; }

    CCurve* Clone() const override;
    // The mapping's domain and period.
    double Start() const override;
    double End() const override;
    double Period() const override;
    long EvaluateTangent(double u, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double u, C3Point& point) const override;
    CURVETYPE Type() const override;

  private:
    const CCurve* m_curve;     // the curve shown (not owned)
    CRealFunction* m_mapping;  // parameter map u -> t (owned)
};
