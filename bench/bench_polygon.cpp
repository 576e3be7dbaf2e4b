// polygonOut through the clip renderer, in contour and triangle form,
// against the same intersection done by raw Clipper 6 and by Boost.Geometry
// on the same integer inputs.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <string>

#include "BenchShapes.h"
#include "host/CGrPolygonRegion.h"
#include "host/CountingRenderer.h"
#include "render/KvClipRender.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

enum Shape { kSmooth, kSpiky };

constexpr double kRadius = 100000.0;

bench::IRing regionRing(int n, Shape s) {
    if (n == 4) return bench::square(0, 0, kRadius * 0.8);
    return s == kSmooth ? bench::wavyCircle(n, 0, 0, kRadius) : bench::zigzagStar(n, 0, 0, kRadius);
}

bench::IRing subjectRing(int n, Shape s) {
    if (n == 4) return bench::square(25000, 15000, kRadius);
    return s == kSmooth ? bench::wavyCircle(n, 25000, 15000, kRadius)
                        : bench::zigzagStar(n, 25000, 15000, kRadius);
}

struct Inputs {
    bench::IRing region, subject;
};

Inputs inputs(const benchmark::State& st) {
    const Shape s = static_cast<Shape>(st.range(2));
    return {regionRing(static_cast<int>(st.range(0)), s),
            subjectRing(static_cast<int>(st.range(1)), s)};
}

void label(benchmark::State& st) {
    st.SetLabel(std::string(st.range(2) == kSmooth ? "smooth" : "spiky") + " region " +
                std::to_string(st.range(0)) + " subject " + std::to_string(st.range(1)));
}

std::vector<tagPOINT> devicePoints(const bench::IRing& r) {
    std::vector<tagPOINT> out;
    out.reserve(r.size());
    for (const auto& v : r) out.push_back(tagPOINT{v.x, v.y});
    return out;
}

void runOurs(benchmark::State& st, bool triangles) {
    const Inputs in = inputs(st);
    CountingRenderer sink;
    sink.triangles = triangles;
    KvGrRenderer* clip = nullptr;
    CreateRender(&clip, &sink);
    CGrPolygonRegion region;
    region.addRing(devicePoints(in.region));
    clip->setClipRgn(&region);
    const std::vector<tagPOINT> pts = devicePoints(in.subject);
    for (auto _ : st) {
        benchmark::DoNotOptimize(clip->polygonOut(pts.data(), static_cast<long>(pts.size()), true));
    }
    st.counters["out_vertices"] =
        benchmark::Counter(static_cast<double>(sink.vertices) / st.iterations());
    ReleaseRender(clip);
    label(st);
}

void BM_OursContours(benchmark::State& st) { runOurs(st, false); }
void BM_OursTriangles(benchmark::State& st) { runOurs(st, true); }

ClipperLib::Path clipperPath(const bench::IRing& r) {
    ClipperLib::Path p;
    p.reserve(r.size());
    for (const auto& v : r) p.emplace_back(v.x, v.y);
    return p;
}

void BM_RawClipper(benchmark::State& st) {
    const Inputs in = inputs(st);
    long vertices = 0;
    for (auto _ : st) {
        // The conversion is part of the work, as it is for our layer.
        ClipperLib::Clipper c;
        c.AddPath(clipperPath(in.region), ClipperLib::ptSubject, true);
        c.AddPath(clipperPath(in.subject), ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        for (const auto& p : out) vertices += static_cast<long>(p.size());
        benchmark::DoNotOptimize(out);
    }
    st.counters["out_vertices"] =
        benchmark::Counter(static_cast<double>(vertices) / st.iterations());
    label(st);
}

BPolygon boostPolygon(const bench::IRing& r) {
    BPolygon p;
    for (const auto& v : r) bg::append(p.outer(), BPoint(v.x, v.y));
    bg::correct(p);  // orientation and closing: Boost needs valid input
    return p;
}

void BM_BoostGeometry(benchmark::State& st) {
    const Inputs in = inputs(st);
    const BPolygon region = boostPolygon(in.region), subject = boostPolygon(in.subject);
    long vertices = 0;
    for (auto _ : st) {
        BMulti out;
        bg::intersection(region, subject, out);
        for (const auto& p : out) vertices += static_cast<long>(p.outer().size());
        benchmark::DoNotOptimize(out);
    }
    st.counters["out_vertices"] =
        benchmark::Counter(static_cast<double>(vertices) / st.iterations());
    label(st);
}

void cases(benchmark::internal::Benchmark* b) {
    for (int shape : {kSmooth, kSpiky})
        for (int region : {4, 1000})
            for (int subject : {4, 100, 10000}) b->Args({region, subject, shape});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_OursContours)->Apply(cases);
BENCHMARK(BM_OursTriangles)->Apply(cases);
BENCHMARK(BM_RawClipper)->Apply(cases);
BENCHMARK(BM_BoostGeometry)->Apply(cases);

}  // namespace

BENCHMARK_MAIN();
