#pragma once

#include <cstdint>

#include "geo/base/CGeoObject.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"

class C3Point;
class C3Vector;
class CExtents;
class CTransform;
class CRealArray;
class CPointArray;
class CRealFunction;
class CGeoObjectArray;
class CKnots;
class CPlane;
class CLine;
class CLinearizeSink;
class CCurveVisitor;

// Kind of a curve as reported by CCurve::Type. The values are part of the
// byte forms and of the curve-pair dispatch; 3 is unused.
enum CURVETYPE : std::int32_t {
    TYPE_LINE = 0,
    TYPE_RAY = 1,
    TYPE_UNBOUNDED_LINE = 2,
    TYPE_ELLIPTICAL_ARC = 4,
    TYPE_NURBS = 5,
    TYPE_POLYLINE = 6,
    TYPE_GAP = 7,
    TYPE_TRANSFORMED = 8,
    TYPE_COMPOSITE = 9,
    TYPE_MAPPED = 10,
    TYPE_OTHER = 11,
};

// Display state a caller attaches to a curve; the library only stores it.
enum VISIBILITY : std::int32_t {
    VISIBILITY_DEFAULT = 0,
};

// The abstract curve: a map from the parameter interval [Start(), End()] to
// points of 3D space.
//
// Promises: one virtual interface, in a fixed order, that every curve class
// overrides entries of; generic numeric defaults (quadrature, length,
// adaptive linearization, sampling, curvature) built on nothing but Start,
// End, Period and the evaluation entries. Status results: GEO_OK success,
// GEO_NOT_SUPPORTED an operation this class does not support (outputs
// untouched), GEO_NO_MEMORY, GEO_NO_RESULT no such point, GEO_OUT_OF_RANGE
// parameter out of range, GEO_DEGENERATE degenerate direction. Operations that create a curve hand
// it to the caller through a CCurve*& that stays null on failure. Nothing throws. Refuses: a curve
// is a single-owner object; some const operations fill caches (extents), so one curve must not be
// used from two threads at once. The byte-buffer constructors trust the caller to provide the
// stated number of bytes.
class KV_API CCurve : public CGeoObject {
  public:
    CCurve();
    // Copies visibility and the 2D flag, takes the user data through the
    // source's GetUserData; the extents cache is not copied.
    CCurve(const CCurve& other);
    // Reads the 32-bit user data (4 bytes, little-endian) and advances the
    // cursor by 4. The caller must provide those 4 bytes.
    explicit CCurve(unsigned char*& buffer);
    // As the copy constructor; drops this curve's extents cache, which no
    // longer describes the new geometry.
    CCurve& operator=(const CCurve& other);

    void SetAs2DCurve(bool is2D) { m_is2D = is2D; }
    bool Is2DCurve() const { return m_is2D; }
    void SetVisibility(VISIBILITY visibility) { m_visibility = visibility; }
    VISIBILITY Visibiity() const { return m_visibility; }
    // The cached box, null until a subclass caches one.
    CExtents* GetExtentsPtr() { return m_extents; }
    const CExtents* GetExtentsPtr() const { return m_extents; }

    // ---- The virtual interface, in its fixed order. ----

    // 1. Deletes the extents cache.
    ~CCurve() override;
    // 2.
    virtual CCurve* Clone() const = 0;
    // 3-5. The domain; Period 0 means not periodic.
    virtual double Start() const = 0;
    virtual double End() const = 0;
    virtual double Period() const = 0;
    // 6. Point, unit tangent and signed curvature in the plane with the
    // given normal (null: +z). At a cusp (speed <= 1e-9) the curvature is
    // 1e30 and the tangent the unit second derivative (GEO_DEGENERATE when that is
    // zero too). speed, when given, receives |first derivative|.
    virtual long EvaluateCurvature(double t, C3Point& point, C3Vector& unitTangent,
                                   double& curvature, double* speed, const C3Vector* normal) const;
    // 7. values[0] the point, values[1..count] the derivatives.
    virtual long EvaluateDerivatives(double t, int count, C3Point* values) const;
    // 8. Point and first derivative (not normalised).
    virtual long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const;
    // 9.
    virtual long Evaluate(double t, C3Point& point) const;
    // 10.
    virtual CURVETYPE Type() const;
    // 11. Integer cost estimate.
    virtual int Complexity() const;
    // 12. 1 (t possibly wrapped by the period and snapped to an end within
    // 1e-9) when t lies in the domain; 0 with t unchanged otherwise.
    virtual int PullIntoDomain(double& t) const;
    // 13-16.
    virtual int Planar() const;
    virtual int AffineInvariant() const;
    virtual int Rational() const;
    virtual int Degenerate() const;
    // 17. weight 1, then Evaluate.
    virtual long EvaluateRational(double t, C3Point& point, double& weight) const;
    // 18. which == -1 moves the start point, any other value the end point.
    virtual long MoveEndPoint(int which, const C3Point& point);
    // 19-20. Grow box by the curve (each point through the transform first
    // when one is given); tight follows the curve rather than a hull.
    virtual long UpdateExtents(int tight, int skipStart, CExtents& box,
                               const CTransform* transform) const;
    virtual long UpdateTightExtents(int skipStart, CExtents& box,
                                    const CTransform* transform) const;
    // 21.
    virtual long Length(double& length) const;
    // 22. Adds the integral of (Q x Q') . N over the domain (twice the signed
    // area contribution). Default: Integrate of a CCurl; area is left as it
    // was when that fails.
    virtual long UpdateAreaIntegral(double& area, C3Point* normal) const;
    // 23-24. Nearest curve point; excluded is a parameter not to be reported
    // (1e30: none). Default: the break parameters as exact candidates, then a
    // CPullBack solve from every seed; 14 when no candidate was taken at all.
    // PullBackNear's default is one CPullBack solve from seed.
    virtual long PullBack(C3Point point, C3Point& foot, double& t, double& distance,
                          double tolerance, double excluded) const;
    virtual long PullBackNear(const C3Point& point, double seed, C3Point& foot, double& t,
                              double& distance) const;
    // 25. PullBack, then the end points when they are strictly closer (the
    // start unless skipStart).
    virtual long GetNearestPoint(const C3Point& point, C3Point& nearest, double& t,
                                 double& distance, int skipStart) const;
    // 26.
    virtual int HitTest(const C3Point& point, double tolerance) const;
    // 27. 1 when a curve point lies within tolerance of the line through point
    // along direction; t its parameter. Default: CCurvesXYDistance between
    // the curve seen along direction (GetTransformed) and a vertical line.
    virtual int ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                                  double& t) const;
    // 28-29. Polyline approximation within tolerance into sink.
    virtual long Linearize(double tolerance, const CTransform* transform,
                           CLinearizeSink& sink) const;
    virtual long LinearizeRange(double from, double to, double tolerance,
                                const CTransform* transform, CLinearizeSink& sink) const;
    // 30.
    virtual int Closed() const;
    // 31. Five parameters spread over [from, to] (null: the domain end).
    virtual long GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const;
    // 32-35.
    virtual long SetDomain(double from, double to);
    virtual long TrimStart(double t);
    virtual long TrimEnd(double t);
    virtual long Trim(double from, double to, CCurve*& result);
    // 36. A new array owned by the caller (null on failure).
    virtual long GetBreakParameters(int flag, CRealArray*& result) const;
    // 37. The curve re-parameterised by arc length over [from, to]: domain
    // [0, length]. Default: a CMappedCurve over this curve (which must
    // outlive it) through a CRationalFunction of 33 samples of the arc
    // length with slopes 1 / speed; GEO_OUT_OF_RANGE where the speed
    // vanishes at a sample or from >= to.
    virtual long GetArcLengthCurve(double from, double to, CCurve*& result) const;
    // 38. The next break after t; GEO_NO_RESULT when there is none.
    virtual long NextBreakParameter(double t, double& next) const;
    // 39. A new cubic knot vector for approximating the curve within tolerance.
    // Default: steps held to fourth differences of 0.03 tolerance (checked
    // again on a shorter step, which a curve winding round many times cannot
    // pass by sampling one point of its loop); clamped, or periodic when the
    // curve closes with equal first and second derivatives. Over 5000 knots
    // the limit grows fourfold, at most ten times, then GEO_NOT_SUPPORTED;
    // GEO_SINGULAR for |0.03 tolerance| <= 1e-9 or a domain below 1e-9.
    virtual long GetFlatteningParameters(double tolerance, CKnots*& knots) const;
    // 40. points[0] holds the sample at from on entry; points[1..8] receive
    // the samples at from + i step / 8. GEO_NO_RESULT when the fourth differences exceed
    // tolerance.
    virtual long EstimateSamplingError(double from, double step, double tolerance, C3Point* points,
                                       double& error) const;
    // 41-45. GetTransformed's default: an affine-invariant curve under an
    // affine transform gives a transformed clone of its own class; any other
    // a CTransformedCurve over this curve and transform, both of which must
    // outlive it. SelfIntersect's default: a SolveIntersection of the curve
    // with itself from every ordered pair of seeds; params cleared, then the
    // parameters of each crossing (merged within 1e-6).
    virtual long Transform(CTransform& transform);
    virtual long GetTransformed(CTransform& transform, CCurve*& result) const;
    virtual long Reverse();
    virtual long SelfIntersect(CRealArray& params, double tolerance);
    virtual long ProjSelfIntersect(CRealArray& params, double tolerance, const C3Vector& direction,
                                   const C3Point& origin);
    // 46. Integral of f over [from, to] by 6-point Gauss-Legendre.
    virtual long Integrate(CRealFunction& f, double from, double to, double& result) const;
    // 47-48. Byte form of the base part: the 32-bit user data.
    virtual long Serialize(unsigned char*& buffer) const;
    virtual int SerializedSize() const;
    // 49.
    virtual long Curvature(double t, double& curvature, const C3Vector* normal) const;
    // 50-52. Approximate's default: a CNURBS on GetFlatteningParameters.
    // Offset's default: a COffsetCurve over this curve (which must outlive
    // it), to the left of travel about normal; GEO_OUT_OF_RANGE for a
    // distance that is not finite, GEO_DEGENERATE for a normal shorter than
    // 1e-9.
    virtual long Translate(const C3Vector& offset);
    virtual long Approximate(double tolerance, CCurve*& result) const;
    virtual long Offset(double distance, CCurve*& result, const C3Vector& normal) const;
    // 53-54.
    virtual long AcceptGeneric(CCurveVisitor& visitor);
    virtual long Accept(CCurveVisitor& visitor);
    // 55.
    virtual int IsAxisAligned(int horizontalOnly, double x) const;
    // 56. 0 when the curve can be offset by distance towards normal's side;
    // GEO_OUT_OF_TOLERANCE when that exceeds a curvature radius.
    virtual long CheckOffset(double distance, const C3Vector& normal) const;
    // 57-59.
    virtual long GetStartPoint(C3Point& point) const;
    virtual long GetEndPoint(C3Point& point) const;
    virtual int Bounded() const;
    // 60. A parameter whose tangent line passes through point. Default:
    // FindRoot of a CAngleToTangent from seed; t is set only on success.
    virtual long FindTangentAlong(const C3Point& point, double seed, double& t) const;
    // 61.
    virtual long PerpendicularThru(const C3Point& point, const C3Point& near, C3Point& foot,
                                   double& t) const;
    // 62-63. Crossings with a line probe; outputs that are null are skipped.
    // NearestIntercept's default: IntersectCurves with the probe's carrier
    // line (tolerance 1e-9), as the polyline and NURBS probes take it, each
    // crossing through the CNearestPolyIntercept rule.
    virtual long NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                                  double* farthestAhead, double* nearestBehind,
                                  double* farthestBehind);
    // Adds this curve's crossings with probe to count.
    virtual long CountIntercepts(const CLine& probe, int& count);
    // 64.
    virtual long GetPolylineEdges(C3Point* points, double* params, int& count);
    // 65. Hands out the next smooth slice. The default: the curve itself is
    // its only slice (index + 1, status GEO_NO_RESULT). Some overrides delete this
    // object; see theirs.
    virtual long NextSlice(int& index, CCurve*& slice);
    // 66. 1 when other was merged into this curve.
    virtual int CoalescedWith(CCurve* other);
    // 67. A new curve (owned by the caller) projected onto plane along
    // direction (null: along the plane's normal), or null.
    virtual CCurve* ProjectTo(const CPlane& plane, const C3Vector* direction,
                              bool planeCoordinates) const;
    // 68-71. Arc-length queries and samplers.
    virtual long GetLengthBetween(double from, double to, double& length) const;
    virtual long GetPointAtArcLength(double s, double& t, C3Point& point) const;
    virtual long GetPointsWithEqualInterval(int n, CPointArray& points, CRealArray& params) const;
    virtual long GetPointsWithEqualArcLength(int n, CPointArray& points, CRealArray& params) const;
    // 72-73.
    virtual std::int32_t GetUserData() const;
    virtual void SetUserData(std::int32_t data);
    // 74-75. Piece records of a subdivision intersection; nothing by default.
    virtual void GetBezierPieces(CGeoObjectArray& pieces) const;
    virtual void RefinePiece(const CPointArray& points, double s, CPointArray& left,
                             CPointArray& right) const;

  protected:
    // Replaces the extents cache (deleting the old one); const because the
    // cache is filled by const queries.
    void SetExtentsPtr(CExtents* box) const;

  private:
    std::int32_t m_userData;      // opaque value for the caller
    bool m_is2D;                  // set by SetAs2DCurve
    VISIBILITY m_visibility;      // set by SetVisibility
    mutable CExtents* m_extents;  // owned cached box, or null
};
