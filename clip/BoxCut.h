#pragma once

#include <cstdint>
#include <polyclipping/clipper.hpp>

// An axis-parallel box of integer device coordinates, corners included.
struct CutBox {
    std::int64_t x0 = 1, y0 = 1, x1 = 0, y1 = 0;  // empty until a point is added

    bool empty() const { return x0 > x1 || y0 > y1; }
    void add(std::int64_t x, std::int64_t y);
    // No point in common with other (either box may be empty).
    bool misses(const CutBox& other) const;
    // Every point of other lies in this box (other not empty).
    bool holds(const CutBox& other) const;
    // The common part; empty when there is none.
    CutBox meet(const CutBox& other) const;
    // The box grown by margin on every side (not empty).
    CutBox grown(std::int64_t margin) const;
};

// Cuts closed rings of integer device points to an axis-parallel box, in a
// form that keeps the even-odd reading of every point inside the box.
//
// Why the reading is kept: clamping a point to the box (each coordinate to
// the box's range) moves a point outside the box along a straight line that
// never enters the box's interior, and leaves a point inside where it is.
// Sliding every point of a ring to its clamp is therefore a deformation that
// never sweeps over a point inside the box: the winding number of every such
// point, and so its even-odd parity, is the same for the ring and for its
// clamp (Sutherland-Hodgman clipping against the four sides, keeping the
// degenerate runs along them). Those runs have no area of their own but are
// kept, not dropped: they carry how often the ring goes round the box. The
// clamp of an edge is straight between the points where the edge crosses
// the box's side lines; an edge beside one side clamps onto that side, and
// an edge that passes the box without meeting it clamps onto the border
// round the corners it passes, both exactly (whole numbers). Only the points
// where an edge crosses a side line are rounded, to the output grid.
//
// Promises: cutRing writes the cut ring (or nothing, or the ring itself when
// its box lies in the cut box or reaches little beyond it: see kCutGain)
// scaled by the given factor, every vertex of a cut ring on the scaled box or
// inside it; what it writes has the even-odd
// parity of the input ring at every point of the box's interior farther
// than half an output grid step from the input ring. A ring that never
// enters the box's interior becomes the box's outline (when the interior is
// inside it) or nothing.
// Refuses: nothing, but its arithmetic is exact only for coordinates (and box
// sides) of magnitude at most kMaxCoordinate: callers check that first.
class BoxCutter {
  public:
    // Largest coordinate magnitude for which orientations stay exact in 64
    // bits: differences below 2^31, products below 2^62.
    static constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 29;

    // A ring is cut only when its box is more than this many times as large
    // as its part inside the cut box.
    static constexpr double kCutGain = 2.0;

    // box: the cut box, at least 2 wide and high (so it has an interior
    // point on the integer grid). scale: the factor applied on output.
    BoxCutter(const CutBox& box, ClipperLib::cInt scale);

    // What became of the last ring.
    // kWhole: the ring as it is (its box lies in the cut box, or the cut
    // would not pay).
    enum class RingCut { kOmitted, kOutline, kCut, kWhole };

    // Writes the cut of the n-vertex ring v into out (left empty when
    // omitted). ringBox is the ring's box. blockBoxes, when not null, holds the box of every run of
    // blockEdges edges starting at vertex 0 (the last run ends at vertex 0):
    // runs whose box misses the cut box are passed without visiting their
    // vertices.
    RingCut cutRing(const ClipperLib::IntPoint* v, int n, const CutBox& ringBox,
                    const CutBox* blockBoxes, int blockEdges, ClipperLib::Path& out);

    // Runs passed over without visiting their vertices, since construction.
    std::int64_t runsPassed() const { return runsPassed_; }

  private:
    unsigned outcode(const ClipperLib::IntPoint& p) const;
    ClipperLib::IntPoint clamp(const ClipperLib::IntPoint& p) const;
    ClipperLib::IntPoint corner(int k) const;
    std::int64_t perimeterPosition(const ClipperLib::IntPoint& p) const;

    void cutEdges(const ClipperLib::IntPoint* v, int n, int first, int last);
    void cutEdge(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b);
    bool worthCutting(const CutBox& ringBox) const;
    int turnAround(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) const;
    void walkBorder(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to, int turn);
    bool insideOdd(const ClipperLib::IntPoint* v, int n, const CutBox* blockBoxes,
                   int blockEdges) const;
    void cutAcross(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b);
    void emit(const ClipperLib::IntPoint& p);
    void emitScaled(ClipperLib::cInt x, ClipperLib::cInt y);
    void emitOutline();

    CutBox box_;
    ClipperLib::cInt scale_;
    std::int64_t width_, height_, perimeter_;
    CutBox scaledBox_;                  // the box on the output grid
    std::int64_t cornerPosition_[4];    // perimeterPosition of each corner
    ClipperLib::Path* path_ = nullptr;  // the path being written
    bool reached_ = false;              // some edge of the current ring enters the box
    std::int64_t runsPassed_ = 0;
};
