// Peak resident memory of a long session: 100,000 cycles of replacing a
// 1,000-vertex region through the clip renderer and clipping between
// replacements (a point every time; polygons in both forms, a polyline and
// a recorded path every 100th cycle). Prints the process's peak and current
// resident size and the heap in use before and after; a leak or a growing
// cache shows as a difference. Not a timed benchmark: run it as it is
// (`build/bench/bench/bench_memory [cycles]`).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchShapes.h"
#include "host/CGrPolygonRegion.h"
#include "host/CountingRenderer.h"
#include "render/KvGrClipRenderer.h"

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long statusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

void report(const char* when, long cycles) {
    std::printf("%-7s %7ld cycles: peak RSS %6ld kB, RSS %6ld kB, heap in use %9zu bytes\n", when,
                cycles, statusKb("VmHWM"), statusKb("VmRSS"), mallinfo2().uordblks);
}

CGrPolygonRegion regionOf(const bench::IRing& ring) {
    std::vector<tagPOINT> points;
    for (const bench::IPoint& p : ring) points.push_back({p.x, p.y});
    CGrPolygonRegion region;
    region.addRing(points);
    return region;
}

}  // namespace

int main(int argc, char** argv) {
    const long cycles = argc > 1 ? std::atol(argv[1]) : 100000;
    constexpr long kWarmUp = 1000;
    CGrPolygonRegion regions[2] = {regionOf(bench::zigzagStar(1000, 0, 0, 10000)),
                                   regionOf(bench::wavyCircle(1000, 500, -300, 8000))};
    const std::vector<tagPOINT> polygon = {{-2000, -2000}, {2000, -1500}, {0, 3000}};
    const std::vector<tagPOINT> polyline = {{-20000, 0}, {0, 0}, {0, 20000}};

    CountingRenderer next;
    KvGrClipRenderer clip(&next);
    auto cycle = [&](long i) {
        clip.setClipRgn(&regions[i % 2]);
        clip.pointOut(tagPOINT{static_cast<std::int32_t>(i % 100), 0});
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

    std::printf("bench_memory: a 1000-vertex region replaced and clipped against per cycle\n");
    report("start", 0);
    for (long i = 0; i < kWarmUp; ++i) cycle(i);
    report("before", kWarmUp);
    for (long i = 0; i < cycles; ++i) cycle(i);
    report("after", kWarmUp + cycles);
    std::printf("outputs received by the next renderer: %ld\n", next.received);
    return 0;
}
