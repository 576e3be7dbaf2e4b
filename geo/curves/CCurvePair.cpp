/*
 * Builds a pair object for two curves and finds their intersection parameters. MakeCurvePair
 * orders the curves by type, and NewPair picks a closed-form or composite class only where
 * dynamic_cast confirms the claimed type; otherwise it uses the generic CCurvePair.
 * IntersectCurves drives the whole path: the pair's Intersect, then EndPointCheck on each curve
 * that is not TYPE_LINE, then SortPairs unless the pair is composite or the arrays differ in size.
 * Every hit goes through RecordIntersection, which undoes the swap so the arrays follow the
 * caller's curve order.
 */
#include "geo/curves/CCurvePair.h"

#include <algorithm>
#include <new>
#include <utility>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/C2CurveSolver.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CCurveCompositeCompositeCurve.h"
#include "geo/curves/CCurveCompositeCurve.h"
#include "geo/curves/CEllipArcEllipArc.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLineEllipArc.h"
#include "geo/curves/CLineLine.h"
#include "geo/curves/PairTolerances.h"
#include "geo/curves/SeedPieces.h"
#include "geo/freeform/CEllipArc.h"

namespace {

// The tolerance of the projected intersection.
constexpr double kProjectedTolerance = 1e-6;

bool IsLineType(int type) {
    return type == TYPE_LINE || type == TYPE_RAY || type == TYPE_UNBOUNDED_LINE;
}

// The pair class for first (the lower type) and second. The casts are
// checked: a curve claiming a type without being of its class gets the
// generic pair.
CCurvePair* NewPair(CCurve* first, CCurve* second, int swapped) {
    // Each test checks the first curve's type before the second's, so a combination is caught only
    // in the order given. A pair that matches none, such as a composite first and a plain curve
    // second, falls through to the generic CCurvePair.
    const int t1 = first->Type();
    const int t2 = second->Type();
    CLine* line1 = IsLineType(t1) ? dynamic_cast<CLine*>(first) : nullptr;
    CLine* line2 = IsLineType(t2) ? dynamic_cast<CLine*>(second) : nullptr;
    if (line1 && line2) return new (std::nothrow) CLineLine(line1, line2, swapped);
    CEllipArc* arc1 = t1 == TYPE_ELLIPTICAL_ARC ? dynamic_cast<CEllipArc*>(first) : nullptr;
    CEllipArc* arc2 = t2 == TYPE_ELLIPTICAL_ARC ? dynamic_cast<CEllipArc*>(second) : nullptr;
    if (line1 && arc2) return new (std::nothrow) CLineEllipArc(line1, arc2, swapped);
    if (arc1 && arc2) return new (std::nothrow) CEllipArcEllipArc(arc1, arc2, swapped);
    CCompositeCurve* c1 = t1 == TYPE_COMPOSITE ? dynamic_cast<CCompositeCurve*>(first) : nullptr;
    CCompositeCurve* c2 = t2 == TYPE_COMPOSITE ? dynamic_cast<CCompositeCurve*>(second) : nullptr;
    if (c1 && c2) return new (std::nothrow) CCurveCompositeCompositeCurve(c1, c2, swapped);
    // t1 is tested again because c1 is null when a curve claims TYPE_COMPOSITE but fails the cast.
    // Such a first curve then goes to the generic pair rather than being treated as plain.
    if (c2 && t1 != TYPE_COMPOSITE)
        return new (std::nothrow) CCurveCompositeCurve(first, c2, swapped);
    return new (std::nothrow) CCurvePair(first, second, swapped);
}

// A box around curve d grown by tolerance; an end point outside it is
// farther than tolerance from d, which spares its nearest-point solve.
// False when the curve gives no box.
bool ReachBox(const CCurve& d, double tolerance, CExtents& box) {
    // A failure here only drops the box test, so EndPointCheck still runs the nearest-point solve
    // for every end.
    if (d.UpdateExtents(0, 0, box, nullptr) != GEO_OK) return false;
    // A negative tolerance grows the box by nothing instead of shrinking it inside the curve.
    box.Inflate(tolerance > 0.0 ? tolerance : 0.0);
    return true;
}

bool Inside(const CExtents& box, const C3Point& p) {
    // Bounds are inclusive, so a point exactly on the grown box still gets its nearest-point
    // solve.
    return p.x >= box.MinX() && p.x <= box.MaxX() && p.y >= box.MinY() && p.y <= box.MaxY() &&
           p.z >= box.MinZ() && p.z <= box.MaxZ();
}

// Adds the end points of c that lie on d within tolerance.
long EndPointCheck(const CCurve& c, const CCurve& d, CRealArray& paramsC, CRealArray& paramsD,
                   double tolerance) {
    CExtents reach;
    const bool boxed = ReachBox(d, tolerance, reach);
    for (int end = 0; end < 2; ++end) {
        C3Point p;
        const long got = end == 0 ? c.GetStartPoint(p) : c.GetEndPoint(p);
        // A failed end evaluation, or a point outside the reach box, skips that end without a
        // solve. When there is no box, every end is solved.
        if (got != GEO_OK || (boxed && !Inside(reach, p))) continue;
        // An end already recorded would not be recorded again.
        const double te = end == 0 ? c.Start() : c.End();
        // Only paramsC is checked here; RecordIntersection then also drops the end if its foot
        // parameter is already within kMerge in paramsD.
        if (paramsC.Contains(te, pairtol::kMerge)) continue;
        C3Point foot;
        double t = 0.0;
        double distance = 0.0;
        // A PullBack failure skips this end rather than being returned, so one unresolvable end
        // does not fail the whole intersection.
        if (d.PullBack(p, foot, t, distance, pairtol::kPoint, pairtol::kInfinity) != GEO_OK)
            continue;
        if (distance > tolerance) continue;
        // swapped is 0 because paramsC and paramsD are already in (c, d) order; the caller passes
        // the arrays reversed when it checks b's ends against a.
        const long status = RecordIntersection(te, t, 0, paramsC, paramsD);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

bool Ascending(const CRealArray& a) {
    for (int i = 1; i < a.Size(); ++i)
        if (a[i] < a[i - 1]) return false;
    return true;
}

// Orders matching pairs by the first array (insertion sort: the lists are
// short and usually almost sorted).
void SortPairs(CRealArray& a, CRealArray& b) {
    // Insertion sort keyed on a, moving b in step so that index i still names one intersection.
    // For example, a = {2, 1} and b = {5, 7} become a = {1, 2} and b = {7, 5}.
    for (int i = 1; i < a.Size(); ++i) {
        for (int j = i; j > 0 && a[j] < a[j - 1]; --j) {
            std::swap(a[j], a[j - 1]);
            std::swap(b[j], b[j - 1]);
        }
    }
    a.SetSorted(true);
    // b ends up ordered only as a side effect of a's order, so its flag is set from a scan.
    b.SetSorted(Ascending(b));
}

bool IsCompositePair(const CCurvePair& pair) {
    // Both the type tag and the cast must agree, matching how NewPair chose the composite classes.
    // Arrays from those pairs do not correspond index by index, so they are not sorted as pairs.
    return pair.Second()->Type() == TYPE_COMPOSITE &&
           dynamic_cast<const CCompositeCurve*>(pair.Second()) != nullptr;
}

}  // namespace

CCurvePair::CCurvePair(CCurve* first, CCurve* second, int swapped)
    : m_first(first), m_second(second), m_swapped(swapped) {}

CCurvePair::CCurvePair(const CCurvePair& other) = default;

CCurvePair& CCurvePair::operator=(const CCurvePair& other) = default;

CCurvePair::~CCurvePair() = default;

long CCurvePair::ClosestApproach(double seedA, double seedB, double& tA, double& tB,
                                 double& distance) {
    CCurvesDistance solver(*m_first, *m_second, pairtol::kPoint);
    // The solver works in the pair's own order, so the caller's seeds are exchanged going in and
    // the results are exchanged coming out.
    const long status = m_swapped ? solver.Solve(seedB, seedA) : solver.Solve(seedA, seedB);
    if (status != GEO_OK) return status;
    const double s = solver.Parameter(0);
    const double t = solver.Parameter(1);
    C3Point p;
    C3Point q;
    long st = m_first->Evaluate(s, p);
    if (st == GEO_OK) st = m_second->Evaluate(t, q);
    if (st != GEO_OK) return st;
    tA = m_swapped ? t : s;
    tB = m_swapped ? s : t;
    // The distance is measured between freshly evaluated points rather than read from the solver.
    distance = p.DistanceTo(q);
    return GEO_OK;
}

long CCurvePair::SolveSeed(double s0, double t0, double tolerance, double& s, double& t) const {
    CCurvesDistance solver(*m_first, *m_second, tolerance);
    long status = solver.Solve(s0, t0);
    if (status != GEO_OK) return status;
    // Converged, and crossing: overlapping stretches give nothing.
    if (solver.Coincident() || solver.SquaredDistance() > tolerance * tolerance)
        return GEO_NO_RESULT;
    double u = solver.Parameter(0);
    double v = solver.Parameter(1);
    // A parameter that cannot be brought into its curve's domain discards the solve. Because
    // pulled parameters may land elsewhere, the points are evaluated again and their distance is
    // checked against tolerance once more.
    if (!m_first->PullIntoDomain(u) || !m_second->PullIntoDomain(v)) return GEO_NO_RESULT;
    C3Point p;
    C3Point q;
    status = m_first->Evaluate(u, p);
    if (status == GEO_OK) status = m_second->Evaluate(v, q);
    if (status != GEO_OK) return status;
    if (p.DistanceTo(q) > tolerance) return GEO_NO_RESULT;
    s = u;
    t = v;
    return GEO_OK;
}

namespace {

// Runs the pair's solve from each candidate and records what it finds.
class SolveAndRecord : public PieceCandidates {
  public:
    SolveAndRecord(const CCurvePair& pair, double tolerance, CRealArray& a, CRealArray& b)
        : m_pair(pair), m_tolerance(tolerance), m_a(a), m_b(b) {}
    long Candidate(double s0, double t0, const double sRange[2], const double tRange[2]) override {
        // A crossing already recorded inside both pieces is this one.
        if (Known(sRange, tRange)) return GEO_OK;
        return Solve(s0, t0);
    }
    long Solve(double s0, double t0) {
        double s = 0.0;
        double t = 0.0;
        const long status = m_pair.SolveSeed(s0, t0, m_tolerance, s, t);
        // A seed that finds nothing is normal, so only real failures stop the search.
        if (status == GEO_NO_RESULT) return GEO_OK;
        if (status != GEO_OK) return status;
        return RecordIntersection(s, t, m_pair.Swapped(), m_a, m_b);
    }

  private:
    bool Known(const double sRange[2], const double tRange[2]) const {
        // The arrays are in the caller's order, so for a swapped pair m_b holds the first curve's
        // values. Reading them back in the pair's order lets them be compared with sRange and
        // tRange.
        const CRealArray& first = m_pair.Swapped() ? m_b : m_a;
        const CRealArray& second = m_pair.Swapped() ? m_a : m_b;
        for (int i = 0; i < first.Size(); ++i) {
            if (first[i] >= sRange[0] && first[i] <= sRange[1] && second[i] >= tRange[0] &&
                second[i] <= tRange[1])
                return true;
        }
        return false;
    }

    const CCurvePair& m_pair;
    double m_tolerance;
    CRealArray& m_a;
    CRealArray& m_b;
};

}  // namespace

long CCurvePair::Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    paramsA.SetSize(0);
    paramsB.SetSize(0);
    SeedPieces first;
    SeedPieces second;
    // If either curve fails to build its seed pieces, the method returns before any solve or
    // record.
    long status = first.Build(*m_first);
    if (status == GEO_OK) status = second.Build(*m_second);
    if (status != GEO_OK) return status;
    SolveAndRecord sink(*this, tolerance, paramsA, paramsB);
    // Bounded curves: solves only where pieces can meet (boxes grown by the
    // tolerance: curves that come that close may meet).
    if (first.HasPieces() && second.HasPieces())
        return ExploreNearPieces(*m_first, first, *m_second, second,
                                 tolerance > 0.0 ? tolerance : 0.0, sink);
    // Without pieces on both curves, every seed parameter of the first curve is tried against
    // every seed of the second. For example, 4 and 5 seeds give 20 solves, with repeats removed by
    // RecordIntersection.
    for (int i = 0; i < first.ParameterCount() && status == GEO_OK; ++i) {
        for (int j = 0; j < second.ParameterCount() && status == GEO_OK; ++j)
            status = sink.Solve(first.Parameter(i), second.Parameter(j));
    }
    return status;
}

long CCurvePair::IntersectProjected(const C3Vector& direction, CRealArray& paramsA,
                                    CRealArray& paramsB) {
    paramsA.SetSize(0);
    paramsB.SetSize(0);
    const CPlane plane(C3Point(0, 0, 0), direction);
    // a and b are taken in the caller's order, undoing the swap, so the arrays filled by
    // IntersectCurves need no exchange.
    CCurve* a = (m_swapped ? m_second : m_first)->ProjectTo(plane, &direction, true);
    CCurve* b = (m_swapped ? m_first : m_second)->ProjectTo(plane, &direction, true);
    long status = GEO_NOT_SUPPORTED;
    // The projections keep their curves' parameterisations, so their
    // intersection parameters are those of the given curves.
    if (a && b) status = IntersectCurves(a, b, paramsA, paramsB, kProjectedTolerance);
    // Both projections are deleted whether or not the intersection ran; deleting a null pointer
    // does nothing.
    delete a;
    delete b;
    return status;
}

long MakeCurvePair(CCurve* a, CCurve* b, int allowSwap, CCurvePair*& pair) {
    pair = nullptr;
    if (!a || !b) return GEO_OUT_OF_RANGE;
    const int ta = a->Type();
    const int tb = b->Type();
    // Without allowSwap, a higher-typed a keeps its place and NewPair is skipped, since NewPair's
    // class choices need the lower type first; the generic pair accepts any order.
    if (ta > tb && !allowSwap) {
        pair = new (std::nothrow) CCurvePair(a, b, 0);
    } else if (ta > tb) {
        // The curves are exchanged so the lower type comes first; swapped 1 makes the pair
        // exchange the values back as it records them.
        pair = NewPair(b, a, 1);
    } else {
        pair = NewPair(a, b, 0);
    }
    return pair ? GEO_OK : GEO_NO_MEMORY;
}

long IntersectCurves(CCurve* a, CCurve* b, CRealArray& paramsA, CRealArray& paramsB,
                     double tolerance) {
    paramsA.SetSize(0);
    paramsB.SetSize(0);
    CCurvePair* pair = nullptr;
    long status = MakeCurvePair(a, b, 1, pair);
    if (status != GEO_OK) return status;
    status = pair->Intersect(paramsA, paramsB, tolerance);
    // A numeric solve can stop short of an end point that touches the other
    // curve; those contacts are looked for directly.
    if (status == GEO_OK && a->Type() != TYPE_LINE)
        status = EndPointCheck(*a, *b, paramsA, paramsB, tolerance);
    if (status == GEO_OK && b->Type() != TYPE_LINE)
        status = EndPointCheck(*b, *a, paramsB, paramsA, tolerance);
    // Sorting as pairs needs equal sizes and index correspondence, so composite pairs' arrays are
    // left as they were recorded.
    if (status == GEO_OK && !IsCompositePair(*pair) && paramsA.Size() == paramsB.Size())
        SortPairs(paramsA, paramsB);
    // The pair only borrows a and b, so deleting it leaves both curves alive for the caller.
    delete pair;
    return status;
}

long SolveIntersection(CCurve* a, CCurve* b, double seedA, double seedB, double& tA, double& tB,
                       double tolerance) {
    if (!a || !b) return GEO_OUT_OF_RANGE;
    // A generic pair in the caller's order with swapped 0, so the results need no exchange; a
    // tolerance below pairtol::kPoint is raised to it.
    const CCurvePair pair(a, b, 0);
    return pair.SolveSeed(seedA, seedB, std::max(tolerance, pairtol::kPoint), tA, tB);
}

long RecordIntersection(double tFirst, double tSecond, int swapped, CRealArray& paramsA,
                        CRealArray& paramsB) {
    // The pair's order is turned into the caller's order before the duplicate test.
    if (swapped) std::swap(tFirst, tSecond);
    // A hit is dropped when either parameter is already within kMerge of a recorded one. For
    // example, with paramsA = {0.5}, the hit (0.5000004, 2.0) is dropped even though 2.0 is new on
    // b.
    if (paramsA.Contains(tFirst, pairtol::kMerge) || paramsB.Contains(tSecond, pairtol::kMerge))
        return GEO_OK;
    long status = paramsA.Add(tFirst);
    if (status != GEO_OK) return status;
    status = paramsB.Add(tSecond);
    // If the second Add fails, the first value is popped so the two arrays keep the same length.
    if (status != GEO_OK) paramsA.Pop();
    return status;
}
