// The CCurve default of GetFlatteningParameters: the knots of a cubic that
// approximates the curve within a tolerance, found by walking the curve with
// steps held to a limit on its fourth differences.

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/curves/CCurve.h"
#include "geo/freeform/CKnots.h"

namespace {

// Flattening knots. The fourth differences are held to a small share of the
// tolerance: a cubic on the knots then stays well inside it.
constexpr double kErrorShare = 0.03;
constexpr double kMinError = 1e-9;  // smaller error limits and domains are refused
constexpr int kAttempts = 10;       // each one with 4 times the error limit
constexpr double kAttemptGrowth = 4.0;
constexpr int kCubic = 3;
constexpr int kClampedEnds = kCubic + 1;  // end multiplicity of an open curve
constexpr int kSmoothSeam = 2;            // of a closed curve whose ends join smoothly
constexpr double kEndMatch = 1e-9;        // per coordinate, ends that join
constexpr double kGapShare = 1e-4;        // brackets narrower than this domain share stop
constexpr int kStepTrials = 100;
constexpr double kAcceptShare = 0.7;  // a passing step above this share of the limit ends
constexpr double kAimShare = 0.85;    // the next trial aims at this share of the limit
constexpr double kMinAdvance = 1e-9;  // a knot must move at least this far to count
constexpr double kNoBracket = 1e30;
constexpr double kConfirmShare = 0.6180339887;  // the confirming step, far from simple fractions

bool SameWithin(const C3Point& a, const C3Point& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// The multiplicity of the first and the last knot and the start point. The
// ends of a closed curve whose first and second derivatives agree join
// smoothly: 2 (a periodic vector); otherwise 4 (clamped). Equal derivatives
// alone do not make a seam: a straight line or a whole sine wave has them at
// two different points, and a periodic vector would close it.
long EndMultiplicity(const CCurve& curve, int& m, C3Point& startPoint) {
    C3Point a[3], b[3];
    m = kClampedEnds;
    if (curve.EvaluateDerivatives(curve.Start(), 2, a) != GEO_OK ||
        curve.EvaluateDerivatives(curve.End(), 2, b) != GEO_OK) {
        C3Point endPoint;
        long status = curve.Evaluate(curve.Start(), startPoint);
        if (status == GEO_OK) status = curve.Evaluate(curve.End(), endPoint);
        return status;
    }
    startPoint = a[0];
    if (SameWithin(a[0], b[0], kEndMatch) && SameWithin(a[1], b[1], kEndMatch) &&
        SameWithin(a[2], b[2], kEndMatch))
        m = kSmoothSeam;
    return GEO_OK;
}

// One knot step of the flattening walk.
struct KnotWalk {
    const CCurve& curve;
    double error;        // limit on the fourth differences
    double end;          // the curve's end
    double gap;          // brackets narrower than this stop a step
    double maxStep;      // longest step between two knots
    C3Point samples[9];  // samples[0] holds the point at the current knot

    // From t with trial step h (updated to the step taken): the next knot,
    // and whether it is the end.
    long Step(double t, double& h, double& knot, bool& atEnd);
    long Estimate(double t, double h, double& e);
};

// The sampling estimate of a trial step, confirmed on a shorter step whose
// samples fall elsewhere. The nine samples of a curve that winds round many
// times can all land near one point of its loop (a step of almost whole
// turns) and pass with no error at all; the shorter step then fails, and its
// error, scaled to the full step, steers the next trial. A smooth step that
// passes passes the shorter one too: fourth differences shrink with the
// fourth power of the step.
long KnotWalk::Estimate(double t, double h, double& e) {
    const long status = curve.EstimateSamplingError(t, h, error, samples, e);
    if (status != GEO_OK) return status;
    C3Point probe[9];
    probe[0] = samples[0];
    double shorter = 0.0;
    const long check = curve.EstimateSamplingError(t, h * kConfirmShare, error, probe, shorter);
    if (check == GEO_NO_RESULT) e = std::max(e, shorter / std::pow(kConfirmShare, 4));
    return check;
}

long KnotWalk::Step(double t, double& h, double& knot, bool& atEnd) {
    double lower = t, upper = kNoBracket;
    double tried = h;
    bool lastPassed = false;
    for (int trial = 0; trial < kStepTrials; ++trial) {
        double e = 0.0;
        tried = h;
        const long status = Estimate(t, h, e);
        lastPassed = status == GEO_OK;
        // A step to the end reaches it exactly, whatever t + h rounds to.
        const double reached = h >= end - t ? end : t + h;
        if (status == GEO_OK) {
            lower = reached;
            if (e > kAcceptShare * error) break;
        } else if (status == GEO_NO_RESULT) {
            upper = reached;
        } else {
            return status;
        }
        const double hi = std::min(upper, std::min(end, t + maxStep));
        if (lower >= end || hi - lower < gap) break;
        double next = e >= kMinError ? t + h * std::pow(kAimShare * error / e, 0.25) : hi;
        // Outside the bracket, or too close to one of its ends to learn from.
        if (!(next >= lower + gap && next <= hi - gap)) next = (lower + hi) / 2;
        h = next - t;
    }
    // Reaching the end ends the walk even by a step too short to count as a
    // knot: otherwise the walk would creep on below the end.
    atEnd = lower >= end;
    knot = atEnd || lower - t >= kMinAdvance ? lower : std::min(t + tried, end);
    atEnd = atEnd || knot >= end;
    h = knot - t;
    // The samples end at t + tried; the next step starts from the knot.
    if (lastPassed && knot == t + tried) {
        samples[0] = samples[8];
        return GEO_OK;
    }
    return curve.Evaluate(knot, samples[0]);
}

// One walk from start to end with the given error limit: GEO_NO_RESULT when
// the knots would exceed their cap first.
long WalkKnots(KnotWalk& walk, double start, int m, const C3Point& startPoint, CKnots& knots) {
    knots.SetSize(0);
    for (int i = 0; i < m; ++i) {
        const long status = knots.Add(start);
        if (status != GEO_OK) return status;
    }
    walk.samples[0] = startPoint;
    double t = start, h = walk.end - start, previousStep = h;
    while (knots.Count() < CKnots::kMaxKnots) {
        double knot = 0.0;
        bool atEnd = false;
        h = std::min(h, std::min(walk.end - t, walk.maxStep));
        const long status = walk.Step(t, h, knot, atEnd);
        if (status != GEO_OK) return status;
        if (atEnd) {
            // Share the room before the end with the last interior knot so
            // that no sliver is left at the end.
            const int last = knots.Count() - 1;
            if (last >= m) {
                const double previous = knots[last - 1];
                knots[last] = std::max((walk.end + previous) / 2, walk.end - previousStep);
            }
            knots.SetSpan(walk.end - start);
            return GEO_OK;
        }
        const long added = knots.Add(knot);
        if (added != GEO_OK) return added;
        previousStep = knot - t;
        t = knot;
    }
    return GEO_NO_RESULT;
}

}  // namespace

long CCurve::GetFlatteningParameters(double tolerance, CKnots*& knots) const {
    knots = nullptr;
    // A negative tolerance is taken by its size: as a limit on differences
    // it would refuse every step and walk to the knot cap ten times over.
    double error = std::fabs(kErrorShare * tolerance);
    const double start = Start(), end = End();
    if (!(error > kMinError) || !(end - start >= kMinError)) return GEO_SINGULAR;
    long status = GEO_OK;
    std::unique_ptr<CKnots> result(new (std::nothrow) CKnots(kCubic, 0, status));
    if (!result) return GEO_NO_MEMORY;
    int m = kClampedEnds;
    C3Point startPoint;
    if (status == GEO_OK) status = EndMultiplicity(*this, m, startPoint);
    if (status != GEO_OK) return status;
    // A periodic cubic needs four knots a period: at least three steps.
    const double maxStep = m == kSmoothSeam ? (end - start) / kCubic : end - start;
    KnotWalk walk{*this, error, end, (end - start) * kGapShare, maxStep, {}};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        status = WalkKnots(walk, start, m, startPoint, *result);
        if (status == GEO_NO_RESULT) {
            walk.error *= kAttemptGrowth;
            continue;
        }
        if (status == GEO_OK) status = result->Validate();
        if (status != GEO_OK) return status;
        knots = result.release();
        return GEO_OK;
    }
    return GEO_NOT_SUPPORTED;
}
