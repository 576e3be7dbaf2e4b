#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

// Another curve seen through a transform: point(t) = transform(curve(t)).
// Neither the curve nor the transform is owned; both must outlive this
// object (and its clones, which share them).
//
// Promises: the domain, period and planarity are the curve's; derivatives
// (EvaluateTangent, EvaluateDerivatives) map through the transform's vector
// mapping, so the solvers and the curvature work on a transformed curve when
// the transform is affine.
// Refuses: a null curve or transform (GEO_OUT_OF_RANGE at construction, and
// from every evaluation); derivatives through a transform that maps no
// vectors (a non-affine one, GEO_NOT_SUPPORTED).
class KV_API CTransformedCurve : public CCurve {
  public:
    CTransformedCurve(const CCurve* curve, const CTransform* transform, long& status);
    CTransformedCurve(const CTransformedCurve& other);
    CTransformedCurve& operator=(const CTransformedCurve& other);
    ~CTransformedCurve() override;

    const CCurve* GetCurve() const { return m_curve; }
    const CTransform* GetTransform() const { return m_transform; }

    CCurve* Clone() const override;
    double Start() const override;
    double End() const override;
    double Period() const override;
    // values[0] the mapped point, values[1..count] the mapped derivatives.
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override;
    int Planar() const override;

  private:
    const CCurve* m_curve;          // the curve shown (not owned)
    const CTransform* m_transform;  // the transform applied (not owned)
};
