#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

// A straight segment from a start point to an end point, parameter domain
// [0, 1]: point(t) = start + t (end - start).
//
// Promises: closed forms for everything the curve interface asks of a
// segment (nearest point, length, area term, extents, trimming, offset).
// The operations that read the segment's direction go through Origin() and
// Velocity(), so the ray forms derived from it (CRay, CUnboundedLine) use
// their stored direction there. Points and parameters equal within 1e-9 are
// the same; collinearity is judged within 1e-6.
// Refuses: SetDomain (a segment's domain is fixed); a non-affine Transform.
// The cursor-only byte-buffer constructor trusts the caller to provide 52
// bytes; bytes of unknown origin go through the bounded (cursor, end) form.
class KV_API CLine : public CCurve {
  public:
    // Bytes the buffer constructor reads: user data, start, end.
    static constexpr int kBufferReadSize = 52;
    // Bytes Serialize writes: user data, a 32-bit zero, start, end.
    static constexpr int kSerializedSize = 56;

    CLine();
    CLine(const C3Point& start, const C3Point& end);
    // Reads 52 bytes: the 32-bit user data, then the start and end points
    // (three little-endian doubles each); advances the cursor by 52. The
    // caller must provide those 52 bytes; nothing is checked.
    explicit CLine(unsigned char*& buffer);
    // As above, but never reads at or past end: fewer than 52 bytes before
    // end (or a null cursor or end) gives GEO_INVALID_DATA, a zero segment with user
    // data 0 and the cursor where it was.
    CLine(unsigned char*& buffer, const unsigned char* end, long& status);
    // The segment between the end points of any line-family curve; status GEO_OK,
    // or the failing GetStartPoint / GetEndPoint status (a ray has no end
    // point: GEO_NO_RESULT).
    CLine(const CLine& source, long& status);
    CLine(const CLine& other);
    CLine& operator=(const CLine& other);
    ~CLine() override;

    // ---- Overrides of the curve interface. ----
    CCurve* Clone() const override;
    double Start() const override;
    double End() const override;
    double Period() const override;
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override;
    int Complexity() const override;
    int AffineInvariant() const override;
    int Degenerate() const override;
    long MoveEndPoint(int which, const C3Point& point) override;
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    long Length(double& length) const override;
    long UpdateAreaIntegral(double& area, C3Point* normal) const override;
    // Foot of the perpendicular; GEO_NO_RESULT when it falls outside the domain or
    // within 1e-6 of excluded. tolerance is not used.
    long PullBack(C3Point point, C3Point& foot, double& t, double& distance, double tolerance,
                  double excluded) const override;
    int ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                          double& t) const override;
    long Linearize(double tolerance, const CTransform* transform,
                   CLinearizeSink& sink) const override;
    long LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                        CLinearizeSink& sink) const override;
    long GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const override;
    long SetDomain(double from, double to) override;
    long TrimStart(double t) override;
    long TrimEnd(double t) override;
    long Trim(double from, double to, CCurve*& result) override;
    long Transform(CTransform& transform) override;
    long Reverse() override;
    long Translate(const C3Vector& offset) override;
    long Approximate(double tolerance, CCurve*& result) const override;
    long Offset(double distance, CCurve*& result, const C3Vector& normal) const override;
    long Accept(CCurveVisitor& visitor) override;
    int IsAxisAligned(int horizontalOnly, double x) const override;
    long CheckOffset(double distance, const C3Vector& normal) const override;
    long GetStartPoint(C3Point& point) const override;
    long GetEndPoint(C3Point& point) const override;
    long PerpendicularThru(const C3Point& point, const C3Point& near, C3Point& foot,
                           double& t) const override;
    // Adds 1 when the carrier lines meet inside both domains. GEO_NO_RESULT when the
    // probe is parallel or passes within 1e-9 of an end point (cast another
    // probe; count unchanged).
    long CountIntercepts(const CLine& probe, int& count) override;
    long GetPolylineEdges(C3Point* points, double* params, int& count) override;
    // Heap-allocated lines only: on success this line DELETES ITSELF and
    // slice receives a new CUnboundedLine over the same segment (domain
    // [0, 1]) that replaces it; index + 1, status GEO_NO_RESULT. On status GEO_NO_MEMORY (no
    // memory) slice is null, index unchanged and this line stays alive.
    long NextSlice(int& index, CCurve*& slice) override;
    int CoalescedWith(CCurve* other) override;
    CCurve* ProjectTo(const CPlane& plane, const C3Vector* direction,
                      bool planeCoordinates) const override;
    long GetLengthBetween(double from, double to, double& length) const override;
    long GetPointAtArcLength(double s, double& t, C3Point& point) const override;
    long Serialize(unsigned char*& buffer) const override;
    int SerializedSize() const override;

    // ---- Operations the line family appends, in this order. ----
    virtual void SetOrigin(const C3Point& origin);
    virtual C3Point Origin() const;
    // Unit Velocity(), or (1, 0, 0) when that has no direction.
    virtual C3Point Direction() const;
    virtual long GetEnds(C3Point& start, C3Point& end) const;
    // Derivative of the parameterisation: end - start.
    virtual C3Point Velocity() const;
    virtual void SetStartPoint(const C3Point& point);
    virtual void SetEndPoint(const C3Point& point);
    // GEO_DEGENERATE for a line without direction (the point is still set).
    virtual long EvaluateUnitTangent(double t, C3Point& point, C3Point& tangent,
                                     double& curvature) const;
    // Drops z; 1.
    virtual int ProjectToXYPlane();
    // 1 when start and end agree within 1e-6 in every coordinate.
    virtual int IsDegenerated() const;

  protected:
    // The two stored points. The ray forms keep their origin in m_start and
    // their direction (not normalised) in m_end.
    C3Point m_start;  // start point, or origin
    C3Point m_end;    // end point, or direction

    // The collinearity-and-direction merge shared by lines and gaps.
    int CoalesceCollinear(CCurve* other);
    // Reads the 52-byte form into user data, m_start and m_end when it fits
    // before end; GEO_INVALID_DATA (nothing read or changed) when it does not.
    long ReadBounded(unsigned char*& buffer, const unsigned char* end);
};
