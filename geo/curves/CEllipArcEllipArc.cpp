#include "geo/curves/CEllipArcEllipArc.h"

#include <algorithm>
#include <cmath>

#include "geo/base/C3Point.h"
#include "geo/base/CAffine.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CTransformedCurve.h"
#include "geo/curves/PairTolerances.h"
#include "geo/freeform/CEllipArc.h"

namespace {

// Circle-circle thresholds: centres, radii and the cosine of the meeting
// angle.
constexpr double kCircleTolerance = 1e-6;
constexpr double kSingleMeeting = 0.999999999;
constexpr double kHalfTurnLiteral = 3.1415926535898;

bool IsTrueCircle(const CEllipArc& arc, double& radius) {
    if (!arc.IsCircle(radius)) return false;
    const C3Point& a = arc.MajorAxis();
    const C3Point& b = arc.MinorAxis();
    return std::fabs(a.Dot(b)) <= pairtol::kPoint * a.Length() * b.Length();
}

// The map of the arcs' common plane onto the xy plane that turns `round`
// into a circle of radius r about the origin: (alpha, beta, gamma) of
// X - C = alpha M + beta m + gamma n goes to (r alpha, r beta, gamma).
// stretch receives the largest factor by which a distance can grow.
bool CircleMap(const CEllipArc& round, CAffine& map, double& stretch) {
    const C3Point& m1 = round.MajorAxis();
    const C3Point& m2 = round.MinorAxis();
    const C3Point n = round.Normal();
    const double a = m1.Length();
    const double b = m2.Length();
    const double det = m1.Dot(m2.Cross(n));
    if (std::fabs(det) <= pairtol::kPoint * a * b || a <= pairtol::kPoint || b <= pairtol::kPoint)
        return false;
    const double r = std::max(a, b);
    const C3Point row0 = m2.Cross(n) * (r / det);
    const C3Point row1 = n.Cross(m1) * (r / det);
    const double linear[9] = {row0.x, row0.y, row0.z, row1.x, row1.y, row1.z, n.x, n.y, n.z};
    const C3Point& c = round.Center();
    map = CAffine(linear, C3Point(-row0.Dot(c), -row1.Dot(c), -n.Dot(c)));
    // Across the plane lengths are kept; inside it the map is r [M m]^-1,
    // whose norm is at most r |[M m]|_F / |det|.
    stretch = std::max(1.0, r * std::sqrt(a * a + b * b) / std::fabs(det));
    return true;
}

}  // namespace

CEllipArcEllipArc::CEllipArcEllipArc(CEllipArc* first, CEllipArc* second, int swapped)
    : CCurvePair(first, second, swapped) {}

CEllipArcEllipArc::CEllipArcEllipArc(const CEllipArcEllipArc& other) = default;

CEllipArcEllipArc& CEllipArcEllipArc::operator=(const CEllipArcEllipArc& other) = default;

CEllipArcEllipArc::~CEllipArcEllipArc() = default;

CEllipArc* CEllipArcEllipArc::First() const { return static_cast<CEllipArc*>(m_first); }

CEllipArc* CEllipArcEllipArc::Second() const { return static_cast<CEllipArc*>(m_second); }

long CEllipArcEllipArc::Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    paramsA.SetSize(0);
    paramsB.SetSize(0);
    const C3Point n1 = First()->Normal();
    const C3Point n2 = Second()->Normal();
    if (n1.Length() <= pairtol::kPoint || n2.Length() <= pairtol::kPoint) return GEO_NOT_SUPPORTED;
    if (std::fabs(std::fabs(n1.Dot(n2)) - 1.0) > pairtol::kParallel)
        return CCurvePair::Intersect(paramsA, paramsB, tolerance);
    // Parallel planes apart never meet.
    if (std::fabs(n1.Dot(Second()->Center() - First()->Center())) >
        std::max(tolerance, pairtol::kPoint))
        return GEO_OK;
    double r1 = 0.0;
    double r2 = 0.0;
    if (IsTrueCircle(*First(), r1) && IsTrueCircle(*Second(), r2))
        return IntersectCircles(paramsA, paramsB);
    return IntersectMapped(paramsA, paramsB, tolerance);
}

long CEllipArcEllipArc::IntersectCircles(CRealArray& paramsA, CRealArray& paramsB) {
    const CEllipArc* big = First();
    const CEllipArc* small = Second();
    int swapped = m_swapped;
    double r1 = 0.0;
    double r2 = 0.0;
    IsTrueCircle(*big, r1);
    IsTrueCircle(*small, r2);
    if (r1 < r2) {
        std::swap(big, small);
        std::swap(r1, r2);
        swapped = !swapped;
    }
    const C3Point c1 = big->Center();
    C3Point e = small->Center() - c1;
    const double d = e.Length();
    if (d <= kCircleTolerance) return GEO_OK;
    if (d - r1 - r2 > kCircleTolerance || r1 - d - r2 > kCircleTolerance) return GEO_OK;
    const double a = d * d + r1 * r1 - r2 * r2;
    const double b = 2 * r1 * d;
    if (b < std::fabs(a) && std::fabs(a) - b > kCircleTolerance) return GEO_OK;
    const double c = a / b;
    double angles[2] = {0.0, 0.0};
    int count = 1;
    if (std::fabs(c) <= kSingleMeeting) {
        angles[0] = -std::acos(c);
        angles[1] = std::acos(c);
        count = 2;
    } else {
        angles[0] = c > 0 ? 0.0 : kHalfTurnLiteral;
    }
    e = e / d;
    const C3Point f = big->Normal().Cross(e);
    for (int i = 0; i < count; ++i) {
        const C3Point x = c1 + (e * std::cos(angles[i]) + f * std::sin(angles[i])) * r1;
        double t1 = 0.0;
        double t2 = 0.0;
        if (big->ParameterOf(x, t1) != GEO_OK || !big->PullIntoDomain(t1)) continue;
        if (small->ParameterOf(x, t2) != GEO_OK || !small->PullIntoDomain(t2)) continue;
        const long status = RecordIntersection(t1, t2, swapped, paramsA, paramsB);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long CEllipArcEllipArc::IntersectMapped(CRealArray& paramsA, CRealArray& paramsB,
                                        double tolerance) {
    double radius = 0.0;
    const CEllipArc& round = IsTrueCircle(*First(), radius) ? *Second() : *First();
    CAffine map;
    double stretch = 1.0;
    if (!CircleMap(round, map, stretch)) return GEO_NOT_SUPPORTED;
    long status = GEO_OK;
    CTransformedCurve first(First(), &map, status);
    CTransformedCurve second(Second(), &map, status);
    // The mapped arcs keep the given arcs' parameters; the solve runs with
    // the tolerance grown by the map, and the given arcs confirm each find.
    CCurvePair mapped(&first, &second, m_swapped);
    CRealArray ma;
    CRealArray mb;
    status = mapped.Intersect(ma, mb, tolerance * stretch);
    if (status != GEO_OK) return status;
    CRealArray& onFirst = m_swapped ? mb : ma;
    CRealArray& onSecond = m_swapped ? ma : mb;
    for (int i = 0; i < onFirst.Size(); ++i) {
        C3Point p;
        C3Point q;
        if (First()->Evaluate(onFirst[i], p) != GEO_OK) continue;
        if (Second()->Evaluate(onSecond[i], q) != GEO_OK) continue;
        if (p.DistanceTo(q) > tolerance) continue;
        status = RecordIntersection(onFirst[i], onSecond[i], m_swapped, paramsA, paramsB);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}
