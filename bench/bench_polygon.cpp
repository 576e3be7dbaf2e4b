// polygonOut through the clip renderer, in contour and triangle form,
// against the same intersection done by raw Clipper 6 and by Boost.Geometry
// on the same integer inputs.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <random>
#include <string>
#include <vector>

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

// Region arguments besides a vertex count: ten disjoint rings of a hundred
// vertices each.
constexpr int kTenRings = 10;
constexpr int kRingsOf = 100;
// Subject argument besides a vertex count: a 6-vertex polygon whose box is
// about 1% of the region's box.
constexpr int kSmallSubject = 1;
constexpr int kSmallVertices = 6;
constexpr double kSmallRadius = 0.1 * kRadius;
// The stream: many small polygons (4 to 8 vertices, a few percent of the
// region's width) spread over the region's box.
constexpr int kStreamLength = 10000;
constexpr double kStreamRadiusMin = 0.02 * kRadius, kStreamRadiusMax = 0.05 * kRadius;

bench::IRing shaped(int n, double cx, double cy, double r, Shape s) {
    return s == kSmooth ? bench::wavyCircle(n, cx, cy, r) : bench::zigzagStar(n, cx, cy, r);
}

// The region's rings.
std::vector<bench::IRing> regionRings(int kind, Shape s) {
    if (kind == 4) return {bench::square(0, 0, kRadius * 0.8)};
    if (kind != kTenRings) return {shaped(kind, 0, 0, kRadius, s)};
    std::vector<bench::IRing> rings;  // a 5 x 2 grid over the same box, apart
    for (int i = 0; i < kTenRings; ++i)
        rings.push_back(shaped(kRingsOf, -0.8 * kRadius + 0.4 * kRadius * (i % 5),
                               i < 5 ? -0.45 * kRadius : 0.45 * kRadius, 0.19 * kRadius, s));
    return rings;
}

bench::IRing subjectRing(int n, Shape s) {
    if (n == 4) return bench::square(25000, 15000, kRadius);
    if (n == kSmallSubject) return shaped(kSmallVertices, 30000, 20000, kSmallRadius, s);
    return shaped(n, 25000, 15000, kRadius, s);
}

// The stream's polygons: random convex-ish stars, the same for every peer.
std::vector<bench::IRing> streamRings() {
    std::mt19937 gen(18);
    std::uniform_real_distribution<double> at(-kRadius, kRadius);
    std::uniform_real_distribution<double> radius(kStreamRadiusMin, kStreamRadiusMax);
    std::uniform_int_distribution<int> count(4, 8);
    std::vector<bench::IRing> rings;
    for (int i = 0; i < kStreamLength; ++i) {
        const int n = count(gen);
        const double cx = at(gen), cy = at(gen), r = radius(gen);
        rings.push_back(bench::wavyCircle(n, cx, cy, r));
    }
    return rings;
}

struct Inputs {
    std::vector<bench::IRing> region;
    std::vector<bench::IRing> subjects;  // one, or the stream
};

constexpr int kStream = -1;  // subject argument: the stream

Inputs inputs(const benchmark::State& st) {
    const Shape s = static_cast<Shape>(st.range(2));
    const int subject = static_cast<int>(st.range(1));
    return {
        regionRings(static_cast<int>(st.range(0)), s),
        subject == kStream ? streamRings() : std::vector<bench::IRing>{subjectRing(subject, s)}};
}

std::string sizeName(std::int64_t v, const char* what) {
    if (v == kStream) return "stream of " + std::to_string(kStreamLength);
    if (v == kSmallSubject) return "small";
    if (v == kTenRings && std::string(what) == "region") return "10x100";
    return std::to_string(v);
}

void label(benchmark::State& st) {
    st.SetLabel(std::string(st.range(2) == kSmooth ? "smooth" : "spiky") + " region " +
                sizeName(st.range(0), "region") + " subject " + sizeName(st.range(1), "subject"));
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
    for (const bench::IRing& ring : in.region) region.addRing(devicePoints(ring));
    clip->setClipRgn(&region);
    std::vector<std::vector<tagPOINT>> subjects;
    for (const bench::IRing& ring : in.subjects) subjects.push_back(devicePoints(ring));
    for (auto _ : st) {
        for (const std::vector<tagPOINT>& pts : subjects)
            benchmark::DoNotOptimize(
                clip->polygonOut(pts.data(), static_cast<long>(pts.size()), true));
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
        for (const bench::IRing& subject : in.subjects) {
            // The conversion is part of the work, as it is for our layer.
            ClipperLib::Clipper c;
            for (const bench::IRing& ring : in.region)
                c.AddPath(clipperPath(ring), ClipperLib::ptSubject, true);
            c.AddPath(clipperPath(subject), ClipperLib::ptClip, true);
            ClipperLib::Paths out;
            c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftEvenOdd,
                      ClipperLib::pftEvenOdd);
            for (const auto& p : out) vertices += static_cast<long>(p.size());
            benchmark::DoNotOptimize(out);
        }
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
    BMulti region;  // the rings are disjoint: a valid multi-polygon
    for (const bench::IRing& ring : in.region) region.push_back(boostPolygon(ring));
    std::vector<BPolygon> subjects;
    for (const bench::IRing& ring : in.subjects) subjects.push_back(boostPolygon(ring));
    long vertices = 0;
    for (auto _ : st) {
        for (const BPolygon& subject : subjects) {
            BMulti out;
            bg::intersection(region, subject, out);
            for (const auto& p : out) vertices += static_cast<long>(p.outer().size());
            benchmark::DoNotOptimize(out);
        }
    }
    st.counters["out_vertices"] =
        benchmark::Counter(static_cast<double>(vertices) / st.iterations());
    label(st);
}

// Boost.Geometry on a spiky 1,000-vertex region against the spiky
// 10,000-vertex subject takes about 19 minutes a call: left out.
bool tooSlowForBoost(int region, int subject, int shape) {
    return shape == kSpiky && region != 4 && subject == 10000;
}

void addCases(benchmark::internal::Benchmark* b, bool boost) {
    for (int shape : {kSmooth, kSpiky})
        for (int region : {4, 1000, kTenRings})
            for (int subject : {4, 100, 10000, kSmallSubject})
                if (!boost || !tooSlowForBoost(region, subject, shape))
                    b->Args({region, subject, shape});
    for (int shape : {kSmooth, kSpiky}) b->Args({1000, kStream, shape});
    b->Unit(benchmark::kMicrosecond);
}

void cases(benchmark::internal::Benchmark* b) { addCases(b, false); }
void boostCases(benchmark::internal::Benchmark* b) { addCases(b, true); }

BENCHMARK(BM_OursContours)->Apply(cases);
BENCHMARK(BM_OursTriangles)->Apply(cases);
BENCHMARK(BM_RawClipper)->Apply(cases);
BENCHMARK(BM_BoostGeometry)->Apply(boostCases);

}  // namespace

BENCHMARK_MAIN();
