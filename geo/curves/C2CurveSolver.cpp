#include "geo/curves/C2CurveSolver.h"

#include <algorithm>
#include <cmath>

#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CurveFrame.h"

using curve_frame::FrameKind;
using curve_frame::KindOf;

namespace {

// Tangents this close to parallel (|T1 x T2|) run together.
constexpr double kSameDirection = 5e-6;
// Radii within this fraction of the larger one are the same circle.
constexpr double kSameRadius = 0.0001;
// Tangent lines closer to parallel than this (|T1 x T2|) do not cross.
constexpr double kParallelTangents = 1e-9;
// Unit tangents whose cross is within this of 1 meet at a right angle,
// where the crossing step is exact.
constexpr double kRightAngle = 1e-9;
// A held point nearer the circle's centre than this fraction of the speed
// is at the centre.
constexpr double kAtCentre = 0.001;
// A line foot this far (squared) inside the circle still touches only once.
constexpr double kTouching = 1e-9;
// Circle sizes compared relative to the sum of the radii.
constexpr double kRelativeGap = 1e-9;
// Circles that overlap by less than this are apart.
constexpr double kOverlap = 1e-6;

}  // namespace

C2CurveSolver::C2CurveSolver(const CCurve& first, const CCurve& second)
    : m_curve{&first, &second},
      m_param{0.0, 0.0},
      m_step{0.0, 0.0},
      m_speed{0.0, 0.0},
      m_radius{0.0, 0.0},
      m_stop(0),
      m_lastStep(0) {}

C2CurveSolver::~C2CurveSolver() = default;

long C2CurveSolver::LineStep(int, int) {
    m_step[0] = m_step[1] = 0.0;
    return GEO_NO_RESULT;
}

long C2CurveSolver::CircleStep(int, int) {
    m_step[0] = m_step[1] = 0.0;
    return GEO_NO_RESULT;
}

long C2CurveSolver::LineLineStep() {
    m_step[0] = m_step[1] = 0.0;
    return GEO_NO_RESULT;
}

long C2CurveSolver::LineCircleStep(int, int) {
    m_step[0] = m_step[1] = 0.0;
    return GEO_NO_RESULT;
}

long C2CurveSolver::CircleCircleStep() {
    m_step[0] = m_step[1] = 0.0;
    return GEO_NO_RESULT;
}

int C2CurveSolver::Converged() { return 0; }

long C2CurveSolver::ComputeFrames() {
    for (int i = 0; i < 2; ++i) {
        const long status =
            curve_frame::Compute(*m_curve[i], m_param[i], m_scratch, m_point[i], m_tangent[i],
                                 m_speed[i], m_centre[i], m_radius[i]);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long C2CurveSolver::TakeStep() {
    using namespace curve_frame;
    const FrameKind a = KindOf(m_radius[0]);
    const FrameKind b = KindOf(m_radius[1]);
    if (a == kDegenerate) {
        if (b == kDegenerate) return GEO_NO_RESULT;
        return b == kStraight ? LineStep(0, 1) : CircleStep(0, 1);
    }
    if (a == kStraight) {
        if (b == kDegenerate) return LineStep(1, 0);
        return b == kStraight ? LineLineStep() : LineCircleStep(0, 1);
    }
    if (b == kDegenerate) return CircleStep(1, 0);
    return b == kStraight ? LineCircleStep(1, 0) : CircleCircleStep();
}

long C2CurveSolver::Solve(double s0, double t0) {
    using namespace curve_frame;
    const double maxStep[2] = {MaxStep(*m_curve[0]), MaxStep(*m_curve[1])};
    m_param[0] = s0;
    m_param[1] = t0;
    m_step[0] = m_step[1] = 0.0;
    m_stop = 0;
    m_lastStep = 0;
    long status = GEO_NO_RESULT;
    for (int step = 0;; ++step) {
        status = ComputeFrames();
        if (status != GEO_OK) break;
        // Converged decides before the flags, so that a step which reached
        // the answer exactly is reported as reaching it.
        if (Converged() || m_stop || m_lastStep) break;
        status = GEO_NO_RESULT;
        if (step == kMaxSteps) break;
        status = TakeStep();
        if (status != GEO_OK) break;
        status = GEO_NO_RESULT;
        // A step that is not a number is refused like one that is too long.
        if (!(std::fabs(m_step[0]) <= maxStep[0] && std::fabs(m_step[1]) <= maxStep[1])) break;
        m_param[0] += m_step[0];
        m_param[1] += m_step[1];
        if (Stalled(m_step[0], m_param[0]) && Stalled(m_step[1], m_param[1])) {
            status = GEO_OK;
            break;
        }
    }
    double s = m_param[0];
    double t = m_param[1];
    if (!m_curve[0]->PullIntoDomain(s) || !m_curve[1]->PullIntoDomain(t)) return GEO_NO_RESULT;
    m_param[0] = s;
    m_param[1] = t;
    return status;
}

int C2CurveSolver::Coincident() {
    using namespace curve_frame;
    if (m_stop) return m_stop;
    if (ComputeFrames() != GEO_OK) return m_stop;
    const FrameKind a = KindOf(m_radius[0]);
    const FrameKind b = KindOf(m_radius[1]);
    const C3Point& t1 = m_tangent[0];
    const C3Point& t2 = m_tangent[1];
    // The full cross, so spatial tangents that differ only in height are not
    // taken for one direction; for planar curves it is the xy cross.
    const bool sameDirection = t1.Cross(t2).Length() <= kSameDirection && t1.Dot(t2) > 0.0;
    if (a == kDegenerate && b == kDegenerate) {
        m_stop = 1;
    } else if (a == kStraight && b == kStraight) {
        m_stop = sameDirection ? 1 : 0;
    } else if (a == kCircle && b == kCircle) {
        // Equal radii alone would also match two equal circles that cross;
        // running together needs the same direction as well.
        const double r1 = m_radius[0];
        const double r2 = m_radius[1];
        const bool sameRadius =
            std::fabs(r1 - r2) <= kSameRadius * std::max(std::fabs(r1), std::fabs(r2));
        m_stop = sameRadius && sameDirection ? 1 : 0;
    }
    return m_stop;
}

CCurvesDistance::CCurvesDistance(const CCurve& first, const CCurve& second, double tolerance)
    : C2CurveSolver(first, second),
      m_squaredTolerance(tolerance * tolerance),
      m_squaredDistance(curve_frame::kStraightRadius) {}

CCurvesDistance::~CCurvesDistance() = default;

long CCurvesDistance::LineStep(int held, int moved) {
    m_step[held] = 0.0;
    m_step[moved] = (m_point[held] - m_point[moved]).Dot(m_tangent[moved]) / m_speed[moved];
    return GEO_OK;
}

long CCurvesDistance::CircleStep(int held, int moved) {
    m_step[0] = m_step[1] = 0.0;
    const C3Point v = m_point[held] - m_centre[moved];
    if (v.Length() < kAtCentre * std::max(m_speed[0], m_speed[1])) {
        // The held point sits at the centre: every point of the circle is as
        // near as any other.
        m_stop = 1;
        return GEO_OK;
    }
    // The nearest point of the circle lies towards the held point.
    double theta = 0.0;
    const long status = (m_point[moved] - m_centre[moved]).AngleTo(v, theta);
    if (status != GEO_OK) return status;
    m_step[moved] = theta * m_radius[moved] / m_speed[moved];
    return GEO_OK;
}

long CCurvesDistance::LineLineStep() {
    const C3Point d = m_point[1] - m_point[0];
    const C3Point& t1 = m_tangent[0];
    const C3Point& t2 = m_tangent[1];
    const double den = t1.CrossZ(t2);
    double ds;
    double dt;
    if (std::fabs(den) <= kParallelTangents) {
        // Parallel: each point goes half the way along its tangent, so they
        // end facing each other.
        ds = d.Dot(t1) / 2;
        dt = -d.Dot(t2) / 2;
    } else {
        ds = d.CrossZ(t2) / den;
        dt = d.CrossZ(t1) / den;
        if (std::fabs(den - 1.0) <= kRightAngle) m_lastStep = 1;
    }
    m_step[0] = ds / m_speed[0];
    m_step[1] = dt / m_speed[1];
    return GEO_OK;
}

long CCurvesDistance::LineCircleStep(int lineIndex, int circleIndex) {
    m_step[0] = m_step[1] = 0.0;
    const C3Point& p = m_point[lineIndex];
    const C3Point& t = m_tangent[lineIndex];
    const C3Point& c = m_centre[circleIndex];
    const double r = m_radius[circleIndex];
    const C3Point w = m_point[circleIndex] - c;
    // The foot of the centre on the tangent line; with no crossing, the
    // line point goes there and the circle point faces it.
    const double lambda = -(p - c).Dot(t);
    const C3Point q = p + t * lambda - c;
    double lineStep = lambda;
    double theta = 0.0;
    long status = w.AngleTo(q, theta);
    const double qq = q.Dot(q);
    if (qq < r * r - kTouching) {
        // The line crosses the circle twice: go to the crossing that needs
        // the smaller turn of the circle point (the first on a tie).
        const double h = std::sqrt(r * r - qq);
        double theta1 = 0.0;
        double theta2 = 0.0;
        status = w.AngleTo(p + t * (lambda - h) - c, theta1);
        if (status == GEO_OK) status = w.AngleTo(p + t * (lambda + h) - c, theta2);
        const bool second = std::fabs(theta2) < std::fabs(theta1);
        lineStep = second ? lambda + h : lambda - h;
        theta = second ? theta2 : theta1;
    }
    if (status != GEO_OK) return status;
    m_step[circleIndex] = theta * r / m_speed[circleIndex];
    const double speed = m_speed[lineIndex];
    m_step[lineIndex] = speed != 0.0 ? lineStep / speed : lineStep;
    return GEO_OK;
}

long CCurvesDistance::CrossingTargets(double big, const C3Point& w1, const C3Point& w2,
                                      C3Point& target1, C3Point& target2) {
    const C3Point& c1 = m_centre[0];
    const C3Point& c2 = m_centre[1];
    const bool firstIsBig = std::fabs(m_radius[0]) >= std::fabs(m_radius[1]);
    const C3Point& b = firstIsBig ? c1 : c2;
    const double small = firstIsBig ? std::fabs(m_radius[1]) : std::fabs(m_radius[0]);
    C3Point u = (firstIsBig ? c2 : c1) - b;
    const double distance = u.Length();
    const double a = 2 * big * distance;
    const double e = kRelativeGap * (std::fabs(m_radius[0]) + std::fabs(m_radius[1]));
    if (a < e) {
        m_stop = 1;  // no targets: the caller stays where it is
        return GEO_OK;
    }
    const double c = (big * big - small * small + distance * distance) / a;
    const double h = std::sqrt(std::max(0.0, 1 - c * c));
    const long status = u.Normalize();
    if (status != GEO_OK) return status;
    u *= big;
    const C3Point v(u.y, -u.x, 0.0);  // u x (0, 0, 1)
    const C3Point x = b + u * c + v * h;
    const C3Point x2 = b + u * c - v * h;
    // The meeting point that lies more towards the current points.
    const bool takeSecond =
        (x - c2).Dot(w2) + (x - c1).Dot(w1) <= (x2 - c2).Dot(w2) + (x2 - c1).Dot(w1);
    const C3Point& chosen = takeSecond ? x2 : x;
    target1 = chosen - c1;
    target2 = chosen - c2;
    return GEO_OK;
}

long CCurvesDistance::CircleCircleStep() {
    m_step[0] = m_step[1] = 0.0;
    const C3Point w1 = m_point[0] - m_centre[0];
    const C3Point w2 = m_point[1] - m_centre[1];
    const C3Point d = m_centre[1] - m_centre[0];
    const double distance = d.Length();
    const double r1 = std::fabs(m_radius[0]);
    const double r2 = std::fabs(m_radius[1]);
    const double e = kRelativeGap * (r1 + r2);
    const double big = std::max(r1, r2);
    const double small = std::min(r1, r2);
    if (distance < e) {
        // Concentric: every pair of facing points is as near as any other.
        m_stop = 1;
        return GEO_OK;
    }
    // Apart, the facing points are nearest.
    C3Point target1 = d;
    C3Point target2 = -d;
    if (distance < r1 + r2 - kOverlap) {
        if (distance <= big - small + e) {
            // One inside the other: nearest on the same side.
            if (r1 < r2) {
                target1 = -d;
            } else {
                target2 = d;
            }
        } else {
            const long status = CrossingTargets(big, w1, w2, target1, target2);
            if (status != GEO_OK || m_stop) return status;
        }
    }
    double theta1 = 0.0;
    double theta2 = 0.0;
    long status = w1.AngleTo(target1, theta1);
    if (status == GEO_OK) status = w2.AngleTo(target2, theta2);
    if (status != GEO_OK) return status;
    m_step[0] = theta1 * m_radius[0] / m_speed[0];
    m_step[1] = theta2 * m_radius[1] / m_speed[1];
    return GEO_OK;
}

int CCurvesDistance::Converged() {
    const C3Point d = m_point[0] - m_point[1];
    m_squaredDistance = d.Dot(d);
    return m_squaredDistance <= m_squaredTolerance;
}

CCurvesXYDistance::CCurvesXYDistance(const CCurve& first, const CCurve& second, double tolerance)
    : CCurvesDistance(first, second, tolerance) {}

CCurvesXYDistance::~CCurvesXYDistance() = default;

long CCurvesXYDistance::LineLineStep() {
    const C3Point xy[2] = {C3Point(m_tangent[0].x, m_tangent[0].y, 0.0),
                           C3Point(m_tangent[1].x, m_tangent[1].y, 0.0)};
    const double length[2] = {xy[0].Length(), xy[1].Length()};
    const bool upright[2] = {length[0] <= curve_frame::kShortXYTangent,
                             length[1] <= curve_frame::kShortXYTangent};
    // The xy crossing of two tangents that both have an xy direction.
    if (!upright[0] && !upright[1]) return CCurvesDistance::LineLineStep();
    m_step[0] = m_step[1] = 0.0;
    if (upright[0] && upright[1]) return GEO_OK;  // two points seen from above
    const int held = upright[0] ? 0 : 1;
    const int moved = 1 - held;
    const C3Point offset = m_point[held] - m_point[moved];
    const double along = xy[moved].Dot(C3Point(offset.x, offset.y, 0.0));
    m_step[moved] = along / (length[moved] * length[moved] * m_speed[moved]);
    return GEO_OK;
}

int CCurvesXYDistance::Converged() {
    const double dx = m_point[0].x - m_point[1].x;
    const double dy = m_point[0].y - m_point[1].y;
    m_squaredDistance = dx * dx + dy * dy;
    return m_squaredDistance < m_squaredTolerance;
}

long CurvesDistance(const CCurve& first, const CCurve& second, double& s, double& t, C3Point& p1,
                    C3Point& p2, double& distance, double tolerance) {
    CRealArray seeds[2];
    if (first.GetSeedParameters(seeds[0], nullptr, nullptr) != GEO_OK ||
        second.GetSeedParameters(seeds[1], nullptr, nullptr) != GEO_OK) {
        return GEO_NO_RESULT;
    }
    CCurvesDistance solver(first, second, tolerance);
    double best = curve_frame::kStraightRadius;
    bool found = false;
    for (int i = 0; i < seeds[0].Size(); ++i) {
        for (int j = 0; j < seeds[1].Size(); ++j) {
            if (solver.Solve(seeds[0][i], seeds[1][j]) != GEO_OK) continue;
            const double d = std::sqrt(solver.SquaredDistance());
            if (found && d >= best) continue;
            found = true;
            best = d;
            s = solver.Parameter(0);
            t = solver.Parameter(1);
            p1 = solver.Point(0);
            p2 = solver.Point(1);
        }
    }
    if (!found) return GEO_NO_RESULT;
    distance = best;
    return GEO_OK;
}
