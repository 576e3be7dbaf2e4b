// Memory stability under a long session: a 1,000-vertex region set and
// replaced 10,000 times through the clip renderer, with clipping between
// replacements (points every time; polygons in both output forms, a
// polyline and a recorded path now and then). The sanitizer build runs it under LeakSanitizer,
// which reports any block lost on the way; here the heap in use must come back to where it was.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/CGrPolygonRegion.h"
#include "host/CountingRenderer.h"
#include "render/KvGrClipRenderer.h"

namespace {

// A star of n vertices around (cx, cy) whose radius alternates between r
// and r / 2.
std::vector<tagPOINT> star(int n, double cx, double cy, double r) {
    std::vector<tagPOINT> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        const double radius = i % 2 ? r / 2 : r;
        ring.push_back({static_cast<std::int32_t>(std::lround(cx + radius * std::cos(a))),
                        static_cast<std::int32_t>(std::lround(cy + radius * std::sin(a)))});
    }
    return ring;
}

TEST(RegionSoak, ReplacingALargeRegionKeepsTheHeapFlat) {
    constexpr int kVertices = 1000;
    constexpr int kReplacements = 10000;
    CGrPolygonRegion regions[2];
    regions[0].addRing(star(kVertices, 0, 0, 10000));
    regions[1].addRing(star(kVertices, 500, -300, 8000));
    const std::vector<tagPOINT> polygon = {{-2000, -2000}, {2000, -1500}, {0, 3000}};
    const std::vector<tagPOINT> polyline = {{-20000, 0}, {0, 0}, {0, 20000}};

    CountingRenderer next;
    KvGrClipRenderer clip(&next);
    // Every gap between replacements clips a point (a zero-length polyline
    // against the ring); every 100th also a polygon in both forms, a
    // polyline and a recorded path, which cost a millisecond or more each
    // against 1,000 vertices.
    auto cycle = [&](int i) {
        clip.setClipRgn(&regions[i % 2]);
        clip.pointOut(tagPOINT{i % 100, 0});
        if (i % 100 != 0) return;
        for (const bool triangles : {false, true}) {
            next.triangles = triangles;
            clip.polygonOut(polygon.data(), 3, true);
        }
        clip.polylineOut(polyline.data(), 3);
        clip.beginPath();
        clip.polylineOut(polygon.data(), 3);
        clip.fillPath();
    };

    for (int i = 0; i < 200; ++i) cycle(i);  // the allocator settles first
    const std::size_t before = mallinfo2().uordblks;
    const long receivedBefore = next.received;
    for (int i = 0; i < kReplacements; ++i) cycle(i);
    // Everything was clipped and sent each time, not skipped.
    EXPECT_GE(next.received - receivedBefore, kReplacements);
    // A region, a clip result or a path buffer lost per cycle would add at
    // least tens of kilobytes here; the path buffers' one block may remain.
    EXPECT_LE(mallinfo2().uordblks, before + 4096);
}

}  // namespace
