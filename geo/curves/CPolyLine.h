#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CPointArray.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"

class CGeoObjectArray;

// The polyline curve: an ordered list of 3D vertices joined by straight
// segments. It is its own vertex array (the CPointArray base), so every array
// operation (Add, InsertAt, RemoveAt, operator[], First, Last, Pop, the byte
// form Write / GetStreamSize) works on the vertices.
//
// Promises: vertex i sits at parameter i; the domain is [0, count - 1]. The
// segment of a parameter t is i = floor(t) clamped to [0, count - 2] (clamped
// before any conversion to int, so huge or NaN parameters pick an end
// segment), with fraction u = t - i; outside the domain the first or last
// segment is extrapolated; point(t) = (1 - u) V[i] + u V[i + 1]. A polyline is
// closed only when its last vertex repeats the first. Copies never share
// vertex storage. Allocation failures give GEO_NO_MEMORY and leave the vertices as they
// were.
// Refuses: every operation that needs a segment answers GEO_DEGENERATE (outputs
// untouched) when there are fewer than two vertices. Vertex(i) is not
// range-checked (the caller keeps 0 <= i < count). NextSlice deletes the
// polyline at its last slice, so it may only be called on a heap object.
class KV_API CPolyLine : public CCurve, public CPointArray {
  public:
    // No vertices.
    CPolyLine();
    // No vertices yet, with room for count of them. count < 0 gives GEO_INVALID_DATA, a
    // failed allocation GEO_NO_MEMORY; either leaves the polyline empty.
    CPolyLine(int count, long& status);
    // Deep copy of the vertices and the curve fields; GEO_NO_MEMORY (and no vertices) when
    // the storage cannot be allocated.
    CPolyLine(const CPolyLine& other, long& status);
    // Deep copy; no vertices when the storage cannot be allocated (there is no
    // status to report it; use the form above where that matters).
    CPolyLine(const CPolyLine& other);
    // The start point of every curve of chain in order, then the end point of
    // the last one; an empty chain gives no vertices. Every element must be a
    // CCurve (GEO_INVALID_DATA otherwise). The first failing end-point query or append
    // stops the build with its status and keeps the vertices appended so far.
    CPolyLine(const CGeoObjectArray& chain, long& status);
    // Deep copy of the vertices and the curve fields; the polyline is left
    // without vertices when the storage cannot be allocated.
    CPolyLine& operator=(const CPolyLine& other);
    ~CPolyLine() override;

    // The vertex i (no bounds check).
    C3Point& Vertex(int i) { return m_points[i]; }
    const C3Point& Vertex(int i) const { return m_points[i]; }
    int VertexCount() const { return m_size; }
    // count - 1 (-1 for a polyline without vertices).
    int SegmentCount() const { return m_size - 1; }

    // True when the outline runs clockwise in a y-up plane (the xy shoelace
    // sum is positive); false with fewer than two vertices.
    bool IsClockwise() const;
    // The inside test of a closed outline (last vertex repeating the first)
    // in the xy plane, z ignored. Points within 1e-9 of an edge are inside;
    // otherwise a ray from q toward +x is cast and an odd number of crossings
    // means inside. Where the ray runs through a vertex, an edge counts only
    // when its upper end sits on the ray and the outline goes on to the other
    // side there, so a local top or bottom on the ray counts twice or not at
    // all. False with fewer than two vertices.
    bool ContainsPoint(const C3Point& q) const;
    // Repeatedly drops every second interior vertex that lies closer than
    // tolerance to the chord between its neighbours (the last vertex always
    // stays), until a pass drops nothing or fewer than three segments remain.
    long Simplify(double tolerance);

    // ---- Curve operations, in the order of the curve interface. ----
    CCurve* Clone() const override;
    double Start() const override;
    double End() const override;
    double Period() const override;
    // values[0] = point(t), values[1] = V[i + 1] - V[i], values[2..count] = 0.
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override;
    // The vertex count.
    int Complexity() const override;
    int AffineInvariant() const override;
    // which == -1 replaces V[0], any other value the last vertex; GEO_DEGENERATE without
    // vertices.
    long MoveEndPoint(int which, const C3Point& point) override;
    // Adds every vertex (through the transform first when one is given).
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    // The nearest segment foot (parameters within 1e-6 of excluded do not
    // count); when no segment foot lies within tolerance, the vertices are
    // tried too. distance starts at 1e30; GEO_NO_RESULT when nothing was taken.
    long PullBack(C3Point point, C3Point& foot, double& t, double& distance, double tolerance,
                  double excluded) const override;
    // V[0] unless the sink already has a current point, then every further
    // vertex, each with parameter 0; stops at the first failing sink call.
    long Linearize(double tolerance, const CTransform* transform,
                   CLinearizeSink& sink) const override;
    // The point at from (unless the sink already has a current point), the
    // vertices strictly between from and to, then the point at to (the next
    // vertex exactly when its fraction exceeds 0.999999999), all with
    // parameter 0.
    long LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                        CLinearizeSink& sink) const override;
    // Every vertex parameter 0 .. count - 1 (from and to are not used).
    long GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const override;
    // Nothing when t <= 0; else V[i] becomes point(t) and the vertices before
    // it go.
    long TrimStart(double t) override;
    // Nothing when t >= count - 1; else the new end is V[i] when u < 1e-9,
    // otherwise V[i + 1] moved to point(t); the vertices after it go.
    long TrimEnd(double t) override;
    // A new array holding 0, 1, ..., count - 2.
    long GetBreakParameters(int flag, CRealArray*& result) const override;
    // The first vertex parameter above floor(t); count - 1 with status GEO_NO_RESULT when
    // that is not an interior vertex.
    long NextBreakParameter(double t, double& next) const override;
    // GEO_OUT_OF_RANGE for a transform that is not affine.
    long Transform(CTransform& transform) override;
    // Reverses the vertex order.
    long Reverse() override;
    // The curve quadrature applied piecewise, cut at every vertex parameter
    // strictly inside [from, to], so that straight pieces integrate exactly.
    long Integrate(CRealFunction& f, double from, double to, double& result) const override;
    long Translate(const C3Vector& offset) override;
    long Accept(CCurveVisitor& visitor) override;
    // Crossings with a line probe found by walking the vertices (see
    // CPolyInterceptsCounter and CNearestPolyIntercept); GEO_DEGENERATE for a probe
    // without direction.
    long NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                          double* farthestAhead, double* nearestBehind,
                          double* farthestBehind) override;
    long CountIntercepts(const CLine& probe, int& count) override;
    // Heap-allocated polylines only. slice receives a new CUnboundedLine over
    // segment index (domain [0, 1]) and index advances by one; status GEO_OK, or
    // GEO_NO_RESULT for the last slice, after which this polyline DELETES ITSELF (the
    // slices replace it). With no segment at index (index >= count - 1) the
    // status is GEO_NO_RESULT with slice null and nothing is deleted; a negative index
    // gives GEO_OUT_OF_RANGE, a failed allocation GEO_NO_MEMORY (slice null, nothing changed).
    long NextSlice(int& index, CCurve*& slice) override;
    // A new polyline of the vertices projected onto plane along direction
    // (null: the plane's normal), in plane coordinates when planeCoordinates
    // is set; null when a projection or an allocation fails.
    CCurve* ProjectTo(const CPlane& plane, const C3Vector* direction,
                      bool planeCoordinates) const override;
    // The length along the polyline between the points at from and to (their
    // order does not matter), segment by segment.
    long GetLengthBetween(double from, double to, double& length) const override;
    // The point at arc length s from V[0] by walking the segments; -1 when s
    // lies outside [0, Length].
    long GetPointAtArcLength(double s, double& t, C3Point& point) const override;

  private:
    // Segment index and fraction of t; requires at least two vertices.
    void Locate(double t, int& i, double& u) const;
    // point(t) on segment i with fraction u, formed as the contract states.
    C3Point PointOn(int i, double u) const;
    // Copies other's vertices into fresh storage; 2 and nothing changed on
    // failure.
    long CopyVertices(const CPolyLine& other);
};
