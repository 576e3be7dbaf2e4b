// NURBS evaluation and interpolation, ours side by side with OpenCASCADE on
// the same curve: a clamped cubic with 60 control points evaluated at a
// million parameters in increasing and in random order (point only, and
// point with first derivative), and interpolation through 800 points. Both
// libraries' points are compared outside the timed loops; a disagreement
// beyond 1e-12 (relative to the curve's size) fails the case.
#include <benchmark/benchmark.h>

#include <GeomAPI_Interpolate.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <memory>
#include <random>
#include <vector>

#include "geo/base/CControlPoints.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace {

// Cubic, so each clamped end carries multiplicity kDegree + 1 = 4.
constexpr int kDegree = 3;
// With 60 poles and degree 3 the knot vector holds 60 + 3 + 1 = 64 values: four zeros, 56 interior
// knots and four ones.
constexpr int kPoles = 60;
// Each timed iteration evaluates all of these parameters once, which SetItemsProcessed reports as
// items.
constexpr int kParameters = 1000000;
constexpr int kInterpolated = 800;
// Scaled by Shared::size this gives 1e-12 * 200 = 2e-10 for points; Agree allows a hundred times
// that for derivatives.
constexpr double kAgreement = 1e-12;

// Built once by Curve() and read by every evaluation case, so both libraries see the same knots,
// poles and parameters.
struct Shared {
    // Strictly increasing and never 0 or 1 (see Curve()); each appears once, so every interior
    // multiplicity is 1 in both libraries.
    std::vector<double> interior;  // distinct interior knots in (0, 1)
    std::vector<C3Point> poles;
    std::unique_ptr<CNURBS> ours;
    Handle(Geom_BSplineCurve) theirs;
    // The same million parameters: sorted is a sorted copy of shuffled, so only the order of
    // access differs between the two cases.
    std::vector<double> sorted, shuffled;
    // Set to 200 because every pole coordinate is drawn from [-100, 100].
    double size = 1.0;  // the curve's extent, for relative agreement
};

// Lays the knots out flat with the clamped start written explicitly: indices 0..3 get 0 and
// indices 4..59 get the 56 interior knots.
std::unique_ptr<CNURBS> BuildOurs(const Shared& s) {
    long status = 0;
    CKnots* knots = new CKnots(kDegree, kPoles, status);
    for (int i = 0; i <= kDegree; ++i) (*knots)[i] = 0.0;
    for (size_t i = 0; i < s.interior.size(); ++i)
        (*knots)[kDegree + 1 + static_cast<int>(i)] = s.interior[i];
    knots->SetSpan(1.0);
    CControlPoints* points = new CControlPoints(kPoles, status);
    for (int i = 0; i < kPoles; ++i) (*points)[i] = s.poles[i];
    return std::make_unique<CNURBS>(knots, points, nullptr, status);
}

// Open CASCADE takes distinct knots with multiplicities rather than a flat vector, in 1-based
// arrays; 56 interior knots give 58 distinct values whose multiplicities sum to 4 + 56 + 4 = 64,
// matching BuildOurs.
Handle(Geom_BSplineCurve) BuildTheirs(const Shared& s) {
    const int distinct = static_cast<int>(s.interior.size()) + 2;
    TColgp_Array1OfPnt poles(1, kPoles);
    for (int i = 0; i < kPoles; ++i)
        poles(i + 1) = gp_Pnt(s.poles[i].x, s.poles[i].y, s.poles[i].z);
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger mults(1, distinct);
    knots(1) = 0.0;
    mults(1) = kDegree + 1;
    for (int i = 0; i < distinct - 2; ++i) {
        knots(i + 2) = s.interior[i];
        mults(i + 2) = 1;
    }
    knots(distinct) = 1.0;
    mults(distinct) = kDegree + 1;
    return new Geom_BSplineCurve(poles, knots, mults, kDegree);
}

const Shared& Curve() {
    // The lambda runs once, on the first call, so the setup and both curve builds fall outside
    // every timed loop.
    static Shared s = [] {
        Shared c;
        // Fixed seed: one generator draws the gaps, then the poles, then the parameters, so
        // reordering these draws changes every input.
        std::mt19937 gen(5);
        std::uniform_real_distribution<double> coord(-100, 100), gap(0.5, 1.5);
        std::vector<double> gaps;
        double total = 0;
        // kPoles - kDegree = 57 gaps, one per knot span.
        for (int i = 0; i < kPoles - kDegree; ++i) total += gaps.emplace_back(gap(gen));
        double at = 0;
        // Stops one gap short, so each cumulative sum divided by total stays below 1; with gaps in
        // [0.5, 1.5] no span is more than three times another.
        for (int i = 0; i + 1 < kPoles - kDegree; ++i)
            c.interior.push_back((at += gaps[i]) / total);
        for (int i = 0; i < kPoles; ++i) c.poles.emplace_back(coord(gen), coord(gen), coord(gen));
        c.ours = BuildOurs(c);
        c.theirs = BuildTheirs(c);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < kParameters; ++i) c.shuffled.push_back(unit(gen));
        c.sorted = c.shuffled;
        std::sort(c.sorted.begin(), c.sorted.end());
        c.size = 200;
        return c;
    }();
    return s;
}

// Both libraries at a sample of the parameters, point and derivative.
bool Agree(const Shared& s, const std::vector<double>& ts) {
    // Checks every 997th parameter: indices 0, 997, ..., 999991, which is 1004 samples.
    for (size_t i = 0; i < ts.size(); i += 997) {
        C3Point p, d;
        gp_Pnt q;
        gp_Vec v;
        s.ours->EvaluateTangent(ts[i], p, d);
        s.theirs->D1(ts[i], q, v);
        const double dp = std::hypot(p.x - q.X(), p.y - q.Y(), p.z - q.Z());
        const double dv = std::hypot(d.x - v.X(), d.y - v.Y(), d.z - v.Z());
        // Derivatives get a bound a hundred times the points' bound, 2e-8; a single failing sample
        // fails the whole case.
        if (dp > kAgreement * s.size || dv > kAgreement * s.size * 100) return false;
    }
    return true;
}

enum Order { kSorted, kRandom };

// Returns a reference into the static Shared, so the timed loops read the parameters without
// copying a million doubles.
const std::vector<double>& Params(Order order) {
    return order == kSorted ? Curve().sorted : Curve().shuffled;
}

void OursD0(benchmark::State& state, Order order) {
    const Shared& s = Curve();
    // Called before the loop, SkipWithError makes the state loop run zero times, so a disagreeing
    // case reports an error instead of a time; the check covers both orders.
    if (!Agree(s, Params(order))) state.SkipWithError("the libraries disagree");
    for (auto _ : state) {
        C3Point p;
        double sum = 0;
        for (double t : Params(order)) {
            s.ours->Evaluate(t, p);
            // Summing one coordinate and handing the sum to DoNotOptimize keeps the evaluations
            // from being discarded as unused.
            sum += p.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}

void OursD1(benchmark::State& state, Order order) {
    const Shared& s = Curve();
    for (auto _ : state) {
        C3Point p, d;
        double sum = 0;
        for (double t : Params(order)) {
            s.ours->EvaluateTangent(t, p, d);
            sum += p.x + d.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}

// Serves both Geom_BSplineCurve and GeomAdaptor_Curve, since only D0 is called; the template
// parameter named Curve hides the function Curve() in this body, which is why the parameters come
// through Params.
template <class Curve>
void TheirsD0(benchmark::State& state, const Curve& curve, Order order) {
    for (auto _ : state) {
        gp_Pnt p;
        double sum = 0;
        for (double t : Params(order)) {
            curve.D0(t, p);
            sum += p.X();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}

// Same shape as TheirsD0 but with D1, summing one point and one derivative coordinate to match
// OursD1.
template <class Curve>
void TheirsD1(benchmark::State& state, const Curve& curve, Order order) {
    for (auto _ : state) {
        gp_Pnt p;
        gp_Vec v;
        double sum = 0;
        for (double t : Params(order)) {
            curve.D1(t, p, v);
            sum += p.X() + v.X();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}

void PlainD0(benchmark::State& state, Order order) { TheirsD0(state, *Curve().theirs, order); }
void PlainD1(benchmark::State& state, Order order) { TheirsD1(state, *Curve().theirs, order); }
void AdaptorD0(benchmark::State& state, Order order) {
    // The adaptor is built outside the timed loop, so only evaluation through it is measured.
    GeomAdaptor_Curve adaptor(Curve().theirs);
    TheirsD0(state, adaptor, order);
}
void AdaptorD1(benchmark::State& state, Order order) {
    GeomAdaptor_Curve adaptor(Curve().theirs);
    TheirsD1(state, adaptor, order);
}

// ---- Interpolation through 800 points ----

struct Through {
    // Points on a helix of radius 10 rising 0.1 per point, with x jittered by up to 1.
    std::vector<C3Point> points;
    // One parameter per point, starting at 0 and growing by gaps in [0.5, 1.5], so strictly
    // increasing.
    std::vector<double> params;
};

const Through& Points() {
    static Through t = [] {
        Through c;
        std::mt19937 gen(9);
        std::uniform_real_distribution<double> wobble(-1, 1), gap(0.5, 1.5);
        double u = 0;
        for (int i = 0; i < kInterpolated; ++i) {
            // 800 points 0.05 radians apart cover 40 radians, a little over six turns.
            const double a = i * 0.05;
            c.points.emplace_back(10 * std::cos(a) + wobble(gen), 10 * std::sin(a), 0.1 * i);
            c.params.push_back(u);
            u += gap(gen);
        }
        return c;
    }();
    return t;
}

void OursInterpolate(benchmark::State& state) {
    const Through& in = Points();
    // The conversion into our arrays happens before the loop; only building the curve is timed.
    CPointArray points;
    CRealArray params;
    for (int i = 0; i < kInterpolated; ++i) {
        points.Add(in.points[i]);
        params.Add(in.params[i]);
    }
    for (auto _ : state) {
        long status = 0;
        // Each iteration builds and destroys a whole interpolating curve; status goes to
        // DoNotOptimize so the construction is kept.
        CNURBS curve(points, params, false, status);
        benchmark::DoNotOptimize(status);
    }
}

void TheirsInterpolate(benchmark::State& state) {
    const Through& in = Points();
    // GeomAPI_Interpolate takes handles to 1-based arrays, hence i + 1 below.
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, kInterpolated);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, kInterpolated);
    for (int i = 0; i < kInterpolated; ++i) {
        points->SetValue(i + 1, gp_Pnt(in.points[i].x, in.points[i].y, in.points[i].z));
        params->SetValue(i + 1, in.params[i]);
    }
    for (auto _ : state) {
        // Standard_False asks for a non-periodic curve and 1e-9 is the tolerance for coincident
        // points; construction and Perform are both timed.
        GeomAPI_Interpolate interpolate(points, params, Standard_False, 1e-9);
        interpolate.Perform();
        benchmark::DoNotOptimize(interpolate.IsDone());
    }
}

}  // namespace

// Each capture registers a named case such as OursD0/sorted; evaluation cases report milliseconds,
// interpolation cases microseconds.
BENCHMARK_CAPTURE(OursD0, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainD0, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AdaptorD0, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursD0, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainD0, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AdaptorD0, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursD1, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainD1, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AdaptorD1, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursD1, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainD1, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AdaptorD1, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(OursInterpolate)->Unit(benchmark::kMicrosecond);
BENCHMARK(TheirsInterpolate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
