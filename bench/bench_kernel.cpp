// What each curve operation costs, class by class: the nearest point of a
// point off the curve, the length, a linearisation within 1e-3 and the
// intersection with a crossing line, for a segment, a polyline, a circular
// arc, a cubic NURBS, the generic offset of that NURBS and a composite of
// segments and arcs. Every curve spans about 10 units, so the tolerances
// mean the same on each. ns per call in one run; no peers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CPath.h"
#include "geo/curves/CPolyLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/COffsetCurve.h"

namespace {

constexpr double kLinearTolerance = 1e-3;
constexpr double kIntersectTolerance = 1e-9;

// Counts what a linearisation sends.
class CountingSink : public CLinearizeSink {
  public:
    int SkipFirstPoint() override { return 0; }
    long AddPoint(const C3Point&, double) override {
        ++count;
        return GEO_OK;
    }
    long MoveTo(const C3Point&, double) override {
        ++count;
        return GEO_OK;
    }
    long AddRayPoint(const C3Point&, const C3Point&) override { return GEO_OK; }
    long count = 0;
};

// The curves, built once; the offset keeps its base alive through them.
struct Kernel {
    std::unique_ptr<CCurve> line, polyline, arc, nurbs, offset, composite;

    Kernel() {
        line.reset(new CLine(C3Point(0, 0, 0), C3Point(10, 1, 0)));
        auto* poly = new CPolyLine();
        for (int i = 0; i <= 20; ++i) poly->Add(C3Point(0.5 * i, (i % 2) * 0.7, 0));
        polyline.reset(poly);
        long status = 0;
        arc.reset(new CEllipArc(C3Point(0, 0, 0), C3Point(5, 0, 0), C3Point(0, 5, 0), 0.2, 2.9));
        CPointArray points;
        CRealArray params;
        for (int i = 0; i <= 10; ++i) {
            points.Add(C3Point(i, std::sin(0.9 * i) * 2, 0));
            params.Add(i);
        }
        nurbs.reset(new CNURBS(points, params, false, status));
        offset.reset(new COffsetCurve(nurbs.get(), 0.3, nullptr));
        CPath path;
        const C3Point corner[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        for (int i = 0; i < 4; ++i) {
            path.Add(new CLine(corner[i], corner[(i + 1) % 4]));
        }
        path.Finish(1e-9);
        composite.reset(new CCompositeCurve(path, path.Size() - 1, status));
    }

    CCurve* Get(int which) const {
        const std::unique_ptr<CCurve>* all[] = {&line,  &polyline, &arc,
                                                &nurbs, &offset,   &composite};
        return all[which]->get();
    }
};

const Kernel& Curves() {
    static const Kernel kernel;
    return kernel;
}

const char* const kNames[] = {"line", "polyline", "arc", "nurbs", "offset", "composite"};

// A point off the curve near its middle.
C3Point Probe(const CCurve& curve) {
    C3Point p;
    curve.Evaluate((curve.Start() + curve.End()) / 2 + 0.1 * (curve.End() - curve.Start()), p);
    return p + C3Point(0.21, 0.37, 0);
}

void BM_NearestPoint(benchmark::State& state) {
    const CCurve& curve = *Curves().Get(static_cast<int>(state.range(0)));
    const C3Point q = Probe(curve);
    for (auto _ : state) {
        C3Point foot;
        double t = 0.0, distance = 0.0;
        benchmark::DoNotOptimize(curve.GetNearestPoint(q, foot, t, distance, 0));
        benchmark::DoNotOptimize(distance);
    }
    state.SetLabel(kNames[state.range(0)]);
}

void BM_Length(benchmark::State& state) {
    const CCurve& curve = *Curves().Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double length = 0.0;
        benchmark::DoNotOptimize(curve.Length(length));
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(kNames[state.range(0)]);
}

void BM_Linearize(benchmark::State& state) {
    const CCurve& curve = *Curves().Get(static_cast<int>(state.range(0)));
    long points = 0;
    for (auto _ : state) {
        CountingSink sink;
        benchmark::DoNotOptimize(curve.Linearize(kLinearTolerance, nullptr, sink));
        points = sink.count;
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetLabel(kNames[state.range(0)]);
}

void BM_IntersectLine(benchmark::State& state) {
    CCurve* curve = Curves().Get(static_cast<int>(state.range(0)));
    const C3Point q = Probe(*curve);
    CLine line(q + C3Point(-3, -6, 0), q + C3Point(2, 4, 0));
    long found = 0;
    for (auto _ : state) {
        CRealArray onLine, onCurve;
        benchmark::DoNotOptimize(
            IntersectCurves(&line, curve, onLine, onCurve, kIntersectTolerance));
        found = onLine.Size();
    }
    state.counters["crossings"] = static_cast<double>(found);
    state.SetLabel(kNames[state.range(0)]);
}

BENCHMARK(BM_NearestPoint)->DenseRange(0, 5);
BENCHMARK(BM_Length)->DenseRange(0, 5);
BENCHMARK(BM_Linearize)->DenseRange(0, 5);
BENCHMARK(BM_IntersectLine)->DenseRange(0, 5);

}  // namespace

BENCHMARK_MAIN();
