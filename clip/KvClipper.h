#pragma once

#include <cstdint>

#include "clip/gpc.h"
#include "host/GrTypes.h"

// The clip region of one clip renderer and the operations that cut device
// polygons against it.
//
// Promises: the region is stored as a polygon of double-precision rings read
// by the even-odd rule; it stays in force until the next setRegion. The
// clipping operations only read it, return their results in arrays allocated
// with the array new (the caller releases them with the array delete) and
// leave those arrays null and the counts unchanged when nothing is emitted.
// Every allocation is checked: a failure throws std::bad_alloc, releases
// what was partly built and leaves a consistent store.
// Refuses: vertex or ring counts that do not fit a 32-bit signed integer (the
// polygon layer counts in int), negative counts, and totals that overflow.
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

    // Triangle vertex rounding: v + 0.5 truncated toward zero, no clamp, so a
    // negative coordinate moves toward zero (-1.7 gives -1). Out of range or
    // NaN gives INT32_MIN.
    static std::int32_t roundTriangleVertex(double v);

  private:
    // Called after every change of the stored region (clear or replacement),
    // never when setRegion changed nothing: the place where records derived
    // from the region are rebuilt. Nothing is derived yet.
    void rebuildBoundaries();

    // Frees the stored polygon and leaves it empty.
    void releaseRegion();

    gpc_polygon regionPolygon;  // the region's rings; all zero/null when none. Owned.
};
