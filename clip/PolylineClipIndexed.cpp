// The polyline clipper behind KvClipper::clipPolyline: the decisions of the
// reference (PolylineClipReference.cpp) step for step, but a segment meets
// only the outline edges that can record a crossing with it, the inside
// test visits only the edges near the probe's height, and the pieces go
// straight to the output instead of through curve lists.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "clip/KvClipper.h"
#include "clip/OutlineIndex.h"
#include "clip/PolylineClipRule.h"
#include "geo/base/CExtents.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"

namespace {

// Bound on the rounding of a planar cross product, relative to the sum of
// the magnitudes of its two products (a few units in the last place).
constexpr double kCrossRounding = 1e-15;

constexpr std::int64_t kMaxCount = INT32_MAX;

// True when p and q lie on the same side of the line through o along
// (dx, dy), both farther from it than dist: no point between them comes
// within dist of that line.
bool bothBeyond(const C3Point& o, double dx, double dy, const C3Point& p, const C3Point& q,
                double dist) {
    const double length = std::fabs(dx) + std::fabs(dy);  // at least the true length
    const double p1 = dx * (p.y - o.y);
    const double p2 = dy * (p.x - o.x);
    const double q1 = dx * (q.y - o.y);
    const double q2 = dy * (q.x - o.x);
    const double cp = p1 - p2;
    const double cq = q1 - q2;
    const double tp = dist * length + kCrossRounding * (std::fabs(p1) + std::fabs(p2));
    const double tq = dist * length + kCrossRounding * (std::fabs(q1) + std::fabs(q2));
    return (cp > tp && cq > tq) || (cp < -tp && cq < -tq);
}

// Could intersectSegments record anything for segment a0-a1 and edge b0-b1?
// It records only for segments within a small distance of each other (see
// OutlineIndex.cpp), far below dist; false means it surely records nothing.
bool mayMeet(const C3Point& a0, const C3Point& a1, const C3Point& b0, const C3Point& b1,
             double dist) {
    if (std::fmax(b0.x, b1.x) < std::fmin(a0.x, a1.x) - dist ||
        std::fmin(b0.x, b1.x) > std::fmax(a0.x, a1.x) + dist ||
        std::fmax(b0.y, b1.y) < std::fmin(a0.y, a1.y) - dist ||
        std::fmin(b0.y, b1.y) > std::fmax(a0.y, a1.y) + dist)
        return false;
    if (bothBeyond(a0, a1.x - a0.x, a1.y - a0.y, b0, b1, dist)) return false;
    return !bothBeyond(b0, b1.x - b0.x, b1.y - b0.y, a0, a1, dist);
}

// The kept segments in input order, joined as clipCurveList joins them (a
// segment starting where the one before ended extends its piece) and
// rounded as clipPolylineReference rounds them.
class PieceWriter {
  public:
    void add(const C3Point& start, const C3Point& end) {
        if (open_ && start == lastEnd_) {
            put(end);
            ++counts_.back();
        } else {
            counts_.push_back(2);
            put(start);
            put(end);
            open_ = true;
        }
        lastEnd_ = end;
    }

    // Hands the pieces over as clipPolylineReference does.
    void emit(tagPOINT*& outPoints, std::int32_t*& outCounts, std::int32_t& pieceCount) const {
        const std::int64_t pieces = static_cast<std::int64_t>(counts_.size());
        const std::int64_t total = static_cast<std::int64_t>(points_.size());
        if (pieces < 1) return;
        if (total > kMaxCount || static_cast<std::int64_t>(pieceCount) + pieces > kMaxCount)
            throw std::bad_alloc();
        std::unique_ptr<std::int32_t[]> counts(new std::int32_t[static_cast<std::size_t>(pieces)]);
        std::unique_ptr<tagPOINT[]> pts(new tagPOINT[static_cast<std::size_t>(total)]);
        for (std::size_t i = 0; i < counts_.size(); ++i)
            counts[i] = static_cast<std::int32_t>(counts_[i]);
        std::copy(points_.begin(), points_.end(), pts.get());
        outCounts = counts.release();
        outPoints = pts.release();
        pieceCount = static_cast<std::int32_t>(pieceCount + pieces);
    }

  private:
    void put(const C3Point& p) {
        points_.push_back(tagPOINT{KvClipper::roundToDevice(p.x), KvClipper::roundToDevice(p.y)});
    }

    std::vector<tagPOINT> points_;      // rounded vertices of all pieces, back to back
    std::vector<std::int64_t> counts_;  // vertices per piece
    bool open_ = false;                 // a piece has been started
    C3Point lastEnd_;                   // unrounded end of the last kept segment
};

// Working lists reused from segment to segment.
struct Scratch {
    CRealArray params;                // crossing parameters on the segment, ascending
    CRealArray onSegment, onEdge;     // what one edge recorded
    std::vector<std::int32_t> edges;  // edges that may record, ascending
};

// The outline and what the clipper derives from it once per call.
struct Outline {
    const ClipBoundary& boundary;
    const C3Point* vertices;  // the outline's vertices; edge e runs from e to e + 1
    int edgeCount;
    double scale;  // largest coordinate magnitude of the outline

    bool contains(const C3Point& p) const {
        return boundary.index.containsPoint(boundary.outline, p);
    }
};

// KvClipper::classifySegment for segment a0-a1, with the kept part handed to
// out. The same parameters are found in the same order: see the comment at
// the edge loop.
std::int16_t classify(const C3Point& a0, const C3Point& a1, const Outline& outline,
                      Scratch& scratch, PieceWriter& out) {
    CExtents box;
    box.AddPoint(a0);
    box.AddPoint(a1);
    if (!box.OverlapsXY(outline.boundary.extents)) return KvClipper::kSegmentOutside;

    // Which edges to meet. The reference meets every edge in ascending order
    // and inserts what each records into an ascending list, skipping a value
    // exactly equal to one present. What one edge records depends on that
    // edge and the segment alone (its 1e-9 repeat check runs on lists reset
    // for every edge), the values are never NaN or -0 (snapped ones are the
    // literals 0 and 1, others lie within [1e-9, 1 - 1e-9]), so the list
    // ends up as the sorted set of all recorded values whatever the order of
    // the edges, and an edge that records nothing leaves it unchanged.
    // Leaving out edges that cannot record therefore changes nothing; the
    // edges kept are still met in ascending order, so even the sequence of
    // insertions is the reference's.
    const double margin = OutlineIndex::segmentMargin(a0, a1);
    std::vector<std::int32_t>& edges = scratch.edges;
    edges.clear();
    const C3Point* v = outline.vertices;
    const auto mayRecord = [&](std::int32_t e) {
        const double dist = margin + OutlineIndex::margin(v[e], v[e + 1], outline.scale);
        return mayMeet(a0, a1, v[e], v[e + 1], dist);
    };
    if (outline.boundary.index.built()) {
        outline.boundary.index.collectNear(a0, a1, margin, edges);
        // An edge listed in several slabs may come more than once.
        edges.erase(std::remove_if(edges.begin(), edges.end(),
                                   [&](std::int32_t e) { return !mayRecord(e); }),
                    edges.end());
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    } else {
        for (std::int32_t e = 0; e < outline.edgeCount; ++e)
            if (mayRecord(e)) edges.push_back(e);
    }

    CRealArray& params = scratch.params;
    params.Reset();
    params.SetSorted(true);
    CRealArray& onSegment = scratch.onSegment;
    CRealArray& onEdge = scratch.onEdge;
    for (const std::int32_t e : edges) {
        onSegment.Reset();
        onEdge.Reset();
        if (KvClipper::intersectSegments(a0, a1, v[e], v[e + 1], onSegment, onEdge,
                                         polyline_clip::kNearnessTolerance) != GEO_OK)
            return KvClipper::kSegmentFailed;
        for (int j = onSegment.Size() - 1; j >= 0; --j) {
            const double t = onSegment[j];
            const int at = params.Search(t);
            if (at >= 0 && params[at] == t) continue;
            if (params.InsertAt(t, at + 1) != GEO_OK) return KvClipper::kSegmentFailed;
        }
    }

    return polyline_clip::classifyByCrossings(
        CLine(a0, a1), params, [&](const C3Point& p) { return outline.contains(p); },
        [&](const C3Point& from, const C3Point& to) { out.add(from, to); });
}

}  // namespace

bool KvClipper::clipPolyline(const tagPOINT* points, std::int32_t count, tagPOINT*& outPoints,
                             std::int32_t*& outCounts, std::int32_t& pieceCount) const {
    if (points == nullptr || count < 0) return false;
    // Without a record (or, never so far, with several) the reference
    // passes the polyline through as it is.
    if (boundaries.records.size() != 1)
        return clipPolylineReference(boundaries, points, count, outPoints, outCounts, pieceCount);
    const ClipBoundary& boundary = *boundaries.records.front();
    if (boundary.outline.VertexCount() < 2)
        return clipPolylineReference(boundaries, points, count, outPoints, outCounts, pieceCount);

    const CExtents& box = boundary.extents;
    const Outline outline{boundary, &boundary.outline.Vertex(0), boundary.outline.VertexCount() - 1,
                          std::fmax(std::fmax(std::fabs(box.MinX()), std::fabs(box.MaxX())),
                                    std::fmax(std::fabs(box.MinY()), std::fabs(box.MaxY())))};
    Scratch scratch;
    PieceWriter writer;
    for (std::int32_t i = 1; i < count; ++i) {
        const C3Point a0(points[i - 1]);
        const C3Point a1(points[i]);
        switch (classify(a0, a1, outline, scratch, writer)) {
            case kSegmentInside:
                writer.add(a0, a1);
                break;
            case kSegmentPieces:  // already written
            case kSegmentOutside:
                break;
            default:
                return false;
        }
    }
    writer.emit(outPoints, outCounts, pieceCount);
    return true;
}
