/*
 * Implements a polyline curve whose parameter is the vertex index, so t = i + u lies on the
 * segment from vertex i to i+1, with u in [0,1]. Locate and PointOn turn a parameter into a
 * segment index and a point, and most evaluation, trimming, length and integration methods build
 * on them. Linearization sends the vertices themselves to a CLinearizeSink. Hit tests,
 * nearest-point searches and simplification work segment by segment through temporary CLine
 * objects. Vertex storage comes from the CPointArray base, and CopyVertices is the single place
 * that replaces it.
 */
#include "geo/curves/CPolyLine.h"

#include <cmath>
#include <new>
#include <utility>

#include "geo/base/ArrayStorage.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CGeoObjectArray.h"
#include "geo/base/CPlane.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CTransform.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/NumericConvert.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CInterceptor.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/curves/PolylineEdgeRule.h"

namespace {

// A fraction at the end of a range this close to 1 is taken as the next
// vertex itself, so that a range ending on a vertex does not send a point a
// rounding error away from it.
constexpr double kNextVertexFraction = 0.999999999;
// A trim fraction below this leaves the end on the segment's first vertex.
constexpr double kTrimOnVertex = 1e-9;
// Stands for "no distance found yet" and "no excluded parameter".
constexpr double kInfinity = 1e30;
// Tolerance handed to the segment pull-backs.
constexpr double kPullBackTolerance = 1e-9;
// A candidate this close to the excluded parameter is the excluded point.
constexpr double kExcludedTolerance = 1e-6;

// Every point is sent with curve parameter 0. With a transform, the transformed point is sent, and
// a failed transform stops the send with its status.
long SendPoint(CLinearizeSink& sink, const CTransform* transform, const C3Point& p) {
    if (!transform) return sink.AddPoint(p, 0.0);
    C3Point q;
    const long status = transform->ApplyToPoint(p, q);
    if (status != GEO_OK) return status;
    return sink.AddPoint(q, 0.0);
}

}  // namespace

CPolyLine::CPolyLine() = default;

// Reserves room for count vertices but adds none yet. ProjectTo relies on this, filling the
// vertices one by one with Add. A count of 0 allocates nothing and leaves status GEO_OK.
CPolyLine::CPolyLine(int count, long& status) {
    status = GEO_OK;
    if (count < 0) {
        status = GEO_INVALID_DATA;
        return;
    }
    if (count == 0) return;
    C3Point* storage = kv_array::Allocate<C3Point>(count);
    if (!storage) {
        status = GEO_NO_MEMORY;
        return;
    }
    m_points = storage;
    m_capacity = count;
}

// This variant reports a failed vertex copy through status. Clone uses it to detect the failure
// and discard the half-made copy.
CPolyLine::CPolyLine(const CPolyLine& other, long& status) : CCurve(other), CPointArray() {
    status = CopyVertices(other);
}

CPolyLine::CPolyLine(const CPolyLine& other) : CCurve(other), CPointArray() { CopyVertices(other); }

// Each curve adds its start point, and only the last also adds its end point, so n curves give n+1
// vertices. Joints are not checked for coincidence. A non-curve element or a failed Add stops with
// the vertices made so far.
CPolyLine::CPolyLine(const CGeoObjectArray& chain, long& status) {
    status = GEO_OK;
    const int n = chain.Size();
    for (int k = 0; k < n; ++k) {
        const CCurve* curve = dynamic_cast<const CCurve*>(chain.GetAt(k));
        if (!curve) {
            status = GEO_INVALID_DATA;
            return;
        }
        C3Point p;
        status = curve->GetStartPoint(p);
        if (status == GEO_OK) status = Add(p);
        if (status == GEO_OK && k == n - 1) {
            status = curve->GetEndPoint(p);
            if (status == GEO_OK) status = Add(p);
        }
        if (status != GEO_OK) return;
    }
}

CPolyLine& CPolyLine::operator=(const CPolyLine& other) {
    if (this == &other) return *this;
    CCurve::operator=(other);
    // The curve base is already assigned at this point, so a failed vertex copy leaves a curve
    // with no vertices instead of stale ones.
    if (CopyVertices(other) != GEO_OK) RemoveAll();
    return *this;
}

CPolyLine::~CPolyLine() = default;

// The new buffer is allocated and filled before the old one is freed, so GEO_NO_MEMORY leaves this
// polyline unchanged. Capacity is set to exactly the copied size.
long CPolyLine::CopyVertices(const CPolyLine& other) {
    C3Point* fresh = nullptr;
    if (other.m_size > 0) {
        fresh = kv_array::Allocate<C3Point>(other.m_size);
        if (!fresh) return GEO_NO_MEMORY;
        kv_array::Copy(fresh, other.m_points, other.m_size);
    }
    std::free(m_points);
    m_points = fresh;
    m_size = m_capacity = other.m_size;
    m_growBy = other.m_growBy;
    return GEO_OK;
}

void CPolyLine::Locate(double t, int& i, double& u) const {
    i = clampedFloorIndex(t, 0, m_size - 2);
    u = t - static_cast<double>(i);
}

// Linear interpolation between vertex i and i+1; the caller must ensure i+1 < m_size.
C3Point CPolyLine::PointOn(int i, double u) const {
    return m_points[i] * (1.0 - u) + m_points[i + 1] * u;
}

// Sums (y_b + y_a)(x_b - x_a) over the edges. For the square (0,0),(0,1),(1,1),(1,0),(0,0), only
// the top edge contributes, giving 2*1 = 2 > 0, so the square is clockwise in a y-up frame. Fewer
// than two vertices, or a zero sum, gives false.
bool CPolyLine::IsClockwise() const {
    if (m_size < 2) return false;
    double sum = 0.0;
    for (int k = m_size - 1; k >= 1; --k) {
        const C3Point& a = m_points[k - 1];
        const C3Point& b = m_points[k];
        sum += (b.y + a.y) * (b.x - a.x);
    }
    return sum > 0.0;
}

CCurve* CPolyLine::Clone() const {
    long status = GEO_OK;
    CPolyLine* copy = new (std::nothrow) CPolyLine(*this, status);
    if (copy && status != GEO_OK) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

double CPolyLine::Start() const { return 0.0; }
// The last parameter is the last vertex index, so a 4-vertex polyline spans [0,3].
double CPolyLine::End() const { return static_cast<double>(m_size - 1); }
double CPolyLine::Period() const { return 0.0; }

// values must hold count+1 entries. The first derivative is the segment vector, because u changes
// by 1 across a segment, and every higher derivative is zero.
long CPolyLine::EvaluateDerivatives(double t, int count, C3Point* values) const {
    if (m_size < 2) return GEO_DEGENERATE;
    int i;
    double u;
    Locate(t, i, u);
    values[0] = PointOn(i, u);
    if (count >= 1) values[1] = m_points[i + 1] - m_points[i];
    for (int k = 2; k <= count; ++k) values[k] = C3Point();
    return GEO_OK;
}

long CPolyLine::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    if (m_size < 2) return GEO_DEGENERATE;
    int i;
    double u;
    Locate(t, i, u);
    point = PointOn(i, u);
    derivative = m_points[i + 1] - m_points[i];
    return GEO_OK;
}

long CPolyLine::Evaluate(double t, C3Point& point) const {
    if (m_size < 2) return GEO_DEGENERATE;
    int i;
    double u;
    Locate(t, i, u);
    point = PointOn(i, u);
    return GEO_OK;
}

CURVETYPE CPolyLine::Type() const { return TYPE_POLYLINE; }
// The cost is the vertex count.
int CPolyLine::Complexity() const { return m_size; }
int CPolyLine::AffineInvariant() const { return 1; }

long CPolyLine::MoveEndPoint(int which, const C3Point& point) {
    if (m_size < 1) return GEO_DEGENERATE;
    // which == -1 moves the first vertex; any other value moves the last.
    m_points[which == -1 ? 0 : m_size - 1] = point;
    return GEO_OK;
}

// The two int arguments are not used; the box grows by each vertex or its transformed image, and a
// failed transform stops with its status.
long CPolyLine::UpdateExtents(int, int, CExtents& box, const CTransform* transform) const {
    for (int k = 0; k < m_size; ++k) {
        if (!transform) {
            box.AddPoint(m_points[k]);
            continue;
        }
        C3Point q;
        const long status = transform->ApplyToPoint(m_points[k], q);
        if (status != GEO_OK) return status;
        box.AddPoint(q);
    }
    return GEO_OK;
}

// The vertices are the exact linearization, so the tolerance is ignored. Vertex 0 is skipped when
// the sink already holds the current point.
long CPolyLine::Linearize(double, const CTransform* transform, CLinearizeSink& sink) const {
    if (m_size < 1) return GEO_OK;
    if (!sink.SkipFirstPoint()) {
        const long status = SendPoint(sink, transform, m_points[0]);
        if (status != GEO_OK) return status;
    }
    for (int k = 1; k < m_size; ++k) {
        const long status = SendPoint(sink, transform, m_points[k]);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long CPolyLine::LinearizeRange(double from, double to, double, const CTransform* transform,
                               CLinearizeSink& sink) const {
    // The start point at from is sent unless the sink skips it. Then every vertex strictly between
    // from and to is sent, then the point at to. For example, from = 0.5 and to = 2 send P(0.5),
    // vertex 1 and vertex 2.
    if (m_size < 2) return GEO_DEGENERATE;
    long status = GEO_OK;
    if (!sink.SkipFirstPoint()) {
        C3Point p;
        Evaluate(from, p);
        status = SendPoint(sink, transform, p);
        if (status != GEO_OK) return status;
    }
    // First vertex above from; the clamp keeps huge or NaN values in int range.
    for (int k = clampedFloorIndex(from, -1, m_size - 1) + 1; k < m_size && k < to; ++k) {
        // Keeps only vertices strictly after from, so a from that lies exactly on a vertex does
        // not send that vertex twice.
        if (!(static_cast<double>(k) > from)) continue;
        status = SendPoint(sink, transform, m_points[k]);
        if (status != GEO_OK) return status;
    }
    int i;
    double u;
    Locate(to, i, u);
    // A to such as 1.9999999995 gives i = 1 and u above kNextVertexFraction, so vertex 2 itself is
    // sent instead of a point a rounding error short of it.
    const C3Point end = u > kNextVertexFraction ? m_points[i + 1] : PointOn(i, u);
    return SendPoint(sink, transform, end);
}

// Every vertex parameter 0..m_size-1 is offered as a seed; the bound pointers are ignored.
long CPolyLine::GetSeedParameters(CRealArray& seeds, const double*, const double*) const {
    for (int k = 0; k < m_size; ++k) {
        const long status = seeds.Add(static_cast<double>(k));
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

// The point at t replaces vertex i, and the i vertices before it are removed, so the new parameter
// 0 is the old t. For example, with 4 vertices, t = 1.25 keeps 3 vertices, starting at P(1.25). A
// t of 0 or below changes nothing.
long CPolyLine::TrimStart(double t) {
    if (m_size < 2) return GEO_DEGENERATE;
    if (t <= 0.0) return GEO_OK;
    int i;
    double u;
    Locate(t, i, u);
    m_points[i] = PointOn(i, u);
    RemoveAt(0, i);
    return GEO_OK;
}

// For example, with 4 vertices, t = 1.25 overwrites vertex 2 with P(1.25) and drops vertex 3. A t
// of 1.0 has u below kTrimOnVertex, so the polyline ends on vertex 1 and two vertices go. A t at
// or past End changes nothing.
long CPolyLine::TrimEnd(double t) {
    if (m_size < 2) return GEO_DEGENERATE;
    if (t >= End()) return GEO_OK;
    int i;
    double u;
    Locate(t, i, u);
    int last = i;
    if (!(u < kTrimOnVertex)) {
        m_points[i + 1] = PointOn(i, u);
        last = i + 1;
    }
    RemoveAt(last + 1, m_size - last - 1);
    return GEO_OK;
}

// The breaks are the start parameters 0..m_size-2 of the segments. The caller owns the returned
// array, and on failure result stays null.
long CPolyLine::GetBreakParameters(int, CRealArray*& result) const {
    result = nullptr;
    CRealArray* breaks = new (std::nothrow) CRealArray();
    if (!breaks) return GEO_NO_MEMORY;
    for (int k = 0; k < m_size - 1; ++k) {
        const long status = breaks->Add(static_cast<double>(k));
        if (status != GEO_OK) {
            delete breaks;
            return status;
        }
    }
    result = breaks;
    return GEO_OK;
}

long CPolyLine::NextBreakParameter(double t, double& next) const {
    // floor(t) + 1, clamped while still a double: below the first vertex the
    // next break is vertex 0, past the last one there is none.
    const int k = clampedFloorIndex(t, -1, m_size - 1 < -1 ? -1 : m_size - 1) + 1;
    if (k < m_size - 1) {
        next = static_cast<double>(k);
        return GEO_OK;
    }
    next = End();
    return GEO_NO_RESULT;
}

long CPolyLine::Transform(CTransform& transform) {
    // A non-affine transform is refused before any vertex moves, which matches AffineInvariant
    // returning 1. A failure partway leaves the earlier vertices already transformed.
    if (!transform.Affine()) return GEO_OUT_OF_RANGE;
    for (int k = 0; k < m_size; ++k) {
        C3Point q;
        const long status = transform.ApplyToPoint(m_points[k], q);
        if (status != GEO_OK) return status;
        m_points[k] = q;
    }
    return GEO_OK;
}

long CPolyLine::Reverse() { return CPointArray::Reverse(); }

// The range is cut at the vertices, so each CCurve::Integrate call stays on one straight segment.
// For example, [0.5,2.5] on 4 vertices becomes [0.5,1], [1,2] and [2,2.5]. On failure, result
// holds the sum so far plus the failing piece.
long CPolyLine::Integrate(CRealFunction& f, double from, double to, double& result) const {
    if (from > to) {
        // The quadrature is antisymmetric in its bounds; walk the cuts upwards.
        double reversed = 0.0;
        const long status = Integrate(f, to, from, reversed);
        result = -reversed;
        return status;
    }
    double sum = 0.0;
    double a = from;
    // Vertex parameters strictly inside [from, to]; the clamp keeps huge or
    // NaN bounds in int range.
    for (int k = clampedFloorIndex(from, -1, m_size - 1) + 1; k < m_size && k < to; ++k) {
        const double b = static_cast<double>(k);
        if (!(b > a)) continue;
        double piece = 0.0;
        const long status = CCurve::Integrate(f, a, b, piece);
        sum += piece;
        if (status != GEO_OK) {
            result = sum;
            return status;
        }
        a = b;
    }
    double piece = 0.0;
    const long status = CCurve::Integrate(f, a, to, piece);
    result = sum + piece;
    return status;
}

long CPolyLine::Translate(const C3Vector& offset) {
    const C3Point v = offset.AsPoint();
    for (int k = 0; k < m_size; ++k) m_points[k] += v;
    return GEO_OK;
}

long CPolyLine::Accept(CCurveVisitor& visitor) { return visitor.VisitPolyLine(*this); }

// The search object reports a setup failure through status, so Run is only called on a fully built
// searcher.
long CPolyLine::NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                                 double* farthestAhead, double* nearestBehind,
                                 double* farthestBehind) {
    long status = GEO_OK;
    CNearestPolyIntercept nearest(*this, probe, keepZero, nearestAhead, farthestAhead,
                                  nearestBehind, farthestBehind, status);
    if (status != GEO_OK) return status;
    return nearest.Run();
}

long CPolyLine::CountIntercepts(const CLine& probe, int& count) {
    long status = GEO_OK;
    CPolyInterceptsCounter counter(*this, probe, status);
    if (status != GEO_OK) return status;
    status = counter.Run();
    // count is increased only on success, by the number of crossings the counter collected.
    if (status == GEO_OK) count += counter.Size();
    return status;
}

// The new polyline reserves m_size vertices and receives each projected vertex. Without a
// direction, the projection runs along the plane normal. Any failure deletes the partial result
// and returns null.
CCurve* CPolyLine::ProjectTo(const CPlane& plane, const C3Vector* direction,
                             bool planeCoordinates) const {
    long status = GEO_OK;
    CPolyLine* projected = new (std::nothrow) CPolyLine(m_size, status);
    if (!projected) return nullptr;
    for (int k = 0; k < m_size && status == GEO_OK; ++k) {
        C3Point q;
        status = direction
                     ? plane.ProjectAlong(m_points[k], *direction, q, planeCoordinates)
                     : plane.ProjectAlong(m_points[k], plane.GetNormal(), q, planeCoordinates);
        if (status == GEO_OK) status = projected->Add(q);
    }
    if (status != GEO_OK) {
        delete projected;
        return nullptr;
    }
    return projected;
}

// Each segment's foot gives the candidate parameter (i-1)+s. A candidate within kExcludedTolerance
// of excluded is ignored. If some accepted segment foot is closer than tolerance, that answer is
// returned. Otherwise every vertex is also tried, and a nearer vertex replaces the segment answer.
// With nothing accepted, the result is GEO_NO_RESULT with distance 1e30.
long CPolyLine::PullBack(C3Point point, C3Point& foot, double& t, double& distance,
                         double tolerance, double excluded) const {
    distance = kInfinity;
    long status = GEO_NO_RESULT;
    bool withinTolerance = false;
    for (int i = 1; i < m_size; ++i) {
        const CLine segment(m_points[i - 1], m_points[i]);
        C3Point f;
        double s = 0.0;
        double d = 0.0;
        if (segment.PullBack(point, f, s, d, kPullBackTolerance, kInfinity) != GEO_OK) continue;
        const double candidate = static_cast<double>(i - 1) + s;
        if (d < distance && std::fabs(candidate - excluded) > kExcludedTolerance) {
            foot = f;
            t = candidate;
            distance = d;
            status = GEO_OK;
            if (d < tolerance) withinTolerance = true;
        }
    }
    if (withinTolerance) return status;
    for (int j = 0; j < m_size; ++j) {
        const double d = (point - m_points[j]).Length();
        const double candidate = static_cast<double>(j);
        if (d < distance && std::fabs(candidate - excluded) > kExcludedTolerance) {
            foot = m_points[j];
            t = candidate;
            distance = d;
            status = GEO_OK;
        }
    }
    return status;
}

// Each call hands out segment index as an unbounded line limited to [0,1], owned by the caller,
// and advances index. For 3 vertices, index 0 gives GEO_OK. Index 1 gives the last segment,
// deletes this polyline and returns GEO_NO_RESULT, so the caller must not touch the polyline after
// that. With fewer than two vertices, nothing is handed out or deleted.
long CPolyLine::NextSlice(int& index, CCurve*& slice) {
    slice = nullptr;
    if (index < 0) return GEO_OUT_OF_RANGE;
    if (index >= m_size - 1) return GEO_NO_RESULT;
    CUnboundedLine* line =
        new (std::nothrow) CUnboundedLine(m_points[index], m_points[index + 1] - m_points[index]);
    if (!line) return GEO_NO_MEMORY;
    line->SetDomain(0.0, 1.0);
    slice = line;
    ++index;
    if (index < m_size - 1) return GEO_OK;
    // The slices now stand for the whole polyline, which gives itself up.
    delete this;
    return GEO_NO_RESULT;
}

// The bounds are ordered first. One segment uses its partial length; otherwise the result is the
// first partial piece, plus the full middle segments, plus the last partial piece. For example,
// from 0.5 to 2.25 adds seg0 over [0.5,1], all of seg1, and seg2 over [0,0.25].
long CPolyLine::GetLengthBetween(double from, double to, double& length) const {
    if (from == to) {
        length = 0.0;
        return GEO_OK;
    }
    if (m_size < 2) return GEO_DEGENERATE;
    if (from > to) std::swap(from, to);
    int i, j;
    double uf, ut;
    Locate(from, i, uf);
    Locate(to, j, ut);
    if (i == j) return CLine(m_points[i], m_points[i + 1]).GetLengthBetween(uf, ut, length);
    double sum = 0.0;
    double part = 0.0;
    long status = CLine(m_points[i], m_points[i + 1]).GetLengthBetween(uf, 1.0, part);
    if (status != GEO_OK) return status;
    sum += part;
    for (int k = i + 1; k < j; ++k) {
        status = CLine(m_points[k], m_points[k + 1]).Length(part);
        if (status != GEO_OK) return status;
        sum += part;
    }
    status = CLine(m_points[j], m_points[j + 1]).GetLengthBetween(0.0, ut, part);
    if (status != GEO_OK) return status;
    length = sum + part;
    return GEO_OK;
}

// An s outside [0, total] gives GEO_NOT_SUPPORTED. The walk subtracts whole segment lengths until
// s falls inside one. For example, with segment lengths 3 and 4, s = 5 leaves 2 on segment 1, so t
// = 1 plus the fraction that the segment returns for arc length 2.
long CPolyLine::GetPointAtArcLength(double s, double& t, C3Point& point) const {
    if (m_size < 2) return GEO_DEGENERATE;
    double total = 0.0;
    const long status = Length(total);
    if (status != GEO_OK) return status;
    if (s < 0.0 || s > total) return GEO_NOT_SUPPORTED;
    if (s == 0.0) {
        t = 0.0;
        point = m_points[0];
        return GEO_OK;
    }
    if (s == total) {
        t = End();
        point = m_points[m_size - 1];
        return GEO_OK;
    }
    for (int i = 0; i + 1 < m_size; ++i) {
        const CLine segment(m_points[i], m_points[i + 1]);
        double length = 0.0;
        // The CLine length status is not checked here; a failure leaves length at 0, and that
        // segment is skipped.
        segment.Length(length);
        if (s > length) {
            s -= length;
            continue;
        }
        if (s == length) {
            t = static_cast<double>(i + 1);
            point = m_points[i + 1];
            return GEO_OK;
        }
        double u = 0.0;
        const long found = segment.GetPointAtArcLength(s, u, point);
        if (found == GEO_OK) t = static_cast<double>(i) + u;
        return found;
    }
    // The quadrature total can exceed the sum of the segment lengths by a
    // rounding error; what is left of s then lies at the last vertex.
    t = End();
    point = m_points[m_size - 1];
    return GEO_OK;
}

// Each pass tests vertex k against the chord from the last kept vertex to k+1. For P0..P4 with P1
// near chord P0-P2, the pass keeps P0 and P2, tests P3 against P2-P4, and then appends P4. The
// first and last vertices always stay. Passes repeat until one drops nothing, or until fewer than
// three segments remain.
long CPolyLine::Simplify(double tolerance) {
    for (;;) {
        if (m_size - 1 < 3) return GEO_OK;
        int kept = 1;  // m_points[0 .. kept) is the simplified prefix
        bool dropped = false;
        int k = 1;
        while (k < m_size - 1) {
            const CLine chord(m_points[kept - 1], m_points[k + 1]);
            C3Point foot;
            double s = 0.0;
            double d = 0.0;
            if (chord.PullBack(m_points[k], foot, s, d, kPullBackTolerance, kInfinity) == GEO_OK &&
                d < tolerance) {
                // Drop this vertex and keep its successor, so no two
                // neighbours go in one pass.
                m_points[kept++] = m_points[k + 1];
                dropped = true;
                k += 2;
            } else {
                m_points[kept++] = m_points[k];
                ++k;
            }
        }
        // After a drop at k = m_size-2, the loop has already written the last vertex and k has
        // passed it; otherwise the last vertex is appended here.
        if (k == m_size - 1) m_points[kept++] = m_points[k];
        // The writes go in place, and kept never passes k, so a vertex is only overwritten after
        // it has been read.
        m_size = kept;
        if (!dropped) return GEO_OK;
    }
}

// Even-odd test over the edges of a closed outline. A point on the outline counts as inside at
// once; otherwise an odd sum of the edge verdicts means inside.
bool CPolyLine::ContainsPoint(const C3Point& q) const {
    if (m_size < 2) return false;
    const int m = m_size - 1;  // edges; the last vertex repeats the first
    int crossings = 0;
    for (int i = 0; i < m; ++i) {
        const int verdict = polyline_rule::edgeVerdict(m_points, m, i, q);
        if (verdict == polyline_rule::kOnOutline) return true;
        crossings += verdict;
    }
    return (crossings & 1) != 0;
}
