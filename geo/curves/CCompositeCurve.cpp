/*
 * Chains trimmed clones of other curves end to end under one parameter that runs from m_start to
 * m_end. m_breaks holds the composite parameter where each member after the first begins. Each
 * member's composite range is exactly as long as its own domain, so FindMember turns a composite t
 * into a member index and local parameter, and CompositeParameter turns it back. Evaluation,
 * pullback, linearising, integration and length go to the members through these two maps. Anything
 * that changes member domain lengths or order, such as Reverse, must be followed by RebuildBreaks
 * so the breaks match the members again.
 */
#include "geo/curves/CCompositeCurve.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/PairTolerances.h"

namespace {

// A range shorter than this linearises to nothing (as for every curve).
constexpr double kEmptyRange = 1e-6;

// Ranges are cut at the breaks; a NaN or infinite end has no place there.
bool FiniteRange(double from, double to) { return std::isfinite(from) && std::isfinite(to); }

// Trims a member clone to [from, to]. Segments refuse SetDomain (their
// domain is fixed) but re-place their end points through Trim; polylines
// refuse both and are cut through TrimEnd, then TrimStart, so that from
// still names the same point when the start is cut. Trim may hand back a
// different object (a curve that replaces itself), which becomes the member.
long TrimClone(CCurve*& curve, double from, double to) {
    // When the clone already spans [from, to] within pairtol::kPoint at both ends, it is kept as
    // it is.
    if (std::fabs(from - curve->Start()) <= pairtol::kPoint &&
        std::fabs(to - curve->End()) <= pairtol::kPoint) {
        return GEO_OK;
    }
    // Any answer from SetDomain other than GEO_NOT_SUPPORTED, success or failure, is final.
    long status = curve->SetDomain(from, to);
    if (status != GEO_NOT_SUPPORTED) return status;
    CCurve* result = nullptr;
    status = curve->Trim(from, to, result);
    if (status == GEO_OK) {
        // A null result with GEO_OK keeps the current object as the member.
        if (result) curve = result;
        return GEO_OK;
    }
    if (status != GEO_NOT_SUPPORTED) return status;
    // Each end is cut only when it lies inside the current domain, so a range that already reaches
    // an end leaves that end alone.
    if (to < curve->End()) {
        status = curve->TrimEnd(to);
        if (status != GEO_OK) return status;
    }
    return from > curve->Start() ? curve->TrimStart(from) : GEO_OK;
}

// Hands a member's points on with composite parameters; after the first
// point the joints are not sent again.
class ShiftedSink : public CLinearizeSink {
  public:
    ShiftedSink(CLinearizeSink& target, bool sent) : m_target(target), m_sent(sent) {}
    void SetShift(double shift) { m_shift = shift; }
    bool Sent() const { return m_sent; }
    // Once any point has gone through, SkipFirstPoint answers 1, so a later member's first point,
    // which is the joint it shares with the previous member, is not sent twice; before that the
    // target decides.
    int SkipFirstPoint() override { return m_sent ? 1 : m_target.SkipFirstPoint(); }
    long AddPoint(const C3Point& point, double t) override {
        m_sent = true;
        // m_shift is the composite begin minus the member's Start, set for each member before it
        // linearises, so local t becomes composite t.
        return m_target.AddPoint(point, t + m_shift);
    }
    long MoveTo(const C3Point& point, double t) override {
        m_sent = true;
        return m_target.MoveTo(point, t + m_shift);
    }
    long AddRayPoint(const C3Point& origin, const C3Point& direction) override {
        m_sent = true;
        // Ray points carry no parameter, so nothing is shifted.
        return m_target.AddRayPoint(origin, direction);
    }

  private:
    CLinearizeSink& m_target;
    double m_shift = 0.0;
    bool m_sent;
};

// Distance from p to the line through origin along the unit vector along.
double DistanceAcross(const C3Point& p, const C3Point& origin, const C3Point& along) {
    const C3Point v = p - origin;
    // Removes the component of v along the line and measures the rest, which needs along to be a
    // unit vector. Example: v = (3, 4, 0) and along = (1, 0, 0) leave (0, 4, 0), a distance of 4.
    return (v - along * v.Dot(along)).Length();
}

}  // namespace

CCompositeCurve::CCompositeCurve() : m_start(0.0), m_end(0.0) {}

CCompositeCurve::CCompositeCurve(const CPath& path, int lastIndex, long& status)
    : m_start(0.0), m_end(0.0) {
    status = GEO_OK;
    // An index outside the path leaves the curve empty with a zero domain.
    if (lastIndex < 0 || lastIndex >= path.Size()) {
        status = GEO_OUT_OF_RANGE;
        return;
    }
    for (int i = 0; i <= lastIndex; ++i) {
        const CCurve* curve = path.Curve(i);
        if (!curve) {
            status = GEO_INVALID_DATA;
            return;
        }
        double from = i == 0 ? path.StartParameter() : curve->Start();
        // Only the path's first curve starts at the path's start parameter, and only its last
        // curve ends at the path's end parameter; every other curve is taken whole.
        double to = i == path.Size() - 1 ? path.EndParameter() : curve->End();
        // A curve whose ends cannot be pulled into its domain is skipped, and status stays as it
        // was.
        if (!curve->PullIntoDomain(from) || !curve->PullIntoDomain(to)) continue;
        status = AppendMember(*curve, from, to);
        if (status != GEO_OK) return;
    }
}

CCompositeCurve::CCompositeCurve(const CCompositeCurve& other, long& status)
    : CCurve(other), m_start(other.m_start), m_end(other.m_end) {
    // On any failure, the copy is left empty with a zero domain, and the caller sees the status.
    status = m_members.CopyFrom(other.m_members);
    if (status == GEO_OK) status = m_breaks.SetSize(0);
    if (status == GEO_OK) status = m_breaks.Append(other.m_breaks, other.m_breaks.Size());
    if (status != GEO_OK) {
        m_members.RemoveAll();
        m_breaks.SetSize(0);
        m_start = m_end = 0.0;
    }
}

// Delegates to operator=, which drops the status, so a copy that fails is simply empty.
CCompositeCurve::CCompositeCurve(const CCompositeCurve& other)
    : CCurve(other), m_start(0.0), m_end(0.0) {
    *this = other;
}

CCompositeCurve& CCompositeCurve::operator=(const CCompositeCurve& other) {
    if (this == &other) return *this;
    CCurve::operator=(other);
    m_start = other.m_start;
    m_end = other.m_end;
    long status = m_members.CopyFrom(other.m_members);
    m_breaks.SetSize(0);
    if (status == GEO_OK) status = m_breaks.Append(other.m_breaks, other.m_breaks.Size());
    if (status != GEO_OK) {
        m_members.RemoveAll();
        m_breaks.SetSize(0);
        m_start = m_end = 0.0;
    }
    return *this;
}

CCompositeCurve::~CCompositeCurve() = default;

long CCompositeCurve::AppendMember(const CCurve& curve, double from, double to) {
    CCurve* clone = curve.Clone();
    if (!clone) return GEO_NO_MEMORY;
    long status = TrimClone(clone, from, to);
    const bool hadMembers = m_members.Size() > 0;
    // A break is recorded only from the second member on, so m_breaks always holds one entry fewer
    // than m_members.
    if (status == GEO_OK && hadMembers) status = m_breaks.Add(m_end);
    if (status == GEO_OK) {
        status = m_members.Add(clone);
        // When the member cannot be added, the break just pushed is popped again so the two arrays
        // stay in step.
        if (status != GEO_OK && hadMembers) m_breaks.Pop();
    }
    if (status != GEO_OK) {
        delete clone;
        return status;
    }
    // The domain grows by the member's length. Example: members with domains [2, 5] and [0, 1]
    // give breaks {3} and m_end 4 when m_start is 0.
    m_end += clone->End() - clone->Start();
    return GEO_OK;
}

// Recomputes every break from m_start and the current member lengths, keeping m_start fixed.
long CCompositeCurve::RebuildBreaks() {
    m_breaks.SetSize(0);
    m_end = m_start;
    for (int i = 0; i < m_members.Size(); ++i) {
        const CCurve* member = m_members.Curve(i);
        if (i > 0) {
            const long status = m_breaks.Add(m_end);
            if (status != GEO_OK) return status;
        }
        m_end += member->End() - member->Start();
    }
    return GEO_OK;
}

void CCompositeCurve::MemberRange(int i, double& a, double& b) const {
    // Member i covers [a, b] in composite parameters: from the previous break, or m_start, to its
    // own break, or m_end.
    a = i == 0 ? m_start : m_breaks[i - 1];
    b = i + 1 == m_members.Size() ? m_end : m_breaks[i];
}

long CCompositeCurve::FindMember(double t, int& index, double& local, bool endingAtBreak) const {
    // An empty composite has no parameter to map.
    if (m_members.Size() == 0) return GEO_NOT_SUPPORTED;
    if (!std::isfinite(t)) return GEO_OUT_OF_RANGE;
    // A rounding error beyond an end is the end, as in PullIntoDomain.
    if (t < m_start && m_start - t <= pairtol::kPoint) t = m_start;
    if (t > m_end && t - m_end <= pairtol::kPoint) t = m_end;
    if (t < m_start) {
        if (!Closed()) return GEO_NOT_SUPPORTED;
        // An offset of one period is tried only for a closed curve; an open one refuses any t
        // outside its domain.
        t += Period();
    } else if (t > m_end) {
        if (!Closed()) return GEO_NOT_SUPPORTED;
        t -= Period();
    }
    const double* breaks = m_breaks.GetData();
    const int n = m_breaks.Size();
    // k is the last break at or below t, so t lies in member k + 1. Example, with breaks {3},
    // m_start 0 and member 0 on [2, 5]: t = 3.5 gives member 1 with local 0.5 plus that member's
    // Start.
    int k = static_cast<int>(std::upper_bound(breaks, breaks + n, t) - breaks) - 1;
    int member = k + 1;
    // At a break, t normally belongs to the member that begins there. With endingAtBreak, t = 3 in
    // the example above instead maps to member 0 at local 3 - 0 + 2 = 5, its end.
    if (endingAtBreak && k >= 0 && t - breaks[k] <= pairtol::kBreak) member = k;
    const double begin = member == 0 ? m_start : breaks[member - 1];
    index = member;
    local = (t - begin) + m_members.Curve(member)->Start();
    return GEO_OK;
}

long CCompositeCurve::CompositeParameter(int index, double u, double& t) const {
    if (index < 0 || index >= m_members.Size()) return GEO_NOT_SUPPORTED;
    const double begin = index == 0 ? m_start : m_breaks[index - 1];
    // This is the inverse of FindMember; u is not checked against the member's domain.
    t = u - m_members.Curve(index)->Start() + begin;
    return GEO_OK;
}

template <typename Op>
long CCompositeCurve::ForEachPiece(double from, double to, Op op) const {
    for (int i = 0; i < m_members.Size(); ++i) {
        double a = 0.0;
        double b = 0.0;
        MemberRange(i, a, b);
        const double lo = std::max(from, a);
        const double hi = std::min(to, b);
        if (!(lo < hi)) continue;
        const CCurve* member = m_members.Curve(i);
        const double shift = member->Start() - a;
        const long status = op(*member, lo + shift, hi + shift, i);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

CCurve* CCompositeCurve::Clone() const {
    long status = GEO_OK;
    // Allocation does not throw; null means either no memory or a failed copy.
    CCompositeCurve* copy = new (std::nothrow) CCompositeCurve(*this, status);
    if (copy && status != GEO_OK) {
        delete copy;
        return nullptr;
    }
    return copy;
}

double CCompositeCurve::Start() const { return m_start; }

double CCompositeCurve::End() const { return m_end; }

// The whole composite length, which FindMember uses to wrap closed curves.
double CCompositeCurve::Period() const { return m_end - m_start; }

long CCompositeCurve::EvaluateDerivatives(double t, int count, C3Point* values) const {
    int i = 0;
    double u = 0.0;
    const long status = FindMember(t, i, u);
    return status == GEO_OK ? m_members.Curve(i)->EvaluateDerivatives(u, count, values) : status;
}

long CCompositeCurve::EvaluateTangent(double t, C3Point& point, C3Point& derivative) const {
    int i = 0;
    double u = 0.0;
    const long status = FindMember(t, i, u);
    return status == GEO_OK ? m_members.Curve(i)->EvaluateTangent(u, point, derivative) : status;
}

long CCompositeCurve::Evaluate(double t, C3Point& point) const {
    int i = 0;
    double u = 0.0;
    const long status = FindMember(t, i, u);
    return status == GEO_OK ? m_members.Curve(i)->Evaluate(u, point) : status;
}

CURVETYPE CCompositeCurve::Type() const { return TYPE_COMPOSITE; }

int CCompositeCurve::Complexity() const { return m_members.Complexity(); }

int CCompositeCurve::Planar() const { return 0; }

long CCompositeCurve::UpdateExtents(int tight, int skipStart, CExtents& box,
                                    const CTransform* transform) const {
    for (int i = 0; i < m_members.Size(); ++i) {
        // Every member after the first is passed skipStart set, and the first is passed the
        // caller's own flag.
        const long status =
            m_members.Curve(i)->UpdateExtents(tight, skipStart || i > 0, box, transform);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long CCompositeCurve::Length(double& length) const { return m_members.Length(length); }

long CCompositeCurve::UpdateAreaIntegral(double& area, C3Point* normal) const {
    for (int i = 0; i < m_members.Size(); ++i) {
        const long status = m_members.Curve(i)->UpdateAreaIntegral(area, normal);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long CCompositeCurve::PullBack(C3Point point, C3Point& foot, double& t, double& distance,
                               double tolerance, double excluded) const {
    bool found = false;
    for (int i = 0; i < m_members.Size(); ++i) {
        const CCurve* member = m_members.Curve(i);
        double a = 0.0;
        double b = 0.0;
        MemberRange(i, a, b);
        C3Point f;
        double u = 0.0;
        double d = 0.0;
        const double shift = member->Start() - a;
        // The excluded parameter is moved into this member's parameters. A member that finds
        // nothing is skipped, and any other failure ends the search.
        const long status = member->PullBack(point, f, u, d, tolerance, excluded + shift);
        if (status == GEO_NO_RESULT) continue;
        if (status != GEO_OK) return status;
        // The nearest foot wins; on equal distances, the earlier member keeps it.
        if (!found || d < distance) {
            found = true;
            foot = f;
            t = u - shift;
            distance = d;
        }
    }
    return found ? GEO_OK : GEO_NO_RESULT;
}

int CCompositeCurve::ProjectedPullBack(const C3Point& point, const C3Vector& direction,
                                       double tolerance, double& t) const {
    C3Point along(direction.X(), direction.Y(), direction.Z());
    // A zero direction cannot be normalised, so no point is found.
    if (along.Normalize() != GEO_OK) return 0;
    double best = pairtol::kInfinity;
    bool found = false;
    for (int i = 0; i < m_members.Size(); ++i) {
        const CCurve* member = m_members.Curve(i);
        double u = 0.0;
        C3Point p;
        if (!member->ProjectedPullBack(point, direction, tolerance, u)) continue;
        if (member->Evaluate(u, p) != GEO_OK) continue;
        // Hits are ranked by their distance from the line through point along the direction, not
        // by their parameters.
        const double d = DistanceAcross(p, point, along);
        double composite = 0.0;
        if (d < best && CompositeParameter(i, u, composite) == GEO_OK) {
            best = d;
            t = composite;
            found = true;
        }
    }
    return found ? 1 : 0;
}

long CCompositeCurve::LinearizeRange(double from, double to, double tolerance,
                                     const CTransform* transform, CLinearizeSink& sink) const {
    if (!FiniteRange(from, to)) return GEO_OUT_OF_RANGE;
    // A range shorter than kEmptyRange sends no points and still succeeds.
    if (from + kEmptyRange > to) return GEO_OK;
    // One sink serves all members so its sent flag carries across them, and each later member's
    // first point is skipped.
    ShiftedSink shifted(sink, false);
    return ForEachPiece(from, to, [&](const CCurve& member, double lo, double hi, int i) {
        double a = 0.0;
        double b = 0.0;
        MemberRange(i, a, b);
        shifted.SetShift(a - member.Start());
        // A member used whole linearises as itself (a gap as a pen-up move).
        if (lo <= member.Start() && hi >= member.End())
            return member.Linearize(tolerance, transform, shifted);
        return member.LinearizeRange(lo, hi, tolerance, transform, shifted);
    });
}

long CCompositeCurve::NextBreakParameter(double t, double& next) const {
    const double* breaks = m_breaks.GetData();
    const int n = m_breaks.Size();
    // Finds the first break strictly above t. Example: with breaks {3, 7}, t = 3 gives 7, and t =
    // 8 gives End() with GEO_NO_RESULT.
    const double* above = std::upper_bound(breaks, breaks + n, t);
    if (above == breaks + n) {
        next = End();
        return GEO_NO_RESULT;
    }
    next = *above;
    return GEO_OK;
}

long CCompositeCurve::Transform(CTransform& transform) {
    // Cached extents are dropped before the members move.
    SetExtentsPtr(nullptr);
    return m_members.Transform(transform);
}

long CCompositeCurve::GetTransformed(CTransform& transform, CCurve*& result) const {
    result = Clone();
    if (!result) return GEO_NO_MEMORY;
    const long status = result->Transform(transform);
    if (status != GEO_OK) {
        delete result;
        result = nullptr;
    }
    return status;
}

long CCompositeCurve::Reverse() {
    SetExtentsPtr(nullptr);
    long status = m_members.Reverse();
    // Members of different parameter lengths now begin elsewhere.
    const long rebuilt = RebuildBreaks();
    return status != GEO_OK ? status : rebuilt;
}

// Maps two member crossings to composite parameters and inserts them,
// unless they are the one point where the two members join.
static long AddCrossing(const CCompositeCurve& c, int i, double u, int j, double v,
                        CRealArray& params) {
    double ti = 0.0;
    double tj = 0.0;
    long status = c.CompositeParameter(i, u, ti);
    if (status == GEO_OK) status = c.CompositeParameter(j, v, tj);
    if (status != GEO_OK) return status;
    // Two parameters within kMerge are the one point where adjacent members join. On a closed
    // curve, parameters one period apart, such as 0 and 4 when Period is 4, are the closing joint.
    const bool joint = std::fabs(ti - tj) <= pairtol::kMerge;
    const bool closingJoint =
        c.Closed() && std::fabs(std::fabs(ti - tj) - c.Period()) <= pairtol::kMerge;
    if (joint || closingJoint) return GEO_OK;
    status = params.AddSort(ti);
    return status == GEO_OK ? params.AddSort(tj) : status;
}

long CCompositeCurve::SelfIntersect(CRealArray& params, double tolerance) {
    params.SetSize(0);
    params.SetSorted(true);
    const int n = m_members.Size();
    for (int i = 0; i < n; ++i) {
        CRealArray own;
        long status = m_members.Curve(i)->SelfIntersect(own, tolerance);
        // Members that cannot self-intersect are skipped; their own crossings are mapped into
        // composite parameters.
        if (status == GEO_NOT_SUPPORTED) continue;
        if (status != GEO_OK) return status;
        for (int k = 0; k < own.Size() && status == GEO_OK; ++k) {
            double t = 0.0;
            status = CompositeParameter(i, own[k], t);
            if (status == GEO_OK) status = params.AddSort(t);
        }
        if (status != GEO_OK) return status;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            CRealArray pi;
            CRealArray pj;
            long status =
                IntersectCurves(m_members.Curve(i), m_members.Curve(j), pi, pj, tolerance);
            // Each pair i < j is intersected once, and the two arrays are paired index by index up
            // to the shorter one.
            for (int k = 0; k < pi.Size() && k < pj.Size() && status == GEO_OK; ++k)
                status = AddCrossing(*this, i, pi[k], j, pj[k], params);
            if (status != GEO_OK) return status;
        }
    }
    return GEO_OK;
}

long CCompositeCurve::Integrate(CRealFunction& f, double from, double to, double& result) const {
    if (!FiniteRange(from, to)) return GEO_OUT_OF_RANGE;
    // A reversed range is integrated forwards and the result negated.
    if (from > to) {
        const long status = Integrate(f, to, from, result);
        result = -result;
        return status;
    }
    double sum = 0.0;
    double lo = from;
    long status = GEO_OK;
    for (int k = 0; k <= m_breaks.Size() && status == GEO_OK; ++k) {
        // Each piece ends at the next break or at to, so no CCurve::Integrate call spans a joint.
        // Breaks at or below lo are skipped.
        const double hi = k < m_breaks.Size() ? std::min(m_breaks[k], to) : to;
        if (hi <= lo) continue;
        double piece = 0.0;
        status = CCurve::Integrate(f, lo, hi, piece);
        sum += piece;
        lo = hi;
    }
    // After a failure, result holds the sum of the pieces done so far.
    result = sum;
    return status;
}

long CCompositeCurve::Translate(const C3Vector& offset) {
    SetExtentsPtr(nullptr);
    return m_members.Translate(offset);
}

long CCompositeCurve::GetStartPoint(C3Point& point) const {
    const CCurve* first = m_members.Curve(0);
    // A null first member gives GEO_NOT_SUPPORTED.
    return first ? first->GetStartPoint(point) : GEO_NOT_SUPPORTED;
}

long CCompositeCurve::GetEndPoint(C3Point& point) const {
    const CCurve* last = m_members.Curve(m_members.Size() - 1);
    return last ? last->GetEndPoint(point) : GEO_NOT_SUPPORTED;
}

CCurve* CCompositeCurve::ProjectTo(const CPlane& plane, const C3Vector* direction,
                                   bool planeCoordinates) const {
    const int n = m_members.Size();
    if (n == 0) return nullptr;
    CPath projections(n);
    for (int i = 0; i < n; ++i) {
        CCurve* p = m_members.Curve(i)->ProjectTo(plane, direction, planeCoordinates);
        // The projection fails as a whole as soon as any member projects to nothing or cannot be
        // added.
        if (!p) return nullptr;
        if (projections.Add(p) != GEO_OK) {
            delete p;
            return nullptr;
        }
    }
    // The projections are joined with the point tolerance, and then all n of them become members
    // of the new composite.
    projections.Finish(pairtol::kPoint);
    long status = GEO_OK;
    CCompositeCurve* result = new (std::nothrow) CCompositeCurve(projections, n - 1, status);
    if (result && status != GEO_OK) {
        delete result;
        return nullptr;
    }
    return result;
}

long CCompositeCurve::GetLengthBetween(double from, double to, double& length) const {
    if (!FiniteRange(from, to)) return GEO_OUT_OF_RANGE;
    if (from == to) {
        length = 0.0;
        return GEO_OK;
    }
    const double sign = from < to ? 1.0 : -1.0;
    // The length is summed over the ascending range and then given the sign of the original
    // direction.
    if (from > to) std::swap(from, to);
    double sum = 0.0;
    const long status = ForEachPiece(from, to, [&](const CCurve& m, double lo, double hi, int) {
        double part = 0.0;
        const long st = m.GetLengthBetween(lo, hi, part);
        sum += part;
        return st;
    });
    length = sign * sum;
    return status;
}
