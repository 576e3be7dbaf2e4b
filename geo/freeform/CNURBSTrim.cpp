#include <algorithm>
#include <cmath>
#include <new>

#include "geo/base/CControlPoints.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/FreeformTolerances.h"
#include "geo/freeform/NurbsKernel.h"

using namespace freeform;
using nurbs_kernel::Wrap;

namespace {

constexpr double kSameEnds = 1e-11;  // relative: a trim range this short is empty

bool SameParameter(double s, double e) {
    if (std::fabs(s) <= kSameEnds) return std::fabs(e) <= kSameEnds;
    return std::fabs(e / s - 1.0) <= kSameEnds;
}

// New arrays for one knot insertion (n + 1 points, and weights when
// rational); released unless handed over.
struct Grown {
    CControlPoints* points = nullptr;
    CRealArray* weights = nullptr;
    CKnots* knots = nullptr;
    ~Grown() {
        delete points;
        delete weights;
        delete knots;
    }
};

}  // namespace

// Boehm's insertion of one knot t on the homogeneous points. For a periodic
// curve the new sequence has period n + 1, and the blended points j' of the
// periodic extension that fall before index 0 are stored at the end.
static long InsertOnce(const CKnots& knots, const CControlPoints& points, const CRealArray* weights,
                       double t, Grown& out) {
    const int n = points.Size();
    const int d = knots.Degree();
    int k = 0;
    long status = knots.FindSpan(t, k);
    if (status != GEO_OK) return status;
    if (n + 1 > CKnots::kMaxKnots) return GEO_SIZE_LIMIT;
    out.knots = new (std::nothrow) CKnots(knots);
    out.points = new (std::nothrow) CControlPoints(n + 1, status);
    if (!out.knots || !out.points || out.knots->Count() != n) return GEO_NO_MEMORY;
    if (status != GEO_OK) return status;
    if (weights) {
        out.weights = new (std::nothrow) CRealArray(n + 1, status);
        if (!out.weights) return GEO_NO_MEMORY;
        if (status != GEO_OK) return status;
    }
    const bool periodic = !knots.IsClamped();
    for (int j = 0; j <= n; ++j) {
        int jp = j;
        if (periodic && j > k && j > k + n - d + 1) jp = j - (n + 1);
        const int a = Wrap(jp, n), b = Wrap(jp - 1, n);
        const double wa = weights ? (*weights)[a] : 1.0, wb = weights ? (*weights)[b] : 1.0;
        C3Point p;
        double w = 1.0;
        if (jp >= k - d + 1 && jp <= k) {
            const double u0 = knots.Knot(jp), u1 = knots.Knot(jp + d);
            const double alpha = u1 != u0 ? (t - u0) / (u1 - u0) : 0.0;
            p = points[a] * alpha + points[b] * (1.0 - alpha);
            w = alpha * wa + (1.0 - alpha) * wb;
        } else if (jp <= k - d) {
            p = points[a];
            w = wa;
        } else {
            p = points[b];
            w = wb;
        }
        (*out.points)[j] = p;
        if (out.weights) (*out.weights)[j] = w;
    }
    return out.knots->Insert(t, k + 1, 1);
}

long CNURBS::InsertKnot(double& t, int r, int& span, int& times) {
    times = 0;
    span = 0;
    if (!m_knots || !m_points || m_points->Size() != m_knots->Count() || m_points->Size() == 0)
        return GEO_INVALID_DATA;
    const int d = m_knots->Degree();
    double k0 = 0, kEnd = 0;
    m_knots->Domain(k0, kEnd);
    const bool periodic = !m_knots->IsClamped();
    if (periodic) {  // one period's representative, the seam as k[0]
        const double q = std::floor((t - k0) / m_knots->Span());
        if (!(std::fabs(q) <= kFarthestWraps)) return GEO_NOT_SUPPORTED;
        t -= q * m_knots->Span();
        if (std::fabs(t - kEnd) <= kKnotTolerance) t = k0;
    } else if (!(t > k0 + kKnotTolerance && t < kEnd - kKnotTolerance)) {
        // The ends of a clamped curve are knots of multiplicity d + 1.
        if (!(t >= k0 - kKnotTolerance && t <= kEnd + kKnotTolerance)) return GEO_OUT_OF_RANGE;
        t = t < 0.5 * (k0 + kEnd) ? k0 : kEnd;
        return m_knots->FindSpan(t, span);
    }
    const int want = d - m_knots->Multiplicity(t, nullptr, nullptr) - r;
    for (int i = 0; i < want; ++i) {
        Grown grown;
        const long status = InsertOnce(*m_knots, *m_points, m_weights, t, grown);
        if (status != GEO_OK) return status;
        std::swap(m_knots, grown.knots);
        std::swap(m_points, grown.points);
        std::swap(m_weights, grown.weights);
        InvalidateCache();
        ++times;
    }
    SetExtentsPtr(nullptr);
    return m_knots->FindSpan(t, span);
}

// First extended index of the run of knots equal to v (v a knot of curve c).
static int RunStart(const CKnots& knots, double v, int& multiplicity) {
    double k0 = 0, kEnd = 0;
    knots.Domain(k0, kEnd);
    const int n = knots.Count();
    if (knots.IsClamped() && v >= kEnd - kKnotTolerance) {
        multiplicity = knots.Degree() + 1;
        return n;
    }
    double q = 0.0;
    if (!knots.IsClamped()) q = std::floor((v - k0) / knots.Span() + kKnotTolerance);
    double w = v - q * knots.Span();
    int first = -1;
    multiplicity = knots.Multiplicity(w, &first, nullptr);
    return first + static_cast<int>(q) * n;
}

// The piece [s, e] (s < e, e − s at most one period) as a new clamped curve:
// both ends raised to multiplicity d on a copy, then the control points
// between them taken out.
long CNURBS::Extract(double s, double e, CNURBS*& piece) const {
    piece = nullptr;
    long status = GEO_OK;
    CNURBS work(*this, status);
    if (status != GEO_OK) return status;
    int span = 0, times = 0;
    double ts = s, te = e;
    status = work.InsertKnot(ts, 0, span, times);
    if (status == GEO_OK) status = work.InsertKnot(te, 0, span, times);
    if (status != GEO_OK) return status;
    const CKnots& K = *work.m_knots;
    const int d = K.Degree();
    const int n = K.Count();
    int ms = 0, me = 0;
    const int r = RunStart(K, s, ms);
    int q = RunStart(K, e, me);
    while (q <= r) q += n;  // e lies after s, one period on at most
    const int first = r + ms - 1 - d;
    const int count = q - first;
    if (count < 1 || count > CKnots::kMaxKnots) return GEO_INVALID_DATA;
    CKnots* knots = new (std::nothrow) CKnots(d, count, status);
    CControlPoints* points = new (std::nothrow) CControlPoints(count, status);
    CRealArray* weights = m_weights ? new (std::nothrow) CRealArray(count, status) : nullptr;
    if (!knots || !points || (m_weights && !weights) || status != GEO_OK) {
        delete knots;
        delete points;
        delete weights;
        return status != GEO_OK ? status : GEO_NO_MEMORY;
    }
    const double a = K.Knot(r), b = K.Knot(q);
    for (int j = 0; j < count; ++j) {
        (*knots)[j] = j <= d ? a : K.Knot(r + ms + j - d - 1);
        const int i = Wrap(first + j, n);
        (*points)[j] = (*work.m_points)[i];
        if (weights) (*weights)[j] = (*work.m_weights)[i];
    }
    knots->SetSpan(b - a);
    piece = new (std::nothrow) CNURBS(knots, points, weights, status);
    if (!piece) {
        delete knots;
        delete points;
        delete weights;
        return GEO_NO_MEMORY;
    }
    if (status != GEO_OK) {
        delete piece;
        piece = nullptr;
    }
    return status;
}

// A range through the seam of a closed curve: for a periodic curve one piece
// running past the end; otherwise [s, end] and [start, e] joined end to start,
// the joint vertex shared (the average of the two end vertices, which agree
// within the closing tolerance).
long CNURBS::TrimWrapped(double s, double e, CNURBS*& piece) const {
    if (m_period > 0) return Extract(s, e + m_period, piece);
    CNURBS* head = nullptr;
    CNURBS* tail = nullptr;
    long status = GEO_OK;
    if (s < m_end - kKnotTolerance) status = Extract(s, m_end, head);
    if (status == GEO_OK && e > m_start + kKnotTolerance) status = Extract(m_start, e, tail);
    if (status != GEO_OK || !head || !tail) {
        piece = head ? head : tail;
        if (status != GEO_OK || !piece) {
            delete head;
            delete tail;
            piece = nullptr;
            return status != GEO_OK ? status : GEO_NOT_SUPPORTED;
        }
        return GEO_OK;
    }
    tail->m_knots->Shift(head->m_end);
    const int n1 = head->m_points->Size();
    if (head->m_weights) {
        // A rational piece is the same curve with all its weights scaled:
        // scaling the tail to the head's joint weight keeps both pieces when
        // the joint vertex is shared.
        const double scale = (*head->m_weights)[n1 - 1] / (*tail->m_weights)[0];
        for (int i = 0; i < tail->m_points->Size(); ++i) {
            (*tail->m_points)[i] *= scale;
            (*tail->m_weights)[i] *= scale;
        }
    }
    CControlPoints& hp = *head->m_points;
    hp[n1 - 1] = (hp[n1 - 1] + (*tail->m_points)[0]) * 0.5;
    status = hp.Append(*tail->m_points, 1, tail->m_points->Size() - 1);
    if (status == GEO_OK && head->m_weights) {
        CRealArray& hw = *head->m_weights;
        hw[n1 - 1] = 0.5 * (hw[n1 - 1] + (*tail->m_weights)[0]);
        CRealArray rest;
        for (int i = 1; i < tail->m_weights->Size() && status == GEO_OK; ++i)
            status = rest.Add((*tail->m_weights)[i]);
        if (status == GEO_OK) status = hw.Append(rest, rest.Size());
    }
    if (status == GEO_OK) status = head->m_knots->Join(*tail->m_knots, true);
    if (status == GEO_OK) status = head->Validate();
    delete tail;
    if (status != GEO_OK) {
        delete head;
        head = nullptr;
    }
    piece = head;
    return status;
}

long CNURBS::Trim(double from, double to, CCurve*& result) {
    result = nullptr;
    if (!m_knots || !m_points) return GEO_NOT_SUPPORTED;
    CNURBS* piece = nullptr;
    long status = GEO_NOT_SUPPORTED;
    double k0 = 0, kEnd = 0;
    m_knots->Domain(k0, kEnd);
    if (SameParameter(from, to)) {
        if (!Closed()) return GEO_NOT_SUPPORTED;
        piece = static_cast<CNURBS*>(Clone());
        status = piece ? GEO_OK : GEO_NO_MEMORY;
    } else if (from < to) {
        if (!(from >= m_start - kKnotTolerance && to <= m_end + kKnotTolerance))
            return GEO_NOT_SUPPORTED;
        if (std::fabs(from - k0) <= kKnotTolerance && std::fabs(to - kEnd) <= kKnotTolerance) {
            piece = static_cast<CNURBS*>(Clone());
            status = piece ? GEO_OK : GEO_NO_MEMORY;
        } else {
            status = Extract(std::max(from, m_start), std::min(to, m_end), piece);
        }
    } else if (from > to) {
        if (!Closed() || !(to >= m_start - kKnotTolerance && from <= m_end + kKnotTolerance))
            return GEO_NOT_SUPPORTED;
        status = TrimWrapped(std::min(from, m_end), std::max(to, m_start), piece);
    }
    if (status != GEO_OK || !piece) return status != GEO_OK ? status : GEO_NOT_SUPPORTED;
    result = piece;
    delete this;
    return GEO_OK;
}

long CNURBS::Reverse() {
    if (!m_knots || !m_points || m_knots->Count() == 0) return GEO_INVALID_DATA;
    const int n = m_knots->Count();
    const double K = m_knots->Knot(n + m_knots->Degree());
    const double length = m_end - m_start;
    const double shift = K - m_end;
    InvalidateCache();
    long status = m_knots->Reverse();
    if (status == GEO_OK) status = m_points->Reverse();
    if (status != GEO_OK) return status;
    if (m_weights) m_weights->Reverse();
    RefreshDomain();
    m_start = m_knots->Knot(0) + shift;
    m_end = m_start + length;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}
