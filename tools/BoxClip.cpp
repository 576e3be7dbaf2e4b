/*
 * Cuts polylines and polygon rings to an axis-aligned box in double precision. Each segment of a
 * line is clipped on its own with Liang-Barsky, and clipped segments that meet end to start are
 * joined, so a line that leaves and comes back gives one piece per visit. A ring is passed through
 * the four half-planes of the box in turn, and each pass keeps the inside part and adds crossing
 * points where an edge changes side.
 */
#include "tools/BoxClip.h"

namespace {

tagDPoint toDouble(const tagPOINT& p) { return tagDPoint{double(p.x), double(p.y)}; }

bool samePoint(const tagDPoint& a, const tagDPoint& b) { return a.x == b.x && a.y == b.y; }

// Liang-Barsky: narrows [t0, t1] to the part of a + t (b - a) where
// p * t <= q holds; false when nothing is left.
bool narrow(double p, double q, double& t0, double& t1) {
    // A segment parallel to this border has no crossing: it stays whole when its start is inside
    // (q >= 0) and is dropped otherwise.
    if (p == 0) return q >= 0;
    const double t = q / p;
    // When p < 0 the segment enters the half-plane as t grows, so t can only raise t0; when p > 0
    // it leaves, so t can only lower t1. Bounds that cross mean nothing is left.
    if (p < 0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
    } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
    }
    return true;
}

bool clipSegment(tagDPoint& a, tagDPoint& b, const Box& box) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    if (!narrow(-dx, a.x - box.x0, t0, t1) || !narrow(dx, box.x1 - a.x, t0, t1) ||
        !narrow(-dy, a.y - box.y0, t0, t1) || !narrow(dy, box.y1 - a.y, t0, t1))
        return false;
    // Both new ends are measured from the unclipped start, which is saved because a is
    // overwritten. For (5,5) to (20,5) in a 10-wide box, dx is 15 and t1 is 5/15, so b becomes
    // (10,5).
    const tagDPoint start = a;
    if (t1 < 1) b = tagDPoint{start.x + t1 * dx, start.y + t1 * dy};
    if (t0 > 0) a = tagDPoint{start.x + t0 * dx, start.y + t0 * dy};
    return true;
}

// One half-plane of the box: which side is inside and where an edge
// crosses its border.
struct HalfPlane {
    // These three fields together describe one border of the box and which side of it is inside.
    bool vertical;  // border x = at (else y = at)
    double at;
    bool keepBelow;  // inside is coordinate <= at

    bool inside(const tagDPoint& p) const {
        const double v = vertical ? p.x : p.y;
        return keepBelow ? v <= at : v >= at;
    }
    tagDPoint crossing(const tagDPoint& a, const tagDPoint& b) const {
        if (vertical) {
            const double t = (at - a.x) / (b.x - a.x);
            return tagDPoint{at, a.y + t * (b.y - a.y)};
        }
        const double t = (at - a.y) / (b.y - a.y);
        return tagDPoint{a.x + t * (b.x - a.x), at};
    }
};

DPath clipToHalfPlane(const DPath& ring, const HalfPlane& half) {
    DPath out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const tagDPoint& a = ring[i];
        const tagDPoint& b = ring[(i + 1) % ring.size()];
        const bool aIn = half.inside(a), bIn = half.inside(b);
        if (aIn) out.push_back(a);
        // A crossing point is added only when the edge changes side, so its endpoints differ in
        // the tested coordinate and crossing never divides by zero.
        if (aIn != bIn) out.push_back(half.crossing(a, b));
    }
    return out;
}

}  // namespace

std::vector<DPath> clipLineToBox(const std::vector<tagPOINT>& points, const Box& box) {
    std::vector<DPath> pieces;
    // A single point gives a one-point piece only when it lies inside the box; lines of two or
    // more points yield only clipped segments.
    if (points.size() == 1 && box.contains(points[0])) pieces.push_back({toDouble(points[0])});
    for (std::size_t i = 1; i < points.size(); ++i) {
        tagDPoint a = toDouble(points[i - 1]), b = toDouble(points[i]);
        if (!clipSegment(a, b, box)) continue;
        // A new piece starts unless this segment begins exactly where the last piece ended. In the
        // test line, (5,5) to (20,5) ends at (10,5), the next two segments lie wholly outside, and
        // re-entry at (5,0) opens a second piece.
        if (pieces.empty() || !samePoint(pieces.back().back(), a)) pieces.push_back({a});
        pieces.back().push_back(b);
    }
    return pieces;
}

DPath clipRingToBox(const std::vector<tagPOINT>& ring, const Box& box) {
    DPath out;
    for (const tagPOINT& p : ring) out.push_back(toDouble(p));
    const HalfPlane halves[] = {
        {true, box.x0, false}, {true, box.x1, true}, {false, box.y0, false}, {false, box.y1, true}};
    for (const HalfPlane& half : halves) {
        // A ring lying wholly outside one half-plane comes out empty, and an empty ring stays
        // empty, so the remaining passes are skipped.
        if (out.empty()) break;
        out = clipToHalfPlane(out, half);
    }
    return out;
}
