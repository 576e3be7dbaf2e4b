#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CRay.h"

// A line through an origin along a direction, restricted to the parameter
// interval [lower, upper]: point(t) = origin + t direction. A bound at -1e30
// or 1e30 leaves that end open; built from origin and direction the line is
// open at both ends.
//
// Promises: like CRay, every operation uses the stored direction. With both
// bounds finite it behaves as the segment between its end points (length,
// area term, polyline edges, visitors).
// Refuses: a domain narrower than 1e-9 (SetDomain -1), trims that would
// invert the domain (GEO_NOT_SUPPORTED); at an open end: the end point, length, area and
// polyline edges (GEO_NO_RESULT). The bounds are not part of the byte form.
class KV_API CUnboundedLine : public CRay {
  public:
    // Zero origin and direction, domain [0, 0].
    CUnboundedLine();
    // Domain [-1e30, 1e30].
    CUnboundedLine(const C3Point& origin, const C3Point& direction);
    // Domain [-1e30, 1e30], far-point cache set to the given corners.
    CUnboundedLine(const C3Point& origin, const C3Point& direction, C3Point lowerLeft,
                   C3Point upperRight);
    // Keeps bounds, origin and direction; the far-point cache is not copied.
    CUnboundedLine(const CUnboundedLine& other);
    CUnboundedLine& operator=(const CUnboundedLine& other);
    ~CUnboundedLine() override;

    CCurve* Clone() const override;
    double Start() const override;
    double End() const override;
    CURVETYPE Type() const override;
    // The general rule: 1 when t lies in [lower, upper] (snapped within 1e-9).
    int PullIntoDomain(double& t) const override;
    int Degenerate() const override;
    // The points at both bounds (1e30 along the direction at an open end),
    // tight or not.
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    long UpdateTightExtents(int skipStart, CExtents& box,
                            const CTransform* transform) const override;
    long Length(double& length) const override;
    long UpdateAreaIntegral(double& area, C3Point* normal) const override;
    long Linearize(double tolerance, const CTransform* transform,
                   CLinearizeSink& sink) const override;
    // -1 unless to - 1e-9 > from.
    long SetDomain(double from, double to) override;
    long TrimStart(double t) override;
    long TrimEnd(double t) override;
    // Direction negated, domain mirrored to [-upper, -lower].
    long Reverse() override;
    long AcceptGeneric(CCurveVisitor& visitor) override;
    long Accept(CCurveVisitor& visitor) override;
    long GetStartPoint(C3Point& point) const override;
    long GetEndPoint(C3Point& point) const override;
    long GetPolylineEdges(C3Point* points, double* params, int& count) override;
    // Fills each finite end; GEO_NO_RESULT when an end is open.
    long GetEnds(C3Point& start, C3Point& end) const override;

    // Does nothing; 0.
    int ExtendTo(const C3Point& point, int flag);

  private:
    double m_lower;  // lower parameter bound, -1e30 when open
    double m_upper;  // upper parameter bound, 1e30 when open
};
