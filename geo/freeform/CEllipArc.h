#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

class C3Vector;

// An arc of an ellipse in 3D space (a circle when the axes are equal and
// perpendicular), parameterised by angle:
//   point(t) = center + cos t * majorAxis + sin t * minorAxis,  t in [start, end].
// majorAxis and minorAxis are conjugate semi-diameters (perpendicular
// principal semi-axes after every constructor that starts from lengths and
// after Transform); neither need be a unit vector, and "major" need not be the
// longer. The plane is spanned by the two axes, its normal is
// unit(majorAxis x minorAxis): seen from that normal's tip the arc runs
// counter-clockwise.
//
// Promises: start <= end after every constructor that checks its input;
// closed forms for evaluation, extents, area, circle length and nearest point,
// linearisation, trimming, reversal and circle offsets. Evaluation never fails
// on a large or non-finite parameter: beyond 1000 in magnitude (or NaN) it
// evaluates at 0 and reports GEO_NOT_SUPPORTED. Offsets go to the side
// the tangent turns to by +90 degrees about the given normal, as every curve's
// offset does. Failing constructors leave zero axes and domain [0, 0] and
// report through their status; the caller must test it.
// Refuses: non-affine Transform (GEO_NOT_SUPPORTED); SetDomain on a range shorter than 1e-6.
// Angles are radians; full, half and quarter turns are those of ArcConstants.h.
class KV_API CEllipArc : public CCurve {
  public:
    // Bytes of the byte form: user data, start, end, center, majorAxis,
    // minorAxis (little-endian int32 and doubles).
    static constexpr int kSerializedSize = 4 + 2 * 8 + 3 * 24;

    // ---- Constructors (their bodies live in EllipArcConstruct.cpp). ----

    // All zero, domain [0, 2 pi].
    CEllipArc();
    // XY-plane ellipse with semi-axis lengths a, b; the a axis at angle
    // rotation from +x; domain [0, 2 pi]; GEO_OK.
    CEllipArc(const C3Point& center, double a, double b, double rotation, long& status);
    // The five fields as given; nothing is checked.
    CEllipArc(const C3Point& center, const C3Point& majorAxis, const C3Point& minorAxis,
              double start, double end);
    // XY-plane ellipse whose major axis has direction rotation and whose
    // major-to-minor length ratio is ratio, through p1, p2, p3 in that order.
    // GEO_NO_RESULT for coincident ends or collinear points; GEO_NOT_SUPPORTED when the
    // circle through the mapped points or an angle about it is degenerate.
    CEllipArc(const C3Point& p1, const C3Point& p2, const C3Point& p3, double rotation,
              double ratio, long& status);
    // XY circle, domain [0, 2 pi]; GEO_NOT_SUPPORTED when abs(radius) <= 1e-6.
    CEllipArc(const C3Point& center, double radius, long& status);
    // Circle in the plane with the given normal (axes by the arbitrary-axis
    // rule); GEO_NOT_SUPPORTED when abs(radius) <= 1e-6, GEO_DEGENERATE for a zero normal.
    CEllipArc(const C3Point& center, double radius, const C3Vector& normal, long& status);
    // XY circular arc from p1 to p3 whose middle lies sagitta away from the
    // chord's midpoint (a negative sagitta bulges to the other side); GEO_NOT_SUPPORTED when
    // the chord or the sagitta is shorter than 1e-6.
    CEllipArc(const C3Point& p1, double sagitta, const C3Point& p3, long& status);
    // Axis-aligned ellipse inscribed in the box, domain [0, 2 pi].
    CEllipArc(double x1, double y1, double x2, double y2);
    // The same ellipse from the parameter of startPoint to that of endPoint;
    // GEO_SINGULAR when a half size is <= 1e-6 or a point is at the centre.
    CEllipArc(double x1, double y1, double x2, double y2, const C3Point& startPoint,
              const C3Point& endPoint, long& status);
    // XY circular arc tangent to direction at p1, of the given radius, ending
    // where the ray from its centre towards p3 meets it. GEO_NO_RESULT when
    // direction is parallel to the chord or the radius is <= 1e-6; GEO_NOT_SUPPORTED for a
    // point at the centre or an empty arc.
    CEllipArc(const C3Point& p1, const C3Vector& direction, const C3Point& p3, double radius,
              long& status);
    // XY circle arc [startAngle, startAngle + sweep], run clockwise for a
    // negative sweep; GEO_SINGULAR when abs(radius) <= 1e-6.
    CEllipArc(double radius, const C3Point& center, double startAngle, double sweep, long& status);
    // The same in the plane of the normal (arbitrary-axis rule); also
    // GEO_DEGENERATE for a zero normal.
    CEllipArc(double radius, const C3Point& center, const C3Vector& normal, double startAngle,
              double sweep, long& status);
    // Quarter q of the axis-aligned ellipse: [q pi/2, q pi/2 + pi/2].
    CEllipArc(int quadrant, const C3Point& center, double a, double b);
    // Circular arc from p1 to p2 with bulge = tan(sweep / 4), counter-clockwise
    // about the normal (null: +z) for a positive bulge; domain [0, sweep].
    // GEO_OUT_OF_RANGE when the sweep is below 1e-9 or above 2 pi - 1e-9
    // (also for a non-finite bulge), GEO_DEGENERATE for a zero normal.
    CEllipArc(const C3Point& p1, const C3Point& p2, double bulge, long& status,
              const C3Vector* normal = nullptr);
    // Reads the byte form of Serialize, never at or past end: a form that
    // does not fit, or whose values are not finite or have start > end, gives
    // GEO_INVALID_DATA, the empty arc (as the default constructor) with user
    // data 0 and the cursor where it was.
    CEllipArc(unsigned char*& buffer, const unsigned char* end, long& status);
    CEllipArc(const CEllipArc& other);
    CEllipArc& operator=(const CEllipArc& other);
    ~CEllipArc() override;

    // ---- Overrides of the curve interface. ----
    CCurve* Clone() const override;
    double Start() const override;
    double End() const override;
    // 2 pi.
    double Period() const override;
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override;
    int Complexity() const override;
    int Planar() const override;
    int AffineInvariant() const override;
    // Adds the end points (the start unless skipStart) and every coordinate
    // extreme inside the domain; tight and loose boxes are the same.
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    long Length(double& length) const override;
    long UpdateAreaIntegral(double& area, C3Point* normal) const override;
    // Closed forms: the circle's radial foot, the ellipse's nearest
    // perpendicular foot. GEO_NO_RESULT when the nearest point of the whole
    // ellipse is outside the domain (GetNearestPoint then tries the ends) or
    // at the excluded parameter (within 1e-9).
    long PullBack(C3Point point, C3Point& foot, double& t, double& distance, double tolerance,
                  double excluded) const override;
    // Closed form: the arc and point seen along direction (projected onto the
    // plane across it), the nearest projected point among the whole
    // ellipse's nearest (when in the domain) and the two ends; 1 when its
    // distance is below tolerance. An arc seen edge-on uses the generic solve.
    int ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                          double& t) const override;
    // Between 4 and 100 chords of equal parameter step.
    long LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                        CLinearizeSink& sink) const override;
    int Closed() const override;
    // GEO_NOT_SUPPORTED unless to - 1e-6 > from.
    long SetDomain(double from, double to) override;
    // Circles: this arc over [from, to] re-parameterised by arc length from
    // 0 (a CMappedCurve that shows this arc, which must outlive it); other
    // arcs: the CCurve default.
    long GetArcLengthCurve(double from, double to, CCurve*& result) const override;
    // A clamped cubic knot vector with one knot per R sweep / (64 tolerance)
    // of arc (at least one step, two beyond a quarter turn).
    // GEO_SINGULAR for abs(tolerance) <= 1e-9, GEO_INVALID_DATA above 5000
    // knots, GEO_NO_MEMORY; knots stays null on failure.
    long GetFlatteningParameters(double tolerance, CKnots*& knots) const override;
    long TrimStart(double t) override;
    long TrimEnd(double t) override;
    // Affine transforms only (GEO_NOT_SUPPORTED otherwise); the axes are then made principal,
    // keeping every point of the arc.
    long Transform(CTransform& transform) override;
    long Reverse() override;
    // Always GEO_OK: an elliptical arc does not cross itself.
    long SelfIntersect(CRealArray& params, double tolerance) override;
    // GEO_NOT_SUPPORTED.
    long ProjSelfIntersect(CRealArray& params, double tolerance, const C3Vector& direction,
                           const C3Point& origin) override;
    long Serialize(unsigned char*& buffer) const override;
    int SerializedSize() const override;
    long Translate(const C3Vector& offset) override;
    // The arc is its own best representation: a clone.
    long Approximate(double tolerance, CCurve*& result) const override;
    // Circles: a concentric arc (GEO_DEGENERATE for a radius <= 1e-6 or one
    // that the distance collapses or turns inside out). Other arcs: the
    // generic offset.
    long Offset(double distance, CCurve*& result, const C3Vector& normal) const override;
    long AcceptGeneric(CCurveVisitor& visitor) override;
    long Accept(CCurveVisitor& visitor) override;
    long CheckOffset(double distance, const C3Vector& normal) const override;
    // Solves for the tangent through point; GEO_NO_RESULT when no such
    // parameter lies in the domain. seed picks between two solutions.
    long FindTangentAlong(const C3Point& point, double seed, double& t) const override;
    // A foot of a perpendicular from point, the one whose parameter is
    // nearest to that of near's nearest point.
    long PerpendicularThru(const C3Point& point, const C3Point& near, C3Point& foot,
                           double& t) const override;
    // GEO_NO_RESULT when the probe touches the arc or passes through an end.
    long CountIntercepts(const CLine& probe, int& count) override;
    // Circles only (GEO_NOT_SUPPORTED otherwise): one or two bulge edges; points and
    // params (bulges) must hold two entries.
    long GetPolylineEdges(C3Point* points, double* params, int& count) override;
    CCurve* ProjectTo(const CPlane& plane, const C3Vector* direction,
                      bool planeCoordinates) const override;

    // ---- Operations of the arc itself. ----

    // The parameter of the point seen from the centre in the axes' own frame
    // (exact for a point on the ellipse); GEO_NOT_SUPPORTED when the point is within 1e-9 of
    // the centre.
    long ParameterOf(const C3Point& point, double& t) const;
    double MaxRadius() const;
    // radius = the longer axis; true when the two axis lengths agree within
    // 1e-6 and the axes are perpendicular (cosine within 1e-6).
    bool IsCircle(double& radius) const;
    // unit(majorAxis x minorAxis); (0, 0, 0) for collapsed axes.
    C3Point Normal() const;
    // Circles: the arc rebuilt through the new point and the other end,
    // on the same side; GEO_OUT_OF_RANGE when the new sweep is out of range,
    // GEO_NOT_SUPPORTED for a non-circle.
    long SetStartPoint(const C3Point& point);
    long SetEndPoint(const C3Point& point);
    void SetCenter(const C3Point& center) { m_center = center; }
    // Circles: tan(sweep / 4), negative when the arc runs clockwise seen from
    // +z; GEO_NOT_SUPPORTED and 0 otherwise (also for a null output).
    long Bulge(double* bulge) const;

    // The fields, for the curve-pair intersections and other readers.
    const C3Point& Center() const { return m_center; }
    const C3Point& MajorAxis() const { return m_major; }
    const C3Point& MinorAxis() const { return m_minor; }
    double StartAngle() const { return m_start; }
    double Sweep() const { return m_end - m_start; }

  protected:
    // Rotates the axes onto the principal axes and shifts the domain so that
    // every point stays where it was.
    void MakeAxesPrincipal();
    // start, end = -start, -end with minorAxis negated: the same points, the
    // direction of travel reversed.
    void FlipOrientation();
    // The affine image of the centre and axes (no principal-axes step); the
    // arc is unchanged when the transform fails.
    long ApplyTransform(const CTransform& transform);
    // The straight piece an arc seen edge-on covers: a CLine between its
    // extreme points along its (parallel) axes; null when out of memory.
    CCurve* EdgeOnSegment() const;
    // Zero axes and centre, domain [0, 0]: the state of a failed construction.
    void ClearFields();
    // Builds the arc of the bulge rule into this object (fields set only on
    // success).
    long SetFromBulge(const C3Point& p1, const C3Point& p2, double bulge, const C3Point& normal);
    // The parameter (of this arc, not wrapped into its domain) of the point
    // of the whole ellipse nearest to point, by bisection on the foot's
    // closed-form condition (exact from anywhere, the centre included).
    // false for collapsed axes or a non-finite point.
    bool NearestParameterOnWhole(const C3Point& point, double& t) const;
    // Circle arc [startAngle, startAngle + sweep] (flipped for a negative
    // sweep) in the plane of normal (null: the xy plane, axes by the
    // arbitrary-axis rule otherwise); zeroRadius when abs(radius) <= 1e-6,
    // GEO_DEGENERATE for a zero normal. Fields set only on success.
    long SetCircleArc(const C3Point& center, double radius, const C3Vector* normal,
                      double startAngle, double sweep, long zeroRadius);
    // The circle's arc rebuilt through newStart and newEnd (the shared body
    // of SetStartPoint and SetEndPoint).
    long RebuildThrough(const C3Point& newStart, const C3Point& newEnd);

    double m_start;    // first parameter, radians
    double m_end;      // last parameter, radians (>= m_start)
    C3Point m_center;  // centre of the ellipse
    C3Point m_major;   // centre to the point at parameter 0
    C3Point m_minor;   // centre to the point at parameter pi/2
};
