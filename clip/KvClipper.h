#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "clip/ClipBoundary.h"
#include "clip/gpc.h"
#include "geo/curves/CLine.h"
#include "host/GrTypes.h"

class CCurve;
class CRealArray;
class RegionCut;

// The clip region of one clip renderer and the operations that cut device
// polygons, polylines and points against it.
//
// Promises: the region is stored as a polygon of double-precision rings read
// by the even-odd rule, and its first ring also as a boundary record (a
// closed polyline with its box) for polyline clipping; both stay in force
// until the next setRegion. Polygons are clipped against all rings, polylines
// (and points) against the first ring only, so the two need not describe the
// same region: besides the other rings, a first ring of two vertices is the
// rectangle of those corners for polylines and points but encloses nothing
// for polygons (as designed). The clipping operations only read the region,
// return their results in arrays allocated with the array new (the caller
// releases them with the array delete) and leave those arrays null and the
// counts unchanged when nothing is emitted. Every allocation is checked: a failure throws std::bad_alloc,
// releases what was partly built and leaves a consistent store.
// Refuses: vertex or ring counts that do not fit a 32-bit signed integer (the
// polygon layer counts in int), negative counts, and totals that overflow. A
// first ring without vertices gets no boundary record: polylines then pass
// unclipped while polygons are clipped against the other rings.
// Polygons are clipped against only the part of the region near them (see
// RegionCut), which gives the polygon layer's intersection of the whole
// region; where that cannot apply (coordinates beyond 2^29 in magnitude) the
// whole region goes to the polygon layer.
class KvClipper {
  public:
    KvClipper();
    virtual ~KvClipper();
    KvClipper(const KvClipper&) = delete;
    KvClipper& operator=(const KvClipper&) = delete;

    // Replaces the region by ringCount rings of device points stored back to
    // back, counts[i] vertices each. The arrays are only read.
    // - points null: clears the region.
    // - ringCount 0 or counts null (with points): nothing changes.
    // - a ring count or vertex count above INT32_MAX, or a vertex total above
    //   it: the region is cleared and std::bad_alloc thrown, as for a failed
    //   allocation, so the store never holds a truncated region.
    void setRegion(const tagPOINT* points, const std::uint32_t* counts, std::uint32_t ringCount);

    // True while a region is stored.
    bool hasRegion() const { return regionPolygon.num_contours > 0; }
    // The stored region (0 contours and null arrays when none).
    const gpc_polygon& region() const { return regionPolygon; }

    // Intersects the ring of count points with the region. On a non-empty
    // intersection: true, and every result contour of at least 3 vertices,
    // holes included, goes out as its own contour: outPoints holds them back
    // to back (rounded with roundToDevice), outCounts their vertex counts, and
    // contourCount grows by their number. False for null points, a negative
    // count or an empty intersection (also when no region is stored).
    bool clipPolygon(const tagPOINT* points, std::int32_t count, tagPOINT*& outPoints,
                     std::int32_t*& outCounts, std::int32_t& contourCount) const;

    // The same intersection broken into triangles: outTriPoints holds
    // consecutive vertex triples (rounded with roundTriangleVertex) and
    // triangleCount grows by their number. False for bad input, an empty
    // intersection or no triangle.
    bool clipPolygonToTriangles(const tagPOINT* points, std::int32_t count, tagPOINT*& outTriPoints,
                                std::int32_t& triangleCount) const;

    // As clipPolygonToTriangles for ringCount rings back to back, counts[i]
    // vertices each, read together as one polygon by the even-odd rule. False
    // for null arrays, ringCount below 1 or any negative count.
    bool clipRingsToTriangles(const tagPOINT* points, const std::int32_t* counts,
                              std::int32_t ringCount, tagPOINT*& outTriPoints,
                              std::int32_t& triangleCount) const;

    // Contour and polyline rounding: v + 0.5 for v >= 0, else v - 0.5; a sum
    // above 2147483647 gives 2147483647; the sum is truncated toward zero. A
    // sum below the int32 range, or NaN, gives INT32_MIN.
    static std::int32_t roundToDevice(double v);

    // Triangle vertex rounding: the same as roundToDevice. Adding half a unit
    // and truncating would move every negative coordinate toward zero, whole
    // ones included, and so draw triangles one unit outside a region edge
    // at negative device coordinates.
    static std::int32_t roundTriangleVertex(double v);

    // ---- Polyline clipping ----

    // Curves being clipped: every element a heap CPolyLine owned by whoever
    // holds the list.
    using CurveList = std::list<CCurve*>;

    // Results of classifySegment.
    static constexpr std::int16_t kSegmentFailed = 0;
    static constexpr std::int16_t kSegmentInside = 1;
    static constexpr std::int16_t kSegmentPieces = 2;
    static constexpr std::int16_t kSegmentOutside = 3;

    // The boundary records of the stored region (none without a region or
    // when the first ring could not be built).
    const ClipBoundarySet& boundarySet() const { return boundaries; }

    // Cuts the polyline of count device points against the region's first
    // ring and returns the inside pieces: outPoints holds them back to back
    // (rounded with roundToDevice), outCounts their vertex counts (each at
    // least 2), and pieceCount grows by their number. True when the clipping
    // ran to the end, also when nothing is inside; false for null points, a
    // negative count or a failure inside (nothing is emitted then). Without a
    // boundary record the polyline comes back whole. The result is exactly
    // clipPolylineReference's, found with the boundary record's index.
    bool clipPolyline(const tagPOINT* points, std::int32_t count, tagPOINT*& outPoints,
                      std::int32_t*& outCounts, std::int32_t& pieceCount) const;

    // The straightforward algorithm behind clipPolyline, open to callers that
    // bring their own boundary set: every segment meets every outline edge.
    // clipPolyline gives exactly these results; the tests hold it to them.
    static bool clipPolylineReference(const ClipBoundarySet& boundaries, const tagPOINT* points,
                                      std::int32_t count, tagPOINT*& outPoints,
                                      std::int32_t*& outCounts, std::int32_t& pieceCount);

    // Replaces the polylines of curves by their pieces inside each boundary
    // record in turn: each segment is classified, the kept segments are
    // joined where one starts at the end of the one before (never around
    // the end of a closed polyline), in the order of the input's segments.
    // An empty set leaves the list as it is. False when a step fails (an
    // element that is not a CPolyLine, an end-point query, an append or an
    // insertion); the list then holds whatever was built so far, still owned
    // by the caller.
    static bool clipCurveList(const ClipBoundarySet& boundaries, CurveList& curves);

    // Classifies the segment against one boundary record: kSegmentInside
    // (all of it), kSegmentPieces (its inside parts were appended to pieces,
    // in order), kSegmentOutside (none of it) or kSegmentFailed.
    static std::int16_t classifySegment(const CLine& segment, const ClipBoundary& boundary,
                                        std::vector<CLine>& pieces);

    // Records where segment A0-A1 meets segment B0-B1 as parameter pairs (s
    // on A, t on B, both in [0, 1], snapped to the ends within 1e-9): the
    // proper crossing, then each end point lying within tolerance of the
    // other segment. A pair is skipped when s or t lies within 1e-9 of one
    // already recorded. Returns 0, or 2 when a list cannot grow.
    static long intersectSegments(const C3Point& A0, const C3Point& A1, const C3Point& B0,
                                  const C3Point& B1, CRealArray& paramsOnA, CRealArray& paramsOnB,
                                  double tolerance);

  private:
    // Called after every change of the stored region (clear or replacement),
    // never when setRegion changed nothing: rebuilds what is derived from it.
    void regionChanged();
    // Rebuilds the boundary record of the first ring, its edge index
    // included.
    void rebuildBoundaries();
    // The intersection of the rings with the region as a polygon of the
    // polygon layer (its caller releases it), by the fast path where it
    // applies. False for an empty result.
    bool intersect(const tagPOINT* points, const std::int32_t* counts, std::int32_t ringCount,
                   gpc_polygon& result) const;
    // The same by the polygon layer on the whole region.
    bool intersectWhole(const tagPOINT* points, const std::int32_t* counts, std::int32_t ringCount,
                        gpc_polygon& result) const;

    // Frees the stored polygon and leaves it empty.
    void releaseRegion();

    gpc_polygon regionPolygon;       // the region's rings; all zero/null when none. Owned.
    ClipBoundarySet boundaries;      // the first ring as a closed polyline; empty when none
    std::unique_ptr<RegionCut> cut;  // the region prepared for the fast path; never null
};
