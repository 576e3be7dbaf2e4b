// The ways of making an elliptical arc: from axes and angles, through three
// points, from a chord and a sagitta, from a start tangent, from a bulge, in a
// box, and the rebuilding of a circular arc when an end point moves. Every
// constructor starts from zero fields and writes them only on success, so a
// failed one leaves zero axes and domain [0, 0].
#include <cmath>

#include "geo/base/C3Vector.h"
#include "geo/freeform/ArcConstants.h"
#include "geo/freeform/CEllipArc.h"

using namespace arcconst;

namespace {

constexpr double kNormalIsZ = 5e-6;        // a normal this close to +z uses the x and y axes
constexpr double kNearZAxis = 1.0 / 64.0;  // arbitrary-axis rule: normal near the z axis
constexpr double kCollinearFactor = 2e-6;  // three points on one line, per unit chord

// The unit normal of a plane, or false for a zero vector.
bool UnitNormal(const C3Vector& normal, C3Point& n) {
    n = normal.AsPoint();
    return n.Normalize() == GEO_OK && std::isfinite(n.x + n.y + n.z);
}

// The in-plane axes of a unit normal by the arbitrary-axis rule.
void PlaneAxes(const C3Point& n, C3Point& x, C3Point& y) {
    if (std::fabs(n.z - 1.0) <= kNormalIsZ) {
        x = C3Point(1, 0, 0);
        y = C3Point(0, 1, 0);
        return;
    }
    if (std::fabs(n.x) <= kNearZAxis && std::fabs(n.y) <= kNearZAxis) {
        x = C3Point(n.z, 0, -n.x);
    } else {
        x = C3Point(-n.y, n.x, 0);
    }
    x.Normalize();
    y = n.Cross(x);
    y.Normalize();
}

// The XY angle of p about c; false when p is within 1e-9 of c in x and y.
bool AngleAbout(const C3Point& c, const C3Point& p, double& angle) {
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    if (!(std::fabs(dx) > kParamTolerance || std::fabs(dy) > kParamTolerance)) return false;
    angle = std::atan2(dy, dx);
    return true;
}

// Circumcentre of three XY points; false when they are (nearly) collinear.
bool Circumcentre(const C3Point& q1, const C3Point& q2, const C3Point& q3, C3Point& centre) {
    const C3Point a = q2 - q1;
    const C3Point b = q3 - q1;
    const double d = 2.0 * a.CrossZ(b);
    if (!(std::fabs(d) > kParamTolerance)) return false;
    const double aa = a.x * a.x + a.y * a.y;
    const double bb = b.x * b.x + b.y * b.y;
    centre = C3Point(q1.x + (b.y * aa - a.y * bb) / d, q1.y + (a.x * bb - b.x * aa) / d, 0.0);
    return true;
}

bool StrictlyBetween(double m, double a, double b) { return (a < m && m < b) || (b < m && m < a); }

}  // namespace

CEllipArc::CEllipArc() : m_start(0.0), m_end(kFullTurn) {}

CEllipArc::CEllipArc(const C3Point& center, double a, double b, double rotation, long& status)
    : m_start(0.0), m_end(kFullTurn), m_center(center) {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    m_major = C3Point(a * c, a * s, 0.0);
    m_minor = C3Point(-b * s, b * c, 0.0);
    status = GEO_OK;
}

CEllipArc::CEllipArc(const C3Point& center, const C3Point& majorAxis, const C3Point& minorAxis,
                     double start, double end)
    : m_start(start), m_end(end), m_center(center), m_major(majorAxis), m_minor(minorAxis) {}

CEllipArc::CEllipArc(const C3Point& center, double radius, long& status)
    : m_start(0.0), m_end(0.0) {
    status = SetCircleArc(center, radius, nullptr, 0.0, kFullTurn, GEO_NOT_SUPPORTED);
}

CEllipArc::CEllipArc(const C3Point& center, double radius, const C3Vector& normal, long& status)
    : m_start(0.0), m_end(0.0) {
    status = SetCircleArc(center, radius, &normal, 0.0, kFullTurn, GEO_NOT_SUPPORTED);
}

CEllipArc::CEllipArc(double x1, double y1, double x2, double y2)
    : m_start(0.0),
      m_end(kFullTurn),
      m_center((x1 + x2) / 2.0, (y1 + y2) / 2.0, 0.0),
      m_major((x2 - x1) / 2.0, 0.0, 0.0),
      m_minor(0.0, (y1 - y2) / 2.0, 0.0) {}

CEllipArc::CEllipArc(double x1, double y1, double x2, double y2, const C3Point& startPoint,
                     const C3Point& endPoint, long& status)
    : CEllipArc(x1, y1, x2, y2) {
    status = GEO_SINGULAR;
    double start = 0.0, end = 0.0;
    if (!(std::fabs(m_major.x) > kRadiusTolerance && std::fabs(m_minor.y) > kRadiusTolerance) ||
        ParameterOf(startPoint, start) != GEO_OK || ParameterOf(endPoint, end) != GEO_OK) {
        ClearFields();
        return;
    }
    if (start > end) end += kFullTurn;
    m_start = start;
    m_end = end;
    status = GEO_OK;
}

CEllipArc::CEllipArc(double radius, const C3Point& center, double startAngle, double sweep,
                     long& status)
    : m_start(0.0), m_end(0.0) {
    status = SetCircleArc(center, radius, nullptr, startAngle, sweep, GEO_SINGULAR);
}

CEllipArc::CEllipArc(double radius, const C3Point& center, const C3Vector& normal,
                     double startAngle, double sweep, long& status)
    : m_start(0.0), m_end(0.0) {
    status = SetCircleArc(center, radius, &normal, startAngle, sweep, GEO_SINGULAR);
}

long CEllipArc::SetCircleArc(const C3Point& center, double radius, const C3Vector* normal,
                             double startAngle, double sweep, long zeroRadius) {
    if (!(std::fabs(radius) > kRadiusTolerance)) return zeroRadius;
    C3Point x(1, 0, 0), y(0, 1, 0);
    if (normal != nullptr) {
        C3Point n;
        if (!UnitNormal(*normal, n)) return GEO_DEGENERATE;
        PlaneAxes(n, x, y);
    }
    m_center = center;
    m_major = x * radius;
    m_minor = y * radius;
    m_start = startAngle;
    m_end = startAngle + sweep;
    if (sweep < 0.0) FlipOrientation();
    return GEO_OK;
}

CEllipArc::CEllipArc(int quadrant, const C3Point& center, double a, double b)
    : m_start(quadrant * kQuarterTurn),
      m_end(quadrant * kQuarterTurn + kQuarterTurn),
      m_center(center),
      m_major(a, 0, 0),
      m_minor(0, b, 0) {}

CEllipArc::CEllipArc(const C3Point& p1, double sagitta, const C3Point& p3, long& status)
    : m_start(0.0), m_end(0.0) {
    status = GEO_NOT_SUPPORTED;
    const C3Point d = p3 - p1;
    const double h = d.Length() / 2.0;
    if (!(h > kRadiusTolerance && std::fabs(sagitta) > kRadiusTolerance)) return;
    const C3Point u = C3Point(-d.y, d.x, 0.0) / (2.0 * h);
    const double r = (h * h / sagitta + sagitta) / 2.0;
    const C3Point center = (p1 + p3) / 2.0 + u * (r - sagitta);
    double start = 0.0, end = 0.0;
    if (!AngleAbout(center, p1, start) || !AngleAbout(center, p3, end)) return;
    m_center = center;
    m_major = C3Point(std::fabs(r), 0, 0);
    m_minor = C3Point(0, std::fabs(r), 0);
    m_start = start;
    m_end = end;
    if (sagitta < 0.0) FlipOrientation();
    if (m_start > m_end) {
        if (m_end >= 0.0) {
            m_start -= kFullTurn;
        } else {
            m_end += kFullTurn;
        }
    }
    status = GEO_OK;
}

CEllipArc::CEllipArc(const C3Point& p1, const C3Point& p2, const C3Point& p3, double rotation,
                     double ratio, long& status)
    : m_start(0.0), m_end(0.0) {
    status = GEO_NO_RESULT;
    const C3Point chord = p1 - p3;
    const double chordLength = std::sqrt(chord.x * chord.x + chord.y * chord.y);
    if (!(chordLength > kRadiusTolerance) ||
        !(std::fabs(chord.CrossZ(p2 - p3)) > kCollinearFactor * chordLength))
        return;
    // Stretching across the major axis by the ratio turns the ellipse into a
    // circle through the mapped points.
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    auto map = [&](const C3Point& p) {
        return C3Point(p.x * c + p.y * s, ratio * (-p.x * s + p.y * c), 0.0);
    };
    const C3Point q1 = map(p1), q2 = map(p2), q3 = map(p3);
    status = GEO_NOT_SUPPORTED;
    C3Point centre;
    if (!Circumcentre(q1, q2, q3, centre)) return;
    const double r = centre.DistanceTo(q1);
    double start = 0.0, end = 0.0, middle = 0.0;
    if (!(r > kRadiusTolerance) || !AngleAbout(centre, q1, start) || !AngleAbout(centre, q3, end) ||
        !AngleAbout(centre, q2, middle))
        return;
    if (!StrictlyBetween(middle, start, end)) start += end > start ? kFullTurn : -kFullTurn;
    const double v = centre.y / ratio;
    m_center = C3Point(centre.x * c - v * s, centre.x * s + v * c, 0.0);
    m_major = C3Point(r * c, r * s, 0.0);
    m_minor = C3Point(-(r / ratio) * s, (r / ratio) * c, 0.0);
    m_start = start;
    m_end = end;
    if (m_start > m_end) FlipOrientation();
    status = GEO_OK;
}

CEllipArc::CEllipArc(const C3Point& p1, const C3Vector& direction, const C3Point& p3, double radius,
                     long& status)
    : m_start(0.0), m_end(0.0) {
    status = GEO_NO_RESULT;
    const C3Point d = direction.AsPoint();
    const double k = d.CrossZ(p3 - p1);
    if (!(std::fabs(k) > kParamTolerance && std::fabs(radius) > kRadiusTolerance)) return;
    C3Point n(-d.y, d.x, 0.0);
    if (n.Normalize() != GEO_OK) {
        status = GEO_DEGENERATE;
        return;
    }
    if (k < 0.0) n = -n;
    const C3Point center = p1 + n * radius;
    status = GEO_NOT_SUPPORTED;
    double start = 0.0, end = 0.0;
    if (!AngleAbout(center, p1, start) || !AngleAbout(center, p3, end)) return;
    if (std::fabs(end - start) * std::fabs(radius) < kRadiusTolerance) return;
    // The axes take the radius's magnitude: the angles are measured about the
    // centre from +x, which a negative axis would turn by half a turn.
    const double r = std::fabs(radius);
    m_center = center;
    m_major = C3Point(r, 0, 0);
    m_minor = C3Point(0, r, 0);
    if ((p1 - center).CrossZ(d) > 0.0) {
        if (end < start) end += kFullTurn;
        m_start = start;
        m_end = end;
    } else {
        if (end > start) start += kFullTurn;
        m_start = start;
        m_end = end;
        FlipOrientation();
    }
    status = GEO_OK;
}

CEllipArc::CEllipArc(const C3Point& p1, const C3Point& p2, double bulge, long& status,
                     const C3Vector* normal)
    : m_start(0.0), m_end(0.0) {
    C3Point n(0, 0, 1);
    if (normal != nullptr && !UnitNormal(*normal, n)) {
        status = GEO_DEGENERATE;
        return;
    }
    status = SetFromBulge(p1, p2, bulge, n);
}

long CEllipArc::SetFromBulge(const C3Point& p1, const C3Point& p2, double bulge,
                             const C3Point& normal) {
    const double sweep = 4.0 * std::atan(std::fabs(bulge));
    if (!(sweep >= kParamTolerance && sweep <= kOpenSweepLimit)) return GEO_OUT_OF_RANGE;
    const C3Point h = (p1 - p2) / 2.0;
    const double k = (1.0 / bulge - bulge) / 2.0;
    const C3Point major = h + normal.Cross(h) * k;
    C3Point minor = normal.Cross(major);
    if (bulge < 0.0) minor = -minor;
    m_center = p1 - major;
    m_major = major;
    m_minor = minor;
    m_start = 0.0;
    m_end = sweep;
    return GEO_OK;
}

long CEllipArc::SetStartPoint(const C3Point& point) {
    C3Point end;
    Evaluate(m_end, end);
    return RebuildThrough(point, end);
}

long CEllipArc::SetEndPoint(const C3Point& point) {
    C3Point start;
    Evaluate(m_start, start);
    return RebuildThrough(start, point);
}

long CEllipArc::RebuildThrough(const C3Point& newStart, const C3Point& newEnd) {
    double radius = 0.0;
    const C3Point normal = Normal();
    if (!IsCircle(radius) || normal == C3Point(0, 0, 0)) return GEO_NOT_SUPPORTED;
    const double r = (newStart.DistanceTo(m_center) + newEnd.DistanceTo(m_center)) / 2.0;
    const double h = newStart.DistanceTo(newEnd) / 2.0;
    const double rise = std::sqrt(std::fmax(0.0, r * r - h * h));
    // The side of the arc is kept: more than half a turn stays the long way
    // round. The arc runs counter-clockwise about its own normal, so the
    // bulge is positive in that plane.
    const double sagitta = Sweep() <= kHalfTurn ? r - rise : r + rise;
    const double bulge = sagitta / h;
    CEllipArc rebuilt(*this);
    const long status = rebuilt.SetFromBulge(newStart, newEnd, bulge, normal);
    if (status != GEO_OK) return status;
    *this = rebuilt;
    return GEO_OK;
}
