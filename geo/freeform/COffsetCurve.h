#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

class C3Vector;
class CRealArray;

// The curve at a fixed signed distance d from a base curve, evaluated on the
// fly from the base (nothing is approximated): Q(t) = P(t) + d w / |w| with
// w = N x P'(t). A positive distance goes to the left of travel seen from
// the tip of the plane normal N (the tangent turned +90 degrees about N), the
// same side as every exact offset of the library; a counter-clockwise circle
// about N shrinks. Type TYPE_OTHER.
//
// Promises: Evaluate, EvaluateTangent and EvaluateCurvature agree on the
// point for any base curve and any non-zero N, and the derivative is the
// exact derivative of that point. The curvature is exact for a base curve
// lying in a plane perpendicular to N: with k the base curvature and
// f = 1 - k d, it is k / |f| (f < 0: the offset runs backwards, inside the
// evolute; the tangent reported is the direction of travel, and the
// curvature keeps the sign of the turn along it); at a cusp (|k| > |f| 1e30)
// it is +-1e30 (-1e30 when f is exactly 0) with speed 0. Copying shares the
// base; destruction leaves it alone.
// Refuses: GEO_DEGENERATE where N x P' is shorter than 1e-9 (a vanishing
// base tangent, a tangent along N, a zero normal); GEO_OUT_OF_RANGE for a
// distance that is not finite and for reversed domains in the setters;
// GEO_NOT_SUPPORTED without a base curve and for EvaluateDerivatives. Any
// status of the base curve is passed on unchanged. The base must outlive
// this curve.
class KV_API COffsetCurve : public CCurve {
  public:
    // No base, distance 0, normal (0, 0, 1), domain [0, 0].
    COffsetCurve();
    // The base's domain; normal null means (0, 0, 1).
    COffsetCurve(const CCurve* base, double distance, const C3Vector* normal);
    COffsetCurve(const COffsetCurve& other);
    COffsetCurve& operator=(const COffsetCurve& other);
    ~COffsetCurve() override;

    CCurve* Clone() const override;
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    double Period() const override;
    long EvaluateCurvature(double t, C3Point& point, C3Vector& unitTangent, double& curvature,
                           double* speed, const C3Vector* normal) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    int Planar() const override;
    // The base's seeds over [from, to] (null: this curve's ends).
    long GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const override;
    // from == to is allowed.
    long SetDomain(double from, double to) override;
    long TrimStart(double t) override;
    long TrimEnd(double t) override;
    // Over the base's own pieces (a NURBS cuts at its knots): the offset
    // bends where its base does. Without a base, the plain quadrature.
    long Integrate(CRealFunction& f, double from, double to, double& result) const override;

    const CCurve* Base() const { return m_base; }
    double Distance() const { return m_distance; }
    const C3Point& Normal() const { return m_normal; }

  private:
    long CheckUsable() const;
    // The offset direction w = N x derivative and its length; GEO_DEGENERATE
    // when w is shorter than 1e-9.
    long Side(const C3Point& derivative, C3Point& w, double& length) const;

    const CCurve* m_base;  // not owned
    double m_distance;     // signed offset distance d
    C3Point m_normal;      // plane normal N that turns the tangent
    double m_start;        // domain start
    double m_end;          // domain end
};
