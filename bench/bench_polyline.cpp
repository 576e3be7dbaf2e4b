// Polyline clipping against large concave rings, and the inside test alone:
// our indexed clipper and the straightforward reference side by side with
// Boost.Geometry, Clipper 6 and GEOS on the same integer inputs. Every peer's
// inside length (or inside count) is checked against Boost's (or ours)
// outside the timed loops; a disagreement fails the case.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchShapes.h"
#include "clip/KvClipper.h"
#include "clip/OutlineIndex.h"
#include "geo/curves/CPolyLine.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BLine = bg::model::linestring<BPoint>;
using BLines = bg::model::multi_linestring<BLine>;

// Size of the ring; the walk's step bound is 4% of it.
constexpr double kRadius = 1e6;
// Per-axis bound of each random-walk step.
constexpr double kStep = 4e4;

// ---- Inputs ----

bench::IRing ring(int edges) { return bench::noisyStar(edges, kRadius, 7); }

// A random walk with steps uniform in [-kStep, kStep] per axis, clamped to
// the ring's box.
std::vector<tagPOINT> walk(int segments, const bench::IRing& r) {
    // Bounding box of the ring, started from its first vertex.
    std::int32_t x0 = r[0].x, x1 = r[0].x, y0 = r[0].y, y1 = r[0].y;
    for (const auto& p : r) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Fixed seed: for a given ring box and segment count the walk is the same for every peer,
    // which the Boost length cache relies on.
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> step(-kStep, kStep);
    std::vector<tagPOINT> out;
    // Starts at the box centre; clamping keeps the walk inside the box, but since the ring is
    // concave the walk still enters and leaves the region many times.
    double x = 0.5 * (x0 + x1), y = 0.5 * (y0 + y1);
    out.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    for (int i = 0; i < segments; ++i) {
        x = std::clamp(x + step(gen), static_cast<double>(x0), static_cast<double>(x1));
        y = std::clamp(y + step(gen), static_cast<double>(y0), static_cast<double>(y1));
        out.push_back(
            {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))});
    }
    // Holds segments + 1 points.
    return out;
}

std::vector<tagPOINT> devicePoints(const bench::IRing& r) {
    std::vector<tagPOINT> out;
    for (const auto& v : r) out.push_back(tagPOINT{v.x, v.y});
    return out;
}

// One line-clipping case; edges and segments also key the cached Boost length.
struct Case {
    int edges, segments;
    bench::IRing region;
    std::vector<tagPOINT> line;
};

Case inputs(const benchmark::State& st) {
    // range(0) is the ring's edge count and range(1) the walk's segment count, the order
    // registerAll passes to Args.
    Case c{static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), {}, {}};
    c.region = ring(c.edges);
    c.line = walk(c.segments, c.region);
    return c;
}

BPolygon boostPolygon(const bench::IRing& r) {
    BPolygon p;
    for (const auto& v : r) bg::append(p.outer(), BPoint(v.x, v.y));
    // correct fixes the ring's orientation and closes it, as Boost's intersection expects.
    bg::correct(p);
    return p;
}

BLine boostLine(const std::vector<tagPOINT>& l) {
    BLine out;
    for (const auto& p : l) bg::append(out, BPoint(p.x, p.y));
    return out;
}

// ---- Agreement ----

// Boost's inside length for a case, computed once: the yardstick.
double boostLength(const Case& c) {
    // Keyed by (edges, segments): the first peer to finish a case pays for Boost's intersection,
    // after its own timed loop, and every later peer reuses the number.
    static std::map<std::pair<int, int>, double> known;
    const auto key = std::make_pair(c.edges, c.segments);
    const auto it = known.find(key);
    if (it != known.end()) return it->second;
    BLines out;
    bg::intersection(boostLine(c.line), boostPolygon(c.region), out);
    return known[key] = bg::length(out);
}

// Rounded pieces (ours, Clipper's): each piece end may move by up to half a
// unit per axis.
void checkLength(benchmark::State& st, const Case& c, double length, double pieces) {
    const double expected = boostLength(c);
    // Set before the check, so a failed case still reports the length it found.
    st.counters["inside_len"] = length;
    // Allowed gap: 1e-7 relative, 1e-6 absolute, plus 1.5 per piece, since each of a piece's two
    // ends can move by up to sqrt(0.5) ≈ 0.71. For 200 pieces and an expected 1e7 that is 1 + 300
    // units. Boost and GEOS pass 0 pieces and get only the first two terms.
    if (std::fabs(length - expected) > 1e-7 * expected + 1.5 * pieces + 1e-6)
        st.SkipWithError(("inside length " + std::to_string(length) + " against Boost's " +
                          std::to_string(expected))
                             .c_str());
}

void label(benchmark::State& st, const Case& c) {
    st.SetLabel("edges " + std::to_string(c.edges) + " segments " + std::to_string(c.segments));
}

// The output is flat: counts[i] points for piece i, stored back to back. The inner loop walks
// counts[i] - 1 segments and the outer increment steps past the piece's last point, so no segment
// joins two pieces; for counts {3, 2} it sums p0-p1, p1-p2, then p3-p4.
double piecesLength(const tagPOINT* p, const std::int32_t* counts, std::int32_t n) {
    double length = 0.0;
    for (std::int32_t i = 0; i < n; ++i, ++p)
        for (std::int32_t j = 1; j < counts[i]; ++j, ++p)
            length += std::hypot(static_cast<double>(p[1].x) - p[0].x,
                                 static_cast<double>(p[1].y) - p[0].y);
    return length;
}

// ---- Polyline clipping ----

template <typename Clip>
void runKv(benchmark::State& st, Clip&& clip) {
    const Case c = inputs(st);
    KvClipper clipper;
    // The region is one ring: setRegion gets its points, a one-entry count array and a ring count
    // of 1. Setting it before the loop keeps region setup out of the timing; BM_OursSetRegion
    // measures it.
    const std::vector<tagPOINT> region = devicePoints(c.region);
    const std::uint32_t n = static_cast<std::uint32_t>(region.size());
    clipper.setRegion(region.data(), &n, 1);
    double length = 0.0;
    std::int32_t pieces = 0;
    for (auto _ : st) {
        // The clip call fills out and counts; this loop owns them and frees them with delete[] on
        // each iteration.
        tagPOINT* out = nullptr;
        std::int32_t* counts = nullptr;
        std::int32_t k = 0;
        clip(clipper, c.line, out, counts, k);
        // Measuring and freeing the output are left out of the timing; length and pieces keep only
        // the last iteration's values, and those are what gets checked.
        st.PauseTiming();
        length = piecesLength(out, counts, k);
        pieces = k;
        delete[] out;
        delete[] counts;
        st.ResumeTiming();
    }
    st.counters["pieces"] = pieces;
    checkLength(st, c, length, pieces);
    label(st, c);
}

void BM_Ours(benchmark::State& st) {
    runKv(st, [](const KvClipper& k, const std::vector<tagPOINT>& l, tagPOINT*& p, std::int32_t*& c,
                 std::int32_t& n) {
        // The indexed clipper, called on a const KvClipper, so one region serves every iteration.
        k.clipPolyline(l.data(), static_cast<std::int32_t>(l.size()), p, c, n);
    });
}

void BM_Reference(benchmark::State& st) {
    runKv(st, [](const KvClipper& k, const std::vector<tagPOINT>& l, tagPOINT*& p, std::int32_t*& c,
                 std::int32_t& n) {
        // The reference routine gets the same boundary set as BM_Ours and returns the same flat
        // layout, so piecesLength measures both alike.
        KvClipper::clipPolylineReference(k.boundarySet(), l.data(),
                                         static_cast<std::int32_t>(l.size()), p, c, n);
    });
}

void BM_BoostGeometry(benchmark::State& st) {
    const Case c = inputs(st);
    // The conversion to Boost types is done once, outside the timed loop.
    const BPolygon region = boostPolygon(c.region);
    const BLine line = boostLine(c.line);
    double length = 0.0;
    for (auto _ : st) {
        BLines out;
        bg::intersection(line, region, out);
        st.PauseTiming();
        length = bg::length(out);
        st.ResumeTiming();
    }
    // Boost works in doubles and does not round its crossings, so no per-piece slack is given.
    checkLength(st, c, length, 0);
    label(st, c);
}

void BM_Clipper(benchmark::State& st) {
    const Case c = inputs(st);
    ClipperLib::Path region, line;
    for (const auto& v : c.region) region.emplace_back(v.x, v.y);
    for (const auto& v : c.line) line.emplace_back(v.x, v.y);
    double length = 0.0, pieces = 0.0;
    for (auto _ : st) {
        // The Clipper object and its edge setup are rebuilt and timed on every iteration.
        ClipperLib::Clipper clipper;
        // Open subject, closed clip: Clipper 6 returns clipped open paths only through a PolyTree,
        // hence the tree and OpenPathsFromPolyTree.
        clipper.AddPath(line, ClipperLib::ptSubject, false);
        clipper.AddPath(region, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd,
                        ClipperLib::pftEvenOdd);
        st.PauseTiming();
        ClipperLib::Paths open;
        ClipperLib::OpenPathsFromPolyTree(tree, open);
        length = 0.0;
        pieces = static_cast<double>(open.size());
        for (const auto& p : open)
            for (std::size_t i = 1; i < p.size(); ++i)
                length += std::hypot(static_cast<double>(p[i].X - p[i - 1].X),
                                     static_cast<double>(p[i].Y - p[i - 1].Y));
        st.ResumeTiming();
    }
    // Clipper rounds its crossings to whole units, as we do.
    checkLength(st, c, length, pieces);
    label(st, c);
}

// GEOS geometries of a ring and a line, released at the end of the scope.
struct Geos {
    // The context is created with the struct, and every geometry in owned belongs to it.
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> owned;
    ~Geos() {
        // Geometries are destroyed before the context is finished, since the context must outlive
        // them.
        for (GEOSGeometry* g : owned) GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    }
    GEOSCoordSequence* sequence(const std::vector<std::pair<double, double>>& pts) {
        // Two-dimensional sequence; its ownership passes to the ring or line built from it.
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size()), 2);
        for (std::size_t i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), pts[i].first, pts[i].second);
        return s;
    }
    // Only the outermost geometry is kept: the polygon owns its ring, which owns its sequence, so
    // destroying the polygon frees all three.
    GEOSGeometry* keep(GEOSGeometry* g) {
        owned.push_back(g);
        return g;
    }
    GEOSGeometry* polygon(const bench::IRing& r) {
        std::vector<std::pair<double, double>> pts;
        for (const auto& v : r) pts.emplace_back(v.x, v.y);
        // GEOS linear rings must be closed, so the first point is repeated; line leaves its points
        // open.
        pts.push_back(pts.front());
        return keep(
            GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, sequence(pts)), nullptr, 0));
    }
    GEOSGeometry* line(const std::vector<tagPOINT>& l) {
        std::vector<std::pair<double, double>> pts;
        for (const auto& v : l) pts.emplace_back(v.x, v.y);
        return keep(GEOSGeom_createLineString_r(h, sequence(pts)));
    }
};

void BM_Geos(benchmark::State& st) {
    const Case c = inputs(st);
    Geos g;
    GEOSGeometry* region = g.polygon(c.region);
    GEOSGeometry* line = g.line(c.line);
    double length = 0.0;
    for (auto _ : st) {
        // Each call allocates a new result geometry, which is freed untimed below; only the
        // intersection is timed.
        GEOSGeometry* out = GEOSIntersection_r(g.h, line, region);
        st.PauseTiming();
        // Writes the summed length of all inside pieces.
        GEOSLength_r(g.h, out, &length);
        GEOSGeom_destroy_r(g.h, out);
        st.ResumeTiming();
    }
    checkLength(st, c, length, 0);
    label(st, c);
}

// The cost of setting the region, the index included.
void BM_OursSetRegion(benchmark::State& st) {
    const std::vector<tagPOINT> region = devicePoints(ring(static_cast<int>(st.range(0))));
    const std::uint32_t n = static_cast<std::uint32_t>(region.size());
    for (auto _ : st) {
        // The clipper is made and destroyed inside the loop, so construction, setRegion and
        // teardown are all timed.
        KvClipper clipper;
        clipper.setRegion(region.data(), &n, 1);
        // Reading boundarySet().present after setRegion keeps the work from being discarded.
        benchmark::DoNotOptimize(clipper.boundarySet().present);
    }
    // The label gives the ring's actual point count.
    st.SetLabel("edges " + std::to_string(region.size()));
}

// Slow peers: pair count (edges x segments) from which a case runs once,
// and above which it is skipped (0: never).
struct Caps {
    // Pair count at or above which a case is limited to a single iteration; 0 turns this off.
    double once;
    // Pair count above which a case is not registered; 0 turns this off.
    double skip;
};

// ---- The inside test ----

constexpr int kProbes = 1000000;

struct PointCase {
    bench::IRing region;
    // Ends with a repeat of the first vertex (see pointInputs), unlike region.
    CPolyLine outline;  // closed
    std::vector<C3Point> probes;
};

PointCase pointInputs(int edges) {
    PointCase c;
    c.region = ring(edges);
    // HUGE_VAL starting bounds let the first vertex replace them.
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const auto& v : c.region) {
        c.outline.Add(C3Point(v.x, v.y, 0.0));
        x0 = std::min<double>(x0, v.x);
        x1 = std::max<double>(x1, v.x);
        y0 = std::min<double>(y0, v.y);
        y1 = std::max<double>(y1, v.y);
    }
    c.outline.Add(C3Point(c.region[0].x, c.region[0].y, 0.0));
    // Fixed seed: for a given edge count every peer, and expectedInside, sees the same million
    // probes spread over the ring's box.
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> ux(x0, x1), uy(y0, y1);
    c.probes.reserve(kProbes);
    for (int i = 0; i < kProbes; ++i) c.probes.emplace_back(ux(gen), uy(gen), 0.0);
    return c;
}

// The textbook crossing loop (no tolerance, no vertex rules).
long textbookInside(const PointCase& c) {
    // Coordinates are copied into plain arrays on every call, so BM_PointTextbookLoop times the
    // copy as well.
    std::vector<double> xs, ys;
    for (const auto& v : c.region) {
        xs.push_back(v.x);
        ys.push_back(v.y);
    }
    const std::size_t n = xs.size();
    long inside = 0;
    for (const C3Point& q : c.probes) {
        bool in = false;
        // j trails i, so the pairs (n-1, 0), (0, 1), ... visit each edge once, the closing one
        // first. An edge counts only when it straddles the probe's y, which also keeps ys[j] -
        // ys[i] nonzero; the state flips for each such edge to the probe's right, so an odd count
        // means inside.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++)
            if ((ys[i] > q.y) != (ys[j] > q.y) &&
                q.x < (xs[j] - xs[i]) * (q.y - ys[i]) / (ys[j] - ys[i]) + xs[i])
                in = !in;
        inside += in ? 1 : 0;
    }
    return inside;
}

// Inside counts of the textbook loop, the yardstick.
long expectedInside(int edges) {
    // Cached per edge count, so the yardstick pass runs once, after the first point case's timed
    // loop, and is never timed.
    static std::map<int, long> known;
    const auto it = known.find(edges);
    if (it != known.end()) return it->second;
    return known[edges] = textbookInside(pointInputs(edges));
}

// Random probes almost never lie on the outline, so boundary rules do not
// matter: every count must be the textbook loop's.
void checkInside(benchmark::State& st, int edges, long inside) {
    st.counters["inside"] = static_cast<double>(inside);
    // Items are probes tested, so per-probe rates compare across peers.
    st.SetItemsProcessed(st.iterations() * kProbes);
    st.SetLabel("edges " + std::to_string(edges));
    const long expected = expectedInside(edges);
    if (inside != expected)
        st.SkipWithError(
            ("inside count " + std::to_string(inside) + " against " + std::to_string(expected))
                .c_str());
}

void BM_PointOursIndexed(benchmark::State& st) {
    const int edges = static_cast<int>(st.range(0));
    const PointCase c = pointInputs(edges);
    OutlineIndex index;
    // Built once, untimed, from the same outline later passed to containsPoint; the index and that
    // outline must match.
    index.build(c.outline);
    long inside = 0;
    for (auto _ : st) {
        // Reset on every iteration so inside holds a single pass's count.
        inside = 0;
        for (const C3Point& q : c.probes) inside += index.containsPoint(c.outline, q) ? 1 : 0;
    }
    checkInside(st, edges, inside);
}

void BM_PointPlainLoop(benchmark::State& st) {
    const int edges = static_cast<int>(st.range(0));
    const PointCase c = pointInputs(edges);
    long inside = 0;
    for (auto _ : st) {
        inside = 0;
        for (const C3Point& q : c.probes) inside += c.outline.ContainsPoint(q) ? 1 : 0;
    }
    checkInside(st, edges, inside);
}

void BM_PointTextbookLoop(benchmark::State& st) {
    const int edges = static_cast<int>(st.range(0));
    const PointCase c = pointInputs(edges);
    long inside = 0;
    for (auto _ : st) inside = textbookInside(c);
    checkInside(st, edges, inside);
}

void BM_PointGeosPrepared(benchmark::State& st) {
    const int edges = static_cast<int>(st.range(0));
    const PointCase c = pointInputs(edges);
    Geos g;
    GEOSGeometry* region = g.polygon(c.region);
    // The prepared form is built once before timing; it refers to region, so it is destroyed
    // before g releases region.
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(g.h, region);
    // The probe geometries are made outside the timed loop.
    std::vector<GEOSGeometry*> probes;
    probes.reserve(c.probes.size());
    for (const C3Point& q : c.probes) probes.push_back(GEOSGeom_createPointFromXY_r(g.h, q.x, q.y));
    long inside = 0;
    for (auto _ : st) {
        inside = 0;
        // Only a result of 1 counts as inside; any other return counts as outside.
        for (GEOSGeometry* p : probes) inside += GEOSPreparedIntersects_r(g.h, prepared, p) == 1;
    }
    // The probes are not in g.owned, so they are destroyed here.
    for (GEOSGeometry* p : probes) GEOSGeom_destroy_r(g.h, p);
    GEOSPreparedGeom_destroy_r(g.h, prepared);
    checkInside(st, edges, inside);
}

// Register with iteration caps where a single pass takes seconds.
void registerAll() {
    struct LinePeer {
        const char* name;
        void (*fn)(benchmark::State&);
        Caps caps;
    };
    // Worked example for BM_Reference: 10000 x 100000 = 1e9 exceeds 5e8 and is not registered,
    // 1000 x 30000 = 3e7 reaches 2e7 and runs once, and 100 x 100000 = 1e7 runs normally.
    const LinePeer peers[] = {
        {"BM_Ours", BM_Ours, {0, 0}},
        {"BM_Reference", BM_Reference, {2e7, 5e8}},
        {"BM_BoostGeometry", BM_BoostGeometry, {0, 0}},
        {"BM_Clipper", BM_Clipper, {2e8, 0}},
        {"BM_Geos", BM_Geos, {2e7, 0}},
    };
    for (const LinePeer& p : peers)
        for (int edges : {4, 100, 1000, 10000})
            for (int segments : {10, 1000, 30000, 100000}) {
                const double pairs = static_cast<double>(edges) * segments;
                if (p.caps.skip > 0 && pairs > p.caps.skip) continue;
                // Cases are named by the peer and its two arguments, edges then segments, the
                // order inputs reads them.
                auto* b = benchmark::RegisterBenchmark(p.name, p.fn)->Args({edges, segments});
                b->Unit(benchmark::kMillisecond);
                if (p.caps.once > 0 && pairs >= p.caps.once) b->Iterations(1);
            }
    // Only the three larger rings are measured for region setup.
    for (int edges : {100, 1000, 10000})
        benchmark::RegisterBenchmark("BM_OursSetRegion", BM_OursSetRegion)
            ->Arg(edges)
            ->Unit(benchmark::kMicrosecond);

    struct PointPeer {
        const char* name;
        void (*fn)(benchmark::State&);
        bool linear;   // cost grows with the edges: one pass at 10,000
        int maxEdges;  // larger rings are left out
    };
    // Our plain loop (CPolyLine::ContainsPoint) would need about a minute
    // for the 10,000-edge ring; it is linear, as the two smaller rings show.
    const PointPeer points[] = {
        {"BM_PointOursIndexed", BM_PointOursIndexed, false, 10000},
        {"BM_PointPlainLoop", BM_PointPlainLoop, true, 1000},
        {"BM_PointTextbookLoop", BM_PointTextbookLoop, true, 10000},
        {"BM_PointGeosPrepared", BM_PointGeosPrepared, true, 10000},
    };
    for (const PointPeer& p : points)
        for (int edges : {100, 1000, 10000}) {
            if (edges > p.maxEdges) continue;
            auto* b = benchmark::RegisterBenchmark(p.name, p.fn)->Arg(edges);
            b->Unit(benchmark::kMillisecond);
            // Linear peers run a single iteration at both 1,000 and 10,000 edges; maxEdges keeps
            // BM_PointPlainLoop to 1,000 edges or fewer.
            if (p.linear && edges >= 1000) b->Iterations(1);
        }
}

}  // namespace

int main(int argc, char** argv) {
    // Registers every case before Initialize parses the command line; ReportUnrecognizedArguments
    // then returns 1 if any argument is left unparsed.
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
