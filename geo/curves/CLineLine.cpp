/*
 * Intersects and finds the closest approach of two line-family curves in closed form, working on
 * their carrier lines through Velocity and Origin. Solve finds the carrier parameters of the
 * crossing, and Intersect accepts them only when the two evaluated points coincide and both
 * parameters pull into their domains. ClosestApproach solves the usual normal equations and
 * returns the parameters in the caller's A/B order.
 */
#include "geo/curves/CLineLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CLine.h"
#include "geo/curves/PairTolerances.h"

namespace {

// Direction and length of a line; a line shorter than 1e-9 keeps its
// velocity as its direction.
void UnitDirection(const CLine& line, C3Point& unit, double& length) {
    const C3Point v = line.Velocity();
    length = v.Length();
    // Dividing only above the threshold keeps a zero velocity from producing NaN.
    unit = length > pairtol::kPoint ? v / length : v;
}

// Parameter t on line 2 of the foot F found on line 1, from the first
// coordinate along which line 2 moves.
double ParameterOfFoot(const C3Point& foot, const C3Point& origin, const C3Point& velocity,
                       const C3Point& unit) {
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(unit.Coordinate(k)) > pairtol::kPoint)
            return (foot.Coordinate(k) - origin.Coordinate(k)) / velocity.Coordinate(k);
    }
    return 0.0;
}

}  // namespace

CLineLine::CLineLine(CLine* first, CLine* second, int swapped)
    : CCurvePair(first, second, swapped) {}

CLineLine::CLineLine(const CLineLine& other) = default;

CLineLine& CLineLine::operator=(const CLineLine& other) = default;

CLineLine::~CLineLine() = default;

CLine* CLineLine::Line1() const { return static_cast<CLine*>(m_first); }

CLine* CLineLine::Line2() const { return static_cast<CLine*>(m_second); }

bool CLineLine::Solve(double& s, double& t) const {
    const CLine& l1 = *Line1();
    const CLine& l2 = *Line2();
    C3Point u1;
    C3Point u2;
    double len1 = 0.0;
    double len2 = 0.0;
    UnitDirection(l1, u1, len1);
    UnitDirection(l2, u2, len2);
    const double c = u1.Dot(u2);
    // |cosine| close to 1 means parallel carriers: no single crossing.
    if (std::fabs(std::fabs(c) - 1.0) <= pairtol::kPoint) return false;
    const C3Point o2 = l2.Origin();
    // Non-perpendicular case. Solves s1 u1 - t1 u2 = w in the frame (u1, u2, n) by Cramer's rule;
    // the n component measures skew separation and is dropped here, and Intersect rejects skew
    // lines by comparing points.
    if (std::fabs(c) > pairtol::kPoint) {
        C3Point n = u1.Cross(u2);
        if (n.Normalize() != GEO_OK) return false;
        const double d = u1.Determinant(u2, n);
        const C3Point w = o2 - l1.Origin();
        // Dividing by the length turns distance along the unit direction into a parameter of l1.
        s = w.Determinant(u2, n) / (d * len1);
        t = -u1.Determinant(w, n) / (d * len2);
        return true;
    }
    C3Point foot;
    double distance = 0.0;
    if (l1.PullBack(o2, foot, s, distance, pairtol::kPoint, pairtol::kInfinity) != GEO_OK)
        return false;
    t = ParameterOfFoot(foot, o2, l2.Velocity(), u2);
    return true;
}

long CLineLine::Intersect(CRealArray& paramsA, CRealArray& paramsB, double) {
    paramsA.SetSize(0);
    paramsB.SetSize(0);
    double s = 0.0;
    double t = 0.0;
    if (!Solve(s, t)) return GEO_OK;
    C3Point p;
    C3Point q;
    if (Line1()->Evaluate(s, p) != GEO_OK || Line2()->Evaluate(t, q) != GEO_OK) return GEO_OK;
    // The threshold grows with distance from the origin. Example: p = (1000, 0, 0) gives e = 1e-6
    // per coordinate.
    const double e = std::max(pairtol::kPoint, pairtol::kPoint * p.Length());
    const bool meet =
        std::fabs(p.x - q.x) < e && std::fabs(p.y - q.y) < e && std::fabs(p.z - q.z) < e;
    if (!meet || !Line1()->PullIntoDomain(s) || !Line2()->PullIntoDomain(t)) return GEO_OK;
    return RecordIntersection(s, t, m_swapped, paramsA, paramsB);
}

long CLineLine::ClosestApproach(double, double, double& tA, double& tB, double& distance) {
    const CLine& l1 = *Line1();
    const CLine& l2 = *Line2();
    const C3Point v1 = l1.Velocity();
    const C3Point v2 = l2.Velocity();
    const double a = v1.Dot(v1);
    const double b = v1.Dot(v2);
    const double c = v2.Dot(v2);
    // Parallel carriers (or a line without direction) have no single
    // closest pair.
    if (a <= pairtol::kPoint || c <= pairtol::kPoint) return GEO_NO_RESULT;
    // Checking the cosine rather than den = a c - b b keeps the parallel test independent of the
    // lines' lengths.
    const double cosine = b / std::sqrt(a * c);
    if (1.0 - std::fabs(cosine) < pairtol::kPoint) return GEO_NO_RESULT;
    const C3Point w = l1.Origin() - l2.Origin();
    const double d = v1.Dot(w);
    const double e = v2.Dot(w);
    const double den = a * c - b * b;
    double s = (b * e - c * d) / den;
    double t = (a * e - b * d) / den;
    // Carrier parameters, not clamped to either domain, so the points may lie off a bounded
    // segment. Example: O1 = 0, v1 = (1, 0, 0), O2 = (0, 0, 1), v2 = (0, 1, 0) gives s = t = 0 and
    // distance 1.
    distance = ((l1.Origin() + v1 * s) - (l2.Origin() + v2 * t)).Length();
    // The distance is computed first, since the swap only reorders the output parameters.
    if (m_swapped) std::swap(s, t);
    tA = s;
    tB = t;
    return GEO_OK;
}
