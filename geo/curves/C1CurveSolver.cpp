#include "geo/curves/C1CurveSolver.h"

#include <cmath>

#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CurveFrame.h"

namespace {

C3Point XYPart(const C3Point& p) { return C3Point(p.x, p.y, 0.0); }

// The parameter step along the osculating circle that turns `from` (centre
// to point) onto `to` (centre to target). Where no angle can be formed (a
// target at the centre) every point is as near: the solve stops where it is.
long TurnStep(const C3Point& from, const C3Point& to, double radius, double speed, int& stop,
              double& dt) {
    double theta = 0.0;
    if (from.AngleTo(to, theta) != GEO_OK) {
        stop = 1;
        dt = 0.0;
        return GEO_OK;
    }
    dt = radius * theta / speed;
    return GEO_OK;
}

}  // namespace

C1CurveSolver::C1CurveSolver(const CCurve& curve)
    : m_curve(&curve), m_t(0.0), m_dt(0.0), m_speed(0.0), m_radius(0.0), m_stop(0) {}

C1CurveSolver::~C1CurveSolver() = default;

long C1CurveSolver::LineStep() {
    m_dt = 0.0;
    return GEO_NO_RESULT;
}

long C1CurveSolver::CircleStep() {
    m_dt = 0.0;
    return GEO_NO_RESULT;
}

int C1CurveSolver::Converged() { return 0; }

long C1CurveSolver::Solve(double seed) {
    using namespace curve_frame;
    const double maxStep = MaxStep(*m_curve);
    m_t = seed;
    m_dt = 0.0;
    m_stop = 0;
    long status = GEO_NO_RESULT;
    for (int step = 0;; ++step) {
        status = Compute(*m_curve, m_t, m_scratch, m_point, m_tangent, m_speed, m_centre, m_radius);
        if (status != GEO_OK) break;
        // Converged decides before the stop flag, so that a step which
        // reached the answer exactly is reported as reaching it.
        if (Converged() || m_stop) break;
        status = GEO_NO_RESULT;
        if (KindOf(m_radius) == kDegenerate || step == kMaxSteps) break;
        status = KindOf(m_radius) == kStraight ? LineStep() : CircleStep();
        if (status != GEO_OK) break;
        status = GEO_NO_RESULT;
        // A step that is not a number is refused like one that is too long.
        if (!(std::fabs(m_dt) <= maxStep)) break;
        m_t += m_dt;
        if (Stalled(m_dt, m_t)) {
            status = GEO_OK;
            break;
        }
    }
    double t = m_t;
    if (!m_curve->PullIntoDomain(t)) return GEO_NO_RESULT;
    m_t = t;
    return status;
}

CPullBack::CPullBack(const CCurve& curve, const C3Point& target, double squaredTolerance)
    : C1CurveSolver(curve),
      m_target(target),
      m_squaredTolerance(squaredTolerance),
      m_squaredDistance(curve_frame::kStraightRadius) {}

CPullBack::~CPullBack() = default;

long CPullBack::LineStep() {
    m_dt = m_tangent.Dot(m_target - m_point) / m_speed;
    return GEO_OK;
}

long CPullBack::CircleStep() {
    return TurnStep(m_point - m_centre, m_target - m_centre, m_radius, m_speed, m_stop, m_dt);
}

int CPullBack::Converged() {
    const C3Point d = m_point - m_target;
    m_squaredDistance = d.Dot(d);
    return m_squaredDistance < m_squaredTolerance;
}

CXYPullBack::CXYPullBack(const CCurve& curve, const C3Point& target, double squaredTolerance)
    : CPullBack(curve, target, squaredTolerance) {}

CXYPullBack::~CXYPullBack() = default;

long CXYPullBack::LineStep() {
    const C3Point t = XYPart(m_tangent);
    const double length = std::sqrt(t.Dot(t));
    if (length <= curve_frame::kShortXYTangent) {
        m_dt = 0.0;
        return GEO_OK;
    }
    m_dt = (t.Dot(XYPart(m_target - m_point)) / length) / (length * m_speed);
    return GEO_OK;
}

long CXYPullBack::CircleStep() {
    return TurnStep(XYPart(m_point - m_centre), XYPart(m_target - m_centre), m_radius, m_speed,
                    m_stop, m_dt);
}

int CXYPullBack::Converged() {
    const C3Point d = XYPart(m_point - m_target);
    m_squaredDistance = d.Dot(d);
    return m_squaredDistance < m_squaredTolerance;
}
