#include "clip/RegionCut.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "clip/GpcGrid.h"

namespace {

using ClipperLib::IntPoint;

constexpr ClipperLib::cInt kGridScale = static_cast<ClipperLib::cInt>(kGpcGridScale);

// The whole number v, when it is one of magnitude at most the cutter's
// limit (NaN and infinities are not).
bool wholeInRange(double v, std::int64_t& out) {
    if (!(std::fabs(v) <= static_cast<double>(BoxCutter::kMaxCoordinate))) return false;
    const std::int64_t whole = static_cast<std::int64_t>(v);
    if (static_cast<double>(whole) != v) return false;
    out = whole;
    return true;
}

bool inRange(std::int32_t v) {
    return v >= -BoxCutter::kMaxCoordinate && v <= BoxCutter::kMaxCoordinate;
}

}  // namespace

void RegionCut::build(const gpc_polygon& region) {
    usable_ = false;
    vertices_.clear();
    rings_.clear();
    runs_.clear();
    box_ = CutBox();
    tally_ = Tally();
    // The scratch grew to the largest polygon clipped against the old
    // region; it starts small again with the new one.
    std::vector<ClipperLib::IntPoint>().swap(subject_);
    std::vector<Ring>().swap(subjectRings_);
    ClipperLib::Path().swap(path_);
    ClipperLib::Paths().swap(result_);
    if (region.num_contours <= 0 || region.contour == nullptr) return;
    try {
        buildRings(region);
    } catch (const std::bad_alloc&) {
        usable_ = false;  // the general path needs none of this
    }
}

void RegionCut::buildRings(const gpc_polygon& region) {
    for (int i = 0; i < region.num_contours; ++i) {
        const gpc_vertex_list& contour = region.contour[i];
        const int n = contour.vertex == nullptr ? 0 : std::max(contour.num_vertices, 0);
        Ring ring{static_cast<std::int32_t>(vertices_.size()), n,
                  static_cast<std::int32_t>(runs_.size()), CutBox()};
        for (int j = 0; j < n; ++j) {
            std::int64_t x = 0, y = 0;
            if (!wholeInRange(contour.vertex[j].x, x) || !wholeInRange(contour.vertex[j].y, y))
                return;  // stays unusable
            vertices_.emplace_back(x, y);
            ring.box.add(x, y);
        }
        const IntPoint* v = vertices_.data() + ring.first;
        for (int first = 0; first < n; first += kRunEdges) {
            const int last = std::min(first + kRunEdges, n);
            CutBox run;
            for (int j = first; j <= last; ++j) run.add(v[j == n ? 0 : j].X, v[j == n ? 0 : j].Y);
            runs_.push_back(run);
        }
        rings_.push_back(ring);
        if (!ring.box.empty())
            box_.add(ring.box.x0, ring.box.y0), box_.add(ring.box.x1, ring.box.y1);
    }
    usable_ = true;
}

bool RegionCut::readSubject(const tagPOINT* points, const std::int32_t* counts,
                            std::int32_t ringCount) const {
    subject_.clear();
    subjectRings_.clear();
    subjectBox_ = CutBox();
    const tagPOINT* next = points;
    for (std::int32_t i = 0; i < ringCount; ++i) {
        Ring ring{static_cast<std::int32_t>(subject_.size()), counts[i], 0, CutBox()};
        for (std::int32_t j = 0; j < counts[i]; ++j, ++next) {
            if (!inRange(next->x) || !inRange(next->y)) return false;
            subject_.emplace_back(next->x, next->y);
            ring.box.add(next->x, next->y);
        }
        subjectRings_.push_back(ring);
        if (!ring.box.empty())
            subjectBox_.add(ring.box.x0, ring.box.y0), subjectBox_.add(ring.box.x1, ring.box.y1);
    }
    return !subjectBox_.empty();
}

void RegionCut::count(BoxCutter::RingCut cut) const {
    switch (cut) {
        case BoxCutter::RingCut::kOmitted:
            ++tally_.ringsOmitted;
            break;
        case BoxCutter::RingCut::kOutline:
            ++tally_.ringsOutlined;
            break;
        case BoxCutter::RingCut::kCut:
            ++tally_.ringsCut;
            break;
        case BoxCutter::RingCut::kWhole:
            ++tally_.ringsWhole;
            break;
    }
}

// The region is the engine's subject and the polygon its clip operand, as
// in the polygon layer's call.
void RegionCut::addRegion(BoxCutter& cutter) const {
    for (const Ring& ring : rings_) {
        count(cutter.cutRing(vertices_.data() + ring.first, ring.count, ring.box,
                             runs_.data() + ring.firstRun, kRunEdges, path_));
        if (!path_.empty()) clipper_.AddPath(path_, ClipperLib::ptSubject, true);
    }
}

void RegionCut::addSubject(BoxCutter& cutter) const {
    for (const Ring& ring : subjectRings_) {
        count(
            cutter.cutRing(subject_.data() + ring.first, ring.count, ring.box, nullptr, 0, path_));
        if (!path_.empty()) clipper_.AddPath(path_, ClipperLib::ptClip, true);
    }
}

// The polygon layer's filter and clamp: contours of at least 3 vertices and
// non-zero area, every vertex pulled into the box where a true result lies
// (the engine's rounding of a crossing can move it along a long, nearly flat
// edge).
void RegionCut::keepResult(const CutBox& common) const {
    const CutBox grid{common.x0 * kGridScale, common.y0 * kGridScale, common.x1 * kGridScale,
                      common.y1 * kGridScale};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < result_.size(); ++i) {
        ClipperLib::Path& path = result_[i];
        if (path.size() < 3 || ClipperLib::Area(path) == 0) continue;
        for (IntPoint& p : path) {
            p.X = std::clamp<ClipperLib::cInt>(p.X, grid.x0, grid.x1);
            p.Y = std::clamp<ClipperLib::cInt>(p.Y, grid.y0, grid.y1);
        }
        if (kept != i) result_[kept].swap(path);
        ++kept;
    }
    result_.resize(kept);
}

RegionCut::Outcome RegionCut::intersect(const tagPOINT* points, const std::int32_t* counts,
                                        std::int32_t ringCount) const {
    result_.clear();
    if (!usable_ || !readSubject(points, counts, ringCount)) {
        ++tally_.fallBacks;
        return Outcome::kFallBack;
    }
    const CutBox common = subjectBox_.meet(box_);
    if (common.empty()) return Outcome::kEmpty;

    BoxCutter cutter(common.grown(kCutMargin), kGridScale);
    clipper_.Clear();
    addRegion(cutter);
    addSubject(cutter);
    // False means there was no edge at all: an empty result.
    clipper_.Execute(ClipperLib::ctIntersection, result_, ClipperLib::pftEvenOdd,
                     ClipperLib::pftEvenOdd);
    keepResult(common);
    return result_.empty() ? Outcome::kEmpty : Outcome::kClipped;
}
