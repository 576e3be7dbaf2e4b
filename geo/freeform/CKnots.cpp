/*
 * Stores one period of a B-spline knot vector plus its span and implements construction, span
 * search, insertion, removal and reparameterization on it. Indices outside 0 … n−1 go through
 * Knot's periodic extension, so clamped and periodic vectors share the code. FindSpan looks for
 * the span in stages: first the remembered cursor span, then the next one up, then a window around
 * an interpolated guess, and last a branch-free halving search. Each method that changes the size
 * resets m_cursor to the last index, so the hint never points past the array.
 */
#include "geo/freeform/CKnots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geo/base/GeoStatus.h"
#include "geo/freeform/FreeformTolerances.h"

using namespace freeform;

CKnots::CKnots() = default;

CKnots::CKnots(int degree, int count, long& status) {
    status = GEO_OK;
    if (count < 0 || count > kMaxKnots || degree < 1 || degree > kMaxDegree) {
        status = GEO_INVALID_DATA;
        return;
    }
    m_degree = degree;
    status = SetSize(count);
    // The hint starts at the last index; with zero knots max keeps it at 0.
    m_cursor = std::max(0, m_size - 1);
}

CKnots::CKnots(const CRealArray& values, int degree, long& status) {
    const int m = values.Size();
    status = GEO_OK;
    if (m < 2 || m > kMaxKnots || degree < 1 || degree > kMaxDegree) {
        status = GEO_INVALID_DATA;
        return;
    }
    m_degree = degree;
    // Only the first m−1 values are stored; the last value only sets the span. Example: values {0,
    // 1, 2, 3} store {0, 1, 2} with span 3.
    status = SetSize(m - 1);
    if (status != GEO_OK) return;
    std::copy(values.GetData(), values.GetData() + m - 1, m_data);
    m_span = values[m - 1] - values[0];
    m_cursor = m - 2;
}

CKnots::CKnots(const CKnots& source, double a, double b, int degree, long& status) {
    status = GEO_OK;
    if (degree < 1 || degree > kMaxDegree) {
        status = GEO_OUT_OF_RANGE;
        return;
    }
    m_degree = degree;
    // d + 1 copies of a make k[d] equal k[0], so the result counts as clamped.
    for (int i = 0; i <= degree && status == GEO_OK; ++i) status = Add(a);
    // Walk the source (periodically extended) from the first knot above a.
    const int n = source.Count();
    int i = 0;
    if (n > 0 && source.Period() > 0) {
        // Jumps to the period that holds a. Example: k[0] = 0, span 10, a = 25 gives wraps 2, so
        // the walk starts at index 2n, whose knot is k[0] + 20.
        const double wraps = std::floor((a - source[0]) / source.Span());
        // The negated test also rejects a NaN quotient.
        if (!(std::fabs(wraps) <= kFarthestWraps))
            status = GEO_NOT_SUPPORTED;
        else
            i = static_cast<int>(wraps) * n;
    }
    // Caps the walk, so a b that the source never reaches still ends the loop.
    const int limit = i + kWalkPeriods * std::max(n, 1) + degree + 1;
    for (; status == GEO_OK && n > 0 && i < limit; ++i) {
        const double k = source.Knot(i);
        if (k >= b) break;
        // Knots equal to a are skipped because the d + 1 leading copies already hold a.
        if (k > a) status = Add(k);
    }
    // b becomes the implied end knot of the clamped result.
    m_span = b - a;
    if (status == GEO_OK) status = Validate();
}

CKnots::CKnots(const CKnots& source, int degree, long& status) {
    status = ChangeMultiplicities(source, degree, false);
}

CKnots::CKnots(const CKnots& other) : CRealArray() { CopyFrom(other); }

CKnots& CKnots::operator=(const CKnots& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CKnots::~CKnots() = default;

long CKnots::CopyFrom(const CKnots& other) {
    CRealArray::operator=(other);
    m_degree = other.m_degree;
    m_cursor = other.m_cursor;
    m_span = other.m_span;
    if (m_size != other.m_size) {  // the copy could not be allocated
        m_cursor = 0;
        return GEO_NO_MEMORY;
    }
    return GEO_OK;
}

long CKnots::SetBezier(const CKnots& source) {
    return ChangeMultiplicities(source, source.m_degree, true);
}

// Rebuilds this vector from source run by run. A run that starts a clamped
// vector keeps degree + 1 members; an interior run changes by the degree
// difference (Bezier: becomes exactly degree).
long CKnots::ChangeMultiplicities(const CKnots& source, int degree, bool bezier) {
    if (degree < 1 || degree > kMaxDegree) return GEO_OUT_OF_RANGE;
    // Reset would erase the source while it is being read, so an aliased call works on a copy.
    if (this == &source) {
        CKnots copy(source);
        return ChangeMultiplicities(copy, degree, bezier);
    }
    const int n = source.m_size;
    const int oldDegree = source.m_degree;
    const bool clamped = source.IsClamped();
    std::int64_t total = 0;
    // First pass counts, second pass fills.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // total is counted in 64 bits, so an oversized count is caught here before the
            // narrowing cast.
            if (total > kMaxKnots) return GEO_SIZE_LIMIT;
            Reset();
            const long status = SetSize(static_cast<int>(total));
            if (status != GEO_OK) return status;
        }
        std::int64_t at = 0;
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && source.m_data[j] - source.m_data[i] <= kKnotTolerance) ++j;
            const int run = j - i;
            const bool first = i == 0 && (clamped || bezier);
            if (!first && run > oldDegree) return GEO_NOT_SUPPORTED;
            // Example: with a degree change from 2 to 3, a single interior knot gets 1 + 3 − 2 = 2
            // copies; in Bezier mode it gets 3.
            int copies = bezier ? degree : run + degree - oldDegree;
            if (first) copies = degree + 1;
            // Lowering the degree can make copies zero or negative; a floor of 1 keeps every
            // distinct value. Example: a run of 1 going from degree 3 to 2 gives 0, which becomes
            // 1.
            copies = std::max(copies, 1);
            if (pass == 1)
                for (int c = 0; c < copies; ++c) m_data[at + c] = source.m_data[i];
            at += copies;
            i = j;
        }
        total = at;
    }
    m_degree = degree;
    m_span = source.m_span;
    m_cursor = std::max(0, m_size - 1);
    return GEO_OK;
}

double CKnots::Period() const { return IsClamped() ? 0.0 : m_span; }

void CKnots::Domain(double& start, double& end) const {
    start = m_size > 0 ? m_data[0] : 0.0;
    end = start + m_span;
}

double CKnots::Knot(int i) const {
    const int n = m_size;
    if (n <= 0) return std::numeric_limits<double>::quiet_NaN();
    if (i >= 0 && i < n) return m_data[i];
    // Integer division truncates toward zero, so a negative remainder is moved into range.
    // Example: n = 4, span 10, i = −1 gives q = 0, r = −1, then r = 3, q = −1, and the result is
    // k[3] − 10.
    int q = i / n;
    int r = i % n;
    if (r < 0) {
        r += n;
        --q;
    }
    return m_data[r] + q * m_span;
}

// k[i] <= t < k[i + 1]. In random order the test k[i] <= t alone is a coin
// toss the branch predictor loses half the time; the distance from the
// middle first is false almost always there, true almost always in order.
static bool Between(const double* k, int n, int i, double t) {
    // With no stored upper knot at i + 1 the test fails and the caller falls through to a slower
    // search.
    if (i + 1 >= n) return false;
    const double a = k[i], b = k[i + 1];
    // && stops at the first false test, so the well-predicted distance test decides most calls on
    // its own.
    return std::fabs(t - 0.5 * (a + b)) <= 0.5 * (b - a) && a <= t && t < b;
}

// The last index in [0, n − 1] whose knot is not above t, given k[0] <= t.
// Halving without branches: a walk would mispredict most of its steps.
static int LastNotAbove(const double* k, double t, int n) {
    int base = 0;
    for (int length = n; length > 1;) {
        const int half = length / 2;
        // Keeps k[base] <= t at every step. Example: k = {0, 1, 2, 3, 4}, t = 2.5: base goes to 2
        // with length 3, stays 2 with length 2, stays 2 with length 1, and the result is 2.
        base = k[base + half] <= t ? base + half : base;
        length -= half;
    }
    return base;
}

// The same near the index that t's place between k[first] and k[n − 1]
// suggests, given k[first] <= t < k[n − 1]: the knots not above t are
// counted in a window around it, all loads independent. -1 when the answer
// lies outside the window (knots spread too unevenly).
static int CountNearGuess(const double* k, double t, int first, int n) {
    constexpr int kWindow = 8;
    if (n < kWindow) return -1;
    // f is a linear estimate of t's index from its position between k[first] and k[n−1].
    const double f = (t - k[first]) / (k[n - 1] - k[first]) * (n - 1 - first);
    // The window is clamped so all kWindow loads stay inside 0 … n−1.
    const int g = std::min(std::max(first + static_cast<int>(f) - kWindow / 2, 0), n - kWindow);
    int below = 0;
    for (int i = 0; i < kWindow; ++i) below += k[g + i] <= t;
    // If no knot or every knot in the window is not above t, the answer may lie outside the
    // window. Example: g = 10 and below = 3 give index 12.
    return below > 0 && below < kWindow ? g + below - 1 : -1;
}

long CKnots::FindSpan(double t, int& span) const {
    const int n = m_size;
    if (n <= 0) return GEO_INVALID_DATA;
    if (std::isnan(t)) return GEO_OUT_OF_RANGE;
    int wraps = 0;
    if (!IsClamped() && m_span > 0) {
        // Moves t into the stored period and adds the wraps back as wraps·n. Example: k[0] = 0,
        // span 10, n = 4, t = 23 gives q = 2 and t = 3, and a found s becomes s + 8.
        const double q = std::floor((t - m_data[0]) / m_span);
        if (!(std::fabs(q) <= kFarthestWraps)) return GEO_NOT_SUPPORTED;
        if (q != 0) {
            wraps = static_cast<int>(q);
            t -= q * m_span;
        }
    }
    const double* k = m_data;
    const int c = std::min(std::max(m_cursor, 0), n - 1);
    int s;
    // For a clamped vector this skips the repeated leading knots, so s lands on the last copy of
    // k[0], at index d.
    if (t < k[0])
        for (s = 0; s < n - 1 && k[s] >= k[s + 1];) ++s;  // the first non-empty span
    else if (t >= k[n - 1])
        s = n - 1;
    else if (Between(k, n, c, t))
        s = c;
    else if (t >= k[c] && Between(k, n, c + 1, t))  // walking upwards
        s = c + 1;
    else if ((s = CountNearGuess(k, t, IsClamped() ? m_degree : 0, n)) < 0)
        s = LastNotAbove(k, t, n);
    // m_cursor is mutable, so this const search can still store the hint for the next call.
    m_cursor = s;
    span = s + wraps * n;
    return GEO_OK;
}

int CKnots::Multiplicity(double& t, int* first, int* last) const {
    int a = -1, b = -1;
    // Stops after the first run within tolerance of t; later matches are not counted.
    for (int i = 0; i < m_size; ++i) {
        if (std::fabs(m_data[i] - t) <= kKnotTolerance) {
            if (a < 0) a = i;
            b = i;
        } else if (a >= 0) {
            break;
        }
    }
    // t is overwritten with the stored knot, so callers work with the exact value.
    if (a >= 0) t = m_data[a];
    if (first) *first = a;
    if (last) *last = b;
    return a < 0 ? 0 : b - a + 1;
}

long CKnots::InsertToMultiplicity(double t, int r, int& inserted) {
    inserted = 0;
    int first = 0, last = 0;
    // Example: degree 3, multiplicity 1, r = 0 gives 2 insertions.
    const int times = m_degree - Multiplicity(t, &first, &last) - r;
    if (times < 1) return GEO_OK;
    // New copies go after the existing run or, for a new value, before the first larger knot, so
    // the knots stay in order.
    int at = last >= 0 ? last + 1 : 0;
    if (last < 0)
        while (at < m_size && m_data[at] <= t) ++at;
    const long status = Insert(t, at, times);
    if (status == GEO_OK) inserted = times;
    return status;
}

long CKnots::Insert(double value, int index, int times) {
    if (times < 0 || index < 0 || index > m_size) return GEO_INVALID_DATA;
    // The 64-bit sum cannot overflow even when times is large.
    if (static_cast<std::int64_t>(m_size) + times > kMaxKnots) return GEO_SIZE_LIMIT;
    for (int c = 0; c < times; ++c) {
        const long status = InsertAt(value, index);
        if (status != GEO_OK) return status;
    }
    m_cursor = std::max(0, m_size - 1);
    return GEO_OK;
}

int CKnots::Remove(int index, int count) {
    const int n = m_size;
    if (n <= 0 || count <= 0 || index < 0 || index >= n) return n;
    count = std::min(count, n);
    // Removal wraps to the front. Example: n = 6, index 4, count 3 removes 4 and 5, then 0, and
    // returns 3.
    const int tail = std::min(count, n - index);
    RemoveAt(index, tail);
    if (count > tail) RemoveAt(0, count - tail);
    m_cursor = std::max(0, m_size - 1);
    return m_size;
}

long CKnots::Reverse() {
    const int n = m_size;
    if (n <= 0) return GEO_OK;
    long status = GEO_OK;
    CRealArray reversed(n, status);
    if (status != GEO_OK) return status;
    // Example: d = 1, k = {0, 1, 2}, span 3: K = knot(4) = 4, giving {4 − 4, 4 − 3, 4 − 2} = {0,
    // 1, 2}. The span is unchanged.
    const double K = Knot(n + m_degree);
    for (int i = 0; i < n; ++i) reversed[i] = K - Knot(n + m_degree - i);
    std::copy(reversed.GetData(), reversed.GetData() + n, m_data);
    m_cursor = n - 1;
    return GEO_OK;
}

long CKnots::Validate() {
    const int n = m_size;
    const int d = m_degree;
    if (d < 1 || d > kMaxDegree || n > kMaxKnots || n < std::min(d, 3) || n < 1)
        return GEO_INVALID_DATA;
    if (!(m_span >= kMinSpan) || !std::isfinite(m_span)) return GEO_INVALID_DATA;
    int runStart = 0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(m_data[i])) return GEO_INVALID_DATA;
        if (i == 0) continue;
        // Each knot is compared with the first knot of its run, not the previous one, so a chain
        // of close knots cannot creep away from that first knot.
        if (m_data[i] - m_data[runStart] <= kSnapTolerance && m_data[i] >= m_data[runStart]) {
            m_data[i] = m_data[runStart];
            if (i - runStart + 1 > d + 1) return GEO_INVALID_DATA;
        } else if (m_data[i] < m_data[i - 1]) {
            return GEO_INVALID_DATA;
        } else {
            runStart = i;
        }
    }
    if (!(m_data[n - 1] + kSnapTolerance <= m_data[0] + m_span)) return GEO_INVALID_DATA;
    m_cursor = n - 1;
    return GEO_OK;
}

long CKnots::Append(double value) {
    if (m_size == 0) return Add(value);
    if (!(value - m_data[0] >= m_span)) return GEO_INVALID_DATA;
    if (m_size >= kMaxKnots) return GEO_SIZE_LIMIT;
    // The old implied end is stored, and the new span makes value the implied end. Example: {0, 1}
    // with span 2 and Append(5) gives {0, 1, 2} with span 5.
    const long status = Add(m_data[0] + m_span);
    if (status != GEO_OK) return status;
    m_span = value - m_data[0];
    m_cursor = m_size - 1;
    return GEO_OK;
}

long CKnots::Normalize() {
    // The negated test also rejects a NaN span.
    if (!(std::fabs(m_span) > kDegenerateSpan)) return GEO_NOT_SUPPORTED;
    const double k0 = m_size > 0 ? m_data[0] : 0.0;
    for (int i = 0; i < m_size; ++i) m_data[i] = (m_data[i] - k0) / m_span;
    m_span = 1.0;
    return GEO_OK;
}

void CKnots::Shift(double a) {
    if (m_size <= 0) return;
    const double delta = a - m_data[0];
    for (int i = 0; i < m_size; ++i) m_data[i] += delta;
}

long CKnots::Reparameterize(double a, double b) {
    if (!(std::fabs(m_span) > kDegenerateSpan) || !(std::fabs(b - a) > kDegenerateSpan))
        return GEO_NOT_SUPPORTED;
    const double k0 = m_size > 0 ? m_data[0] : 0.0;
    const double scale = (b - a) / m_span;
    for (int i = 0; i < m_size; ++i) m_data[i] = a + (m_data[i] - k0) * scale;
    // Setting k[0] directly removes rounding from the first knot.
    if (m_size > 0) m_data[0] = a;
    m_span = b - a;
    return GEO_OK;
}

long CKnots::Expanded(CRealArray& conventional) const {
    conventional.Reset();
    long status = GEO_OK;
    for (int i = 0; i < m_size && status == GEO_OK; ++i) status = conventional.Add(m_data[i]);
    // A periodic vector gets no added end knots; only its stored period is returned.
    if (IsClamped())
        for (int i = 0; i <= m_degree && status == GEO_OK; ++i)
            status = conventional.Add(m_data[0] + m_span);
    return status;
}

long CKnots::ElevateDegree() {
    const int n = m_size;
    if (m_degree >= kMaxDegree) return GEO_INVALID_DATA;
    long status = GEO_OK;
    CRealArray raised;
    for (int i = 0; i < n && status == GEO_OK; ++i) {
        status = raised.Add(m_data[i]);
        // The last knot's successor is the implied end k[0] + span. Example: d = 1, k = {0, 0, 1},
        // span 2 gives {0, 0, 0, 1, 1}: each distinct value gains one copy, placed after its last
        // copy.
        const double next = i + 1 < n ? m_data[i + 1] : m_data[0] + m_span;
        if (status == GEO_OK && next > m_data[i]) status = raised.Add(m_data[i]);
    }
    if (status != GEO_OK) return status;
    if (raised.Size() > kMaxKnots) return GEO_SIZE_LIMIT;
    CRealArray::operator=(raised);
    // A size mismatch after the assignment means the copy could not be allocated.
    if (m_size != raised.Size()) return GEO_NO_MEMORY;
    ++m_degree;
    m_cursor = std::max(0, m_size - 1);
    return GEO_OK;
}

long CKnots::Join(const CKnots& other, bool shareFirst) {
    const int from = shareFirst ? 1 : 0;
    // A shared first knot is counted once in the size check, so the limit is tested on the final
    // size.
    if (static_cast<std::int64_t>(m_size) + other.m_size - from > kMaxKnots) return GEO_SIZE_LIMIT;
    for (int i = from; i < other.m_size; ++i) {
        const long status = Add(other.m_data[i]);
        if (status != GEO_OK) return status;
    }
    m_span += other.m_span;
    m_cursor = std::max(0, m_size - 1);
    return GEO_OK;
}

long CKnots::KnotsOfMultiplicity(int m, CRealArray& values) const {
    values.Reset();
    long status = GEO_OK;
    for (int i = 0; i < m_size && status == GEO_OK;) {
        int j = i + 1;
        while (j < m_size && m_data[j] - m_data[i] <= kKnotTolerance) ++j;
        if (j - i == m) status = values.Add(m_data[i]);
        i = j;
    }
    // The implied end of a periodic vector is not stored, so it is added separately.
    if (status == GEO_OK && m == m_degree + 1 && m_size > 0 && !IsClamped())
        status = values.Add(m_data[0] + m_span);
    return status;
}
