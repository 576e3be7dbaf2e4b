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
// clamp. The clamp of an edge outside the box runs along the box's border
// (degenerate runs, no area of their own); it is kept, not dropped, because
// it carries how often the ring goes round the box. Two shortcuts keep the
// output small and exact: a run of edges in one half-plane beside the box
// clamps onto one side line, so it is replaced by the straight run between
// its ends' clamps; and an edge that reaches the box is kept whole, joined to
// the clamped runs before and after it by the straight legs from its outside
// ends to their clamps (the same deformation, stopped at the edge). Every
// vertex written is then an input vertex, its clamp or a box corner: whole
// numbers, no new crossing.
//
// Promises: cutRing writes the cut ring (or nothing) scaled by the given
// factor; the cut ring has the same even-odd parity as the input ring at every
// point of the box's interior not on the input ring, and no vertex outside
// the box except input vertices of edges that reach the box. A ring that
// never reaches the box becomes the box's outline (when the box's interior is
// inside it) or nothing.
// Refuses: nothing, but its arithmetic is exact only for coordinates (and box
// sides) of magnitude at most kMaxCoordinate: callers check that first.
class BoxCutter {
  public:
    // Largest coordinate magnitude for which orientations stay exact in 64
    // bits: differences below 2^31, products below 2^62.
    static constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 29;

    // box: the cut box, at least 2 wide and high (so it has an interior
    // point on the integer grid). scale: the factor applied on output.
    BoxCutter(const CutBox& box, ClipperLib::cInt scale);

    // What became of the last ring.
    enum class RingCut { kOmitted, kOutline, kCut, kWhole };

    // Writes the cut of the n-vertex ring v into out (left empty when
    // omitted). ringBox is the ring's box. blockBoxes, when not null, holds the box of every run of
    // blockEdges edges starting at vertex 0 (the last run ends at vertex 0):
    // runs whose box misses the cut box are passed without visiting their
    // vertices.
    RingCut cutRing(const ClipperLib::IntPoint* v, int n, const CutBox& ringBox,
                    const CutBox* blockBoxes, int blockEdges, ClipperLib::Path& out);

  private:
    unsigned outcode(const ClipperLib::IntPoint& p) const;
    ClipperLib::IntPoint clamp(const ClipperLib::IntPoint& p) const;
    ClipperLib::IntPoint corner(int k) const;
    std::int64_t perimeterPosition(const ClipperLib::IntPoint& p) const;

    void cutEdges(const ClipperLib::IntPoint* v, int n, int first, int last);
    void cutEdge(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b);
    int turnAround(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) const;
    void walkBorder(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to, int turn);
    bool insideOdd(const ClipperLib::IntPoint* v, int n, const CutBox* blockBoxes,
                   int blockEdges) const;
    void emit(const ClipperLib::IntPoint& p);
    void emitOutline();

    CutBox box_;
    ClipperLib::cInt scale_;
    std::int64_t width_, height_, perimeter_;
    ClipperLib::Path* path_ = nullptr;  // the path being written
    bool reached_ = false;              // some edge of the current ring reaches the box
};
