#pragma once

#include <cstdint>

#include "geo/base/C3Point.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

class CControlPoints;
class CKnots;
namespace nurbs_kernel {
struct SpanCache;
struct Hom;
}  // namespace nurbs_kernel
class CPointArray;
class CRealArray;

// A non-uniform rational B-spline of degree 1 to 12 in 3D, open (clamped) or
// periodic, with optional weights. The knot vector is a CKnots (one period
// plus span); its count equals the number of control points. Control points
// are stored in homogeneous form (weight times the Cartesian point), and
// weight and control-point indices wrap like knot indices.
//
// Building one from its parts: CNURBS(knots, points, weights, status) adopts
// a validated CKnots of the degree wanted, the homogeneous control points
// and the weights (null: non-rational); for a conic arc, for example, knots
// {a, a, a} with degree 2 and span b - a, three points w_i P_i and weights
// {1, cos(θ/2), 1}. The status is GEO_OK or a validation status.
//
// Promises: evaluation, derivatives (to order 2), extents, trimming by knot
// insertion, reversal and the byte form never allocate per evaluation (fixed
// tables for degree 12); the span search remembers the last span, and up to
// degree 5 the polynomial of the span last walked into is kept, so
// evaluation in increasing parameter order is cheap. Not thread-safe: const
// evaluation updates these caches. Every constructor that
// takes a status leaves a valid empty curve when it fails. Weights equal to
// each other are dropped (the stored points divided by that weight), so the
// curve reports non-rational and evaluates as before.
// Refuses: degree outside 1 ... 12, counts that differ, knots that fail
// CKnots::Validate, weights below 1e-9 (GEO_INVALID_DATA); more than 5000
// knots (GEO_SIZE_LIMIT); derivatives above order 2 (GEO_NOT_SUPPORTED).
// Trim deletes this curve on success: call it on heap curves only. A
// rational curve has no byte form (Serialize gives GEO_NOT_SUPPORTED): the
// form carries no weights. The cursor-only byte reader trusts its buffer;
// bytes of unknown origin go through the bounded (cursor, end) form.
class KV_API CNURBS : public CCurve {
  public:
    CNURBS();
    // Adopts knots, control points (homogeneous) and weights (may be null);
    // GEO_OUT_OF_RANGE when knots or points are null, else the validation
    // status. On failure everything adopted is released.
    CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, long& status);
    // As above with an explicit domain and period.
    CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, double start, double end,
           double period, long& status);
    // Degree d, n control points and knots, all zero (not yet valid).
    CNURBS(int degree, int count, long& status);
    CNURBS(const CNURBS& other, long& status);
    // The curve re-expressed with degree d (knots for the new degree, then
    // the control points and weights refitted; exact when raising the
    // degree). GEO_OUT_OF_RANGE for d outside 1 ... 12.
    CNURBS(const CNURBS& other, int degree, long& status);
    // The curve re-expressed on Bezier knots (every interior knot of
    // multiplicity d), refitted exactly.
    enum BezierFormTag { kBezierForm };
    CNURBS(const CNURBS& other, BezierFormTag, long& status);
    // Interpolation through points at params (strictly increasing): degree
    // min(3, m − 1); closed: the last point equals the first and the cubic is
    // periodic. GEO_OUT_OF_RANGE for fewer than two points, a closed curve of
    // fewer than four, or counts that differ.
    CNURBS(const CPointArray& points, const CRealArray& params, bool closed, long& status);
    // Cubic approximation of a bounded curve on its GetFlatteningParameters
    // knots, reproducing its end points and end tangents (open knots). Not
    // rational: the source is sampled in Cartesian form. To approximate a
    // CNURBS pass it as a const CCurve&. GEO_OUT_OF_RANGE when unbounded.
    CNURBS(const CCurve& curve, double tolerance, long& status);
    // Reads the byte form (see Serialize) and advances the cursor past it.
    // With end, nothing at or past end is read; GEO_INVALID_DATA (an empty
    // curve, the cursor unchanged) when the form does not fit or fails
    // validation. A null end trusts the buffer.
    CNURBS(const unsigned char*& cursor, const unsigned char* end, long& status);
    CNURBS(const CNURBS&) = delete;
    CNURBS& operator=(const CNURBS&) = delete;
    ~CNURBS() override;

    // ---- Overrides of the curve interface. ----
    CCurve* Clone() const override;
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    double Period() const override { return m_period; }
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override { return TYPE_NURBS; }
    int Complexity() const override;
    int Planar() const override { return m_planar; }
    int AffineInvariant() const override { return 1; }
    int Rational() const override { return m_weights != nullptr; }
    long EvaluateRational(double t, C3Point& point, double& weight) const override;
    // The curve's end moves to point: the stored (homogeneous) control point
    // becomes point times its weight.
    long MoveEndPoint(int which, const C3Point& point) override;
    // The box of the control points always holds the curve; tight follows
    // the curve (samples with the x and y extremes solved for exactly).
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    // Linearises into a hit-test cache with the tolerance.
    int HitTest(const C3Point& point, double tolerance) const override;
    // Span by span at equal steps: the step rule's count, raised until every
    // chord keeps within tolerance (checked inside each chord), at most
    // 32767 / (4 n) steps per span. An open curve is walked inside its knots.
    long LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                        CLinearizeSink& sink) const override;
    int Closed() const override;
    long GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const override;
    long SetDomain(double from, double to) override;
    long TrimStart(double t) override;
    long TrimEnd(double t) override;
    // Deletes this curve on success (result replaces it).
    long Trim(double from, double to, CCurve*& result) override;
    long GetBreakParameters(int flag, CRealArray*& result) const override;
    long NextBreakParameter(double t, double& next) const override;
    long Transform(CTransform& transform) override;
    long Reverse() override;
    long Integrate(CRealFunction& f, double from, double to, double& result) const override;
    // Type code 5 (in place of the user data), start, end, period, the knot
    // form, then the control points as a point-array form (int32 count,
    // 24-byte homogeneous points).
    long Serialize(unsigned char*& buffer) const override;
    int SerializedSize() const override;
    long Translate(const C3Vector& offset) override;
    long Approximate(double tolerance, CCurve*& result) const override;
    // The visitor's NURBS entry.
    long Accept(CCurveVisitor& visitor) override;
    // GEO_OUT_OF_TOLERANCE when the curvature towards the offset side
    // (positive distance: the side of normal x tangent) exceeds 1 / |distance|
    // at a sample (eight per knot span).
    long CheckOffset(double distance, const C3Vector& normal) const override;
    // Crossings with a line probe, found by sampling each span (CProber).
    long NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                          double* farthestAhead, double* nearestBehind,
                          double* farthestBehind) override;
    long CountIntercepts(const CLine& probe, int& count) override;
    // Damped Newton from the curve point nearest to near (needs the curve's
    // nearest-point solver); GEO_NOT_SUPPORTED when it does not converge.
    long PerpendicularThru(const C3Point& point, const C3Point& near, C3Point& foot,
                           double& t) const override;
    long NextSlice(int& index, CCurve*& slice) override;
    // A new curve with the Cartesian control points projected (weights kept);
    // a planar curve seen edge-on becomes a CLine. Null when the direction is
    // within 0.0003 of parallel to the plane or on allocation failure.
    CCurve* ProjectTo(const CPlane& plane, const C3Vector* direction,
                      bool planeCoordinates) const override;
    void RefinePiece(const CPointArray& points, double s, CPointArray& left,
                     CPointArray& right) const override;

    // ---- Own operations. ----
    // Inserts d − multiplicity(t) − r knots t; span receives the span of t
    // and times the number inserted (0 when none were needed).
    long InsertKnot(double& t, int r, int& span, int& times);
    void Swap(CNURBS& other);
    // All pointers null without releasing; domain 0, planar 1.
    void Reset();

    int Degree() const;
    int ControlPointCount() const;
    // n + d + 1 when open, n when periodic.
    int KnotCount() const;
    double Weight(int i) const;
    // GEO_OUT_OF_RANGE on a non-rational curve; the stored point stays.
    long SetWeight(int i, double w);
    C3Point ControlPoint(int i) const;
    void SetControlPoint(int i, const C3Point& p);
    const CKnots* Knots() const { return m_knots; }
    const CControlPoints* ControlPoints() const { return m_points; }
    const CRealArray* Weights() const { return m_weights; }
    long Validate();

  private:
    void Release();
    long Adopt(CKnots* knots, CControlPoints* points, CRealArray* weights);
    long ValidateWeights();
    void RefreshDomain();
    void RefreshPlanar();
    long ReadForm(const unsigned char*& cursor, const unsigned char* end);
    long CopyFrom(const CNURBS& other);
    long Extract(double s, double e, CNURBS*& piece) const;
    long TightExtents(CExtents& box, const CTransform* transform) const;
    long Interpolate(const CPointArray& points, const CRealArray& params, bool closed);
    long Approximation(const CCurve& curve, double tolerance);
    long RefitFrom(const CCurve& source, CKnots* knots);
    long TrimWrapped(double s, double e, CNURBS*& piece) const;

    // The homogeneous value and derivatives 1 ... count (at most 2) at t into
    // out[0 ... count]: from the cached span's polynomial when t is inside it,
    // else by de Boor (walking into the next span refreshes the cache).
    long EvaluateHomogeneous(double t, int count, nurbs_kernel::Hom* out) const;
    void InvalidateCache() const;

    double m_start = 0.0;
    double m_end = 0.0;
    double m_period = 0.0;  // 0 open, else the knot span
    std::int32_t m_planar = 1;
    CKnots* m_knots = nullptr;
    CControlPoints* m_points = nullptr;  // homogeneous
    CRealArray* m_weights = nullptr;     // null: non-rational
    // The span polynomial last walked into (owned, built on first use);
    // const evaluation fills it, so a curve is not for two threads at once.
    mutable nurbs_kernel::SpanCache* m_cache = nullptr;
};
