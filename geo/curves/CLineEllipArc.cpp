/*
 * Intersects a line-family curve with an elliptical arc by picking one of three closed-form cases
 * from the line's velocity and the arc's normal. Intersect clears both output arrays and then
 * dispatches. A line with almost no velocity is tested as a single point. A line nearly in the
 * arc's plane goes through a trigonometric solve, and any other line is cut with the plane. Each
 * case confirms its candidate by pulling it back onto the other curve, and RecordIntersection
 * stores every match along with the pair's swap flag.
 */
#include "geo/curves/CLineEllipArc.h"

#include <cmath>

#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CRealFunction.h"
#include "geo/curves/CLine.h"
#include "geo/curves/PairTolerances.h"
#include "geo/freeform/CEllipArc.h"

namespace {

// A line whose velocity is shorter than this is a point.
constexpr double kPointLine = 1e-6;

}  // namespace

CLineEllipArc::CLineEllipArc(CLine* line, CEllipArc* arc, int swapped)
    : CCurvePair(line, arc, swapped) {}

CLineEllipArc::CLineEllipArc(const CLineEllipArc& other) = default;

CLineEllipArc& CLineEllipArc::operator=(const CLineEllipArc& other) = default;

CLineEllipArc::~CLineEllipArc() = default;

CLine* CLineEllipArc::Line() const { return static_cast<CLine*>(m_first); }

CEllipArc* CLineEllipArc::Arc() const { return static_cast<CEllipArc*>(m_second); }

long CLineEllipArc::Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    paramsA.SetSize(0);
    paramsB.SetSize(0);
    const C3Point v = Line()->Velocity();
    // Checked before the arc, so a point-like line against a collapsed arc still reaches the point
    // test.
    if (v.Length() <= kPointLine) return IntersectPoint(paramsA, paramsB, tolerance);
    const C3Point n = Arc()->Normal();
    if (n.Length() <= pairtol::kPoint) return GEO_NOT_SUPPORTED;
    C3Point u = v;
    u.Normalize();
    // The cosine of the line direction with the plane normal decides between the two cases; only
    // the piercing case divides by n . v.
    if (std::fabs(u.Dot(n)) <= pairtol::kParallel)
        return IntersectInPlane(paramsA, paramsB, tolerance);
    return IntersectPiercing(paramsA, paramsB, tolerance);
}

long CLineEllipArc::IntersectPoint(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    const C3Point origin = Line()->Origin();
    C3Point nearest;
    double t = 0.0;
    double distance = 0.0;
    // Failing to find a nearest arc point is reported, unlike the later misses, which return
    // GEO_OK with nothing recorded.
    if (Arc()->GetNearestPoint(origin, nearest, t, distance, 0) != GEO_OK) return GEO_NOT_SUPPORTED;
    if (distance > tolerance) return GEO_OK;
    C3Point foot;
    double s = 0.0;
    double d = 0.0;
    // Pulls the origin back onto its own line only to get its parameter s on the line.
    if (Line()->PullBack(origin, foot, s, d, pairtol::kPoint, pairtol::kInfinity) != GEO_OK)
        return GEO_OK;
    return RecordIntersection(s, t, m_swapped, paramsA, paramsB);
}

long CLineEllipArc::IntersectPiercing(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    const CLine& line = *Line();
    const CEllipArc& arc = *Arc();
    const C3Point n = arc.Normal();
    const C3Point v = line.Velocity();
    const C3Point origin = line.Origin();
    // Plane equation n . (O + s v - C) = 0 solved for s. Example: n = (0, 0, 1), C = (0, 0, 5), O
    // at the origin, v = (0, 0, 2) gives s = 2.5, which PullIntoDomain rejects for a segment.
    double s = n.Dot(arc.Center() - origin) / n.Dot(v);
    if (!line.PullIntoDomain(s)) return GEO_OK;
    C3Point x;
    if (line.Evaluate(s, x) != GEO_OK) return GEO_OK;
    C3Point foot;
    double t = 0.0;
    double distance = 0.0;
    if (arc.PullBack(x, foot, t, distance, pairtol::kPoint, pairtol::kInfinity) != GEO_OK)
        return GEO_OK;
    // Here a distance equal to the tolerance still counts; the in-plane case needs it strictly
    // smaller.
    if (distance > tolerance) return GEO_OK;
    return RecordIntersection(s, t, m_swapped, paramsA, paramsB);
}

long CLineEllipArc::IntersectInPlane(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    const CLine& line = *Line();
    const CEllipArc& arc = *Arc();
    // The line's normal inside the arc's plane; with X = C + cos M + sin m
    // the line equation N . (X - O) = 0 becomes x cos + y sin + c = 0.
    C3Point across = line.Velocity().Cross(arc.Normal());
    // Zero only when v is parallel to the normal, which the dispatch has already excluded.
    if (across.Normalize() != GEO_OK) return GEO_OK;
    const double x = across.Dot(arc.MajorAxis());
    const double y = across.Dot(arc.MinorAxis());
    const double c = across.Dot(arc.Center() - line.Origin());
    int count = 0;
    double roots[2] = {0.0, 0.0};
    // Example: unit circle at the origin with M = (1, 0, 0), m = (0, 1, 0), line O = (0, 0.5, 0),
    // v = (1, 0, 0): across = (0, -1, 0), so x = 0, y = -1, c = 0.5, and sin = 0.5 gives roots
    // pi/6 and 5pi/6.
    long status = CRealFunction::SolveTrig(x, y, c, count, roots[0], roots[1]);
    if (status != GEO_OK) return status;
    for (int i = 0; i < count; ++i) {
        double t = roots[i];
        if (!arc.PullIntoDomain(t)) continue;
        C3Point p;
        if (arc.Evaluate(t, p) != GEO_OK) continue;
        C3Point foot;
        double s = 0.0;
        double distance = 0.0;
        if (line.PullBack(p, foot, s, distance, pairtol::kPoint, pairtol::kInfinity) != GEO_OK)
            continue;
        // Written as a negation so that a NaN distance is also skipped.
        if (!(distance < tolerance)) continue;
        status = RecordIntersection(s, t, m_swapped, paramsA, paramsB);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}
