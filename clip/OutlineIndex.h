#pragma once

#include <cstdint>
#include <vector>

#include "geo/base/C3Point.h"

class CPolyLine;

// A search structure over the edges of one closed outline, so that polyline
// clipping and the inside test visit only the edges near a segment or a
// probe instead of all of them.
//
// The outline's height is cut into equal horizontal slabs. Every edge is
// listed in each slab its height range (widened by the edge's margin)
// reaches, with the x-range it can occupy inside that slab. Within a slab
// the edges that run right through it are kept apart from those that end in
// it, each group sorted by the low end of its x-range and carrying the
// running maximum of the high ends, so that the entries overlapping an
// x-interval are found by one bisection and a short backward walk.
//
// Promises: containsPoint gives exactly outline.ContainsPoint's answer, and
// collectNear reports every edge for which intersecting it with the segment
// could record anything, so the callers' results are those of the plain
// loops bit for bit (the reasons are written down at the margins below).
// Memory is linear in the edge count: the slab count is chosen so that the
// listed entries stay within a fixed multiple of the edges.
// Refuses: outlines with fewer than kMinEdges edges, outlines whose last
// vertex does not repeat the first, and
// non-finite or huge coordinates (above kMaxCoordinate): build then leaves
// the index empty and the callers use the plain loops. A failed allocation
// also leaves it empty. The index describes the outline as it was at build
// time; whoever changes the outline must build again.
class OutlineIndex {
  public:
    // Below this many edges there is no ring to speak of. From three edges
    // on, the indexed clipper was measured faster than the plain loops (they
    // pay several divisions per edge and probe), so no larger threshold.
    static constexpr int kMinEdges = 3;
    // Coordinates beyond this are left to the plain loops: the margins
    // below are derived for finite arithmetic far from overflow.
    static constexpr double kMaxCoordinate = 1e15;

    // Rebuilds the index for outline; false (and empty) when refused.
    bool build(const CPolyLine& outline);
    void clear();
    bool built() const { return slabCount_ > 0; }

    // outline.ContainsPoint(q), bit for bit, for the outline given to build.
    bool containsPoint(const CPolyLine& outline, const C3Point& q) const;

    // Appends to out the index e of every edge (V[e], V[e + 1]) that may come
    // within margin + edgeMargin(e) of the segment a-b in x and y; an edge can
    // be reported more than once, in no particular order. margin must be at
    // least segmentMargin(a, b). Only for a built index and finite a and b.
    void collectNear(const C3Point& a, const C3Point& b, double margin,
                     std::vector<std::int32_t>& out) const;

    // The widening that covers every tolerance and rounding error with which
    // the inside test or the segment intersection can reach from an edge or
    // segment from p to q: absolute, relative to the largest coordinate
    // magnitude scale around, and relative to the length.
    static double margin(const C3Point& p, const C3Point& q, double scale);
    // margin for a query segment, with its own coordinates as scale.
    static double segmentMargin(const C3Point& a, const C3Point& b);

  private:
    // One group of slab entries: positions [begin, end) of the entry arrays.
    struct Group {
        std::int32_t begin = 0;  // first entry
        std::int32_t end = 0;    // one past the last entry
    };
    // The slab of height y, for y in [bottom_, top_]; monotone in y.
    int slabOf(double y) const;
    // The heights slab s can hold, widened by the fuzz of slabOf.
    double slabLow(int s) const;
    double slabHigh(int s) const;

    int edgeCount_ = 0;             // edges of the indexed outline (vertices - 1)
    int slabCount_ = 0;             // 0 while nothing is indexed
    double bottom_ = 0.0;           // lowest height any edge reaches, margin included
    double top_ = 0.0;              // highest such height
    double slabHeight_ = 0;         // (top_ - bottom_) / slabCount_
    double perHeight_ = 0;          // slabCount_ / (top_ - bottom_)
    double fuzz_ = 0.0;             // how far slabOf may misplace a height
    double scale_ = 0.0;            // largest coordinate magnitude of the outline
    std::int32_t endingStart_ = 0;  // first entry of the ending groups

    std::vector<Group> through_;      // per slab: edges running through it
    std::vector<Group> ending_;       // per slab: edges ending (or lying) in it
    std::vector<double> low_;         // per entry: low end of the x-range
    std::vector<double> high_;        // per entry: high end of the x-range
    std::vector<double> reach_;       // per entry: max of high_ over its group so far
    std::vector<std::int32_t> edge_;  // per entry: the edge
    // Per entry, the edge's height range shrunk and grown by its margin: a
    // probe height strictly inside the inner range meets the edge away from
    // its ends, one outside the outer range is out of its reach.
    std::vector<double> innerLow_, innerHigh_;  // lowest + margin, highest - margin
    std::vector<double> outerLow_, outerHigh_;  // lowest - margin, highest + margin
};
