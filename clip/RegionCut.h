#pragma once

#include <cstdint>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "clip/BoxCut.h"
#include "clip/gpc.h"
#include "host/GrTypes.h"

// The clip region prepared for intersecting polygons that are small beside
// it, and the intersection itself: only the part of the region near the
// polygon goes to the Boolean engine.
//
// Promises: build keeps, beside the stored region, the region's vertices as
// integers, each ring's box and the box of every run of kRunEdges edges.
// intersect then cuts region and subject to the box the intersection can lie
// in (the two operands' boxes met, grown by kCutMargin so that the cut's
// border runs stay clear of the result); rings whose box misses it are left
// out. The cut keeps the even-odd reading inside that box (see BoxCutter),
// so the intersection is the one the polygon layer computes on the whole
// operands: the same engine on the same grid, with the same operand order,
// result filter (contours of at least 3 vertices and non-zero area) and
// clamp of every result vertex into the operands' boxes met. Contours may
// come in another order than the layer's.
// Refuses (answers kFallBack, the caller then takes the general path): a
// region or subject with a coordinate that is not a whole number of
// magnitude at most BoxCutter::kMaxCoordinate, a subject without vertices,
// and a region whose build failed for lack of memory.
class RegionCut {
  public:
    // Edges per run whose box is kept: runs wholly beside the cut box are
    // passed over without visiting their vertices.
    static constexpr int kRunEdges = 16;
    // How far the cut box reaches past the box the intersection lies in.
    static constexpr std::int64_t kCutMargin = 1;

    enum class Outcome { kFallBack, kEmpty, kClipped };

    // How often each way was taken since the last build; tests read it to
    // see that cases reach the branch they are meant for.
    struct Tally {
        std::int64_t fallBacks = 0;
        std::int64_t ringsOmitted = 0;
        std::int64_t ringsOutlined = 0;
        std::int64_t ringsCut = 0;
        std::int64_t ringsWhole = 0;
    };

    // Replaces what is kept by the prepared form of region (no region:
    // unusable). An allocation failure leaves it unusable, not broken.
    void build(const gpc_polygon& region);

    // Intersects ringCount subject rings (counts[i] device points each, back
    // to back, every count non-negative) with the region. kClipped: result()
    // holds the result contours on the polygon layer's grid.
    Outcome intersect(const tagPOINT* points, const std::int32_t* counts,
                      std::int32_t ringCount) const;

    const ClipperLib::Paths& result() const { return result_; }
    const Tally& tally() const { return tally_; }

  private:
    struct Ring {
        std::int32_t first;     // index of the first vertex in vertices_
        std::int32_t count;     // vertices
        std::int32_t firstRun;  // index of the first run box in runs_
        CutBox box;
    };

    void buildRings(const gpc_polygon& region);
    bool readSubject(const tagPOINT* points, const std::int32_t* counts,
                     std::int32_t ringCount) const;
    void addRegion(BoxCutter& cutter) const;
    void addSubject(BoxCutter& cutter) const;
    void keepResult(const CutBox& common) const;
    void count(BoxCutter::RingCut cut) const;

    bool usable_ = false;
    std::vector<ClipperLib::IntPoint> vertices_;  // region rings back to back, device units
    std::vector<Ring> rings_;
    std::vector<CutBox> runs_;
    CutBox box_;  // the region's box

    // Scratch kept between calls so that a call allocates little.
    mutable std::vector<ClipperLib::IntPoint> subject_;  // subject rings, device units
    mutable std::vector<Ring> subjectRings_;
    mutable CutBox subjectBox_;
    mutable ClipperLib::Path path_;
    mutable ClipperLib::Clipper clipper_;
    mutable ClipperLib::Paths result_;
    mutable Tally tally_;
};
