#include <algorithm>
#include <cmath>

#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/FreeformTolerances.h"
#include "geo/freeform/NurbsKernel.h"

using namespace freeform;

namespace {

constexpr double kStepBudget = 32767.0;  // steps per span are capped at this / (4 n)
constexpr double kCheckedTarget = 0.9;   // refined chords aim below this share of the tolerance
constexpr double kRefineMargin = 1.2;    // extra steps on top of the square-root estimate
constexpr int kRefineRounds = 6;         // re-counts of one span at most
constexpr double kChordChecks[3] = {0.25, 0.5, 0.75};  // where a chord is measured

// Distance from q to the segment [a, b].
double SegmentDistance(const C3Point& a, const C3Point& b, const C3Point& q) {
    const C3Point d = b - a;
    const double dd = d.Dot(d);
    double s = dd > 0.0 ? (q - a).Dot(d) / dd : 0.0;
    s = std::min(1.0, std::max(0.0, s));
    return (a + d * s).DistanceTo(q);
}

long Emit(CLinearizeSink& sink, const CTransform* transform, const C3Point& point, double t) {
    if (!transform) return sink.AddPoint(point, t);
    C3Point image;
    const long status = transform->ApplyToPoint(point, image);
    if (status != GEO_OK) return status;
    return sink.AddPoint(image, t);
}

// The step rule on the span's d + 1 homogeneous control points: for each run
// of three, trunc(sqrt(L / ε)) + d, with L the homogeneous second difference
// and ε the tolerance scaled by the run's weights; computed in double and
// capped, so a huge ratio cannot overflow the conversion.
int RuleSteps(const nurbs_kernel::Hom* P, int d, double tolerance, double cap) {
    double steps = 1.0;
    for (int j = 0; j + 2 <= d; ++j) {
        const nurbs_kernel::Hom &p0 = P[j], &p1 = P[j + 1], &p2 = P[j + 2];
        const double dx = (p0.x + p2.x) / 2 - p1.x, dy = (p0.y + p2.y) / 2 - p1.y;
        const double dz = (p0.z + p2.z) / 2 - p1.z, dw = p1.w - (p0.w + p2.w) / 2;
        const double L = std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
        const double eps = tolerance * std::max(std::min(p0.w, p1.w), p2.w);
        if (!(L > kPointTolerance) || !(eps >= kPointTolerance)) continue;
        steps = std::max(steps, std::trunc(std::sqrt(L / eps)) + d);
    }
    return static_cast<int>(std::min(std::max(steps, 1.0), cap));
}

}  // namespace

// Largest distance between the curve and the chords of [a, b] cut into count
// equal steps, measured at three points inside every chord.
static long ChordError(const CNURBS& c, double a, double b, int count, double& error) {
    error = 0.0;
    const double h = (b - a) / count;
    C3Point previous, next, inside;
    long status = c.Evaluate(a, previous);
    for (int j = 1; j <= count && status == GEO_OK; ++j) {
        const double t0 = a + (j - 1) * h;
        status = c.Evaluate(j == count ? b : a + j * h, next);
        for (double f : kChordChecks) {
            if (status == GEO_OK) status = c.Evaluate(t0 + f * h, inside);
            if (status == GEO_OK) error = std::max(error, SegmentDistance(previous, next, inside));
        }
        previous = next;
    }
    return status;
}

// The step count of [a, b] inside span: the rule's count for the whole span,
// shared out by length, then raised until the chords keep within the
// tolerance. The rule alone lets chords of high-degree or strongly weighted
// spans stray several times beyond it.
static long SpanSteps(const CNURBS& c, int span, double a, double b, double tolerance, int& count) {
    const CKnots& knots = *c.Knots();
    const int d = knots.Degree();
    const double cap = std::max(1.0, std::floor(kStepBudget / (4.0 * c.ControlPointCount())));
    nurbs_kernel::Hom P[nurbs_kernel::kOrder];
    nurbs_kernel::LoadPoints(*c.ControlPoints(), c.Weights(), d, span, P);
    const double whole = knots.Knot(span + 1) - knots.Knot(span);
    const double share = whole > 0.0 ? (b - a) / whole : 1.0;
    count = static_cast<int>(
        std::min(cap, std::max(1.0, std::ceil(RuleSteps(P, d, tolerance, cap) * share))));
    const double target = kCheckedTarget * tolerance;
    for (int round = 0; round < kRefineRounds && count < cap; ++round) {
        double error = 0.0;
        const long status = ChordError(c, a, b, count, error);
        if (status != GEO_OK) return status;
        if (!(error > target)) break;
        const double grown = std::ceil(count * std::sqrt(error / target) * kRefineMargin);
        count = static_cast<int>(std::min(cap, std::max(grown, count + 1.0)));
    }
    return GEO_OK;
}

long CNURBS::LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                            CLinearizeSink& sink) const {
    if (!m_knots || !m_points || m_points->Size() == 0) return GEO_INVALID_DATA;
    if (m_period == 0.0) {  // an open curve is walked inside its knots
        double k0 = 0, kEnd = 0;
        m_knots->Domain(k0, kEnd);
        from = std::max(from, k0);
        to = std::min(to, kEnd);
    }
    if (!(to > from)) return GEO_OK;
    int span = 0;
    long status = m_knots->FindSpan(from, span);
    if (status != GEO_OK) return status;
    C3Point point;
    if (!sink.SkipFirstPoint()) {
        status = Evaluate(from, point);
        if (status == GEO_OK) status = Emit(sink, transform, point, from);
    }
    const int limit = span + m_points->Size() * kWalkPeriods + 1;
    for (double a = from; status == GEO_OK && a < to && span < limit; ++span) {
        const double b = std::min(to, m_knots->Knot(span + 1));
        if (!(b > a)) continue;  // an empty span
        int count = 1;
        status = SpanSteps(*this, span, a, b, tolerance, count);
        const double h = (b - a) / count;
        for (int j = 1; j <= count && status == GEO_OK; ++j) {
            const double t = j == count ? b : a + j * h;
            status = Evaluate(t, point);
            if (status == GEO_OK) status = Emit(sink, transform, point, t);
        }
        a = b;
    }
    return status;
}
