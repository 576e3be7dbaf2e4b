/*
 * Gives a ray's origin and direction a parameter interval, so one class covers lines open at both
 * ends, half-open rays and finite segments, with 1e30 marking an open bound. The ends come from
 * GetStartPoint and GetEndPoint, which evaluate the line at a finite bound and refuse an open one.
 * Length, the area term, the polyline edges and Accept build a temporary CLine between those two
 * points and hand the work to it. Reverse changes the direction, so it also resets the far-point
 * cache the line inherits from the ray.
 */
#include "geo/curves/CUnboundedLine.h"

#include <new>

#include "geo/base/CExtents.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CLinearizeSink.h"

namespace {

// Bounds at or beyond this magnitude count as open in GetStartPoint and GetEndPoint; Length and
// the area term report it as their value when an end is open.
constexpr double kInfinity = 1e30;   // an open bound
constexpr double kMinDomain = 1e-9;  // narrowest domain SetDomain accepts

}  // namespace

// Both bounds are 0, so both ends count as finite and GetStartPoint and GetEndPoint both evaluate
// the line at t = 0.
CUnboundedLine::CUnboundedLine() : m_lower(0.0), m_upper(0.0) {}

CUnboundedLine::CUnboundedLine(const C3Point& origin, const C3Point& direction)
    : CRay(origin, direction), m_lower(-kInfinity), m_upper(kInfinity) {}

CUnboundedLine::CUnboundedLine(const C3Point& origin, const C3Point& direction, C3Point lowerLeft,
                               C3Point upperRight)
    : CRay(origin, direction), m_lower(-kInfinity), m_upper(kInfinity) {
    // The corners go into the far-point fields inherited from the ray, while the domain stays open
    // both ways.
    m_lowerLeft = lowerLeft;
    m_upperRight = upperRight;
}

CUnboundedLine::CUnboundedLine(const CUnboundedLine& other)
    : CRay(other), m_lower(other.m_lower), m_upper(other.m_upper) {}

CUnboundedLine& CUnboundedLine::operator=(const CUnboundedLine& other) {
    if (this != &other) {
        CRay::operator=(other);
        m_lower = other.m_lower;
        m_upper = other.m_upper;
    }
    return *this;
}

CUnboundedLine::~CUnboundedLine() = default;

CCurve* CUnboundedLine::Clone() const { return new (std::nothrow) CUnboundedLine(*this); }

double CUnboundedLine::Start() const { return m_lower; }

double CUnboundedLine::End() const { return m_upper; }

CURVETYPE CUnboundedLine::Type() const { return TYPE_UNBOUNDED_LINE; }

int CUnboundedLine::PullIntoDomain(double& t) const { return CCurve::PullIntoDomain(t); }

int CUnboundedLine::Degenerate() const { return CCurve::Degenerate(); }

long CUnboundedLine::UpdateExtents(int, int, CExtents& box, const CTransform* transform) const {
    // At an open end this adds the point 1e30 direction lengths from the origin; the tight and
    // skipStart arguments are not consulted.
    box.AddPoint(m_start + m_end * m_upper, transform);
    box.AddPoint(m_start + m_end * m_lower, transform);
    return GEO_OK;
}

// The ray's tight form (origin and origin + direction) describes neither end
// of a line running both ways: the line's own points at its bounds do.
long CUnboundedLine::UpdateTightExtents(int skipStart, CExtents& box,
                                        const CTransform* transform) const {
    return UpdateExtents(1, skipStart, box, transform);
}

long CUnboundedLine::Length(double& length) const {
    C3Point a;
    C3Point b;
    if (GetStartPoint(a) != GEO_OK || GetEndPoint(b) != GEO_OK) {
        // Either open end makes the length unbounded. Example: origin (0,0,0), direction (1,0,0)
        // and domain [-2, 3] give the segment from (-2,0,0) to (3,0,0) instead.
        length = kInfinity;
        return GEO_NO_RESULT;
    }
    return CLine(a, b).Length(length);
}

long CUnboundedLine::UpdateAreaIntegral(double& area, C3Point* normal) const {
    C3Point a;
    C3Point b;
    if (GetStartPoint(a) != GEO_OK || GetEndPoint(b) != GEO_OK) {
        area = kInfinity;
        return GEO_NO_RESULT;
    }
    return CLine(a, b).UpdateAreaIntegral(area, normal);
}

long CUnboundedLine::Linearize(double tolerance, const CTransform* transform,
                               CLinearizeSink& sink) const {
    // An open line goes to the sink as two ray points from the same origin, one along the
    // direction and one against it, after both are mapped through the transform.
    if (Bounded()) return CLine::LinearizeRange(m_lower, m_upper, tolerance, transform, sink);
    C3Point origin = m_start;
    C3Point direction = m_end;
    if (transform) {
        long status = transform->ApplyToPoint(m_start, origin);
        if (status == GEO_OK) status = transform->ApplyToVector(m_end, direction);
        if (status != GEO_OK) return status;
    }
    const long status = sink.AddRayPoint(origin, direction);
    if (status != GEO_OK) return status;
    return sink.AddRayPoint(origin, -direction);
}

long CUnboundedLine::SetDomain(double from, double to) {
    // The comparison is negated so that a NaN bound is refused too; from 0 and to 5e-10 give 5e-10
    // - 1e-9 < 0, so they are refused.
    if (!(to - kMinDomain > from)) return GEO_NOT_SUPPORTED;
    m_lower = from;
    m_upper = to;
    return GEO_OK;
}

long CUnboundedLine::TrimStart(double t) {
    // Equal bounds pass here, although SetDomain would refuse them; a NaN fails the test.
    if (!(t <= m_upper)) return GEO_NOT_SUPPORTED;
    m_lower = t;
    return GEO_OK;
}

long CUnboundedLine::TrimEnd(double t) {
    if (!(t >= m_lower)) return GEO_NOT_SUPPORTED;
    m_upper = t;
    return GEO_OK;
}

long CUnboundedLine::Reverse() {
    // Negating the direction and mirroring the domain keep the same points. With bounds [1, 4],
    // the new point(-4) = origin + (-4)(-d) = origin + 4d, which was the old end and is now the
    // start.
    m_end = -m_end;
    ResetFarPoints();
    const double lower = m_lower;
    m_lower = -m_upper;
    m_upper = -lower;
    return GEO_OK;
}

long CUnboundedLine::AcceptGeneric(CCurveVisitor& visitor) {
    // Open lines are skipped with GEO_OK, so generic visitors only see bounded ones.
    if (!Bounded()) return GEO_OK;
    return visitor.VisitGeneric(*this);
}

long CUnboundedLine::Accept(CCurveVisitor& visitor) {
    C3Point a;
    C3Point b;
    if (GetStartPoint(a) != GEO_OK || GetEndPoint(b) != GEO_OK) {
        return visitor.VisitUnboundedLine(*this);
    }
    // The segment lives only for this call, so the visitor must not keep a reference to it.
    CLine segment(a, b);
    return visitor.VisitLine(segment);
}

long CUnboundedLine::GetStartPoint(C3Point& point) const {
    if (m_lower <= -kInfinity) return GEO_NO_RESULT;
    return Evaluate(m_lower, point);
}

long CUnboundedLine::GetEndPoint(C3Point& point) const {
    if (m_upper >= kInfinity) return GEO_NO_RESULT;
    return Evaluate(m_upper, point);
}

long CUnboundedLine::GetPolylineEdges(C3Point* points, double* params, int& count) {
    C3Point a;
    C3Point b;
    if (GetStartPoint(a) != GEO_OK || GetEndPoint(b) != GEO_OK) {
        count = 0;
        return GEO_NO_RESULT;
    }
    const long status = CLine(a, b).GetPolylineEdges(points, params, count);
    // The vertex is reported at this line's own parameter, not the helper's.
    if (status == GEO_OK && count > 0 && params) params[0] = m_lower;
    return status;
}

long CUnboundedLine::GetEnds(C3Point& start, C3Point& end) const {
    // Both ends are evaluated before either status is checked, so a finite end is filled even when
    // the other is open; the start's failure status takes precedence.
    const long first = GetStartPoint(start);
    const long second = GetEndPoint(end);
    return first != GEO_OK ? first : second;
}

int CUnboundedLine::ExtendTo(const C3Point&, int) { return 0; }
