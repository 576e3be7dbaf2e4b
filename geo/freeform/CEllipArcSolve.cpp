// Elliptical-arc queries that solve an equation: the tangent through a point,
// the perpendicular foot, the crossings of a probe line and the projection
// onto a plane.
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CPlane.h"
#include "geo/base/CPolynomial.h"
#include "geo/base/CRealFunction.h"
#include "geo/curves/CLine.h"
#include "geo/freeform/ArcConstants.h"
#include "geo/freeform/CEllipArc.h"

using namespace arcconst;

namespace {

constexpr double kOnAxisLine = 1e-6;         // a point this close to an axis line is on it
constexpr double kNormalThrough = 1e-6;      // the normal at a foot passes through the point
constexpr double kBehindProbe = 1e-6;        // a crossing this far behind the origin still counts
constexpr double kParallelToPlane = 0.0003;  // projection direction within the plane
constexpr double kEdgeOn = 1e-6;             // arc plane seen edge-on along the projection
constexpr int kPolishSteps = 6;              // Newton steps after the closed-form foot
constexpr double kPolishDone = 1e-15;        // a Newton step this small ends the polish
constexpr int kMaxHalvings = 2100;           // halvings from the widest bracket down to one ulp

// Moves angle by whole turns to the one nearest to target.
double NearestTurn(double angle, double target) {
    const double turns = std::nearbyint((target - angle) / kFullTurn);
    return std::isfinite(turns) ? angle + turns * kFullTurn : angle;
}

double AngularDistance(double u, double v) {
    double d = std::fabs(std::fmod(u - v, kFullTurn));
    return d < kFullTurn - d ? d : kFullTurn - d;
}

// A foot of a perpendicular on the canonical ellipse x^2/a^2 + y^2/b^2 = 1
// (a = 1 after scaling) with its eccentric parameter.
struct Foot {
    double x, y, t;
};

bool NormalPassesThrough(double x, double y, double qx, double qy, double aa, double bb) {
    return std::fabs(x * bb * (qy - y) - y * aa * (qx - x)) <= kNormalThrough;
}

// Newton on g(t) = P'(t) . (P(t) - q) for the canonical ellipse: the closed
// form's roots come with fixed absolute tolerances that merge close roots
// (two feet with nearly the same x), so each foot is polished first.
double PolishFoot(double t, double qx, double qy, double a, double b) {
    for (int i = 0; i < kPolishSteps; ++i) {
        const double c = std::cos(t), s = std::sin(t);
        const double rx = a * c - qx, ry = b * s - qy;
        const double g = -a * s * rx + b * c * ry;
        const double slope = -a * c * rx - b * s * ry + a * a * s * s + b * b * c * c;
        if (!(std::fabs(slope) > 0.0)) break;
        const double step = g / slope;
        if (!(std::fabs(step) < kQuarterTurn)) break;
        t -= step;
        if (std::fabs(step) <= kPolishDone) break;
    }
    return t;
}

// The feet off the axis lines: the quartic in the foot's x, the feet above
// and below the major axis of each root polished and kept when the normal
// there passes through q.
void QuarticFeet(double qx, double qy, double a, double b, std::vector<Foot>& feet) {
    const double aa = a * a, bb = b * b, d = aa - bb;
    CPolynomial quartic(-aa * aa * aa * qx * qx, 2.0 * aa * aa * d * qx,
                        aa * (aa * qx * qx + bb * qy * qy - d * d), -2.0 * aa * d * qx, d * d);
    std::vector<double> roots;
    quartic.RealRoots(roots);
    for (double x : roots) {
        const double rest = 1.0 - x * x / aa;
        if (!(x >= -a && x <= a && rest >= 0.0)) continue;
        const double y = b * std::sqrt(rest);
        for (double side : {y, -y}) {
            const double t = PolishFoot(std::atan2(side / b, x / a), qx, qy, a, b);
            const Foot f{a * std::cos(t), b * std::sin(t), t};
            if (!NormalPassesThrough(f.x, f.y, qx, qy, aa, bb)) continue;
            bool known = false;
            for (const Foot& g : feet) known = known || AngularDistance(g.t, t) <= kParamTolerance;
            if (!known) feet.push_back(f);
        }
    }
}

}  // namespace

long CEllipArc::FindTangentAlong(const C3Point& point, double seed, double& t) const {
    const C3Point v = point - m_center;
    // The tangent at t passes through point when (P(t) - point) x P'(t) has
    // no z part: a cos t + b sin t + e = 0.
    const double a = v.CrossZ(m_minor);
    const double b = m_major.CrossZ(v);
    const double e = m_minor.CrossZ(m_major);
    int count = 0;
    double roots[2] = {0.0, 0.0};
    if (CRealFunction::SolveTrig(a, b, e, count, roots[0], roots[1]) != GEO_OK || count == 0)
        return GEO_NO_RESULT;
    for (int i = 0; i < count; ++i) roots[i] = NearestTurn(roots[i], seed);
    if (count == 2 && std::fabs(roots[1] - seed) < std::fabs(roots[0] - seed)) {
        const double first = roots[1];
        roots[1] = roots[0];
        roots[0] = first;
    }
    for (int i = 0; i < count; ++i) {
        double u = roots[i];
        if (PullIntoDomain(u)) {
            t = u;
            return GEO_OK;
        }
    }
    return GEO_NO_RESULT;
}

long CEllipArc::CountIntercepts(const CLine& probe, int& count) {
    const C3Point origin = probe.Origin();
    const C3Point direction = probe.Velocity();
    const C3Point n(-direction.y, direction.x, 0.0);  // the probe's left normal
    int roots = 0;
    double t[2] = {0.0, 0.0};
    const long status = CRealFunction::SolveTrig(n.Dot(m_major), n.Dot(m_minor),
                                                 n.Dot(m_center - origin), roots, t[0], t[1]);
    if (status != GEO_OK) return GEO_NO_RESULT;  // no direction: cast another probe
    if (roots == 1) return GEO_NO_RESULT;        // the probe touches the ellipse
    int found = 0;
    for (int i = 0; i < roots; ++i) {
        double u = t[i];
        if (!PullIntoDomain(u)) continue;
        C3Point p;
        Evaluate(u, p);
        if ((p - origin).Dot(direction) < -kBehindProbe) continue;
        if (std::fabs(u - m_start) <= kParamTolerance || std::fabs(u - m_end) <= kParamTolerance)
            return GEO_NO_RESULT;  // through an end the crossing is ambiguous
        ++found;
    }
    count += found;
    return GEO_OK;
}

namespace {

// What PerpendicularThru works with: the point in the arc's own frame,
// scaled so that the first semi-axis is 1 (the tolerances are then relative
// to the arc's size), and the ellipse's semi-axes.
struct CanonicalView {
    double qx, qy, a, b;
};

bool ToCanonical(const C3Point& major, const C3Point& minor, const C3Point& v,
                 CanonicalView& view) {
    const double a = major.Length();
    const double b = minor.Length();
    if (!(a > kParamTolerance && b > kParamTolerance)) return false;
    view.qx = v.Dot(major) / (a * a);
    view.qy = v.Dot(minor) / (b * a);
    view.a = 1.0;
    view.b = b / a;
    return true;
}

// Every candidate foot, or, on an axis line, the two axis ends (pair = true:
// only the better of them may be tried).
void CandidateFeet(const CanonicalView& q, std::vector<Foot>& feet, bool& pair) {
    feet.clear();
    pair = true;
    if (std::fabs(q.qx) <= kOnAxisLine) {
        feet.push_back({0.0, q.b, kQuarterTurn});
        feet.push_back({0.0, -q.b, kThreeQuarterTurn});
    } else if (std::fabs(q.qy) > kOnAxisLine) {
        pair = false;
        QuarticFeet(q.qx, q.qy, q.a, q.b, feet);
    } else {
        feet.push_back({q.a, 0.0, 0.0});
        feet.push_back({-q.a, 0.0, kHalfTurn});
    }
}

double SquaredDistance(const CanonicalView& q, const Foot& f) {
    return (q.qx - f.x) * (q.qx - f.x) + (q.qy - f.y) * (q.qy - f.y);
}

// The root s of (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1 by bisection:
// the left side falls monotonically on the bracket, so halving the bracket
// to the last bit always ends (about 1100 halvings at most).
double BisectNearestRoot(double r0, double z0, double z1, double g) {
    const double n0 = r0 * z0;
    double s0 = z1 - 1.0;
    double s1 = g < 0.0 ? 0.0 : std::hypot(n0, z1) - 1.0;
    double s = 0.0;
    for (int i = 0; i < kMaxHalvings; ++i) {
        s = (s0 + s1) / 2.0;
        if (s == s0 || s == s1) break;
        const double ratio0 = n0 / (s + r0);
        const double ratio1 = z1 / (s + 1.0);
        const double value = ratio0 * ratio0 + ratio1 * ratio1 - 1.0;
        if (value > 0.0) {
            s0 = s;
        } else if (value < 0.0) {
            s1 = s;
        } else {
            break;
        }
    }
    return s;
}

// Nearest point (x0, x1) of the ellipse with semi-axes e0 >= e1 > 0 to
// (y0, y1) in the first quadrant (both >= 0).
void NearestInQuadrant(double e0, double e1, double y0, double y1, double& x0, double& x1) {
    if (y1 > 0.0) {
        if (y0 > 0.0) {
            const double z0 = y0 / e0, z1 = y1 / e1;
            const double g = z0 * z0 + z1 * z1 - 1.0;
            if (g == 0.0) {
                x0 = y0;
                x1 = y1;
                return;
            }
            const double r0 = (e0 / e1) * (e0 / e1);
            const double s = BisectNearestRoot(r0, z0, z1, g);
            x0 = r0 * y0 / (s + r0);
            x1 = y1 / (s + 1.0);
        } else {
            x0 = 0.0;
            x1 = e1;
        }
        return;
    }
    const double numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    if (numer < denom) {  // inside the evolute: the feet leave the axis
        const double xde = numer / denom;
        x0 = e0 * xde;
        x1 = e1 * std::sqrt(std::fmax(0.0, 1.0 - xde * xde));
    } else {
        x0 = e0;
        x1 = 0.0;
    }
}

// The parameter of the nearest point of the whole canonical ellipse: found
// in the first quadrant with the longer axis first, then reflected back.
bool NearestOnWhole(const CanonicalView& q, double& t) {
    if (!(std::isfinite(q.qx) && std::isfinite(q.qy))) return false;
    const bool swap = q.b > q.a;
    const double e0 = swap ? q.b : q.a, e1 = swap ? q.a : q.b;
    const double y0 = std::fabs(swap ? q.qy : q.qx), y1 = std::fabs(swap ? q.qx : q.qy);
    double x0 = 0.0, x1 = 0.0;
    NearestInQuadrant(e0, e1, y0, y1, x0, x1);
    double x = swap ? x1 : x0, y = swap ? x0 : x1;
    x = std::copysign(x, q.qx);
    y = std::copysign(y, q.qy);
    t = std::atan2(y / q.b, x / q.a);
    return true;
}

}  // namespace

long CEllipArc::PerpendicularThru(const C3Point& point, const C3Point& near, C3Point& foot,
                                  double& t) const {
    CanonicalView q{}, hint{};
    if (!ToCanonical(m_major, m_minor, point - m_center, q) ||
        !ToCanonical(m_major, m_minor, near - m_center, hint))
        return GEO_NO_RESULT;
    double hintT = 0.0;
    const bool useHint = NearestOnWhole(hint, hintT);
    std::vector<Foot> feet;
    bool pair = false;
    CandidateFeet(q, feet, pair);
    auto score = [&](const Foot& f) {
        return useHint ? AngularDistance(f.t, hintT) : SquaredDistance(q, f);
    };
    if (pair && feet.size() == 2 && score(feet[1]) < score(feet[0])) feet.erase(feet.begin());
    if (pair && feet.size() == 2) feet.pop_back();
    double best = kInfinity;
    bool found = false;
    for (const Foot& f : feet) {
        double u = f.t;
        const double s = score(f);
        if (!(s < best) || !PullIntoDomain(u)) continue;
        best = s;
        t = u;
        found = true;
    }
    if (!found) return GEO_NO_RESULT;
    Evaluate(t, foot);
    return GEO_OK;
}

CCurve* CEllipArc::ProjectTo(const CPlane& plane, const C3Vector* direction,
                             bool planeCoordinates) const {
    const C3Point planeNormal = plane.GetNormal().AsPoint();
    C3Point along = direction != nullptr ? direction->AsPoint() : -planeNormal;
    if (along.Normalize() != GEO_OK) return nullptr;
    if (std::fabs(planeNormal.Dot(along)) <= kParallelToPlane) return nullptr;
    const C3Vector alongVector(along);
    C3Point center, tip1, tip2;
    if (plane.ProjectAlong(m_center, alongVector, center, planeCoordinates) != GEO_OK ||
        plane.ProjectAlong(m_center + m_major, alongVector, tip1, planeCoordinates) != GEO_OK ||
        plane.ProjectAlong(m_center + m_minor, alongVector, tip2, planeCoordinates) != GEO_OK)
        return nullptr;
    CEllipArc image(center, tip1 - center, tip2 - center, m_start, m_end);
    if (std::fabs(along.Dot(Normal())) > kEdgeOn) {
        image.MakeAxesPrincipal();
        return new (std::nothrow) CEllipArc(image);
    }
    return image.EdgeOnSegment();
}

CCurve* CEllipArc::EdgeOnSegment() const {
    C3Point u = m_major.Length() >= m_minor.Length() ? m_major : m_minor;
    if (u.Normalize() != GEO_OK) u = C3Point(1, 0, 0);
    const double a = m_major.Dot(u);
    const double b = m_minor.Dot(u);
    const double t0 = std::atan2(b, a);
    C3Point low, high;
    double lowValue = kInfinity, highValue = -kInfinity;
    for (double t : {m_start, m_end, t0, t0 + kHalfTurn}) {
        if (!PullIntoDomain(t)) continue;
        C3Point p;
        Evaluate(t, p);
        const double value = p.Dot(u);
        if (value < lowValue) {
            lowValue = value;
            low = p;
        }
        if (value > highValue) {
            highValue = value;
            high = p;
        }
    }
    return new (std::nothrow) CLine(low, high);
}

bool CEllipArc::NearestParameterOnWhole(const C3Point& point, double& t) const {
    // The canonical view needs principal axes; a principal copy has the same
    // points with its parameters shifted by (m_start - copy.m_start).
    CEllipArc principal(*this);
    principal.MakeAxesPrincipal();
    CanonicalView q{};
    if (!ToCanonical(principal.m_major, principal.m_minor, point - m_center, q)) return false;
    double u = 0.0;
    if (!NearestOnWhole(q, u)) return false;
    t = u + (m_start - principal.m_start);
    return true;
}

int CEllipArc::ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                                 double& t) const {
    C3Point along = direction.AsPoint();
    if (along.Normalize() != GEO_OK) return 0;
    // CAffine(normal) maps frame coordinates to the world with its z axis
    // along the normal; its inverse takes the view direction to +z.
    const CAffine frame(direction);
    CAffine toFrame;
    CEllipArc view(*this);
    C3Point q;
    if (toFrame.SetInverse(frame, true) != GEO_OK || view.ApplyTransform(toFrame) != GEO_OK ||
        toFrame.ApplyToPoint(point, q) != GEO_OK)
        return 0;
    // Seen along +z only x and y count: the flattened ellipse keeps the
    // parameters (no principal-axes step on the view itself).
    view.m_center.z = view.m_major.z = view.m_minor.z = q.z = 0.0;
    double u = 0.0;
    if (!view.NearestParameterOnWhole(q, u)) {
        return CCurve::ProjectedPullBack(point, direction, tolerance, t);
    }
    double best = kInfinity, bestT = m_start;
    for (double candidate : {u, m_start, m_end}) {
        if (!PullIntoDomain(candidate)) continue;
        C3Point p;
        view.Evaluate(candidate, p);
        const double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
        if (d2 < best) {
            best = d2;
            bestT = candidate;
        }
    }
    t = bestT;
    return best < tolerance * tolerance ? 1 : 0;
}
