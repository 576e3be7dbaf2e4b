#pragma once

#include <cmath>
#include <cstdint>

#include "clip/KvClipper.h"
#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"

// What the reference polyline clipper (PolylineClipReference.cpp) and the
// indexed one (PolylineClipIndexed.cpp) share beyond the inside rule: the
// tolerances they hand to KvClipper::intersectSegments and the classification
// of a segment once its crossing parameters are known. Defined once, so the
// two cannot drift apart and keep giving identical pieces. Internal; not
// exported.
namespace polyline_clip {

// How near an end point must come to the other segment to meet it.
constexpr double kNearnessTolerance = 1e-10;
// Crossing parameters this close to 0 or 1 are the segment's own ends.
constexpr double kEndTolerance = 1e-10;

// Classifies segment from params, the ascending crossing parameters found
// on it: with none, its midpoint decides; otherwise the ends are added where
// missing and the midpoint of each run between neighbouring parameters
// decides that run. contains(point) is the inside test; keep(from, to)
// receives each inside run, in order. Returns KvClipper::kSegmentInside,
// kSegmentPieces (runs were kept), kSegmentOutside or kSegmentFailed
// (params cannot grow).
//
// Not the start when there is none: far from the origin the inside test's
// on-edge tolerance grows with all of the edge's coordinates, while
// intersectSegments judges an end point's nearness by the coordinates it
// compares, so a start 1.4e-5 above an edge reaching to -2^31 is on the
// outline for the one and not near the edge for the other, and it would
// keep the whole segment however far it runs outside. Without a crossing
// every point between the ends has the same verdict, and the midpoint lies
// farthest from them. Integer points nearer the origin are on the outline
// only when exactly on an edge, and are then always found near it, so
// nothing changes there.
template <typename Contains, typename Keep>
std::int16_t classifyByCrossings(const CLine& segment, CRealArray& params, const Contains& contains,
                                 const Keep& keep) {
    C3Point probe;
    if (params.Size() == 0) {
        segment.Evaluate(0.5, probe);
        return contains(probe) ? KvClipper::kSegmentInside : KvClipper::kSegmentOutside;
    }

    if (std::fabs(params[0]) > kEndTolerance && params.InsertAt(0.0, 0) != GEO_OK)
        return KvClipper::kSegmentFailed;
    if (std::fabs(params.Last() - 1.0) > kEndTolerance && params.Add(1.0) != GEO_OK)
        return KvClipper::kSegmentFailed;

    if (params.Size() == 2) {
        // Touches the outline at its ends only: one probe decides.
        segment.Evaluate(0.5, probe);
        return contains(probe) ? KvClipper::kSegmentInside : KvClipper::kSegmentOutside;
    }

    bool any = false;
    for (int i = 0; i + 1 < params.Size(); ++i) {
        const double t0 = params[i];
        const double t1 = params[i + 1];
        segment.Evaluate((t0 + t1) / 2, probe);
        if (!contains(probe)) continue;
        C3Point from, to;
        segment.Evaluate(t0, from);
        segment.Evaluate(t1, to);
        keep(from, to);
        any = true;
    }
    return any ? KvClipper::kSegmentPieces : KvClipper::kSegmentOutside;
}

}  // namespace polyline_clip
