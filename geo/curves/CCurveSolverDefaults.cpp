// The CCurve defaults that run a curve solver: nearest points, the nearest
// point seen along a direction, the tangent through a point and the area
// integral. Curves with closed forms override them.

#include <cfloat>
#include <cmath>
#include <memory>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/C1CurveSolver.h"
#include "geo/curves/C2CurveSolver.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/curves/CurveFrame.h"
#include "geo/curves/CurveFunctions.h"

namespace {

// The best candidate of a nearest-point search so far.
struct NearestCandidate {
    double squaredDistance = DBL_MAX;
    bool taken = false;
    C3Point foot;
    double t = 0.0;

    // Takes (p, u) when it is nearer than the best and not the excluded
    // parameter.
    void Offer(const C3Point& p, double u, double d2, double excluded) {
        if (d2 < squaredDistance && std::fabs(u - excluded) > curve_frame::kExcludedGap) {
            squaredDistance = d2;
            foot = p;
            t = u;
            taken = true;
        }
    }
};

// The break parameters of curve tried as exact candidates; stops once one is
// within the tolerance.
long OfferBreaks(const CCurve& curve, const C3Point& point, double squaredTolerance,
                 double excluded, NearestCandidate& best) {
    CRealArray* raw = nullptr;
    const long status = curve.GetBreakParameters(1, raw);
    std::unique_ptr<CRealArray> breaks(raw);
    if (status != GEO_OK) return status;
    for (int i = 0; breaks && i < breaks->Size(); ++i) {
        const double u = (*breaks)[i];
        C3Point p;
        const long st = curve.Evaluate(u, p);
        if (st != GEO_OK) return st;
        const C3Point d = p - point;
        best.Offer(p, u, d.Dot(d), excluded);
        if (best.squaredDistance < squaredTolerance) break;
    }
    return GEO_OK;
}

// A pull-back solve from every seed; a solve that does not converge (14)
// only means that this seed has no answer.
long OfferSolves(const CCurve& curve, const C3Point& point, double squaredTolerance,
                 double excluded, NearestCandidate& best) {
    CRealArray seeds;
    const long status = curve.GetSeedParameters(seeds, nullptr, nullptr);
    if (status != GEO_OK) return status;
    CPullBack solver(curve, point, squaredTolerance);
    for (int i = 0; i < seeds.Size(); ++i) {
        if (best.squaredDistance < squaredTolerance) break;
        const long st = solver.Solve(seeds[i]);
        if (st == GEO_NO_RESULT) continue;
        if (st != GEO_OK) return st;
        best.Offer(solver.Point(), solver.Parameter(), solver.SquaredDistance(), excluded);
    }
    return GEO_OK;
}

// Directions within this per coordinate of +z need no transform.
constexpr double kAlongZ = 1e-9;

// The curve as seen along direction: a copy (direction +z) or a transformed
// curve whose z axis is direction, with q the point in the same frame. Null
// when the direction has no length or the copy cannot be made. The view may
// refer to toFrame (a transformed curve does not own its transform), so the
// caller keeps it alive as long as the view.
CCurve* ViewAlong(const CCurve& curve, const C3Point& point, const C3Vector& direction,
                  CAffine& toFrame, C3Point& q) {
    C3Point along = direction.AsPoint();
    if (std::fabs(along.x) <= kAlongZ && std::fabs(along.y) <= kAlongZ &&
        std::fabs(along.z - 1.0) <= kAlongZ) {
        q = point;
        return curve.Clone();
    }
    if (along.Normalize() != GEO_OK) return nullptr;
    // CAffine(normal) maps frame coordinates to the world with its z axis
    // along the normal; its inverse (a transpose) maps direction to +z.
    const CAffine frame(direction);
    if (toFrame.SetInverse(frame, true) != GEO_OK) return nullptr;
    if (toFrame.ApplyToPoint(point, q) != GEO_OK) return nullptr;
    CCurve* view = nullptr;
    if (curve.GetTransformed(toFrame, view) != GEO_OK) {
        delete view;
        return nullptr;
    }
    return view;
}

}  // namespace

long CCurve::UpdateAreaIntegral(double& area, C3Point* normal) const {
    CCurl curl(*this, normal);
    double integral = 0.0;
    const long status = Integrate(curl, Start(), End(), integral);
    if (status != GEO_OK) return status;
    area += integral;
    return GEO_OK;
}

long CCurve::PullBack(C3Point point, C3Point& foot, double& t, double& distance, double tolerance,
                      double excluded) const {
    const double squaredTolerance = tolerance * tolerance;
    NearestCandidate best;
    long status = OfferBreaks(*this, point, squaredTolerance, excluded, best);
    if (status == GEO_OK && best.squaredDistance >= squaredTolerance) {
        status = OfferSolves(*this, point, squaredTolerance, excluded, best);
    }
    if (status != GEO_OK) return status;
    // Nothing taken at all (no break parameters, and no solve converged) is
    // no answer, not a point at distance sqrt(DBL_MAX).
    if (!best.taken) return GEO_NO_RESULT;
    foot = best.foot;
    t = best.t;
    distance = std::sqrt(best.squaredDistance);
    return GEO_OK;
}

long CCurve::PullBackNear(const C3Point& point, double seed, C3Point& foot, double& t,
                          double& distance) const {
    CPullBack solver(*this, point, curve_frame::kPointTolerance * curve_frame::kPointTolerance);
    const long status = solver.Solve(seed);
    if (status != GEO_OK) return status;
    foot = solver.Point();
    t = solver.Parameter();
    distance = std::sqrt(solver.SquaredDistance());
    return GEO_OK;
}

int CCurve::ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                              double& t) const {
    C3Point q;
    CAffine toFrame;  // outlives the view
    std::unique_ptr<CCurve> view(ViewAlong(*this, point, direction, toFrame, q));
    if (!view) return 0;
    const CUnboundedLine line(q, C3Point(0, 0, 1));
    CRealArray curveSeeds;
    CRealArray lineSeeds;
    if (view->GetSeedParameters(curveSeeds, nullptr, nullptr) != GEO_OK ||
        line.GetSeedParameters(lineSeeds, nullptr, nullptr) != GEO_OK) {
        return 0;
    }
    CCurvesXYDistance solver(*view, line, tolerance);
    const double squaredTolerance = tolerance * tolerance;
    double best = curve_frame::kStraightRadius;
    int found = 0;
    for (int i = 0; i < curveSeeds.Size(); ++i) {
        for (int j = 0; j < lineSeeds.Size(); ++j) {
            if (solver.Solve(curveSeeds[i], lineSeeds[j]) != GEO_OK) continue;
            const double d2 = solver.SquaredDistance();
            double u = solver.Parameter(0);
            // A later solve as near as the best replaces it.
            if (d2 > squaredTolerance || d2 > best || !view->PullIntoDomain(u)) continue;
            best = d2;
            t = u;
            found = 1;
        }
    }
    return found;
}

long CCurve::FindTangentAlong(const C3Point& point, double seed, double& t) const {
    const CAngleToTangent condition(*this, point);
    double root = seed;
    const long status = condition.FindRoot(seed, root);
    if (status == GEO_OK) t = root;
    return status;
}
