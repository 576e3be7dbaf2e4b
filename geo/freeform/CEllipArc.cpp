/*
 * Implements an elliptical arc, point(t) = center + cos t major + sin t minor, over the domain
 * [m_start, m_end] using the short turn constants of ArcConstants. The evaluators first reduce t
 * by whole turns. When t is too large they still fill their outputs at 0 and flag this in the
 * status. Transform maps centre and both vectors by an affine transform and then rotates them into
 * perpendicular axes, shifting the domain so the points stay put. Reverse, the visitors, the bulge
 * and the parameter queries all read these same five fields.
 */
#include "geo/freeform/CEllipArc.h"

#include <cmath>
#include <cstring>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CurveBytes.h"
#include "geo/freeform/ArcConstants.h"
#include "geo/freeform/CEllipse.h"

using namespace arcconst;

namespace {

// Parameters beyond this magnitude are not reduced by whole turns: they are
// evaluated at 0 and reported with -1.
constexpr double kLargestParameter = 1000.0;

// Brings t into (-2 pi, 2 pi) keeping its sign; false (t = 0) for a
// parameter too large or not a number.
bool ReduceAngle(double& t) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(std::fabs(t) <= kLargestParameter)) {
        t = 0.0;
        return false;
    }
    // fmod keeps the sign: 7 becomes 0.7168146928204 and -7 becomes -0.7168146928204.
    t = std::fmod(t, kFullTurn);
    return true;
}

double ReadDouble(unsigned char*& cursor) {
    double v;
    std::memcpy(&v, cursor, sizeof v);
    cursor += sizeof v;
    return v;
}

void WriteDouble(unsigned char*& cursor, double v) {
    std::memcpy(cursor, &v, sizeof v);
    cursor += sizeof v;
}

bool Finite(const C3Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

CEllipArc::CEllipArc(unsigned char*& buffer, const unsigned char* end, long& status)
    : m_start(0.0), m_end(kFullTurn) {
    // Failure is the default; on any early return the buffer is not advanced and the arc keeps the
    // full-turn domain.
    status = GEO_INVALID_DATA;
    // The size check ensures every read below stays inside [buffer, end).
    if (buffer == nullptr || end == nullptr || end < buffer || end - buffer < kSerializedSize)
        return;
    unsigned char* at = buffer;
    const std::int32_t userData = curvebytes::ReadInt32(at);
    const double start = ReadDouble(at);
    const double finish = ReadDouble(at);
    const C3Point center = curvebytes::ReadPoint(at);
    const C3Point major = curvebytes::ReadPoint(at);
    const C3Point minor = curvebytes::ReadPoint(at);
    // Every operation assumes a finite arc with start <= end; a form that
    // breaks that is corrupt, not an arc.
    if (!(std::isfinite(start) && std::isfinite(finish) && start <= finish) || !Finite(center) ||
        !Finite(major) || !Finite(minor))
        return;
    SetUserData(userData);
    m_start = start;
    m_end = finish;
    m_center = center;
    m_major = major;
    m_minor = minor;
    // The caller's cursor moves past the arc only once every field has been accepted.
    buffer = at;
    status = GEO_OK;
}

CEllipArc::CEllipArc(const CEllipArc& other)
    : CCurve(other),
      m_start(other.m_start),
      m_end(other.m_end),
      m_center(other.m_center),
      m_major(other.m_major),
      m_minor(other.m_minor) {}

CEllipArc& CEllipArc::operator=(const CEllipArc& other) {
    if (this != &other) {
        CCurve::operator=(other);
        m_start = other.m_start;
        m_end = other.m_end;
        m_center = other.m_center;
        m_major = other.m_major;
        m_minor = other.m_minor;
    }
    return *this;
}

CEllipArc::~CEllipArc() = default;

CCurve* CEllipArc::Clone() const { return new (std::nothrow) CEllipArc(*this); }

double CEllipArc::Start() const { return m_start; }

double CEllipArc::End() const { return m_end; }

double CEllipArc::Period() const { return kFullTurn; }

long CEllipArc::EvaluateDerivatives(double t, int count, C3Point* values) const {
    // On a parameter that is too large, t is 0, so the outputs hold the point at angle 0 together
    // with GEO_NOT_SUPPORTED.
    const long status = ReduceAngle(t) ? GEO_OK : GEO_NOT_SUPPORTED;
    const double c = std::cos(t);
    const double s = std::sin(t);
    // The derivatives repeat with period four; the zeroth one without the
    // centre starts the cycle.
    const C3Point cycle[4] = {m_major * c + m_minor * s, m_minor * c - m_major * s,
                              -(m_major * c + m_minor * s), m_major * s - m_minor * c};
    values[0] = m_center + cycle[0];
    // values must hold count + 1 points. The fourth derivative wraps to cycle[0] without the
    // centre, since the centre vanishes in every derivative.
    for (int k = 1; k <= count; ++k) values[k] = cycle[k % 4];
    return status;
}

long CEllipArc::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    const long status = ReduceAngle(t) ? GEO_OK : GEO_NOT_SUPPORTED;
    const double c = std::cos(t);
    const double s = std::sin(t);
    point = m_center + (m_major * c + m_minor * s);
    derivative = m_minor * c - m_major * s;
    return status;
}

long CEllipArc::Evaluate(double t, C3Point& point) const {
    const long status = ReduceAngle(t) ? GEO_OK : GEO_NOT_SUPPORTED;
    point = m_center + (m_major * std::cos(t) + m_minor * std::sin(t));
    return status;
}

CURVETYPE CEllipArc::Type() const { return TYPE_ELLIPTICAL_ARC; }

int CEllipArc::Complexity() const { return 4; }

int CEllipArc::Planar() const { return 1; }

int CEllipArc::AffineInvariant() const { return 1; }

// Closed when the sweep equals the short full turn within 1e-9.
int CEllipArc::Closed() const { return std::fabs(m_end - m_start - kFullTurn) <= kParamTolerance; }

long CEllipArc::SetDomain(double from, double to) {
    // The domain must be longer than 1e-6; for example 0 to 5e-7 is refused. The negated test also
    // refuses NaN.
    if (!(to - kRadiusTolerance > from)) return GEO_NOT_SUPPORTED;
    m_start = from;
    m_end = to;
    return GEO_OK;
}

long CEllipArc::TrimStart(double t) {
    // Trimming may shrink the domain to a single parameter, since t equal to m_end is accepted.
    if (!(t <= m_end)) return GEO_NOT_SUPPORTED;
    m_start = t;
    return GEO_OK;
}

long CEllipArc::TrimEnd(double t) {
    if (!(t >= m_start)) return GEO_NOT_SUPPORTED;
    m_end = t;
    return GEO_OK;
}

long CEllipArc::Transform(CTransform& transform) {
    const long status = ApplyTransform(transform);
    // Axes are made perpendicular only after the map succeeds, because a shear or uneven scale
    // leaves conjugate semi-diameters.
    if (status == GEO_OK) MakeAxesPrincipal();
    return status;
}

long CEllipArc::ApplyTransform(const CTransform& transform) {
    if (!transform.Affine()) return GEO_NOT_SUPPORTED;
    C3Point center, major, minor;
    long status = transform.ApplyToPoint(m_center, center);
    if (status == GEO_OK) status = transform.ApplyToVector(m_major, major);
    if (status == GEO_OK) status = transform.ApplyToVector(m_minor, minor);
    // Nothing is written until all three maps succeed, so a failure leaves the arc as it was.
    if (status != GEO_OK) return status;
    m_center = center;
    m_major = major;
    m_minor = minor;
    return GEO_OK;
}

void CEllipArc::MakeAxesPrincipal() {
    const double d = m_major.Dot(m_minor);
    if (std::fabs(d) <= kParamTolerance) return;
    // Rotating by phi makes (major c + minor s)·(minor c - major s) = d cos 2phi - (aa - bb)/2 sin
    // 2phi vanish, which gives tan 2phi = 2d / (aa - bb).
    const double phi = std::atan2(2.0 * d, m_major.Dot(m_major) - m_minor.Dot(m_minor)) / 2.0;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const C3Point major = m_major * c + m_minor * s;
    const C3Point minor = m_minor * c - m_major * s;
    m_major = major;
    m_minor = minor;
    // point(t) = center + cos(t - phi) major' + sin(t - phi) minor', so the
    // domain moves by -phi and the direction of travel is kept.
    m_start -= phi;
    m_end -= phi;
}

void CEllipArc::FlipOrientation() {
    m_start = -m_start;
    m_end = -m_end;
    m_minor = -m_minor;
}

void CEllipArc::ClearFields() {
    m_start = 0.0;
    m_end = 0.0;
    m_center = C3Point(0, 0, 0);
    m_major = C3Point(0, 0, 0);
    m_minor = C3Point(0, 0, 0);
}

long CEllipArc::Reverse() {
    // [a, b] becomes [-b, -a]. With minor negated, the new parameter -t gives the old point at t,
    // so the same points are traced backwards; for example, [0.5, 2] becomes [-2, -0.5].
    const double start = -m_end;
    m_end = -m_start;
    m_start = start;
    m_minor = -m_minor;
    return GEO_OK;
}

long CEllipArc::SelfIntersect(CRealArray&, double) { return GEO_OK; }

long CEllipArc::ProjSelfIntersect(CRealArray&, double, const C3Vector&, const C3Point&) {
    return GEO_NOT_SUPPORTED;
}

long CEllipArc::Serialize(unsigned char*& buffer) const {
    CCurve::Serialize(buffer);
    WriteDouble(buffer, m_start);
    WriteDouble(buffer, m_end);
    curvebytes::WritePoint(buffer, m_center);
    curvebytes::WritePoint(buffer, m_major);
    curvebytes::WritePoint(buffer, m_minor);
    return GEO_OK;
}

int CEllipArc::SerializedSize() const { return kSerializedSize; }

long CEllipArc::Translate(const C3Vector& offset) {
    // Only the centre moves; the axis vectors are directions.
    m_center += offset.AsPoint();
    return GEO_OK;
}

long CEllipArc::Approximate(double, CCurve*& result) const {
    // The arc is exact, so its approximation is a copy; a failed copy gives GEO_NO_MEMORY.
    result = Clone();
    return result ? GEO_OK : GEO_NO_MEMORY;
}

long CEllipArc::AcceptGeneric(CCurveVisitor& visitor) {
    // Sweeps beyond the open-arc limit are skipped here with GEO_OK, while Accept hands them over
    // as a whole CEllipse built from the arc.
    if (Sweep() > kOpenSweepLimit) return GEO_OK;
    return visitor.VisitEllipArc(*this);
}

long CEllipArc::Accept(CCurveVisitor& visitor) {
    if (Sweep() > kOpenSweepLimit) {
        CEllipse whole(*this);
        return visitor.VisitEllipse(whole);
    }
    return visitor.VisitEllipArc(*this);
}

long CEllipArc::ParameterOf(const C3Point& point, double& t) const {
    const C3Point v = point - m_center;
    const double aa = m_major.Dot(m_major);
    const double bb = m_minor.Dot(m_minor);
    if (aa <= 0.0 || bb <= 0.0) return GEO_NOT_SUPPORTED;
    // Dividing by the squared lengths makes this the parameter itself for a
    // point on the ellipse (v = cos t major + sin t minor), not only for a
    // circle.
    const double x = v.Dot(m_major) / aa;
    const double y = v.Dot(m_minor) / bb;
    // A point within 1e-9 of the centre along both axes has no angle and is refused.
    if (std::fabs(x) * std::sqrt(aa) <= kParamTolerance &&
        std::fabs(y) * std::sqrt(bb) <= kParamTolerance)
        return GEO_NOT_SUPPORTED;
    // Example: major (2, 0, 0), minor (0, 1, 0) and offset (sqrt 2, sqrt 2 / 2, 0) give x = y =
    // 0.707, so t = pi/4. The result lies in (-pi, pi] and is not moved into the domain.
    t = std::atan2(y, x);
    return GEO_OK;
}

double CEllipArc::MaxRadius() const {
    const double a = m_major.Length();
    const double b = m_minor.Length();
    return a > b ? a : b;
}

bool CEllipArc::IsCircle(double& radius) const {
    const double a = m_major.Length();
    const double b = m_minor.Length();
    radius = a > b ? a : b;
    // Equal conjugate semi-diameters that are not perpendicular belong to an
    // ellipse (only the arc built from bare fields can have them).
    return std::fabs(a - b) <= kRadiusTolerance &&
           std::fabs(m_major.Dot(m_minor)) <= kRadiusTolerance * a * b;
}

C3Point CEllipArc::Normal() const {
    C3Point n = m_major.Cross(m_minor);
    // Parallel or zero axes cannot be normalised and give the zero vector.
    if (n.Normalize() != GEO_OK) return C3Point(0, 0, 0);
    return n;
}

long CEllipArc::Bulge(double* bulge) const {
    double radius = 0.0;
    if (bulge == nullptr) return GEO_NOT_SUPPORTED;
    if (!IsCircle(radius)) {
        *bulge = 0.0;
        return GEO_NOT_SUPPORTED;
    }
    // The bulge is the tangent of a quarter of the sweep, so a half circle (sweep pi) gives 1.
    // When major × minor points down z, the arc runs clockwise seen from +z and the bulge is
    // negated.
    double b = std::tan(Sweep() / 4.0);
    if (m_major.Cross(m_minor).z < 0.0) b = -b;
    *bulge = b;
    return GEO_OK;
}
