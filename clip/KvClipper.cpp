#include "clip/KvClipper.h"

#include <cstdint>
#include <memory>
#include <new>

#include "clip/GpcAlloc.h"
#include "clip/GpcGrid.h"
#include "clip/RegionCut.h"
#include "geo/base/NumericConvert.h"

namespace {

constexpr std::int64_t kMaxCount = INT32_MAX;  // the polygon layer counts in int

// True when every one of n counts lies in [0, INT32_MAX] and so does their
// sum: such rings convert without truncation.
template <typename Count>
bool countsFit(const Count* counts, std::int64_t n) {
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t c = static_cast<std::int64_t>(counts[i]);
        if (c < 0 || c > kMaxCount) return false;
        total += c;
        if (total > kMaxCount) return false;
    }
    return true;
}

// Converts n rings of device points, stored back to back, into a polygon of
// n outer contours (hole flag 0): the even-odd rule of the polygon layer, not
// the flags, decides what is inside where rings overlap or nest. The counts
// must have passed countsFit. Writes out only on success; on an allocation
// failure releases the partial polygon and throws std::bad_alloc.
template <typename Count>
void convertRings(const tagPOINT* points, const Count* counts, std::int32_t n, gpc_polygon& out) {
    gpc_polygon polygon{0, nullptr, nullptr};
    GpcPolygonGuard guard(polygon);
    polygon.hole = gpcAllocArray<int>(static_cast<std::size_t>(n));
    polygon.contour = gpcAllocArray<gpc_vertex_list>(static_cast<std::size_t>(n));
    polygon.num_contours = n;
    const tagPOINT* next = points;
    for (std::int32_t i = 0; i < n; ++i) {
        const int count = static_cast<int>(counts[i]);
        gpc_vertex_list& contour = polygon.contour[i];
        contour.vertex = gpcAllocArray<gpc_vertex>(static_cast<std::size_t>(count));
        contour.num_vertices = count;
        for (int j = 0; j < count; ++j, ++next) {
            contour.vertex[j].x = static_cast<double>(next->x);  // exact
            contour.vertex[j].y = static_cast<double>(next->y);
        }
    }
    guard.release();
    out = polygon;
}

// Adds a non-negative amount to an output count, refusing a sum beyond the
// 32-bit range as the allocator would refuse the array behind it.
void addToCount(std::int32_t& count, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(count) + amount;
    if (sum > kMaxCount) throw std::bad_alloc();
    count = static_cast<std::int32_t>(sum);
}

// The result contours of the polygon layer, as emitContours reads them.
struct PolygonContours {
    const gpc_polygon& polygon;
    int size() const { return polygon.num_contours; }
    std::int64_t vertexCount(int i) const { return polygon.contour[i].num_vertices; }
    tagPOINT vertex(int i, std::int64_t j) const {
        const gpc_vertex& v = polygon.contour[i].vertex[j];
        return tagPOINT{KvClipper::roundToDevice(v.x), KvClipper::roundToDevice(v.y)};
    }
};

// The fast path's result contours, on the polygon layer's grid.
struct PathContours {
    const ClipperLib::Paths& paths;
    int size() const { return static_cast<int>(paths.size()); }
    std::int64_t vertexCount(int i) const { return static_cast<std::int64_t>(paths[i].size()); }
    tagPOINT vertex(int i, std::int64_t j) const {
        const ClipperLib::IntPoint& p = paths[i][static_cast<std::size_t>(j)];
        return tagPOINT{KvClipper::roundToDevice(static_cast<double>(p.X) / kGpcGridScale),
                        KvClipper::roundToDevice(static_cast<double>(p.Y) / kGpcGridScale)};
    }
};

// Emits every contour of at least 3 vertices of the result: the counts, the
// rounded vertices back to back, each array sized exactly. Outputs change
// only when something is emitted.
template <typename Contours>
void emitContours(const Contours& result, tagPOINT*& outPoints, std::int32_t*& outCounts,
                  std::int32_t& contourCount) {
    std::int64_t kept = 0;
    std::int64_t total = 0;
    for (int i = 0; i < result.size(); ++i) {
        const std::int64_t n = result.vertexCount(i);
        if (n < 3) continue;
        ++kept;
        total += n;
    }
    if (kept < 1 || total < 1) return;
    if (total > kMaxCount) throw std::bad_alloc();
    std::int32_t newCount = contourCount;
    addToCount(newCount, kept);
    std::unique_ptr<std::int32_t[]> counts(new std::int32_t[static_cast<std::size_t>(kept)]);
    std::unique_ptr<tagPOINT[]> pts(new tagPOINT[static_cast<std::size_t>(total)]);
    std::size_t c = 0;
    std::size_t p = 0;
    for (int i = 0; i < result.size(); ++i) {
        const std::int64_t n = result.vertexCount(i);
        if (n < 3) continue;
        counts[c++] = static_cast<std::int32_t>(n);
        for (std::int64_t j = 0; j < n; ++j, ++p) pts[p] = result.vertex(i, j);
    }
    outCounts = counts.release();
    outPoints = pts.release();
    contourCount = newCount;
}

// The fast path's result as a polygon of the polygon layer, as that layer
// would have handed it back (hole flags from the orientation). On an
// allocation failure releases the partial polygon and throws std::bad_alloc.
void toPolygon(const ClipperLib::Paths& paths, gpc_polygon& out) {
    if (paths.size() > static_cast<std::size_t>(kMaxCount)) throw std::bad_alloc();
    gpc_polygon polygon{0, nullptr, nullptr};
    GpcPolygonGuard guard(polygon);
    polygon.hole = gpcAllocArray<int>(paths.size());
    polygon.contour = gpcAllocArray<gpc_vertex_list>(paths.size());
    polygon.num_contours = static_cast<int>(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const ClipperLib::Path& path = paths[i];
        if (path.size() > static_cast<std::size_t>(kMaxCount)) throw std::bad_alloc();
        gpc_vertex_list& contour = polygon.contour[i];
        contour.vertex = gpcAllocArray<gpc_vertex>(path.size());
        contour.num_vertices = static_cast<int>(path.size());
        for (std::size_t j = 0; j < path.size(); ++j) {
            contour.vertex[j].x = static_cast<double>(path[j].X) / kGpcGridScale;
            contour.vertex[j].y = static_cast<double>(path[j].Y) / kGpcGridScale;
        }
        polygon.hole[i] = ClipperLib::Orientation(path) ? 0 : 1;
    }
    guard.release();
    out = polygon;
}

}  // namespace

KvClipper::KvClipper() : regionPolygon{0, nullptr, nullptr}, cut(new RegionCut) {}

KvClipper::~KvClipper() {
    releaseRegion();
    boundaries.clear();
}

void KvClipper::releaseRegion() { gpc_free_polygon(&regionPolygon); }

void KvClipper::regionChanged() {
    rebuildBoundaries();
    cut->build(regionPolygon);
}

void KvClipper::rebuildBoundaries() {
    boundaries.clear();
    if (regionPolygon.contour == nullptr || regionPolygon.num_contours < 1) return;
    // Only the first ring: polylines are clipped against it alone.
    std::unique_ptr<ClipBoundary> record(new ClipBoundary);
    if (!record->build(regionPolygon.contour[0])) return;
    // Once per region, so that every clipPolyline call finds it ready. A
    // ring too small to gain from it stays unindexed.
    record->buildIndex();
    boundaries.records.push_back(record.get());
    record.release();
    boundaries.present = true;
}

void KvClipper::setRegion(const tagPOINT* points, const std::uint32_t* counts,
                          std::uint32_t ringCount) {
    if (points == nullptr) {
        releaseRegion();
        regionChanged();
        return;
    }
    if (ringCount == 0 || counts == nullptr) return;  // nothing to replace it with

    const bool fits = ringCount <= kMaxCount && countsFit(counts, ringCount);
    releaseRegion();
    if (!fits) {
        // A count the store cannot hold is treated as a failed allocation:
        // no region rather than a truncated one.
        regionChanged();
        throw std::bad_alloc();
    }
    try {
        convertRings(points, counts, static_cast<std::int32_t>(ringCount), regionPolygon);
    } catch (...) {
        regionChanged();  // the store is empty: derived records must follow
        throw;
    }
    regionChanged();
}

bool KvClipper::clipPolygon(const tagPOINT* points, std::int32_t count, tagPOINT*& outPoints,
                            std::int32_t*& outCounts, std::int32_t& contourCount) const {
    if (points == nullptr || count < 0) return false;
    const std::int32_t counts[1] = {count};
    switch (cut->intersect(points, counts, 1)) {
        case RegionCut::Outcome::kEmpty:
            return false;
        case RegionCut::Outcome::kClipped:
            emitContours(PathContours{cut->result()}, outPoints, outCounts, contourCount);
            return true;
        case RegionCut::Outcome::kFallBack:
            break;
    }

    gpc_polygon result{0, nullptr, nullptr};
    GpcPolygonGuard resultGuard(result);
    if (!intersectWhole(points, counts, 1, result)) return false;
    emitContours(PolygonContours{result}, outPoints, outCounts, contourCount);
    return true;
}

bool KvClipper::intersectWhole(const tagPOINT* points, const std::int32_t* counts,
                               std::int32_t ringCount, gpc_polygon& result) const {
    gpc_polygon input{0, nullptr, nullptr};
    GpcPolygonGuard inputGuard(input);
    convertRings(points, counts, ringCount, input);
    // The layer only reads its operands; its interface is not const.
    gpc_polygon_clip(GPC_INT, const_cast<gpc_polygon*>(&regionPolygon), &input, &result);
    return result.num_contours > 0;
}

bool KvClipper::intersect(const tagPOINT* points, const std::int32_t* counts,
                          std::int32_t ringCount, gpc_polygon& result) const {
    switch (cut->intersect(points, counts, ringCount)) {
        case RegionCut::Outcome::kEmpty:
            return false;
        case RegionCut::Outcome::kClipped:
            toPolygon(cut->result(), result);
            return true;
        case RegionCut::Outcome::kFallBack:
            break;
    }
    return intersectWhole(points, counts, ringCount, result);
}

bool KvClipper::clipPolygonToTriangles(const tagPOINT* points, std::int32_t count,
                                       tagPOINT*& outTriPoints, std::int32_t& triangleCount) const {
    const std::int32_t counts[1] = {count};
    return clipRingsToTriangles(points, counts, 1, outTriPoints, triangleCount);
}

bool KvClipper::clipRingsToTriangles(const tagPOINT* points, const std::int32_t* counts,
                                     std::int32_t ringCount, tagPOINT*& outTriPoints,
                                     std::int32_t& triangleCount) const {
    if (points == nullptr || counts == nullptr || ringCount < 1) return false;
    if (!countsFit(counts, ringCount)) return false;

    gpc_tristrip strips{0, nullptr};
    GpcTristripGuard stripGuard(strips);
    {
        gpc_polygon result{0, nullptr, nullptr};
        GpcPolygonGuard resultGuard(result);
        if (!intersect(points, counts, ringCount, result)) return false;
        gpc_polygon_to_tristrip(&result, &strips);
    }
    if (strips.num_strips == 0) return false;

    std::int64_t triangles = 0;
    for (int i = 0; i < strips.num_strips; ++i) {
        const int n = strips.strip[i].num_vertices;
        if (n >= 3) triangles += n - 2;
    }
    if (triangles > 0) {
        if (triangles > kMaxCount / 3) throw std::bad_alloc();
        std::int32_t newCount = triangleCount;
        addToCount(newCount, triangles);
        std::unique_ptr<tagPOINT[]> pts(new tagPOINT[static_cast<std::size_t>(3 * triangles)]);
        std::size_t p = 0;
        for (int i = 0; i < strips.num_strips; ++i) {
            const gpc_vertex_list& strip = strips.strip[i];
            // Vertex order is not alternated along a strip: consecutive
            // triangles of one strip have opposite windings.
            for (int k = 0; k + 2 < strip.num_vertices; ++k) {
                for (int v = k; v < k + 3; ++v)
                    pts[p++] = tagPOINT{roundTriangleVertex(strip.vertex[v].x),
                                        roundTriangleVertex(strip.vertex[v].y)};
            }
        }
        outTriPoints = pts.release();
        triangleCount = newCount;
    }
    return true;
}

std::int32_t KvClipper::roundToDevice(double v) {
    const double sum = v >= 0.0 ? v + 0.5 : v - 0.5;
    if (sum > 2147483647.0) return INT32_MAX;
    return truncToInt32(sum);  // INT32_MIN below the range and for NaN
}

std::int32_t KvClipper::roundTriangleVertex(double v) { return roundToDevice(v); }
