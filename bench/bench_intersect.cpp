// Curve-pair intersection: our IntersectCurves side by side with
// OpenCASCADE's Geom2dAPI_InterCurveCurve on the same random planar pairs,
// 1,000 pairs per kind. Outside the timed loops every pair is solved by both
// and the crossings compared as points: a crossing one side finds and the
// other misses (no partner within 1e-7) is a disagreement; each is printed
// and the count is reported as a counter.
#include <benchmark/benchmark.h>

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <cmath>
#include <cstdio>
#include <gp_Ax2d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Elips2d.hxx>
#include <gp_Pnt2d.hxx>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/CLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace {

// Each kind holds exactly this many pairs; the cubic kind keeps drawing until this many are
// accepted.
constexpr int kPairs = 1000;
constexpr double kBox = 100.0;           // coordinates lie in [0, kBox]
constexpr double kTolerance = 1e-9;      // handed to both intersectors
// Also used by OccCrossings to merge a segment's last point into its first point.
constexpr double kAgreeDistance = 1e-7;  // crossings closer than this agree

// Only x and y are kept, so the z of our evaluated points never enters the comparison.
struct Point2 {
    double x, y;
};

// One kind of input: the same curves for both libraries.
struct PairSet {
    std::string name;
    std::vector<std::unique_ptr<CCurve>> oursA, oursB;
    std::vector<Handle(Geom2d_Curve)> occA, occB;
};

// The line is given the direction q - p, and it is trimmed to [0, length], which ends it at q. For
// example, p = (0, 0) and q = (3, 4) give length 5, and the point at parameter 5 is (3, 4).
Handle(Geom2d_Curve) OccSegment(const C3Point& p, const C3Point& q) {
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(p.x, p.y), gp_Dir2d(q.x - p.x, q.y - p.y));
    return new Geom2d_TrimmedCurve(line, 0.0, length);
}

PairSet Segments() {
    PairSet set{"lines", {}, {}, {}, {}};
    // A fixed seed makes every run, and both libraries, see the same 1,000 segments.
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> coordinate(0.0, kBox);
    for (int i = 0; i < kPairs; ++i) {
        C3Point p[4];
        for (C3Point& v : p) v = C3Point(coordinate(random), coordinate(random), 0);
        set.oursA.emplace_back(new CLine(p[0], p[1]));
        set.oursB.emplace_back(new CLine(p[2], p[3]));
        set.occA.push_back(OccSegment(p[0], p[1]));
        set.occB.push_back(OccSegment(p[2], p[3]));
    }
    return set;
}

// A cubic Bezier curve on [0, 1] as our NURBS (null when it cannot be
// built) and as OpenCASCADE's B-spline.
CCurve* OurCubic(const C3Point p[4]) {
    // All three constructors write into the one status, and it is checked only once the curve
    // exists.
    long status = 0;
    CRealArray values;
    for (double v : {0.0, 0.0, 0.0, 0.0, 1.0}) values.Add(v);
    CKnots* knots = new CKnots(values, 3, status);
    CControlPoints* points = new CControlPoints(4, status);
    for (int i = 0; i < 4; ++i) points->Set(i, p[i]);
    CNURBS* curve = new CNURBS(knots, points, nullptr, status);
    // On failure only the curve is deleted; the caller then drops the whole pair and draws again.
    if (status != GEO_OK) {
        delete curve;
        return nullptr;
    }
    return curve;
}

Handle(Geom2d_Curve) OccCubic(const C3Point p[4]) {
    // OpenCASCADE arrays here are 1-based, so pole i goes to index i + 1. The knots 0 and 1, each
    // with multiplicity 4 and degree 3, make a single Bezier span on [0, 1].
    TColgp_Array1OfPnt2d poles(1, 4);
    for (int i = 0; i < 4; ++i) poles.SetValue(i + 1, gp_Pnt2d(p[i].x, p[i].y));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.SetValue(1, 4);
    multiplicities.SetValue(2, 4);
    return new Geom2d_BSplineCurve(poles, knots, multiplicities, 3);
}

PairSet Cubics() {
    PairSet set{"cubic NURBS", {}, {}, {}, {}};
    std::mt19937 random(2027);
    std::uniform_real_distribution<double> coordinate(0.0, kBox);
    // Rejected pairs still use up random draws, so the accepted set stays the same for this seed.
    while (static_cast<int>(set.oursA.size()) < kPairs) {
        C3Point p[4], q[4];
        for (C3Point& v : p) v = C3Point(coordinate(random), coordinate(random), 0);
        for (C3Point& v : q) v = C3Point(coordinate(random), coordinate(random), 0);
        CCurve* a = OurCubic(p);
        CCurve* b = OurCubic(q);
        // Both curves are dropped together so that oursA and oursB stay aligned with occA and
        // occB; deleting a null pointer does nothing.
        if (!a || !b) {
            delete a;
            delete b;
            continue;
        }
        set.oursA.emplace_back(a);
        set.oursB.emplace_back(b);
        set.occA.push_back(OccCubic(p));
        set.occB.push_back(OccCubic(q));
    }
    return set;
}

// An elliptical arc about c with semi-axes a >= b, the a axis at angle
// rotation, over [start, start + sweep]: ours and OpenCASCADE's trimmed
// ellipse (the same parameterisation).
struct ArcShape {
    C3Point c;
    double a, b, rotation, start, sweep;
};

CCurve* OurArc(const ArcShape& e) {
    // The major vector has length a at angle rotation, and the minor vector is at +90 degrees with
    // length b. With rotation 0 they are (a, 0) and (0, b), which matches the local axes of the
    // OpenCASCADE side.
    const C3Point major(e.a * std::cos(e.rotation), e.a * std::sin(e.rotation), 0);
    const C3Point minor(-e.b * std::sin(e.rotation), e.b * std::cos(e.rotation), 0);
    return new CEllipArc(e.c, major, minor, e.start, e.start + e.sweep);
}

Handle(Geom2d_Curve) OccArc(const ArcShape& e) {
    const gp_Ax2d axis(gp_Pnt2d(e.c.x, e.c.y),
                       gp_Dir2d(std::cos(e.rotation), std::sin(e.rotation)));
    Handle(Geom2d_Curve) full;
    // Equal semi-axes build a circle rather than an ellipse; the circle kinds always take this
    // branch.
    if (e.a == e.b) {
        full = new Geom2d_Circle(gp_Circ2d(axis, e.a));
    } else {
        full = new Geom2d_Ellipse(gp_Elips2d(axis, e.a, e.b));
    }
    // The full-circle shapes carry a sweep of exactly this value, so they stay untrimmed and
    // closed.
    if (e.sweep >= 6.283185307179586) return full;
    return new Geom2d_TrimmedCurve(full, e.start, e.start + e.sweep);
}

// circles: full circles; arcs: elliptical arcs of random sweep; mixed: a
// segment against a full circle.
PairSet Conics(const char* name, bool circles, bool withLine) {
    PairSet set{name, {}, {}, {}, {}};
    // Both circle kinds use seed 31, and the arc kind uses seed 37.
    std::mt19937 random(circles ? 31 : 37);
    std::uniform_real_distribution<double> coordinate(0.0, kBox);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Semi-axis a is uniform in [5, 35]. A rotation is always drawn, then zeroed for circles. Arcs
    // also get b in [0.2a, a], a start in [0, 2π) and a sweep in [0.5, 6.0].
    auto shape = [&] {
        ArcShape e{C3Point(coordinate(random), coordinate(random), 0),
                   5 + 30 * unit(random),
                   0,
                   6.283185307179586 * unit(random),
                   0,
                   6.283185307179586};
        e.b = circles ? e.a : e.a * (0.2 + 0.8 * unit(random));
        if (circles) e.rotation = 0.0;
        if (!circles) {
            e.start = 6.283185307179586 * unit(random);
            e.sweep = 0.5 + 5.5 * unit(random);
        }
        return e;
    };
    for (int i = 0; i < kPairs; ++i) {
        // first is drawn even in the line/circle kind, where it goes unused; it still moves the
        // random sequence on.
        const ArcShape first = shape();
        const ArcShape second = shape();
        set.oursB.emplace_back(OurArc(second));
        set.occB.push_back(OccArc(second));
        if (withLine) {
            const C3Point p(coordinate(random), coordinate(random), 0);
            const C3Point q(coordinate(random), coordinate(random), 0);
            set.oursA.emplace_back(new CLine(p, q));
            set.occA.push_back(OccSegment(p, q));
        } else {
            set.oursA.emplace_back(OurArc(first));
            set.occA.push_back(OccArc(first));
        }
    }
    return set;
}

constexpr int kKinds = 5;

// The sets are built once, on the first call, and shared by both benchmarks and by the checks.
// Index k matches benchmark argument k: lines, line/circle, circles, ellipse arcs, cubic NURBS.
const PairSet& Inputs(int kind) {
    static const PairSet sets[kKinds] = {Segments(), Conics("line/circle", true, true),
                                         Conics("circles", true, false),
                                         Conics("ellipse arcs", false, false), Cubics()};
    return sets[kind];
}

// Only curve a is evaluated, at the parameters in pa, and pb goes unused. A failing status yields
// no crossings, so then every OpenCASCADE crossing counts as a disagreement.
std::vector<Point2> OurCrossings(CCurve& a, CCurve& b) {
    CRealArray pa, pb;
    std::vector<Point2> out;
    if (IntersectCurves(&a, &b, pa, pb, kTolerance) != GEO_OK) return out;
    for (int i = 0; i < pa.Size(); ++i) {
        C3Point p;
        if (a.Evaluate(pa[i], p) == GEO_OK) out.push_back({p.x, p.y});
    }
    return out;
}

// OpenCASCADE reports some transversal crossings of conics as intersection
// segments of zero length; those count as their point.
std::vector<Point2> OccCrossings(const Handle(Geom2d_Curve) & a, const Handle(Geom2d_Curve) & b) {
    Geom2dAPI_InterCurveCurve inter(a, b, kTolerance);
    std::vector<Point2> out;
    // Isolated intersection points come first, then the end points of intersection segments.
    for (int i = 1; i <= inter.NbPoints(); ++i)
        out.push_back({inter.Point(i).X(), inter.Point(i).Y()});
    for (int i = 1; i <= inter.NbSegments(); ++i) {
        const IntRes2d_IntersectionSegment& segment = inter.Intersector().Segment(i);
        if (segment.HasFirstPoint()) {
            const gp_Pnt2d& p = segment.FirstPoint().Value();
            out.push_back({p.X(), p.Y()});
        }
        if (segment.HasLastPoint()) {
            const gp_Pnt2d& p = segment.LastPoint().Value();
            // A last point within kAgreeDistance of the point pushed just before it is dropped, so
            // a zero-length segment adds one crossing, not two.
            if (out.empty() ||
                std::hypot(p.X() - out.back().x, p.Y() - out.back().y) > kAgreeDistance)
                out.push_back({p.X(), p.Y()});
        }
    }
    return out;
}

// Crossings of `from` with no partner in `in`.
int Unmatched(const std::vector<Point2>& from, const std::vector<Point2>& in) {
    int count = 0;
    for (const Point2& p : from) {
        bool found = false;
        for (const Point2& q : in) found |= std::hypot(p.x - q.x, p.y - q.y) <= kAgreeDistance;
        count += found ? 0 : 1;
    }
    return count;
}

// Compares both libraries on every pair of the kind; prints each
// disagreement once per process.
int Disagreements(int kind, int& crossings) {
    const PairSet& set = Inputs(kind);
    // Indexed by kind, which ranges over 0 to 4. The flag is set only after the loop, so the first
    // call prints every disagreeing pair of its kind, and later calls, one per benchmark run,
    // print nothing.
    static std::vector<bool> printed(8, false);
    int count = 0;
    crossings = 0;
    for (size_t i = 0; i < set.oursA.size(); ++i) {
        const auto ours = OurCrossings(*set.oursA[i], *set.oursB[i]);
        const auto occ = OccCrossings(set.occA[i], set.occB[i]);
        // The crossings counter counts OpenCASCADE's points, not ours.
        crossings += static_cast<int>(occ.size());
        const int missedByUs = Unmatched(occ, ours);
        const int missedByOcc = Unmatched(ours, occ);
        if ((missedByUs || missedByOcc) && !printed[kind]) {
            std::printf("%s pair %zu: ours %zu crossings, OpenCASCADE %zu\n", set.name.c_str(), i,
                        ours.size(), occ.size());
            for (const Point2& p : ours) std::printf("  ours (%.9g, %.9g)\n", p.x, p.y);
            for (const Point2& p : occ) std::printf("  OpenCASCADE (%.9g, %.9g)\n", p.x, p.y);
        }
        // A pair can add to both sides: one crossing missed by each library gives 2.
        count += missedByUs + missedByOcc;
    }
    printed[kind] = true;
    return count;
}

// Runs after the timed loop, so the whole comparison stays out of the measured time.
void Report(benchmark::State& state, int kind) {
    int crossings = 0;
    state.counters["disagree"] = Disagreements(kind, crossings);
    state.counters["crossings"] = crossings;
    state.counters["pairs"] = static_cast<double>(Inputs(kind).oursA.size());
    state.SetLabel(Inputs(kind).name);
}

void BM_Ours(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const PairSet& set = Inputs(kind);
    // pa and pb are reused across calls, and the returned status is not looked at while timing.
    CRealArray pa, pb;
    for (auto _ : state) {
        for (size_t i = 0; i < set.oursA.size(); ++i) {
            IntersectCurves(set.oursA[i].get(), set.oursB[i].get(), pa, pb, kTolerance);
            benchmark::DoNotOptimize(pa.Size());
        }
    }
    Report(state, kind);
}

void BM_OpenCascade(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const PairSet& set = Inputs(kind);
    for (auto _ : state) {
        for (size_t i = 0; i < set.occA.size(); ++i) {
            // A new intersector is built for every pair, so its setup is part of the measured
            // time.
            Geom2dAPI_InterCurveCurve inter(set.occA[i], set.occB[i], kTolerance);
            benchmark::DoNotOptimize(inter.NbPoints() + inter.NbSegments());
        }
    }
    Report(state, kind);
}

void Kinds(benchmark::internal::Benchmark* b) {
    // Registers one run per kind, from 0 to kKinds - 1, with times reported in microseconds.
    for (int kind = 0; kind < kKinds; ++kind) b->Arg(kind);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Ours)->Apply(Kinds);
BENCHMARK(BM_OpenCascade)->Apply(Kinds);

BENCHMARK_MAIN();
