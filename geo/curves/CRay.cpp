/*
 * A half-line curve built on the line base: m_start holds the origin and m_end holds the direction
 * vector rather than an end point, so a point is origin + t * direction for |t| < 1e30. Operations
 * that need a finite end, length or reversal return GEO_NOT_SUPPORTED or GEO_NO_RESULT instead of
 * reaching the segment logic. Two mutable far points are cached lazily by EnsureFarPoints. Every
 * method that changes the origin or direction calls ResetFarPoints afterwards, so the next GetPtLL
 * or GetPtUR rebuilds them from the new ray.
 */
#include "geo/curves/CRay.h"

#include <cmath>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CLinearizeSink.h"

namespace {

// Open end of the parameter domain; Evaluate refuses any |t| at or above it, and UpdateExtents
// adds the point at this parameter as the far end.
constexpr double kInfinity = 1e30;             // the open end of the domain
// Distance in parameter of both cached far points from the origin; with origin (0,0,0) and
// direction (1,0,0) they sit at x = -4294967295 and x = +4294967295.
constexpr double kFarDistance = 4294967295.0;  // parameter of the cached far points

}  // namespace

CRay::CRay() = default;

CRay::CRay(const C3Point& origin, const C3Point& direction) : CLine(origin, direction) {}

CRay::CRay(unsigned char*& buffer) : CLine(buffer) {}

CRay::CRay(unsigned char*& buffer, const unsigned char* end, long& status) {
    status = ReadBounded(buffer, end);
}

CRay::CRay(const CRay& other) : CLine(other) {}

// The line base copies origin and direction; the far points are then cleared so they are rebuilt
// from the copied ray and do not describe this object's previous one.
CRay& CRay::operator=(const CRay& other) {
    if (this != &other) {
        CLine::operator=(other);
        ResetFarPoints();
    }
    return *this;
}

CRay::~CRay() = default;

// The nothrow form yields null instead of throwing when the allocation fails.
CCurve* CRay::Clone() const { return new (std::nothrow) CRay(*this); }

double CRay::End() const { return kInfinity; }

// Evaluate runs first, so an out-of-range t returns before values[1..count] are touched; the first
// derivative is the stored direction at every t, and every higher one is zero.
long CRay::EvaluateDerivatives(double t, int count, C3Point* values) const {
    const long status = Evaluate(t, values[0]);
    if (status != GEO_OK) return status;
    if (count >= 1) values[1] = m_end;
    for (int i = 2; i <= count; ++i) values[i] = C3Point(0, 0, 0);
    return GEO_OK;
}

long CRay::Evaluate(double t, C3Point& point) const {
    // Written as a negated less-than so that a NaN t fails too, since every comparison with NaN is
    // false; e.g. origin (1,0,0), direction (0,1,0), t = 2 gives (1,2,0).
    if (!(std::fabs(t) < kInfinity)) return GEO_OUT_OF_RANGE;
    point = m_start + m_end * t;
    return GEO_OK;
}

CURVETYPE CRay::Type() const { return TYPE_RAY; }

// Reports 1 for non-negative t and 0 otherwise; t is never clamped.
int CRay::PullIntoDomain(double& t) const { return t >= 0.0; }

int CRay::Degenerate() const { return 0; }

// The loose box takes the point at parameter 1e30 as the far end, so it stretches almost without
// limit along the direction; the tight flag is not read here.
long CRay::UpdateExtents(int, int skipStart, CExtents& box, const CTransform* transform) const {
    if (!skipStart) box.AddPoint(m_start, transform);
    box.AddPoint(m_start + m_end * kInfinity, transform);
    return GEO_OK;
}

// The tight box adds only origin + direction (parameter 1), so it stays finite.
long CRay::UpdateTightExtents(int skipStart, CExtents& box, const CTransform* transform) const {
    if (!skipStart) box.AddPoint(m_start, transform);
    box.AddPoint(m_start + m_end, transform);
    return GEO_OK;
}

long CRay::Length(double&) const { return GEO_NOT_SUPPORTED; }

long CRay::UpdateAreaIntegral(double&, C3Point*) const { return GEO_NOT_SUPPORTED; }

long CRay::Linearize(double, const CTransform* transform, CLinearizeSink& sink) const {
    C3Point origin = m_start;
    C3Point direction = m_end;
    // Origin is mapped as a point and direction as a vector; a failing mapping returns its status
    // before the sink receives anything.
    if (transform) {
        long status = transform->ApplyToPoint(m_start, origin);
        if (status == GEO_OK) status = transform->ApplyToVector(m_end, direction);
        if (status != GEO_OK) return status;
    }
    if (!sink.SkipFirstPoint()) {
        const long status = sink.AddPoint(origin, 0.0);
        if (status != GEO_OK) return status;
    }
    return sink.AddRayPoint(origin, direction);
}

long CRay::TrimEnd(double) { return GEO_NOT_SUPPORTED; }

long CRay::Trim(double from, double to, CCurve*& result) { return CCurve::Trim(from, to, result); }

long CRay::Transform(CTransform& transform) {
    // Both results go to temporaries first, so a failed mapping leaves the ray unchanged.
    if (!transform.Affine()) return GEO_NOT_SUPPORTED;
    C3Point origin;
    C3Point direction;
    long status = transform.ApplyToPoint(m_start, origin);
    if (status == GEO_OK) status = transform.ApplyToVector(m_end, direction);
    if (status != GEO_OK) return status;
    m_start = origin;
    m_end = direction;
    ResetFarPoints();
    return GEO_OK;
}

long CRay::Reverse() { return GEO_NOT_SUPPORTED; }

long CRay::Translate(const C3Vector& offset) {
    // Only the origin moves; the direction is unchanged, but the far points depend on the origin
    // and must be dropped.
    m_start += C3Point(offset.X(), offset.Y(), offset.Z());
    ResetFarPoints();
    return GEO_OK;
}

long CRay::AcceptGeneric(CCurveVisitor&) { return GEO_NOT_SUPPORTED; }

long CRay::Accept(CCurveVisitor&) { return GEO_NOT_SUPPORTED; }

long CRay::GetEndPoint(C3Point&) const { return GEO_NO_RESULT; }

long CRay::GetPolylineEdges(C3Point*, double*, int&) { return GEO_NOT_SUPPORTED; }

long CRay::NextSlice(int& index, CCurve*& slice) { return CCurve::NextSlice(index, slice); }

int CRay::CoalescedWith(CCurve*) { return 0; }

long CRay::GetPointsWithEqualInterval(int, CPointArray&, CRealArray&) const {
    return GEO_NOT_SUPPORTED;
}

long CRay::GetPointsWithEqualArcLength(int, CPointArray&, CRealArray&) const {
    return GEO_NOT_SUPPORTED;
}

// Only start is written; end is left as the caller passed it.
long CRay::GetEnds(C3Point& start, C3Point&) const {
    start = m_start;
    return GEO_NO_RESULT;
}

C3Point CRay::Velocity() const { return m_end; }

void CRay::SetEndPoint(const C3Point& point) {
    // Stored as a difference, e.g. origin (1,1,0) and point (4,5,0) give direction (3,4,0).
    m_end = point - m_start;
    ResetFarPoints();
}

void CRay::SetDirection(const C3Point& direction) {
    m_end = direction;
    ResetFarPoints();
}

void CRay::SetOrigin(const C3Point& origin) {
    CLine::SetOrigin(origin);
    ResetFarPoints();
}

void CRay::SetStartPoint(const C3Point& point) {
    CLine::SetStartPoint(point);
    ResetFarPoints();
}

long CRay::TrimStart(double t) {
    // The far points are dropped whatever status the base trim returns.
    const long status = CLine::TrimStart(t);
    ResetFarPoints();
    return status;
}

int CRay::ProjectToXYPlane() {
    const int result = CLine::ProjectToXYPlane();
    ResetFarPoints();
    return result;
}

int CRay::IsDegenerated() const { return 0; }

long CRay::EvaluateRay(double t, C3Point& point, C3Point& direction, double& curvature) const {
    const long status = Evaluate(t, point);
    if (status != GEO_OK) return status;
    direction = m_end;
    curvature = 0.0;
    return GEO_OK;
}

void CRay::EnsureFarPoints() const {
    // The cache counts as unset while both points are equal, which ResetFarPoints ensures by
    // setting both to the default point; the members are mutable so the const getters can fill it.
    if (m_lowerLeft == m_upperRight) {
        m_lowerLeft = m_start - m_end * kFarDistance;
        m_upperRight = m_start + m_end * kFarDistance;
    }
}

void CRay::ResetFarPoints() {
    m_lowerLeft = C3Point();
    m_upperRight = C3Point();
}

C3Point CRay::GetPtLL() const {
    EnsureFarPoints();
    return m_lowerLeft;
}

C3Point CRay::GetPtUR() const {
    EnsureFarPoints();
    return m_upperRight;
}
