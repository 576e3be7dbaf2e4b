#include <algorithm>
#include <cmath>

#include "geo/base/GeoStatus.h"
#include "geo/curves/C2CurveSolver.h"

namespace {

// Centres closer than this fraction of the larger radius have no line of
// centres to build a tangent on.
constexpr double kConcentric = 1e-9;
// A tangent direction within this fraction of |P1 - P2|^2 (xy cross) of the
// joining line is parallel to it.
constexpr double kAlongJoin = 0.0001;

// +1 on the left of direction u (or on it), -1 on the right.
double SideOf(const C3Point& u, const C3Point& v) { return u.CrossZ(v) >= 0.0 ? 1.0 : -1.0; }

}  // namespace

CCommonTangent::CCommonTangent(const CCurve& first, const CCurve& second)
    : C2CurveSolver(first, second) {}

CCommonTangent::~CCommonTangent() = default;

long CCommonTangent::CircleCircleStep() {
    m_step[0] = m_step[1] = 0.0;
    const double r1 = std::fabs(m_radius[0]);
    const double r2 = std::fabs(m_radius[1]);
    const C3Point d = m_centre[1] - m_centre[0];
    const double distance = d.Length();
    if (distance <= kConcentric * std::max(r1, r2)) return GEO_NO_RESULT;
    const C3Point u = d / distance;
    const C3Point w1 = m_point[0] - m_centre[0];
    const C3Point w2 = m_point[1] - m_centre[1];
    const double side = SideOf(u, w1);
    // The tangent line's unit normal n makes the angle acos(cosine) with u
    // on the first point's side; the first circle touches it at r1 n, the
    // second at r2 n (outer tangent) or at -r2 n (inner tangent).
    double cosine;
    double secondSide = 1.0;
    if (side == SideOf(u, w2) || distance < r1 + r2) {
        // Outer tangent; with the points on opposite sides this flips the
        // second one, since overlapping circles have no inner tangent.
        if (distance < std::fabs(r1 - r2)) return GEO_NO_RESULT;
        cosine = (r1 - r2) / distance;
    } else {
        cosine = (r1 + r2) / distance;
        secondSide = -1.0;
    }
    const double sine = std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
    const C3Point n = u * cosine + C3Point(-u.y, u.x, 0.0) * (side * sine);
    double theta1 = 0.0;
    double theta2 = 0.0;
    long status = w1.AngleTo(n, theta1);
    if (status == GEO_OK) status = w2.AngleTo(n * secondSide, theta2);
    if (status != GEO_OK) return status;
    m_step[0] = theta1 * m_radius[0] / m_speed[0];
    m_step[1] = theta2 * m_radius[1] / m_speed[1];
    return GEO_OK;
}

int CCommonTangent::Converged() {
    const C3Point d = m_point[0] - m_point[1];
    const double limit = kAlongJoin * d.Dot(d);
    return std::fabs(m_tangent[0].CrossZ(d)) < limit && std::fabs(m_tangent[1].CrossZ(d)) < limit;
}
