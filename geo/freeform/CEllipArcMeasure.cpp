// Closed-form measures of an elliptical arc: extents, area, length, nearest
// point, linearisation, polyline edges and circle offsets.
#include <cmath>
#include <initializer_list>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CLinearFunction.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CMappedCurve.h"
#include "geo/freeform/ArcConstants.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CKnots.h"

using namespace arcconst;

namespace {

constexpr int kFewestChords = 4;  // a linearised arc has at least this many chords
constexpr int kMostChords = 100;  // ... and at most this many
constexpr double kWholeCircleGap = 0.001;
constexpr double kFlatteningArc = 64.0;  // arc length per knot step, in tolerances  // a circle
                                         // sweep this close to 2 pi needs two edges

// Chords of a linearisation: n = trunc(range / (2 theta)) + 1 within
// [4, 100], theta the half angle whose chord stays within tolerance of a
// circle of the largest radius. Computed in double and clamped before the
// conversion, so a tiny tolerance or a huge range cannot overflow the count.
int ChordCount(double range, double tolerance, double radius) {
    if (tolerance > 4.0 * radius) return kFewestChords;  // no real theta: any chord will do
    const double theta = std::acos(1.0 - tolerance / (2.0 * radius));
    if (2.0 * theta < kParamTolerance) return kMostChords;
    const double n = std::trunc(range / (2.0 * theta)) + 1.0;
    if (!(n >= kFewestChords)) return kFewestChords;  // NaN lands here too
    if (n > kMostChords) return kMostChords;
    return static_cast<int>(n);
}

// Triple product [a, b, n] = (a x b) . n.
double Triple(const C3Point& a, const C3Point& b, const C3Point& n) { return a.Cross(b).Dot(n); }

}  // namespace

long CEllipArc::UpdateExtents(int, int skipStart, CExtents& box,
                              const CTransform* transform) const {
    CEllipArc arc(*this);
    if (transform != nullptr) {
        const long status = arc.ApplyTransform(*transform);
        if (status != GEO_OK) return status;
    }
    C3Point p;
    if (!skipStart) {
        arc.Evaluate(arc.m_start, p);
        box.AddPoint(p);
    }
    arc.Evaluate(arc.m_end, p);
    box.AddPoint(p);
    // Each coordinate is extreme where its derivative
    // -sin t major[k] + cos t minor[k] vanishes: at atan2(minor[k], major[k])
    // and half a turn on. z is treated like x and y, so a tilted arc's box
    // holds all of it.
    for (int k = 0; k < 3; ++k) {
        const double a = arc.m_major.Coordinate(k);
        const double b = arc.m_minor.Coordinate(k);
        if (std::fabs(a) <= kParamTolerance && std::fabs(b) <= kParamTolerance) continue;
        const double t0 = std::atan2(b, a);
        for (double t : {t0, t0 + kHalfTurn}) {
            if (!arc.PullIntoDomain(t)) continue;
            arc.Evaluate(t, p);
            box.AddPoint(p);
        }
    }
    return GEO_OK;
}

long CEllipArc::UpdateAreaIntegral(double& area, C3Point* normal) const {
    const C3Point n = normal != nullptr ? *normal : Normal();
    // (P x P') . n with P = c + cos t A + sin t B is
    // [A, B] - sin t [c, A] + cos t [c, B], integrated exactly.
    area += Triple(m_major, m_minor, n) * (m_end - m_start) +
            Triple(m_center, m_major, n) * (std::cos(m_end) - std::cos(m_start)) +
            Triple(m_center, m_minor, n) * (std::sin(m_end) - std::sin(m_start));
    return GEO_OK;
}

long CEllipArc::Length(double& length) const {
    double radius = 0.0;
    if (!IsCircle(radius)) return CCurve::Length(length);
    length = std::fabs(m_end - m_start) * radius;
    return GEO_OK;
}

long CEllipArc::PullBack(C3Point point, C3Point& foot, double& t, double& distance, double,
                         double excluded) const {
    distance = kInfinity;
    t = 0.0;
    const C3Point v = point - m_center;
    const double aa = m_major.Dot(m_major);
    const double bb = m_minor.Dot(m_minor);
    long status = GEO_OK;
    if (aa <= kParamTolerance || bb <= kParamTolerance) {
        t = m_start;
        foot = m_center;
        distance = v.Length();
    } else {
        const double x = v.Dot(m_major) / aa;
        const double y = v.Dot(m_minor) / bb;
        const bool circle = std::fabs(aa - bb) <= kParamTolerance * (aa + bb) &&
                            std::fabs(m_major.Dot(m_minor)) <= kParamTolerance * (aa + bb);
        double u = std::atan2(y, x);
        if (circle && std::fabs(x) <= kParamTolerance && std::fabs(y) <= kParamTolerance) {
            u = (m_start + m_end) / 2.0;  // every point of the circle is nearest
        } else if ((!circle && !NearestParameterOnWhole(point, u)) || !PullIntoDomain(u)) {
            // An ellipse's circle estimate can point at the far end of the
            // major axis from inside, where a local solve stays; the closed
            // form finds the nearest foot from anywhere.
            return GEO_NO_RESULT;
        }
        t = u;
        Evaluate(t, foot);
        distance = point.DistanceTo(foot);
    }
    if (std::fabs(t - excluded) <= kParamTolerance) return GEO_NO_RESULT;
    return status;
}

long CEllipArc::LinearizeRange(double from, double to, double tolerance,
                               const CTransform* transform, CLinearizeSink& sink) const {
    const int n = ChordCount(to - from, tolerance, MaxRadius());
    const double h = (to - from) / n;
    C3Point center = m_center, major = m_major, minor = m_minor;
    // An affine map takes the ellipse to an ellipse; any other map is applied
    // to each point.
    const bool perPoint = transform != nullptr && !transform->Affine();
    if (transform != nullptr && !perPoint) {
        long status = transform->ApplyToPoint(m_center, center);
        if (status == GEO_OK) status = transform->ApplyToVector(m_major, major);
        if (status == GEO_OK) status = transform->ApplyToVector(m_minor, minor);
        if (status != GEO_OK) return status;
    }
    const int first = sink.SkipFirstPoint() ? 1 : 0;
    const double ch = std::cos(h), sh = std::sin(h);
    double c = std::cos(from + first * h), s = std::sin(from + first * h);
    for (int i = first; i <= n; ++i) {
        const bool last = i == n;
        const double t = last ? to : from + i * h;
        if (last) {
            c = std::cos(to);
            s = std::sin(to);
        }
        C3Point p = center + (major * c + minor * s);
        if (perPoint) {
            const long status = transform->ApplyToPoint(C3Point(p), p);
            if (status != GEO_OK) return status;
        }
        const long status = sink.AddPoint(p, t);
        if (status != GEO_OK) return status;
        const double next = c * ch - s * sh;
        s = s * ch + c * sh;
        c = next;
    }
    return GEO_OK;
}

long CEllipArc::GetArcLengthCurve(double from, double to, CCurve*& result) const {
    result = nullptr;
    double radius = 0.0;
    if (!IsCircle(radius)) return CCurve::GetArcLengthCurve(from, to, result);
    // On a circle the arc length grows linearly with the angle: arc length
    // u in [0, R (to - from)] is the angle from + u / R.
    CLinearFunction* mapping =
        new (std::nothrow) CLinearFunction(0.0, radius * (to - from), from, to);
    if (mapping == nullptr) return GEO_NO_MEMORY;
    result = new (std::nothrow) CMappedCurve(this, mapping);
    if (result == nullptr) {
        delete mapping;
        return GEO_NO_MEMORY;
    }
    return GEO_OK;
}

long CEllipArc::GetFlatteningParameters(double tolerance, CKnots*& knots) const {
    knots = nullptr;
    if (!(std::fabs(tolerance) > kParamTolerance)) return GEO_SINGULAR;
    const double sweep = End() - Start();
    // The step count in double, clamped before the conversion: a tiny
    // tolerance cannot overflow it, NaN and anything below 1 give 1.
    double n = std::trunc(MaxRadius() * sweep / (kFlatteningArc * tolerance));
    if (sweep > kQuarterTurn && n <= 1.0) n = 2.0;
    if (!(n >= 1.0)) n = 1.0;
    constexpr int kClampedEnds = 3;  // extra copies of the start knot
    if (n > CKnots::kMaxKnots - kClampedEnds) return GEO_INVALID_DATA;
    const int steps = static_cast<int>(n);
    const double step = sweep / steps;
    const int extra = std::fabs(step - kFullTurn) <= kParamTolerance ? 0 : kClampedEnds;
    long status = GEO_OK;
    CKnots* result = new (std::nothrow) CKnots(3, steps + extra, status);
    if (result == nullptr) return GEO_NO_MEMORY;
    if (status != GEO_OK) {
        delete result;
        return status;
    }
    // extra + 1 copies of the start, then one knot per step; the end knots
    // are implied by the span.
    for (int i = 0; i <= extra; ++i) (*result)[i] = Start();
    for (int i = 1; i < steps; ++i) (*result)[extra + i] = Start() + i * step;
    result->SetSpan(sweep);
    knots = result;
    return GEO_OK;
}

long CEllipArc::GetPolylineEdges(C3Point* points, double* params, int& count) {
    count = 0;
    Evaluate(m_start, points[0]);
    params[0] = 0.0;
    double radius = 0.0;
    if (!IsCircle(radius)) return GEO_NOT_SUPPORTED;
    double sweep = m_end - m_start;
    if (std::fabs(sweep * radius) <= kRadiusTolerance) return GEO_OK;
    count = 1;
    if (sweep > kFullTurn - kWholeCircleGap) {
        // One bulge cannot describe a whole turn: two half edges.
        sweep /= 2.0;
        count = 2;
    }
    params[0] = std::tan(sweep / 4.0);
    if (m_major.Cross(m_minor).z < 0.0) params[0] = -params[0];
    if (count == 2) {
        params[1] = params[0];
        Evaluate(m_start + sweep, points[1]);
    }
    return GEO_OK;
}

long CEllipArc::Offset(double distance, CCurve*& result, const C3Vector& normal) const {
    result = nullptr;
    double radius = 0.0;
    if (!IsCircle(radius)) return CCurve::Offset(distance, result, normal);
    if (radius <= kRadiusTolerance) return GEO_DEGENERATE;
    // The offset side is the tangent turned by +90 degrees about the normal:
    // inwards for a circle running counter-clockwise about it.
    const double factor = Triple(m_major, m_minor, normal.AsPoint()) > 0.0
                              ? 1.0 + (-distance) / radius
                              : 1.0 + distance / radius;
    CEllipArc* copy = new (std::nothrow) CEllipArc(*this);
    if (copy == nullptr) return GEO_NO_MEMORY;
    copy->m_major = m_major * factor;
    copy->m_minor = m_minor * factor;
    if (!(copy->m_major.Dot(m_major) >= kRadiusTolerance)) {
        delete copy;  // the radius collapsed or turned inside out
        return GEO_DEGENERATE;
    }
    result = copy;
    return GEO_OK;
}

long CEllipArc::CheckOffset(double distance, const C3Vector& normal) const {
    if (std::fabs(distance) < kParamTolerance) return GEO_OK;
    const double side = Triple(m_major, m_minor, normal.AsPoint());
    if ((side > 0.0 && distance < 0.0) || (side < 0.0 && distance > 0.0)) return GEO_OK;
    const double a = m_major.Length();
    const double b = m_minor.Length();
    const double shorter = a < b ? a : b;
    double curvature =
        shorter * shorter < kParamTolerance ? kInfinity : (a > b ? a : b) / (shorter * shorter);
    // The sharpest bend is at the ends of the longer axis; when the domain
    // holds neither, it is at one of the domain's own ends.
    double end1 = a >= b ? 0.0 : kQuarterTurn;
    double end2 = end1 + kHalfTurn;
    if (!PullIntoDomain(end1) && !PullIntoDomain(end2)) {
        const double area = m_major.Cross(m_minor).Length();
        curvature = 0.0;
        for (double t : {m_start, m_end}) {
            C3Point p, d;
            EvaluateTangent(t, p, d);
            const double speed = d.Length();
            const double k = speed > kParamTolerance ? area / (speed * speed * speed) : kInfinity;
            if (k > curvature) curvature = k;
        }
    }
    return curvature > 1.0 / std::fabs(distance) ? GEO_OUT_OF_TOLERANCE : GEO_OK;
}
