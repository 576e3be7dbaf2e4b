#include "clip/KvClipper.h"

#include <cstdint>
#include <memory>
#include <new>

#include "clip/GpcAlloc.h"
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

}  // namespace

KvClipper::KvClipper() : regionPolygon{0, nullptr, nullptr} {}

KvClipper::~KvClipper() {
    releaseRegion();
    boundaries.clear();
}

void KvClipper::releaseRegion() { gpc_free_polygon(&regionPolygon); }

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
        rebuildBoundaries();
        return;
    }
    if (ringCount == 0 || counts == nullptr) return;  // nothing to replace it with

    const bool fits = ringCount <= kMaxCount && countsFit(counts, ringCount);
    releaseRegion();
    if (!fits) {
        // A count the store cannot hold is treated as a failed allocation:
        // no region rather than a truncated one.
        rebuildBoundaries();
        throw std::bad_alloc();
    }
    try {
        convertRings(points, counts, static_cast<std::int32_t>(ringCount), regionPolygon);
    } catch (...) {
        rebuildBoundaries();  // the store is empty: derived records must follow
        throw;
    }
    rebuildBoundaries();
}

bool KvClipper::clipPolygon(const tagPOINT* points, std::int32_t count, tagPOINT*& outPoints,
                            std::int32_t*& outCounts, std::int32_t& contourCount) const {
    if (points == nullptr || count < 0) return false;

    gpc_polygon result{0, nullptr, nullptr};
    GpcPolygonGuard resultGuard(result);
    {
        gpc_polygon input{0, nullptr, nullptr};
        GpcPolygonGuard inputGuard(input);
        const std::int32_t counts[1] = {count};
        convertRings(points, counts, 1, input);
        // The layer only reads its operands; its interface is not const.
        gpc_polygon_clip(GPC_INT, const_cast<gpc_polygon*>(&regionPolygon), &input, &result);
    }
    if (result.num_contours == 0) return false;

    std::int64_t kept = 0;
    std::int64_t total = 0;
    for (int i = 0; i < result.num_contours; ++i) {
        const int n = result.contour[i].num_vertices;
        if (n < 3) continue;
        ++kept;
        total += n;
    }
    if (kept >= 1 && total >= 1) {
        if (total > kMaxCount) throw std::bad_alloc();
        std::int32_t newCount = contourCount;
        addToCount(newCount, kept);
        std::unique_ptr<std::int32_t[]> counts(new std::int32_t[static_cast<std::size_t>(kept)]);
        std::unique_ptr<tagPOINT[]> pts(new tagPOINT[static_cast<std::size_t>(total)]);
        std::size_t c = 0;
        std::size_t p = 0;
        for (int i = 0; i < result.num_contours; ++i) {
            const gpc_vertex_list& contour = result.contour[i];
            if (contour.num_vertices < 3) continue;
            counts[c++] = contour.num_vertices;
            for (int j = 0; j < contour.num_vertices; ++j, ++p)
                pts[p] = tagPOINT{roundToDevice(contour.vertex[j].x),
                                  roundToDevice(contour.vertex[j].y)};
        }
        outCounts = counts.release();
        outPoints = pts.release();
        contourCount = newCount;
    }
    return true;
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
        {
            gpc_polygon input{0, nullptr, nullptr};
            GpcPolygonGuard inputGuard(input);
            convertRings(points, counts, ringCount, input);
            gpc_polygon_clip(GPC_INT, const_cast<gpc_polygon*>(&regionPolygon), &input, &result);
        }
        if (result.num_contours == 0) return false;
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
