#include "clip/BoxCut.h"

#include <algorithm>
#include <cmath>

namespace {

using ClipperLib::IntPoint;

// Outcode bits: the half-planes beside the box a point lies in.
constexpr unsigned kLeft = 1;
constexpr unsigned kRight = 2;
constexpr unsigned kBelow = 4;
constexpr unsigned kAbove = 8;

constexpr int kCorners = 4;

std::int64_t positiveModulo(std::int64_t v, std::int64_t m) {
    const std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

// Nearest grid point, halves away from zero (the magnitudes stay far below
// 2^52, where v + 0.5 is exact).
ClipperLib::cInt toGrid(double v) {
    return static_cast<ClipperLib::cInt>(v >= 0 ? v + 0.5 : v - 0.5);
}

}  // namespace

void CutBox::add(std::int64_t x, std::int64_t y) {
    if (empty()) {
        x0 = x1 = x;
        y0 = y1 = y;
        return;
    }
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
}

bool CutBox::misses(const CutBox& other) const {
    return empty() || other.empty() || other.x1 < x0 || other.x0 > x1 || other.y1 < y0 ||
           other.y0 > y1;
}

bool CutBox::holds(const CutBox& other) const {
    return other.x0 >= x0 && other.x1 <= x1 && other.y0 >= y0 && other.y1 <= y1;
}

CutBox CutBox::meet(const CutBox& other) const {
    CutBox box;
    box.x0 = std::max(x0, other.x0), box.x1 = std::min(x1, other.x1);
    box.y0 = std::max(y0, other.y0), box.y1 = std::min(y1, other.y1);
    return box;
}

CutBox CutBox::grown(std::int64_t margin) const {
    CutBox box = *this;
    box.x0 -= margin, box.y0 -= margin, box.x1 += margin, box.y1 += margin;
    return box;
}

BoxCutter::BoxCutter(const CutBox& box, ClipperLib::cInt scale)
    : box_(box),
      scale_(scale),
      width_(box.x1 - box.x0),
      height_(box.y1 - box.y0),
      perimeter_(2 * (width_ + height_)),
      scaledBox_{box.x0 * scale, box.y0 * scale, box.x1 * scale, box.y1 * scale},
      cornerPosition_{0, width_, width_ + height_, 2 * width_ + height_} {}

unsigned BoxCutter::outcode(const IntPoint& p) const {
    unsigned code = 0;
    if (p.X < box_.x0)
        code |= kLeft;
    else if (p.X > box_.x1)
        code |= kRight;
    if (p.Y < box_.y0)
        code |= kBelow;
    else if (p.Y > box_.y1)
        code |= kAbove;
    return code;
}

IntPoint BoxCutter::clamp(const IntPoint& p) const {
    return IntPoint(std::clamp<ClipperLib::cInt>(p.X, box_.x0, box_.x1),
                    std::clamp<ClipperLib::cInt>(p.Y, box_.y0, box_.y1));
}

// Corners counter-clockwise from the lower left one.
IntPoint BoxCutter::corner(int k) const {
    switch (k) {
        case 0:
            return IntPoint(box_.x0, box_.y0);
        case 1:
            return IntPoint(box_.x1, box_.y0);
        case 2:
            return IntPoint(box_.x1, box_.y1);
        default:
            return IntPoint(box_.x0, box_.y1);
    }
}

// Distance along the border, counter-clockwise from the lower left corner,
// of a point on the border.
std::int64_t BoxCutter::perimeterPosition(const IntPoint& p) const {
    if (p.Y == box_.y0) return p.X - box_.x0;
    if (p.X == box_.x1) return width_ + (p.Y - box_.y0);
    if (p.Y == box_.y1) return width_ + height_ + (box_.x1 - p.X);
    return 2 * width_ + height_ + (box_.y1 - p.Y);
}

void BoxCutter::emit(const IntPoint& p) { emitScaled(p.X * scale_, p.Y * scale_); }

void BoxCutter::emitOutline() {
    for (int k = 0; k < kCorners; ++k) emit(corner(k));
}

// +1 when the edge passes the box counter-clockwise (the box strictly on its
// left), -1 clockwise (strictly on its right), 0 when its line meets the box.
// Only asked for edges whose ends lie beside the box on no common side: such
// an edge meets the box exactly when its line does.
int BoxCutter::turnAround(const IntPoint& a, const IntPoint& b) const {
    const std::int64_t dx = b.X - a.X, dy = b.Y - a.Y;
    int left = 0, right = 0;
    for (int k = 0; k < kCorners; ++k) {
        const IntPoint c = corner(k);
        const std::int64_t side = dx * (c.Y - a.Y) - dy * (c.X - a.X);
        if (side > 0)
            ++left;
        else if (side < 0)
            ++right;
        else
            return 0;
    }
    if (left == kCorners) return 1;
    if (right == kCorners) return -1;
    return 0;
}

// The clamp of an edge that passes the box without reaching it runs along
// the border from one end's clamp to the other's, the way the edge turns
// round the box and less than a full turn: the corners passed on the way are
// written in order.
void BoxCutter::walkBorder(const IntPoint& from, const IntPoint& to, int turn) {
    const std::int64_t start = perimeterPosition(from);
    const std::int64_t end = perimeterPosition(to);
    const std::int64_t length = positiveModulo(turn > 0 ? end - start : start - end, perimeter_);
    std::int64_t offsets[kCorners];
    int passed = 0;
    for (int k = 0; k < kCorners; ++k) {
        const std::int64_t at = cornerPosition_[k];
        const std::int64_t offset = positiveModulo(turn > 0 ? at - start : start - at, perimeter_);
        if (offset > 0 && offset < length) offsets[passed++] = offset * kCorners + k;
    }
    std::sort(offsets, offsets + passed);  // the corner rides in the low digits
    for (int i = 0; i < passed; ++i) emit(corner(static_cast<int>(offsets[i] % kCorners)));
}

// Three points in a row on one side line of the box: the middle one goes,
// as the run between the outer two stays on that line (no area either way).
// Keeps the boundary runs of rings mostly outside the box short.
void BoxCutter::emitScaled(ClipperLib::cInt x, ClipperLib::cInt y) {
    ClipperLib::Path& path = *path_;
    const std::size_t n = path.size();
    if (n > 0 && path[n - 1].X == x && path[n - 1].Y == y) return;
    if (n > 1 && path[n - 2].X == path[n - 1].X && path[n - 1].X == x &&
        (x == scaledBox_.x0 || x == scaledBox_.x1)) {
        path[n - 1].Y = y;
        return;
    }
    if (n > 1 && path[n - 2].Y == path[n - 1].Y && path[n - 1].Y == y &&
        (y == scaledBox_.y0 || y == scaledBox_.y1)) {
        path[n - 1].X = x;
        return;
    }
    path.emplace_back(x, y);
}

// The clamp of an edge whose line meets the box: the edge is split where it
// crosses the box's four side lines, and each split point is clamped (the
// clamp is straight between them). The split points are rounded to the
// output grid: the one approximation of the cut, half a grid step at most.
void BoxCutter::cutAcross(const IntPoint& a, const IntPoint& b) {
    const double ax = static_cast<double>(a.X), ay = static_cast<double>(a.Y);
    const double dx = static_cast<double>(b.X - a.X), dy = static_cast<double>(b.Y - a.Y);
    double splits[kCorners + 2];
    int count = 0;
    splits[count++] = 0.0;
    const auto split = [&](std::int64_t side, double from, double d) {
        if (d == 0) return;
        const double t = (static_cast<double>(side) - from) / d;
        if (t > 0 && t < 1) splits[count++] = t;
    };
    split(box_.x0, ax, dx), split(box_.x1, ax, dx), split(box_.y0, ay, dy), split(box_.y1, ay, dy);
    std::sort(splits + 1, splits + count);
    splits[count++] = 1.0;

    emit(clamp(a));
    const double scale = static_cast<double>(scale_);
    for (int i = 1; i < count; ++i) {
        // A piece strictly inside the box carries the ring into it.
        const double mid = 0.5 * (splits[i - 1] + splits[i]);
        const double mx = ax + mid * dx, my = ay + mid * dy;
        if (mx > box_.x0 && mx < box_.x1 && my > box_.y0 && my < box_.y1) reached_ = true;
        if (i + 1 == count) break;
        const double t = splits[i];
        emitScaled(std::clamp<ClipperLib::cInt>(toGrid((ax + t * dx) * scale), scaledBox_.x0,
                                                scaledBox_.x1),
                   std::clamp<ClipperLib::cInt>(toGrid((ay + t * dy) * scale), scaledBox_.y0,
                                                scaledBox_.y1));
    }
    emit(clamp(b));
}

void BoxCutter::cutEdge(const IntPoint& a, const IntPoint& b) {
    const unsigned oa = outcode(a), ob = outcode(b);
    if ((oa & ob) != 0) {  // both beside one side: the clamp runs along it
        emit(clamp(a));
        emit(clamp(b));
        return;
    }
    if (oa == 0 && ob == 0) {  // inside
        reached_ = true;
        emit(a);
        emit(b);
        return;
    }
    const int turn = (oa != 0 && ob != 0) ? turnAround(a, b) : 0;
    if (turn == 0) {
        cutAcross(a, b);
        return;
    }
    const IntPoint ca = clamp(a), cb = clamp(b);
    emit(ca);
    walkBorder(ca, cb, turn);
    emit(cb);
}

void BoxCutter::cutEdges(const IntPoint* v, int n, int first, int last) {
    for (int i = first; i < last; ++i) cutEdge(v[i], v[i + 1 == n ? 0 : i + 1]);
}

// Even-odd parity of the ring at an interior point of the box, for a ring
// none of whose edges reaches the box (so no edge passes through it).
bool BoxCutter::insideOdd(const IntPoint* v, int n, const CutBox* blockBoxes,
                          int blockEdges) const {
    const std::int64_t qx = box_.x0 + 1, qy = box_.y0 + 1;
    bool odd = false;
    for (int first = 0, b = 0; first < n; first += blockEdges, ++b) {
        const int last = std::min(first + blockEdges, n);
        if (blockBoxes != nullptr) {
            const CutBox& run = blockBoxes[b];
            if (run.y1 <= qy || run.y0 > qy || run.x1 < qx) continue;  // no crossing right of q
        }
        for (int i = first; i < last; ++i) {
            const IntPoint& a = v[i];
            const IntPoint& c = v[i + 1 == n ? 0 : i + 1];
            if ((a.Y > qy) == (c.Y > qy)) continue;
            const std::int64_t side = (c.X - a.X) * (qy - a.Y) - (c.Y - a.Y) * (qx - a.X);
            if ((c.Y > a.Y) ? side > 0 : side < 0) odd = !odd;
        }
    }
    return odd;
}

// A ring whose box reaches little beyond the cut box goes whole: the cut
// would leave out few edges and add runs along the box's sides, which cost
// the Boolean engine more than the edges saved (many runs on one side line).
bool BoxCutter::worthCutting(const CutBox& ringBox) const {
    const CutBox overlap = ringBox.meet(box_);
    const auto area = [](const CutBox& b) {
        return static_cast<double>(b.x1 - b.x0 + 1) * static_cast<double>(b.y1 - b.y0 + 1);
    };
    return area(ringBox) > kCutGain * area(overlap);
}

BoxCutter::RingCut BoxCutter::cutRing(const IntPoint* v, int n, const CutBox& ringBox,
                                      const CutBox* blockBoxes, int blockEdges,
                                      ClipperLib::Path& out) {
    out.clear();
    if (n <= 0 || ringBox.misses(box_)) return RingCut::kOmitted;
    path_ = &out;
    if (box_.holds(ringBox) || !worthCutting(ringBox)) {
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) out.emplace_back(v[i].X * scale_, v[i].Y * scale_);
        return RingCut::kWhole;
    }
    reached_ = false;
    if (blockBoxes == nullptr) blockEdges = n;
    for (int first = 0, b = 0; first < n; first += blockEdges, ++b) {
        const int last = std::min(first + blockEdges, n);
        if (blockBoxes != nullptr && blockBoxes[b].misses(box_)) {
            // The whole run lies beside one side: its clamp runs along it.
            ++runsPassed_;
            emit(clamp(v[first]));
            emit(clamp(v[last == n ? 0 : last]));
        } else {
            cutEdges(v, n, first, last);
        }
    }
    if (!reached_) {
        out.clear();
        if (!insideOdd(v, n, blockBoxes, blockEdges)) return RingCut::kOmitted;
        emitOutline();
        return RingCut::kOutline;
    }
    if (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return RingCut::kCut;
}
