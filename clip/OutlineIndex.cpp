#include "clip/OutlineIndex.h"

#include <algorithm>
#include <cmath>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geo/curves/CPolyLine.h"
#include "geo/curves/PolylineEdgeRule.h"

// Why the margins are wide enough
// -------------------------------
// Both users of the index only skip an edge when it provably contributes
// nothing, so the results do not depend on the index at all.
//
// Inside test (CPolyLine::ContainsPoint). An edge can make the test answer
// "on the outline" only for a probe q within a small distance r of one of its
// points: its on-edge tolerance (1e-9, or where more 16 ulps of the edge's
// largest coordinate magnitude plus its length, which the scale and length
// terms of margin exceed several times), for the sloped rule plus a few
// roundings of the coordinates. It can count a
// crossing only for q at a height within 1e-9 of its height range, at the
// point where its line (extended by at most that 1e-9 in height) meets q's
// height or at its upper vertex, both to the right of q up to roundings.
// An edge whose widened x-range at q's height lies wholly left of q can thus
// add nothing, and one that runs through q's whole slab with its x-range
// wholly right of q adds exactly one crossing.
//
// Segment intersection (KvClipper::intersectSegments). It records a pair
// only for segments that come within a small distance of each other: an end
// point within 1e-10 of the other segment (up to roundings of the foot), or
// a proper crossing with both parameters in [-1e-9, 1 + 1e-9]. The crossing
// parameter of nearly parallel lines carries the largest error: with the
// cross product above 1e-9 it is off by at most about 5e-7 of the distance
// between the start points plus 4e-7 of the segment's length; bounding that
// distance by the two lengths gives a gap below 1.4e-6 of the sum of the two
// lengths. The length term of margin (1e-5 of each length) keeps a factor of
// seven above that, and the absolute and scale terms cover the tolerances
// and the roundings of coordinates.
namespace {

constexpr double kAbsoluteMargin = 1e-8;
constexpr double kScaleMargin = 1e-14;
constexpr double kLengthMargin = 1e-5;
// Roundings of the interpolated x-ranges, relative to the values involved.
constexpr double kRangeRounding = 1e-13;
// How far slabOf can place a height outside its slab, relative to the
// magnitudes of the slab bounds.
constexpr double kSlabFuzz = 1e-14;
// Entries allowed per edge: each edge is listed in its own slabs and in
// those its height crosses; the slab height is chosen to stay within this.
constexpr double kEntriesPerEdge = 10.0;

// fmin and fmax without the library call; the same for numbers that are not
// NaN, and every value they see here is finite (outline coordinates, query
// segments, heights and margins derived from them).
double lesser(double a, double b) { return b < a ? b : a; }
double greater(double a, double b) { return b > a ? b : a; }

// ---- The inside test of CPolyLine, one edge at a time ----
// The same per-edge rule as CPolyLine::ContainsPoint (one shared function),
// so the index's answers cannot part from the outline's.
using polyline_rule::edgeVerdict;
using polyline_rule::kOnOutline;

// edgeVerdict for an edge whose height range holds q's with more than its
// margin to spare at both ends, decided where possible by which side of the
// edge q lies on at its height. The on-edge rules reach at most the margin
// from the edge (the sloped rule's roundings included), which at
// q's height is the margin stretched by the edge's run over rise; the
// roundings of xAt are far below it.
int throughVerdict(const C3Point* points, int m, int i, const C3Point& q, double scale) {
    const C3Point& a = points[i];
    const C3Point& b = points[(i + 1) % m];
    const double dx = b.x - a.x;
    const double k = std::fabs(dx / (b.y - a.y));
    const double xAt = a.x + (q.y - a.y) * (dx / (b.y - a.y));
    const double reach = OutlineIndex::margin(a, b, scale) * (1.0 + k);
    if (q.x < xAt - reach) return 1;
    if (q.x > xAt + reach) return 0;
    return edgeVerdict(points, m, i, q);
}

// The x-range of the line through a and b at heights [y0, y1], cut to
// [min x - |dx|, max x + |dx|] when extend is set (the inside test meets the
// line at most that far beyond the ends) or to the segment's own x-range
// otherwise, then widened by pad and the roundings of the interpolation.
void xRangeAt(const C3Point& a, const C3Point& b, double y0, double y1, bool extend, double pad,
              double& lo, double& hi) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    lo = lesser(a.x, b.x);
    hi = greater(a.x, b.x);
    if (extend) {
        lo -= std::fabs(dx);
        hi += std::fabs(dx);
    }
    if (dy != 0.0) {
        const double k = dx / dy;
        double x0 = a.x + (y0 - a.y) * k;
        double x1 = a.x + (y1 - a.y) * k;
        if (x0 > x1) std::swap(x0, x1);
        // A NaN or infinite end (a nearly horizontal line) keeps the cut.
        if (x0 > lo) lo = x0;
        if (x1 < hi) hi = x1;
    }
    const double slack =
        pad + kRangeRounding * (std::fabs(lo) + std::fabs(hi) + std::fabs(a.x) + std::fabs(b.x));
    lo -= slack;
    hi += slack;
}

// Entries of a group within [begin, end) overlapping [from, to] in x.
template <typename Visit>
void overlapping(const double* low, const double* high, const double* reach, int begin, int end,
                 double from, double to, Visit&& visit) {
    const int p = static_cast<int>(std::upper_bound(low + begin, low + end, to) - low);
    for (int j = p - 1; j >= begin && reach[j] >= from; --j)
        if (high[j] >= from) visit(j);
}

}  // namespace

double OutlineIndex::margin(const C3Point& p, const C3Point& q, double scale) {
    return kAbsoluteMargin + kScaleMargin * scale +
           kLengthMargin * (std::fabs(q.x - p.x) + std::fabs(q.y - p.y));
}

double OutlineIndex::segmentMargin(const C3Point& a, const C3Point& b) {
    const double scale = std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                                   std::fmax(std::fabs(b.x), std::fabs(b.y)));
    return margin(a, b, scale);
}

void OutlineIndex::clear() {
    edgeCount_ = 0;
    slabCount_ = 0;
    through_.clear();
    ending_.clear();
    low_.clear();
    high_.clear();
    reach_.clear();
    edge_.clear();
    innerLow_.clear();
    innerHigh_.clear();
    outerLow_.clear();
    outerHigh_.clear();
    through_.shrink_to_fit();
    ending_.shrink_to_fit();
    low_.shrink_to_fit();
    high_.shrink_to_fit();
    reach_.shrink_to_fit();
    edge_.shrink_to_fit();
    innerLow_.shrink_to_fit();
    innerHigh_.shrink_to_fit();
    outerLow_.shrink_to_fit();
    outerHigh_.shrink_to_fit();
}

int OutlineIndex::slabOf(double y) const {
    const double v = (y - bottom_) * perHeight_;
    if (!(v > 0.0)) return 0;
    if (v >= slabCount_) return slabCount_ - 1;
    return static_cast<int>(v);
}

double OutlineIndex::slabLow(int s) const { return bottom_ + s * slabHeight_ - fuzz_; }

double OutlineIndex::slabHigh(int s) const { return bottom_ + (s + 1) * slabHeight_ + fuzz_; }

bool OutlineIndex::build(const CPolyLine& outline) {
    clear();
    const int n = outline.VertexCount();
    const int m = n - 1;
    if (m < kMinEdges) return false;
    const C3Point* v = &outline.Vertex(0);
    if (v[m].x != v[0].x || v[m].y != v[0].y) return false;  // not closed

    double scale = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ax = std::fabs(v[i].x);
        const double ay = std::fabs(v[i].y);
        if (!(ax <= kMaxCoordinate && ay <= kMaxCoordinate)) return false;  // also NaN
        scale = std::fmax(scale, std::fmax(ax, ay));
    }

    try {
        // Edges as the inside test walks them: i to (i + 1) % m, which for a
        // closed outline are also the segments V[i] to V[i + 1].
        std::vector<double> pads(static_cast<std::size_t>(m));
        double bottom = HUGE_VAL, top = -HUGE_VAL, spans = 0.0;
        for (int i = 0; i < m; ++i) {
            const C3Point& a = v[i];
            const C3Point& b = v[(i + 1) % m];
            const double w = margin(a, b, scale);
            pads[i] = w;
            bottom = std::fmin(bottom, std::fmin(a.y, b.y) - w);
            top = std::fmax(top, std::fmax(a.y, b.y) + w);
            spans += std::fabs(b.y - a.y) + 2 * w;
        }
        const double height = top - bottom;
        // An edge is listed in about 2 + span / slabHeight slabs.
        const double wanted = (kEntriesPerEdge - 2.0) * m * height / spans;
        const int slabs =
            static_cast<int>(std::fmax(1.0, std::fmin(wanted, static_cast<double>(m))));

        edgeCount_ = m;
        slabCount_ = slabs;
        bottom_ = bottom;
        top_ = top;
        slabHeight_ = height / slabs;
        perHeight_ = slabs / height;
        fuzz_ = kSlabFuzz * (std::fabs(bottom) + std::fabs(top) + height);
        scale_ = scale;

        // Pass 1 counts the entries of every group, pass 2 places them.
        struct Item {
            double low, high;
            double innerLow, innerHigh, outerLow, outerHigh;
            std::int32_t edge;
        };
        through_.assign(static_cast<std::size_t>(slabs), Group{});
        ending_.assign(static_cast<std::size_t>(slabs), Group{});
        std::vector<std::int32_t> fill(2 * static_cast<std::size_t>(slabs), 0);
        const auto runsThrough = [&](double ylo, double yhi, double w, int s) {
            return ylo + w < slabLow(s) && yhi - w > slabHigh(s);
        };
        for (int i = 0; i < m; ++i) {
            const double ylo = std::fmin(v[i].y, v[(i + 1) % m].y);
            const double yhi = std::fmax(v[i].y, v[(i + 1) % m].y);
            const double w = pads[i];
            for (int s = slabOf(ylo - w), last = slabOf(yhi + w); s <= last; ++s)
                ++fill[2 * s + (runsThrough(ylo, yhi, w, s) ? 0 : 1)];
        }
        // All through groups first, then all ending groups: only the latter
        // keep height ranges.
        std::int32_t at = 0;
        for (int s = 0; s < slabs; ++s) {
            const std::int32_t count = fill[2 * s];
            through_[s].begin = fill[2 * s] = at;
            at += count;
            through_[s].end = at;
        }
        endingStart_ = at;
        for (int s = 0; s < slabs; ++s) {
            const std::int32_t count = fill[2 * s + 1];
            ending_[s].begin = fill[2 * s + 1] = at;
            at += count;
            ending_[s].end = at;
        }
        std::vector<Item> items(static_cast<std::size_t>(at));
        for (int i = 0; i < m; ++i) {
            const C3Point& a = v[i];
            const C3Point& b = v[(i + 1) % m];
            const double ylo = std::fmin(a.y, b.y);
            const double yhi = std::fmax(a.y, b.y);
            const double w = pads[i];
            for (int s = slabOf(ylo - w), last = slabOf(yhi + w); s <= last; ++s) {
                Item item{0.0, 0.0, ylo + w, yhi - w, ylo - w, yhi + w, i};
                xRangeAt(a, b, std::fmax(slabLow(s), ylo) - w, std::fmin(slabHigh(s), yhi) + w,
                         true, w, item.low, item.high);
                items[fill[2 * s + (runsThrough(ylo, yhi, w, s) ? 0 : 1)]++] = item;
            }
        }

        low_.resize(items.size());
        high_.resize(items.size());
        reach_.resize(items.size());
        edge_.resize(items.size());
        const std::size_t ending = items.size() - static_cast<std::size_t>(endingStart_);
        innerLow_.resize(ending);
        innerHigh_.resize(ending);
        outerLow_.resize(ending);
        outerHigh_.resize(ending);
        const auto arrange = [&](const Group& g) {
            std::sort(items.begin() + g.begin, items.begin() + g.end,
                      [](const Item& x, const Item& y) {
                          return x.low < y.low || (x.low == y.low && x.edge < y.edge);
                      });
            double reach = -HUGE_VAL;
            for (int j = g.begin; j < g.end; ++j) {
                low_[j] = items[j].low;
                high_[j] = items[j].high;
                reach = std::fmax(reach, items[j].high);
                reach_[j] = reach;
                edge_[j] = items[j].edge;
                if (j < endingStart_) continue;
                const std::size_t k = static_cast<std::size_t>(j - endingStart_);
                innerLow_[k] = items[j].innerLow;
                innerHigh_[k] = items[j].innerHigh;
                outerLow_[k] = items[j].outerLow;
                outerHigh_[k] = items[j].outerHigh;
            }
        };
        for (int s = 0; s < slabs; ++s) {
            arrange(through_[s]);
            arrange(ending_[s]);
        }
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    return true;
}

bool OutlineIndex::containsPoint(const CPolyLine& outline, const C3Point& q) const {
    if (!built() || outline.VertexCount() != edgeCount_ + 1) return outline.ContainsPoint(q);
    // No edge reaches this height, not even with its margin: no crossing
    // and nothing to lie on (a NaN height lands here too, as it should).
    if (!(q.y >= bottom_ && q.y <= top_)) return false;

    const C3Point* v = &outline.Vertex(0);
    const int m = edgeCount_;
    const int s = slabOf(q.y);
    const double* low = low_.data();
    const double* high = high_.data();
    const double* reach = reach_.data();
    // Edges that add nothing are left out, so the order of the others does
    // not matter: the answer is "on" when any edge says so, else the parity
    // of the sum of their crossings.
    int crossings = 0;

    // Running through the slab and wholly right of q: one crossing each,
    // never "on"; wholly left: nothing. Those whose x-range holds q are
    // decided by the side of q, unless q lies too close to tell.
    const Group& t = through_[s];
    const int right = static_cast<int>(std::upper_bound(low + t.begin, low + t.end, q.x) - low);
    crossings += t.end - right;
    for (int j = right - 1; j >= t.begin && reach[j] >= q.x; --j) {
        if (high[j] < q.x) continue;
        const int r = throughVerdict(v, m, edge_[j], q, scale_);
        if (r == kOnOutline) return true;
        crossings += r;
    }

    // Ending in the slab. Right of q, an edge whose height range holds q's
    // with room to spare crosses once, one out of reach adds nothing, and
    // only one whose end lies near q's height needs the full rules.
    const Group& e = ending_[s];
    const int first = static_cast<int>(std::upper_bound(low + e.begin, low + e.end, q.x) - low);
    // Height ranges are kept for ending entries only: entry j has them at
    // j - endingStart_.
    const std::int64_t base = endingStart_;
    const double* innerLow = innerLow_.data();
    const double* innerHigh = innerHigh_.data();
    const double* outerLow = outerLow_.data();
    const double* outerHigh = outerHigh_.data();
    std::int64_t across = 0, reached = 0;  // the inner range lies within the outer one
    std::int64_t k = first - base;
    const std::int64_t stop = e.end - base;
#if defined(__SSE2__)
    // Two entries at a time; a true comparison is all ones, so subtracting
    // the masks counts.
    const __m128d y = _mm_set1_pd(q.y);
    __m128i acrossPair = _mm_setzero_si128(), reachedPair = _mm_setzero_si128();
    for (; k + 2 <= stop; k += 2) {
        const __m128d in = _mm_and_pd(_mm_cmpgt_pd(y, _mm_loadu_pd(innerLow + k)),
                                      _mm_cmplt_pd(y, _mm_loadu_pd(innerHigh + k)));
        const __m128d out = _mm_and_pd(_mm_cmpge_pd(y, _mm_loadu_pd(outerLow + k)),
                                       _mm_cmple_pd(y, _mm_loadu_pd(outerHigh + k)));
        acrossPair = _mm_sub_epi64(acrossPair, _mm_castpd_si128(in));
        reachedPair = _mm_sub_epi64(reachedPair, _mm_castpd_si128(out));
    }
    std::int64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), acrossPair);
    across = lanes[0] + lanes[1];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), reachedPair);
    reached = lanes[0] + lanes[1];
#endif
    for (; k < stop; ++k) {
        across += (q.y > innerLow[k]) & (q.y < innerHigh[k]);
        reached += (q.y >= outerLow[k]) & (q.y <= outerHigh[k]);
    }
    crossings += static_cast<int>(across & 1);
    for (std::int64_t i = first - base, near = reached - across; near > 0 && i < stop; ++i) {
        if (q.y < outerLow[i] || q.y > outerHigh[i]) continue;
        if (q.y > innerLow[i] && q.y < innerHigh[i]) continue;
        --near;
        const int r = edgeVerdict(v, m, edge_[i + base], q);
        if (r == kOnOutline) return true;
        crossings += r;
    }
    for (int j = first - 1; j >= e.begin && reach[j] >= q.x; --j) {
        const std::int64_t i = j - base;
        if (high[j] < q.x || q.y < outerLow[i] || q.y > outerHigh[i]) continue;
        const int r = edgeVerdict(v, m, edge_[j], q);
        if (r == kOnOutline) return true;
        crossings += r;
    }
    return (crossings & 1) != 0;
}

void OutlineIndex::collectNear(const C3Point& a, const C3Point& b, double margin,
                               std::vector<std::int32_t>& out) const {
    const double ylo = lesser(a.y, b.y);
    const double yhi = greater(a.y, b.y);
    const double from = greater(ylo - margin, bottom_);
    const double to = lesser(yhi + margin, top_);
    if (!(from <= to)) return;
    const double* low = low_.data();
    const double* high = high_.data();
    const double* reach = reach_.data();
    const auto take = [&](int j) { out.push_back(edge_[j]); };
    for (int s = slabOf(from), last = slabOf(to); s <= last; ++s) {
        // The segment's own x-range within the slab: an edge that comes
        // close to it does so at a height in some slab the segment reaches.
        double xlo = 0.0, xhi = 0.0;
        xRangeAt(a, b, greater(slabLow(s), ylo) - margin, lesser(slabHigh(s), yhi) + margin, false,
                 margin, xlo, xhi);
        overlapping(low, high, reach, through_[s].begin, through_[s].end, xlo, xhi, take);
        overlapping(low, high, reach, ending_[s].begin, ending_[s].end, xlo, xhi, take);
    }
}
