// The curve kernel's cost table: for each curve class, the cost of one call
// of nearest point, length, linearisation within 1e-3 and intersection with
// a crossing segment. Every (operation, class) cell is checked once before
// anything is timed, against dense sampling of the curve: a call that
// answers a non-zero status or a wrong result is printed and its cell is
// skipped with the reason instead of being timed, so a figure in the table
// always belongs to a call that did its job.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CPath.h"
#include "geo/curves/CPolyLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/COffsetCurve.h"

namespace {

constexpr double kLinearizeTolerance = 1e-3;
constexpr double kIntersectTolerance = 1e-9;
constexpr double kProbeHalfLength = 40.0;
constexpr int kSamples = 200000;  // dense sampling for the checks

// What a user would hand the kernel: a curve, a point off it, and a segment
// crossing it (perpendicular to the curve somewhere inside, long enough to
// meet other parts of a winding curve too).
struct Shape {
    std::string name;
    std::unique_ptr<CCurve> curve;
    C3Point offPoint;
    std::unique_ptr<CLine> probe;
};

double Distance(const C3Point& a, const C3Point& b) {
    return std::hypot(std::hypot(a.x - b.x, a.y - b.y), a.z - b.z);
}

double DistanceToSegment(const C3Point& p, const C3Point& a, const C3Point& b) {
    const C3Point ab = b - a;
    const double den = ab.Dot(ab);
    const double s = den > 0 ? std::clamp((p - a).Dot(ab) / den, 0.0, 1.0) : 0.0;
    return Distance(p, a + ab * s);
}

// A clamped cubic with uniform interior knots on [0, 1].
CNURBS* NewClampedCubic(const std::vector<C3Point>& poles, long& status) {
    const int n = static_cast<int>(poles.size());
    CKnots* knots = new CKnots(3, n, status);
    if (status != GEO_OK) return nullptr;
    for (int i = 0; i < n; ++i) (*knots)[i] = i <= 3 ? 0.0 : (i - 3.0) / (n - 3.0);
    knots->SetSpan(1.0);
    CControlPoints* points = new CControlPoints(n, status);
    for (int i = 0; i < n; ++i) (*points)[i] = poles[i];
    CNURBS* curve = new CNURBS(knots, points, nullptr, status);
    if (status != GEO_OK) {
        delete curve;
        return nullptr;
    }
    return curve;
}

// Fills the point off the curve and the probe from the curve's own geometry:
// the point sits a little to the side of parameter fraction 0.37, the probe
// crosses the curve at fraction 0.45 along the normal there.
long Finish(Shape& s) {
    const CCurve& c = *s.curve;
    const double span = c.End() - c.Start();
    C3Point p, d;
    long status = c.Evaluate(c.Start() + 0.37 * span, p);
    if (status != GEO_OK) return status;
    s.offPoint = p + C3Point(2.0, 3.0, 0.0);
    status = c.EvaluateTangent(c.Start() + 0.45 * span, p, d);
    if (status != GEO_OK) return status;
    const double len = std::hypot(d.x, d.y);
    const C3Point normal(-d.y / len, d.x / len, 0.0);
    s.probe = std::make_unique<CLine>(p - normal * kProbeHalfLength, p + normal * kProbeHalfLength);
    return GEO_OK;
}

std::vector<Shape>& Shapes() {
    static std::vector<Shape> shapes = [] {
        std::vector<Shape> v;
        long status = 0;
        auto add = [&](const char* name, CCurve* curve) {
            Shape s{name, std::unique_ptr<CCurve>(curve), {}, nullptr};
            if (status != GEO_OK || !curve) {
                std::printf("building %s: status %ld\n", name, status);
                std::exit(1);
            }
            status = Finish(s);
            if (status != GEO_OK) {
                std::printf("placing the probes of %s: status %ld\n", name, status);
                std::exit(1);
            }
            v.push_back(std::move(s));
        };

        add("line", new CLine(C3Point(0, 0, 0), C3Point(100, 30, 0)));

        // 100 vertices on two and a half periods of a sine wave.
        CPolyLine* poly = new CPolyLine(100, status);
        for (int i = 0; i < 100; ++i) poly->Add(C3Point(i, 20.0 * std::sin(2 * M_PI * i / 40), 0));
        add("polyline (100 vertices)", poly);

        add("elliptical arc",
            new CEllipArc(C3Point(50, 0, 0), C3Point(50, 0, 0), C3Point(0, 20, 0), 0.3, 4.5));

        // A wavy cubic whose tightest turn (radius 5.9) keeps the offset
        // below well clear of a cusp.
        std::vector<C3Point> poles;
        for (int i = 0; i < 20; ++i) poles.emplace_back(5.0 * i, 20.0 * std::sin(0.45 * i), 0.0);
        CNURBS* nurbs = NewClampedCubic(poles, status);
        add("NURBS (cubic, 20 poles)", nurbs);

        // The offset keeps a pointer to its base: the NURBS above, which
        // lives as long as the table.
        add("offset of the NURBS (d = 2)", new COffsetCurve(nurbs, 2.0, nullptr));

        // Segment, quarter circle and cubic, joined with matching tangents.
        CPath path;
        path.Add(new CLine(C3Point(0, 0, 0), C3Point(30, 0, 0)));
        path.Add(new CEllipArc(C3Point(30, 0, 0), C3Point(50, 20, 0), std::tan(M_PI / 8), status));
        if (status != GEO_OK) std::printf("composite's arc: status %ld\n", status);
        path.Add(NewClampedCubic({{50, 20, 0},
                                  {50, 30, 0},
                                  {45, 40, 0},
                                  {55, 50, 0},
                                  {65, 45, 0},
                                  {70, 55, 0},
                                  {80, 60, 0},
                                  {90, 60, 0}},
                                 status));
        if (status != GEO_OK) std::printf("composite's cubic: status %ld\n", status);
        path.Finish(1e-9);
        add("composite (segment, arc, cubic)", new CCompositeCurve(path, path.Size() - 1, status));
        return v;
    }();
    return shapes;
}

struct Samples {
    std::vector<double> t;
    std::vector<C3Point> p;
};

Samples Sample(const CCurve& c) {
    Samples s;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = c.Start() + (c.End() - c.Start()) * i / kSamples;
        C3Point p;
        if (c.Evaluate(t, p) != GEO_OK) continue;
        s.t.push_back(t);
        s.p.push_back(p);
    }
    return s;
}

// Only counts: the linearisation is timed, not the collecting.
class CountingSink : public CLinearizeSink {
  public:
    int SkipFirstPoint() override { return 0; }
    long AddPoint(const C3Point&, double) override {
        ++count;
        return 0;
    }
    long MoveTo(const C3Point&, double) override {
        ++count;
        return 0;
    }
    long AddRayPoint(const C3Point&, const C3Point&) override {
        ++count;
        return 0;
    }
    long count = 0;
};

class RecordingSink : public CLinearizeSink {
  public:
    int SkipFirstPoint() override { return 0; }
    long AddPoint(const C3Point& p, double t) override {
        points.push_back(p);
        params.push_back(t);
        return 0;
    }
    long MoveTo(const C3Point& p, double t) override {
        ++moves;
        return AddPoint(p, t);
    }
    long AddRayPoint(const C3Point&, const C3Point&) override {
        ++rays;
        return 0;
    }
    std::vector<C3Point> points;
    std::vector<double> params;
    int moves = 0, rays = 0;
};

// What a check found: a failing status (the cell is not timed), a call that
// succeeded with an answer off the sampled truth (timed, and the cell
// flagged), or a sane answer; the text says what was compared.
struct Verdict {
    enum Kind { kSane, kOff, kFailed } kind;
    std::string text;
};
using Check = std::function<Verdict(const Shape&, const Samples&)>;

Verdict Failed(long status) { return {Verdict::kFailed, "status " + std::to_string(status)}; }

std::string Format(const char* format, double a, double b) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

Verdict CheckNearest(const Shape& s, const Samples& samples) {
    C3Point nearest;
    double t = 0, distance = 0;
    const long status = s.curve->GetNearestPoint(s.offPoint, nearest, t, distance, 0);
    if (status != GEO_OK) return Failed(status);
    double sampled = 1e300, gap = 0;
    for (size_t i = 0; i < samples.p.size(); ++i) {
        sampled = std::min(sampled, Distance(samples.p[i], s.offPoint));
        if (i) gap = std::max(gap, Distance(samples.p[i], samples.p[i - 1]));
    }
    C3Point at;
    if (s.curve->Evaluate(t, at) != GEO_OK || Distance(at, nearest) > 1e-9)
        return {Verdict::kOff, Format("foot %g away from the curve point at its parameter %g",
                                      Distance(at, nearest), t)};
    if (std::abs(Distance(nearest, s.offPoint) - distance) > 1e-9)
        return {Verdict::kOff, Format("distance %.12g but the foot is %.12g away", distance,
                                      Distance(nearest, s.offPoint))};
    // The sampled minimum can only exceed the true one, by at most the gap
    // between samples.
    const std::string text = Format("distance %.12g, sampled %.12g", distance, sampled);
    if (distance > sampled + 1e-9 || distance < sampled - gap) return {Verdict::kOff, text};
    return {Verdict::kSane, text};
}

Verdict CheckLength(const Shape& s, const Samples& samples) {
    double length = 0;
    const long status = s.curve->Length(length);
    if (status != GEO_OK) return Failed(status);
    double chords = 0;
    for (size_t i = 1; i < samples.p.size(); ++i)
        chords += Distance(samples.p[i], samples.p[i - 1]);
    const std::string text = Format("length %.12g, chords of the samples %.12g", length, chords);
    return {std::abs(length - chords) > 1e-6 * chords ? Verdict::kOff : Verdict::kSane, text};
}

// The farthest a sample of the curve lies from the polyline. Chords are
// compared with the curve between their own parameters where the sink got
// increasing ones; otherwise (a polyline sends its vertices with parameter
// 0) every sample with every chord.
double Deviation(const CCurve& curve, const RecordingSink& sink, const Samples& samples) {
    double worst = 0;
    bool increasing = true;
    for (size_t i = 1; i < sink.params.size(); ++i)
        increasing &= sink.params[i] > sink.params[i - 1];
    if (increasing) {
        for (size_t i = 1; i < sink.points.size(); ++i) {
            const double t0 = sink.params[i - 1], t1 = sink.params[i];
            for (int k = 1; k < 16; ++k) {
                C3Point p;
                if (curve.Evaluate(t0 + (t1 - t0) * k / 16, p) != GEO_OK) return 1e300;
                worst = std::max(worst, DistanceToSegment(p, sink.points[i - 1], sink.points[i]));
            }
        }
        return worst;
    }
    for (const C3Point& p : samples.p) {
        double nearest = 1e300;
        for (size_t i = 1; i < sink.points.size(); ++i)
            nearest = std::min(nearest, DistanceToSegment(p, sink.points[i - 1], sink.points[i]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

Verdict CheckLinearize(const Shape& s, const Samples& samples) {
    RecordingSink sink;
    const long status = s.curve->Linearize(kLinearizeTolerance, nullptr, sink);
    if (status != GEO_OK) return Failed(status);
    if (sink.points.size() < 2 || sink.moves || sink.rays)
        return {Verdict::kOff,
                Format("%g points, %g pen moves or rays", static_cast<double>(sink.points.size()),
                       static_cast<double>(sink.moves + sink.rays))};
    C3Point a, b;
    s.curve->GetStartPoint(a);
    s.curve->GetEndPoint(b);
    if (Distance(a, sink.points.front()) > 1e-9 || Distance(b, sink.points.back()) > 1e-9)
        return {Verdict::kOff, "the polyline does not run from end to end"};
    const double worst = Deviation(*s.curve, sink, samples);
    const std::string text = Format("%g points, farthest from the curve %.3g",
                                    static_cast<double>(sink.points.size()), worst);
    return {worst > kLinearizeTolerance * (1 + 1e-6) ? Verdict::kOff : Verdict::kSane, text};
}

Verdict CheckIntersect(const Shape& s, const Samples& samples) {
    CRealArray pa, pb;
    const long status = IntersectCurves(s.curve.get(), s.probe.get(), pa, pb, kIntersectTolerance);
    if (status != GEO_OK) return Failed(status);
    // Sign changes of the side of the probe's carrier, where the crossing
    // falls on the probe itself.
    C3Point a, b;
    s.probe->GetStartPoint(a);
    s.probe->GetEndPoint(b);
    const C3Point dir = b - a;
    const double len2 = dir.Dot(dir);
    int expected = 0;
    for (size_t i = 1; i < samples.p.size(); ++i) {
        const double f0 = dir.CrossZ(samples.p[i - 1] - a), f1 = dir.CrossZ(samples.p[i] - a);
        if ((f0 < 0) == (f1 < 0)) continue;
        const C3Point x = samples.p[i - 1] + (samples.p[i] - samples.p[i - 1]) * (f0 / (f0 - f1));
        const double along = (x - a).Dot(dir) / len2;
        expected += along >= 0 && along <= 1;
    }
    if (pa.Size() != expected || pb.Size() != expected)
        return {Verdict::kOff, Format("%g crossings, sampling finds %g", pa.Size(), expected)};
    double apart = 0;
    for (int i = 0; i < pa.Size(); ++i) {
        C3Point p, q;
        s.curve->Evaluate(pa[i], p);
        s.probe->Evaluate(pb[i], q);
        apart = std::max(apart, Distance(p, q));
    }
    const std::string text = Format("%g crossings, points at most %.3g apart", pa.Size(), apart);
    return {apart > 1e-6 ? Verdict::kOff : Verdict::kSane, text};
}

void TimeNearest(benchmark::State& state, const Shape* s) {
    C3Point nearest;
    double t = 0, distance = 0;
    for (auto _ : state) {
        s->curve->GetNearestPoint(s->offPoint, nearest, t, distance, 0);
        benchmark::DoNotOptimize(distance);
    }
}

void TimeLength(benchmark::State& state, const Shape* s) {
    double length = 0;
    for (auto _ : state) {
        s->curve->Length(length);
        benchmark::DoNotOptimize(length);
    }
}

void TimeLinearize(benchmark::State& state, const Shape* s) {
    CountingSink sink;
    for (auto _ : state) {
        sink.count = 0;
        s->curve->Linearize(kLinearizeTolerance, nullptr, sink);
        benchmark::DoNotOptimize(sink.count);
    }
    state.counters["points"] = static_cast<double>(sink.count);
}

void TimeIntersect(benchmark::State& state, const Shape* s) {
    CRealArray pa, pb;
    for (auto _ : state) {
        IntersectCurves(s->curve.get(), s->probe.get(), pa, pb, kIntersectTolerance);
        benchmark::DoNotOptimize(pa.Size());
    }
    state.counters["crossings"] = pa.Size();
}

struct Operation {
    const char* name;
    Check check;
    void (*time)(benchmark::State&, const Shape*);
};

}  // namespace

int main(int argc, char** argv) {
    const Operation operations[] = {{"nearest", CheckNearest, TimeNearest},
                                    {"length", CheckLength, TimeLength},
                                    {"linearize", CheckLinearize, TimeLinearize},
                                    {"intersect", CheckIntersect, TimeIntersect}};
    for (const Shape& shape : Shapes()) {
        const Samples samples = Sample(*shape.curve);
        for (const Operation& op : operations) {
            const std::string name = std::string(op.name) + "/" + shape.name;
            const Verdict verdict = op.check(shape, samples);
            static const char* const kinds[] = {"sane", "OFF", "FAILED"};
            std::printf("check %-45s %-6s %s\n", name.c_str(), kinds[verdict.kind],
                        verdict.text.c_str());
            if (verdict.kind == Verdict::kFailed) {
                benchmark::RegisterBenchmark(name.c_str(), [verdict](benchmark::State& state) {
                    state.SkipWithError(("n/a, " + verdict.text).c_str());
                    for (auto _ : state) {
                    }
                });
                continue;
            }
            const std::string label = verdict.kind == Verdict::kOff ? "OFF: " + verdict.text : "";
            const auto time = op.time;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [time, &shape, label](benchmark::State& state) {
                                             time(state, &shape);
                                             if (!label.empty()) state.SetLabel(label);
                                         });
        }
    }
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
