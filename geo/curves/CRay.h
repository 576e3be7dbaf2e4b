#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CLine.h"

// A half-line from an origin along a direction (not normalised), parameter
// domain [0, 1e30]: point(t) = origin + t direction.
//
// Promises: every operation that a segment answers from end - start uses the
// stored direction instead (tangent, derivatives, nearest point, offset), so
// a ray behaves as the half-line it describes. Parameters of magnitude 1e30
// or more are refused with GEO_OUT_OF_RANGE.
// Refuses: what needs an end point or a finite length: GetEndPoint (GEO_NO_RESULT),
// Length, UpdateAreaIntegral, Reverse, GetPolylineEdges, the equal-spacing
// samplers, TrimEnd and Trim (GEO_NOT_SUPPORTED); visitors (GEO_NOT_SUPPORTED). The cursor-only
// byte-buffer constructor trusts the caller to provide 52 bytes; bytes of
// unknown origin go through the bounded (cursor, end) form.
class KV_API CRay : public CLine {
  public:
    CRay();
    CRay(const C3Point& origin, const C3Point& direction);
    // Reads 52 bytes: user data, origin, direction (as CLine).
    explicit CRay(unsigned char*& buffer);
    // As above, but never reads at or past end: a short buffer gives GEO_INVALID_DATA, a
    // zero ray and the cursor where it was (as CLine's bounded form).
    CRay(unsigned char*& buffer, const unsigned char* end, long& status);
    // The far-point cache is not copied; it is rebuilt on first use.
    CRay(const CRay& other);
    CRay& operator=(const CRay& other);
    ~CRay() override;

    CCurve* Clone() const override;
    double End() const override;
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override;
    // 1 when t >= 0 (t unchanged).
    int PullIntoDomain(double& t) const override;
    int Degenerate() const override;
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    long UpdateTightExtents(int skipStart, CExtents& box,
                            const CTransform* transform) const override;
    long Length(double& length) const override;
    long UpdateAreaIntegral(double& area, C3Point* normal) const override;
    // The origin (unless the sink holds a current point), then the ray.
    long Linearize(double tolerance, const CTransform* transform,
                   CLinearizeSink& sink) const override;
    long TrimEnd(double t) override;
    long Trim(double from, double to, CCurve*& result) override;
    long Transform(CTransform& transform) override;
    long Reverse() override;
    long Translate(const C3Vector& offset) override;
    long AcceptGeneric(CCurveVisitor& visitor) override;
    long Accept(CCurveVisitor& visitor) override;
    long GetEndPoint(C3Point& point) const override;
    long GetPolylineEdges(C3Point* points, double* params, int& count) override;
    // The ray is its own one slice (index + 1, status GEO_NO_RESULT); nothing is deleted.
    long NextSlice(int& index, CCurve*& slice) override;
    int CoalescedWith(CCurve* other) override;
    long GetPointsWithEqualInterval(int n, CPointArray& points, CRealArray& params) const override;
    long GetPointsWithEqualArcLength(int n, CPointArray& points, CRealArray& params) const override;

    // Fills start; GEO_NO_RESULT (no end point).
    long GetEnds(C3Point& start, C3Point& end) const override;
    // The stored direction.
    C3Point Velocity() const override;
    // direction = point - origin.
    void SetEndPoint(const C3Point& point) override;
    int IsDegenerated() const override;

    // ---- Appended by the ray forms. ----
    // GEO_OUT_OF_RANGE when |t| >= 1e30; else the point, the stored direction and
    // curvature 0.
    virtual long EvaluateRay(double t, C3Point& point, C3Point& direction, double& curvature) const;

    void SetDirection(const C3Point& direction);
    // Far points origin -/+ 4294967295 direction, computed on first use (while
    // both cached points are equal) and kept until the ray is changed.
    C3Point GetPtLL() const;
    C3Point GetPtUR() const;

    // Line operations that move the origin; each also drops the far points.
    void SetOrigin(const C3Point& origin) override;
    void SetStartPoint(const C3Point& point) override;
    long TrimStart(double t) override;
    int ProjectToXYPlane() override;

  protected:
    // Fills the far-point cache when it is still unset.
    void EnsureFarPoints() const;
    // Unsets the far-point cache; every operation that changes the origin or
    // the direction calls it, or later answers would describe the old ray.
    void ResetFarPoints();

    mutable C3Point m_lowerLeft;   // cached far point behind the origin
    mutable C3Point m_upperRight;  // cached far point ahead of the origin
};
