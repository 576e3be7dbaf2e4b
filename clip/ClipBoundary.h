#pragma once

#include <list>

#include "clip/OutlineIndex.h"
#include "clip/gpc.h"
#include "geo/base/CExtents.h"
#include "geo/curves/CPolyLine.h"

// One ring of the clip region in the form polyline clipping works on: a
// closed polyline with its bounding box and a search index over its edges.
//
// Promises: after a successful build the outline's last vertex repeats its
// first, every vertex has z = 0, and extents is the box of the vertices. No
// vertex is dropped, not even a repeated one. A two-vertex ring stands for
// the axis-parallel rectangle those two corners span. build empties the
// index; buildIndex fills it for the current outline (it may stay empty, see
// OutlineIndex, and then the plain loops are used).
// Refuses: a ring without vertices (the build fails: there is nothing to
// close). The outline is a member, never heap-allocated on its own: nothing
// may call its self-deleting operations (NextSlice).
struct ClipBoundary {
    CPolyLine outline;   // the ring, closed: last vertex == first vertex
    CExtents extents;    // bounding box of the outline's vertices
    OutlineIndex index;  // edges of outline by height; empty when not worth it

    // Rebuilds outline and extents from contour. False when the contour has
    // no vertices or a vertex cannot be stored; the record is then unusable
    // and must be discarded.
    bool build(const gpc_vertex_list& contour);
    // Indexes the outline as it now is; false when it stays unindexed.
    bool buildIndex() { return index.build(outline); }
};

// The boundary records of a region, in building order; owns them.
//
// Promises: present is true exactly when records is non-empty. At most one
// record is ever stored (built from the region's first ring).
// Refuses: copying (it owns raw records).
struct ClipBoundarySet {
    bool present = false;              // true exactly when records holds a record
    std::list<ClipBoundary*> records;  // owned

    ClipBoundarySet() = default;
    ClipBoundarySet(const ClipBoundarySet&) = delete;
    ClipBoundarySet& operator=(const ClipBoundarySet&) = delete;
    ~ClipBoundarySet() { clear(); }

    // Deletes every record and empties the list.
    void clear();
};
