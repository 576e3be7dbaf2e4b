/*
 * Derives break, seed and slice parameters from the knot runs of a NURBS curve, and splits a
 * Bezier control polygon by de Casteljau. ForEachKnotRun walks the knots after the span of from
 * and groups values within kKnotTolerance into one run. It hands each run's value and multiplicity
 * to a callback, which NextBreakParameter, GetBreakParameters and GetSeedParameters each filter in
 * their own way. NextSlice cuts the curve at its next break with Clone, TrimEnd and TrimStart, so
 * repeated calls peel it apart until no break remains.
 */
#include <algorithm>
#include <cmath>
#include <new>

#include "geo/base/CControlPoints.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/FreeformTolerances.h"

using namespace freeform;

namespace {

// Calls visit(value, multiplicity) for every distinct knot value in
// (from, to], in increasing order, over the periodic extension; stops early
// when visit returns false.
template <class Visit>
long ForEachKnotRun(const CKnots& knots, double from, double to, Visit visit) {
    int span = 0;
    long status = knots.FindSpan(from, span);
    if (status != GEO_OK) return status;
    const int n = knots.Count();
    const int d = knots.Degree();
    const bool clamped = knots.IsClamped();
    // The walk is capped at kWalkPeriods periods plus one order of knots, so an unclamped vector,
    // which is read past index n, still stops.
    const int limit = span + n * kWalkPeriods + d + 1;
    for (int i = span + 1; i < limit;) {
        if (clamped && i >= n) break;  // the implied end knots are not breaks
        const double v = knots.Knot(i);
        if (v > to) break;
        int j = i + 1;
        while (j < limit && knots.Knot(j) - v <= kKnotTolerance) ++j;
        // Runs at or before from are skipped but still consumed.
        if (v > from && !visit(v, j - i)) break;
        i = j;
    }
    return GEO_OK;
}

}  // namespace

long CNURBS::NextBreakParameter(double t, double& next) const {
    if (!m_knots || m_knots->Count() == 0) return GEO_INVALID_DATA;
    const int d = m_knots->Degree();
    bool found = false;
    // The range is shrunk by kKnotTolerance at both ends, so a knot at t or at the curve's end is
    // never returned. Only runs of multiplicity d or more count, for example a knot repeated three
    // times on a cubic.
    const long status = ForEachKnotRun(*m_knots, t + kKnotTolerance, m_end - kKnotTolerance,
                                       [&](double v, int multiplicity) {
                                           if (multiplicity < d) return true;
                                           next = v;
                                           found = true;
                                           return false;
                                       });
    if (status != GEO_OK) return status;
    return found ? GEO_OK : GEO_NO_RESULT;
}

long CNURBS::GetBreakParameters(int flag, CRealArray*& result) const {
    result = nullptr;
    if (!m_knots || m_knots->Count() == 0) return GEO_INVALID_DATA;
    CRealArray* breaks = new (std::nothrow) CRealArray();
    if (!breaks) return GEO_NO_MEMORY;
    const int d = m_knots->Degree();
    long status = GEO_OK;
    // k0 is the knot at index d. A start after it is added as the first break.
    const double k0 = m_knots->Knot(d);
    if (m_start > k0) status = breaks->AddSort(m_start);
    long added = GEO_OK;
    if (status == GEO_OK)
        status = ForEachKnotRun(*m_knots, m_start, m_end, [&](double v, int multiplicity) {
            // A run counts when its multiplicity exceeds d - flag. For a cubic, flag 0 needs
            // multiplicity 4 and flag 1 needs multiplicity 3.
            if (multiplicity > d - flag) added = breaks->AddSort(v);
            // A failed AddSort stops the walk. Its status is kept in added because the walk itself
            // returns only FindSpan failures.
            return added == GEO_OK;
        });
    if (status == GEO_OK) status = added;
    // The end is added only when it reaches k0 + Span, within tolerance.
    if (status == GEO_OK && m_end > k0 + m_knots->Span() - kKnotTolerance)
        status = breaks->AddSort(m_end);
    if (status != GEO_OK) {
        delete breaks;
        return status;
    }
    result = breaks;
    return GEO_OK;
}

// Each knot span inside [from, to] gives d seeds that divide it into d + 1
// equal parts; an open curve also gets seeds beyond its ends when the range
// reaches past them.
long CNURBS::GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const {
    if (!m_knots || m_knots->Count() == 0) return GEO_INVALID_DATA;
    const double a = from ? *from : m_start;
    const double b = to ? *to : m_end;
    const int d = m_knots->Degree();
    const int n = m_knots->Count();
    const double k0 = m_knots->Knot(0), span = m_knots->Span();
    long status = GEO_OK;
    // An open curve queried before its first knot gets two seeds: half a span before k0, and k0
    // itself.
    if (m_period == 0.0 && a < k0) {
        status = seeds.Add(k0 - span / 2);
        if (status == GEO_OK) status = seeds.Add(k0);
    }
    double left = a;
    long added = GEO_OK;
    auto addPiece = [&](double right) {
        for (int j = 1; j <= d && added == GEO_OK; ++j)
            added = seeds.Add(left + (right - left) * j / (d + 1));
        left = right;
    };
    if (status == GEO_OK)
        status = ForEachKnotRun(*m_knots, a, b, [&](double v, int) {
            // A knot at b is not used as a piece end here, because the last piece, up to b, is
            // added after the walk.
            if (v < b) addPiece(v);
            return added == GEO_OK;
        });
    if (status == GEO_OK && b > left) addPiece(b);
    if (status == GEO_OK) status = added;
    // This mirrors the start: seeds at knot n and half a span beyond it.
    if (status == GEO_OK && m_period == 0.0 && b > m_knots->Knot(n)) {
        status = seeds.Add(m_knots->Knot(n));
        if (status == GEO_OK) status = seeds.Add(m_knots->Knot(n) + span / 2);
    }
    return status;
}

long CNURBS::NextSlice(int& index, CCurve*& slice) {
    ++index;
    slice = nullptr;
    double b = 0.0;
    const long status = NextBreakParameter(m_start, b);
    // With no break left, the whole remaining curve is the last slice, and GEO_NO_RESULT tells the
    // caller to stop.
    if (status == GEO_NO_RESULT) {
        slice = this;
        return status;
    }
    if (status != GEO_OK) return status;
    CCurve* head = Clone();
    if (!head) return GEO_NO_MEMORY;
    // The clone keeps [start, b] and this curve keeps [b, end], so the next call looks for the
    // break after b.
    head->TrimEnd(b);
    TrimStart(b);
    slice = head;
    return GEO_OK;
}

// de Casteljau at the fraction s: left takes the first point of every level,
// right the last point of every level from the top level down.
void CNURBS::RefinePiece(const CPointArray& points, double s, CPointArray& left,
                         CPointArray& right) const {
    const int m = points.Size();
    left.RemoveAll();
    right.RemoveAll();
    // Nothing is produced for an empty polygon, or for one with more points than the largest
    // supported order.
    if (m < 1 || m > CKnots::kMaxOrder) return;
    C3Point level[CKnots::kMaxOrder];
    for (int i = 0; i < m; ++i) level[i] = points[i];
    C3Point lasts[CKnots::kMaxOrder];
    for (int r = 0; r < m; ++r) {
        if (r > 0)
            for (int i = 0; i < m - r; ++i) level[i] = level[i] * (1.0 - s) + level[i + 1] * s;
        left.Add(level[0]);
        // Example with m = 3 and s = 0.5: left gets P0, (P0+P1)/2 and the level-2 point Q. lasts
        // collects P2, (P1+P2)/2 and Q, which reversed give right as Q, (P1+P2)/2, P2.
        lasts[r] = level[m - 1 - r];
    }
    for (int r = m - 1; r >= 0; --r) right.Add(lasts[r]);
}
