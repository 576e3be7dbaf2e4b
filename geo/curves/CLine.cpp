/*
 * A straight segment from m_start to m_end on the fixed parameter domain [0, 1], with point =
 * start + t (end - start). Evaluation, nearest points, trimming, offset and projection are all
 * worked in closed form from the two end points, with Origin (the start) and Velocity (end -
 * start) as the carrier the other members build on. Trimming moves the end points instead of the
 * domain, so after a trim the parameters are rescaled to the new segment. Linearization sends end
 * points to a sink, optionally through a transform, and serialization writes the base curve's
 * bytes, a 32-bit zero and both points.
 */
#include "geo/curves/CLine.h"

#include <cmath>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/curves/CurveBytes.h"

namespace {

constexpr double kPointTolerance = 1e-9;      // equal points, zero length
constexpr double kCollinearTolerance = 1e-6;  // collinearity, excluded parameter
constexpr double kEdgeLength = 1e-6;          // shortest segment that is a polyline edge
constexpr double kOffsetMinLength = 1e-6;     // shortest segment that can be offset

C3Point AsPoint(const C3Vector& v) { return C3Point(v.X(), v.Y(), v.Z()); }

// Applies the optional transform first, then hands the image to the sink as a pen-up move or as a
// drawn point; a transform failure returns before the sink is touched.
long SendPoint(CLinearizeSink& sink, const CTransform* transform, const C3Point& point, double t,
               bool move) {
    C3Point image = point;
    if (transform) {
        const long status = transform->ApplyToPoint(point, image);
        if (status != GEO_OK) return status;
    }
    return move ? sink.MoveTo(image, t) : sink.AddPoint(image, t);
}

}  // namespace

CLine::CLine() = default;

CLine::CLine(const C3Point& start, const C3Point& end) : m_start(start), m_end(end) {}

// Reads the base curve's bytes, then the start, then the end, each read advancing buffer past what
// it consumed.
CLine::CLine(unsigned char*& buffer)
    : CCurve(buffer),
      m_start(curvebytes::ReadPoint(buffer)),
      m_end(curvebytes::ReadPoint(buffer)) {}

// Reads through ReadBounded and reports its status; on failure the ends are left
// default-constructed.
CLine::CLine(unsigned char*& buffer, const unsigned char* end, long& status) {
    status = ReadBounded(buffer, end);
}

// Refuses a null or reversed range, or fewer than kBufferReadSize bytes, before reading anything;
// the reads run on a local cursor and buffer is advanced only after all three fields are read, so
// a refused read leaves buffer where it was.
long CLine::ReadBounded(unsigned char*& buffer, const unsigned char* end) {
    if (buffer == nullptr || end == nullptr || end < buffer || end - buffer < kBufferReadSize)
        return GEO_INVALID_DATA;
    unsigned char* at = buffer;
    const std::int32_t userData = curvebytes::ReadInt32(at);
    const C3Point start = curvebytes::ReadPoint(at);
    const C3Point finish = curvebytes::ReadPoint(at);
    CCurve::SetUserData(userData);
    m_start = start;
    m_end = finish;
    buffer = at;
    return GEO_OK;
}

// Copies the ends through the source's getters, so status reports whether they could be read.
CLine::CLine(const CLine& source, long& status) : CCurve(source) {
    status = source.GetStartPoint(m_start);
    if (status == GEO_OK) status = source.GetEndPoint(m_end);
}

CLine::CLine(const CLine& other) : CCurve(other), m_start(other.m_start), m_end(other.m_end) {}

CLine& CLine::operator=(const CLine& other) {
    if (this != &other) {
        CCurve::operator=(other);
        m_start = other.m_start;
        m_end = other.m_end;
    }
    return *this;
}

CLine::~CLine() = default;

CCurve* CLine::Clone() const { return new (std::nothrow) CLine(*this); }

// The domain is always [0, 1] and never periodic (period 0); trimming moves the points, not these
// bounds.
double CLine::Start() const { return 0.0; }

double CLine::End() const { return 1.0; }

double CLine::Period() const { return 0.0; }

long CLine::EvaluateDerivatives(double t, int count, C3Point* values) const {
    // The point in the blended form, which rounds differently from Evaluate.
    values[0] = m_end * t + m_start * (1 - t);
    // The velocity is constant and every higher derivative is zero; count is the highest order
    // written, so values needs count + 1 slots.
    if (count >= 1) values[1] = m_end - m_start;
    for (int i = 2; i <= count; ++i) values[i] = C3Point(0, 0, 0);
    return GEO_OK;
}

long CLine::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    const long status = Evaluate(t, point);
    if (status != GEO_OK) return status;
    // The derivative is end - start, not normalized, so its length is the segment length.
    derivative = Velocity();
    return GEO_OK;
}

// No domain check: t outside [0, 1] gives a point on the carrier beyond the ends.
long CLine::Evaluate(double t, C3Point& point) const {
    point = m_start + (m_end - m_start) * t;
    return GEO_OK;
}

CURVETYPE CLine::Type() const { return TYPE_LINE; }

int CLine::Complexity() const { return 1; }

int CLine::AffineInvariant() const { return 1; }

// Euclidean distance below 1e-9, while IsDegenerated tests 1e-6 per coordinate; a segment 1e-7
// long is degenerate only for IsDegenerated.
int CLine::Degenerate() const { return m_start.DistanceTo(m_end) < kPointTolerance; }

long CLine::MoveEndPoint(int which, const C3Point& point) {
    // which == -1 moves the start; any other value moves the end.
    if (which == -1) {
        SetStartPoint(point);
    } else {
        SetEndPoint(point);
    }
    return GEO_OK;
}

long CLine::UpdateExtents(int, int skipStart, CExtents& box, const CTransform* transform) const {
    // skipStart lets a caller leave out a start point it has already added; the first flag is
    // unused.
    if (!skipStart) box.AddPoint(m_start, transform);
    box.AddPoint(m_end, transform);
    return GEO_OK;
}

long CLine::Length(double& length) const {
    length = m_start.DistanceTo(m_end);
    return GEO_OK;
}

long CLine::UpdateAreaIntegral(double& area, C3Point* normal) const {
    const C3Point n = normal ? *normal : C3Point(0, 0, 1);
    // Adds start x (end - start) . n, which equals (start x end) . n, twice the signed area swept
    // from the origin, so over a closed chain the sum is twice the enclosed area. Example: start
    // (1, 0, 0), end (1, 1, 0), n = +z adds 1 for a triangle of area 0.5.
    area += m_start.Cross(m_end - m_start).Dot(n);
    return GEO_OK;
}

// Projects point onto the carrier: t = d . (point - origin) / d . d. Example: (0, 0, 0) to (2, 0,
// 0) with point (1, 1, 0) gives t = 0.5, foot (1, 0, 0), distance 1. A segment with d . d at most
// 1e-9 uses t = 0; the tolerance is unused.
long CLine::PullBack(C3Point point, C3Point& foot, double& t, double& distance, double,
                     double excluded) const {
    const C3Point origin = Origin();
    const C3Point d = Velocity();
    const double dd = d.Dot(d);
    if (dd <= kPointTolerance) {
        t = 0.0;
        foot = origin;
    } else {
        t = d.Dot(point - origin) / dd;
    }
    // A parameter that PullIntoDomain refuses ends with GEO_NO_RESULT.
    if (!PullIntoDomain(t)) return GEO_NO_RESULT;
    foot = origin + d * t;
    // A foot within 1e-6 of the excluded parameter is no answer, though foot and t have already
    // been written.
    if (std::fabs(t - excluded) <= kCollinearTolerance) return GEO_NO_RESULT;
    distance = (point - foot).Length();
    return GEO_OK;
}

int CLine::ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                             double& t) const {
    // Seen along direction, points differ only by their components across it.
    C3Point along = AsPoint(direction);
    if (along.Normalize() != GEO_OK) return 0;
    auto across = [&](const C3Point& v) { return v - along * v.Dot(along); };
    const C3Point origin = Origin();
    const C3Point p = across(point - origin);
    const C3Point v = across(Velocity());
    const double vv = v.Dot(v);
    double u = 0.0;
    // A segment seen end-on keeps u = 0, so only its origin is tested against the tolerance.
    if (vv > kPointTolerance * kPointTolerance) u = p.Dot(v) / vv;
    if (!PullIntoDomain(u)) return 0;
    // Example: segment (0, 0, 0) to (1, 0, 0), direction +z, point (0.5, 3, 7): p = (0.5, 3, 0), v
    // = (1, 0, 0), u = 0.5, and the remaining gap of 3 must be within tolerance for 1 to be
    // returned.
    if ((p - v * u).Length() > tolerance) return 0;
    t = u;
    return 1;
}

long CLine::Linearize(double, const CTransform* transform, CLinearizeSink& sink) const {
    // The start goes out unless the sink already stands there, then the end; tolerance is unused
    // because two points are exact.
    if (!sink.SkipFirstPoint()) {
        const long status = SendPoint(sink, transform, m_start, 0.0, false);
        if (status != GEO_OK) return status;
    }
    return SendPoint(sink, transform, m_end, 1.0, false);
}

long CLine::LinearizeRange(double from, double to, double, const CTransform* transform,
                           CLinearizeSink& sink) const {
    C3Point p;
    long status;
    // As Linearize, but the ends are evaluated at from and to and carry those parameters.
    if (!sink.SkipFirstPoint()) {
        status = Evaluate(from, p);
        if (status == GEO_OK) status = SendPoint(sink, transform, p, from, false);
        if (status != GEO_OK) return status;
    }
    status = Evaluate(to, p);
    if (status != GEO_OK) return status;
    return SendPoint(sink, transform, p, to, false);
}

long CLine::GetSeedParameters(CRealArray& seeds, const double*, const double*) const {
    // A single seed at the start parameter.
    return seeds.Add(0.0);
}

// The domain is fixed at [0, 1]; Trim, TrimStart and TrimEnd shorten the segment instead.
long CLine::SetDomain(double, double) { return GEO_NOT_SUPPORTED; }

// The new start is the point at t on the current segment, and the domain stays [0, 1], so later
// parameters are rescaled: TrimStart(0.25) then TrimEnd(0.75) keeps the original from 0.25 to
// 0.8125, not to 0.75.
long CLine::TrimStart(double t) { return Evaluate(t, m_start); }

long CLine::TrimEnd(double t) { return Evaluate(t, m_end); }

long CLine::Trim(double from, double to, CCurve*& result) {
    result = nullptr;
    // !(from <= to) also refuses NaN. On success result is this object, not a copy.
    if (!(from <= to)) return GEO_OUT_OF_RANGE;
    C3Point start;
    C3Point end;
    // Both points are evaluated on the unchanged segment before either is stored; storing the
    // start first would shift where to lands.
    long status = Evaluate(from, start);
    if (status == GEO_OK) status = Evaluate(to, end);
    if (status != GEO_OK) return status;
    m_start = start;
    m_end = end;
    result = this;
    return GEO_OK;
}

long CLine::Transform(CTransform& transform) {
    // Only affine maps keep a segment straight, so only they are accepted; both images are
    // computed before either end changes, so a failure leaves the line as it was.
    if (!transform.Affine()) return GEO_NOT_SUPPORTED;
    C3Point start;
    C3Point end;
    long status = transform.ApplyToPoint(m_start, start);
    if (status == GEO_OK) status = transform.ApplyToPoint(m_end, end);
    if (status != GEO_OK) return status;
    m_start = start;
    m_end = end;
    return GEO_OK;
}

long CLine::Reverse() {
    const C3Point start = m_start;
    m_start = m_end;
    m_end = start;
    return GEO_OK;
}

long CLine::Translate(const C3Vector& offset) {
    const C3Point v = AsPoint(offset);
    m_start += v;
    m_end += v;
    return GEO_OK;
}

long CLine::Approximate(double, CCurve*& result) const {
    // The result is a copy owned by the caller, or null with GEO_NO_MEMORY when allocation fails.
    result = Clone();
    return result ? GEO_OK : GEO_NO_MEMORY;
}

long CLine::Offset(double distance, CCurve*& result, const C3Vector& normal) const {
    result = nullptr;
    const C3Point v = Velocity();
    const double length = v.Length();
    // A segment of length 1e-6 or less has no direction to offset across.
    if (length <= kOffsetMinLength) return GEO_DEGENERATE;
    CCurve* copy = Clone();
    if (!copy) return GEO_NO_MEMORY;
    // Every curve offsets to the side its tangent turns to by +90 degrees
    // about the normal (the generic offset and the circles do), so a line
    // and an arc of one path move the same way.
    const C3Point shift = AsPoint(normal).Cross(v * (distance / length));
    // Example: v = (2, 0, 0), normal +z, distance 1: normal x (1, 0, 0) = (0, 1, 0), so the copy
    // moves one unit to the left of the direction of travel.
    const long status = copy->Translate(C3Vector(shift));
    if (status != GEO_OK) {
        delete copy;
        return status;
    }
    result = copy;
    return GEO_OK;
}

long CLine::Accept(CCurveVisitor& visitor) { return visitor.VisitLine(*this); }

int CLine::IsAxisAligned(int horizontalOnly, double x) const {
    const C3Point v = Velocity();
    // 1 for a horizontal segment (|v.y| at most 1e-9). Otherwise, unless horizontalOnly, a
    // vertical segment counts only when its x is 0 or the given x, each within 1e-9.
    if (std::fabs(v.y) <= kPointTolerance) return 1;
    if (horizontalOnly) return 0;
    if (std::fabs(v.x) <= kPointTolerance) {
        const double ox = Origin().x;
        return std::fabs(ox) <= kPointTolerance || std::fabs(ox - x) <= kPointTolerance;
    }
    return 0;
}

// Any offset distance is accepted for a segment.
long CLine::CheckOffset(double, const C3Vector&) const { return GEO_OK; }

long CLine::GetStartPoint(C3Point& point) const {
    point = m_start;
    return GEO_OK;
}

long CLine::GetEndPoint(C3Point& point) const {
    point = m_end;
    return GEO_OK;
}

long CLine::PerpendicularThru(const C3Point& point, const C3Point&, C3Point& foot,
                              double& t) const {
    // The second point is unused. When point lies on the carrier there is no perpendicular, so the
    // nearest point is taken instead, with an excluded parameter of 1e30.
    t = 0.0;
    const C3Point origin = Origin();
    if (origin.IsCollinear(origin + Direction(), point, kCollinearTolerance)) {
        double distance = 0.0;
        return PullBack(point, foot, t, distance, kPointTolerance, 1e30);
    }
    const C3Point v = Velocity();
    // The same projection PullBack uses; foot and t are written even when PullIntoDomain then
    // refuses t.
    t = (point - origin).Dot(v) / v.Dot(v);
    foot = origin + v * t;
    return PullIntoDomain(t) ? GEO_OK : GEO_NO_RESULT;
}

long CLine::GetPolylineEdges(C3Point* points, double* params, int& count) {
    // One edge, its start at parameter 0, for a segment longer than 1e-6, none otherwise; a null
    // points or params skips that output, so a caller can ask for the count alone.
    count = 0;
    if (m_start.DistanceTo(m_end) > kEdgeLength) {
        if (points) points[0] = m_start;
        if (params) params[0] = 0.0;
        count = 1;
    }
    return GEO_OK;
}

long CLine::NextSlice(int& index, CCurve*& slice) {
    // Replaces this line by an unbounded line over the same points on domain [0, 1]: the caller
    // owns slice, this object is destroyed, and GEO_NO_RESULT is returned after the single slice.
    // On allocation failure this line is kept.
    CUnboundedLine* line = new (std::nothrow) CUnboundedLine(m_start, m_end - m_start);
    if (!line) {
        slice = nullptr;
        return GEO_NO_MEMORY;
    }
    line->SetDomain(0.0, 1.0);
    slice = line;
    ++index;
    delete this;  // the slice replaces this line; documented on the declaration
    return GEO_NO_RESULT;
}

int CLine::CoalesceCollinear(CCurve* other) {
    C3Point s1;
    C3Point e1;
    C3Point s2;
    C3Point e2;
    if (GetStartPoint(s1) != GEO_OK || GetEndPoint(e1) != GEO_OK) return 0;
    if (other->GetStartPoint(s2) != GEO_OK || other->GetEndPoint(e2) != GEO_OK) return 0;
    // Merges when this segment's start and end and other's end are collinear within 1e-6 and both
    // run the same way (non-negative dot product); this segment keeps its start, takes other's
    // end, and 1 is returned.
    if (!s1.IsCollinear(e1, e2, kCollinearTolerance)) return 0;
    if ((e1 - s1).Dot(e2 - s2) < 0.0) return 0;
    SetEndPoint(e2);
    return 1;
}

int CLine::CoalescedWith(CCurve* other) {
    if (!other) return 0;
    const CURVETYPE type = other->Type();
    // Lines, rays and unbounded lines can merge; a gap cannot.
    if (type != TYPE_LINE && type != TYPE_RAY && type != TYPE_UNBOUNDED_LINE) return 0;
    return CoalesceCollinear(other);
}

CCurve* CLine::ProjectTo(const CPlane& plane, const C3Vector* direction,
                         bool planeCoordinates) const {
    // With no direction, points move along minus the plane normal.
    const C3Vector along = direction ? *direction
                                     : C3Vector(-plane.GetNormal().X(), -plane.GetNormal().Y(),
                                                -plane.GetNormal().Z());
    // The start and a second point of the carrier (the end, or origin +
    // direction for the ray forms) are projected; the copy keeps its kind.
    const C3Point origin = Origin();
    C3Point second;
    if (Type() == TYPE_LINE || Type() == TYPE_GAP) {
        second = m_end;
    } else {
        second = origin + Velocity();
    }
    C3Point a;
    C3Point b;
    if (plane.ProjectAlong(origin, along, a, planeCoordinates) != GEO_OK ||
        plane.ProjectAlong(second, along, b, planeCoordinates) != GEO_OK) {
        return nullptr;
    }
    // Clone keeps the curve's kind, so the cast relies on every CLine cloning to a CLine. Null
    // when a projection fails or the copy cannot be made; otherwise the caller owns the copy.
    CCurve* copy = Clone();
    if (!copy) return nullptr;
    CLine* line = static_cast<CLine*>(copy);
    line->SetStartPoint(a);
    line->SetEndPoint(b);
    return copy;
}

long CLine::GetLengthBetween(double from, double to, double& length) const {
    C3Point a;
    C3Point b;
    long status = Evaluate(from, a);
    if (status == GEO_OK) status = Evaluate(to, b);
    if (status != GEO_OK) return status;
    length = a.DistanceTo(b);
    return GEO_OK;
}

long CLine::GetPointAtArcLength(double s, double& t, C3Point& point) const {
    double length = 0.0;
    if (Length(length) != GEO_OK) return GEO_NOT_SUPPORTED;
    // Only s strictly between 0 and the length is answered; the ends give GEO_NOT_SUPPORTED.
    // Example: length 4 and s = 1 give u = 0.25.
    if (!(0.0 < s && s < length)) return GEO_NOT_SUPPORTED;
    // Start() + fraction (End() - Start()): exactly s / length on [0, 1].
    const double u = Start() + s / length * (End() - Start());
    const long status = Evaluate(u, point);
    if (status == GEO_OK) t = u;
    return status;
}

long CLine::Serialize(unsigned char*& buffer) const {
    // Writes the base curve, a 32-bit zero, then start and end.
    CCurve::Serialize(buffer);
    curvebytes::WriteInt32(buffer, 0);
    curvebytes::WritePoint(buffer, m_start);
    curvebytes::WritePoint(buffer, m_end);
    return GEO_OK;
}

int CLine::SerializedSize() const { return kSerializedSize; }

void CLine::SetOrigin(const C3Point& origin) { m_start = origin; }

C3Point CLine::Origin() const { return m_start; }

C3Point CLine::Direction() const {
    C3Point d = Velocity();
    // A zero-length segment falls back to (1, 0, 0).
    if (d.Normalize() != GEO_OK) return C3Point(1, 0, 0);
    return d;
}

long CLine::GetEnds(C3Point& start, C3Point& end) const {
    start = m_start;
    end = m_end;
    return GEO_OK;
}

C3Point CLine::Velocity() const { return m_end - m_start; }

void CLine::SetStartPoint(const C3Point& point) { m_start = point; }

void CLine::SetEndPoint(const C3Point& point) { m_end = point; }

long CLine::EvaluateUnitTangent(double t, C3Point& point, C3Point& tangent,
                                double& curvature) const {
    const long status = Evaluate(t, point);
    if (status != GEO_OK) return status;
    curvature = 0.0;
    tangent = Velocity();
    // The status is Normalize's, so a zero-length segment still writes point and curvature but
    // reports the normalization failure.
    return tangent.Normalize();
}

// Drops z from both ends in place and returns 1.
int CLine::ProjectToXYPlane() {
    m_start.z = 0.0;
    m_end.z = 0.0;
    return 1;
}

int CLine::IsDegenerated() const {
    return std::fabs(m_start.x - m_end.x) <= kCollinearTolerance &&
           std::fabs(m_start.y - m_end.y) <= kCollinearTolerance &&
           std::fabs(m_start.z - m_end.z) <= kCollinearTolerance;
}
