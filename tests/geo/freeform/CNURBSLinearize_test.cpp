#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geo/freeform/NurbsTestCurves.h"
#include "support/TestCurves.h"

using nurbstest::Build;
using nurbstest::CurveDef;
using testcurves::RecordingSink;

namespace {

// A wiggly clamped curve of the given degree, weights drawn from [lo, hi]
// (none when hi is 0).
CurveDef Wiggle(int degree, double lo, double hi, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-10, 10), weight(lo, hi);
    CurveDef s;
    s.degree = degree;
    const int n = degree + 8;
    s.stored.assign(degree + 1, 0.0);
    for (int i = 1; static_cast<int>(s.stored.size()) < n; ++i) s.stored.push_back(i);
    s.span = n - degree;
    for (int i = 0; i < n; ++i) {
        s.points.emplace_back(coord(rng), coord(rng), 0.2 * coord(rng));
        if (hi > 0) s.weights.push_back(weight(rng));
    }
    return s;
}

double SegmentDistance(const C3Point& a, const C3Point& b, const C3Point& q) {
    const C3Point d = b - a;
    double s = (q - a).Dot(d) / d.Dot(d);
    s = std::min(1.0, std::max(0.0, s));
    return (a + d * s).DistanceTo(q);
}

// The largest distance from the curve to the chord it was replaced by,
// sampled 64 times inside every chord.
double WorstChord(const CCurve& c, const RecordingSink& sink) {
    double worst = 0;
    for (size_t i = 1; i < sink.entries.size(); ++i) {
        const auto &a = sink.entries[i - 1], &b = sink.entries[i];
        for (int j = 1; j < 64; ++j) {
            C3Point q;
            c.Evaluate(a.t + (b.t - a.t) * j / 64.0, q);
            worst = std::max(worst, SegmentDistance(a.point, b.point, q));
        }
    }
    return worst;
}

// Degree 4 and 5 curves and strongly weighted ones, where the plain step rule
// lets chords stray beyond the tolerance.
TEST(CNURBSLinearize, ChordsKeepWithinTheTolerance) {
    struct Case {
        int degree;
        double lo, hi;
    };
    const Case cases[] = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {3, 0.3, 3}, {5, 0.3, 3}, {12, 0, 0}};
    unsigned seed = 1;
    for (const Case& k : cases)
        for (double tolerance : {0.1, 0.01, 0.001}) {
            auto c = Build(Wiggle(k.degree, k.lo, k.hi, seed++));
            RecordingSink sink;
            ASSERT_EQ(c->Linearize(tolerance, nullptr, sink), GEO_OK);
            ASSERT_GE(sink.entries.size(), 2u);
            EXPECT_EQ(sink.entries.front().t, c->Start());
            EXPECT_EQ(sink.entries.back().t, c->End());
            for (size_t i = 1; i < sink.entries.size(); ++i)
                ASSERT_GT(sink.entries[i].t, sink.entries[i - 1].t);
            EXPECT_LE(WorstChord(*c, sink), tolerance)
                << "degree " << k.degree << " weights " << k.hi << " tolerance " << tolerance;
        }
}

TEST(CNURBSLinearize, RangeEndsSkipAndStop) {
    auto c = Build(Wiggle(3, 0.5, 2, 99));
    RecordingSink skipping(1);
    ASSERT_EQ(c->LinearizeRange(1.5, 4.25, 0.01, nullptr, skipping), GEO_OK);
    ASSERT_FALSE(skipping.entries.empty());
    EXPECT_GT(skipping.entries.front().t, 1.5);
    EXPECT_EQ(skipping.entries.back().t, 4.25);

    RecordingSink stopping;
    stopping.failAfter = 3;
    EXPECT_EQ(c->Linearize(0.01, nullptr, stopping), 7);
    EXPECT_EQ(stopping.entries.size(), 3u);

    // A tolerance too small to meet: the steps stay capped, the walk ends.
    RecordingSink capped;
    ASSERT_EQ(c->Linearize(1e-300, nullptr, capped), GEO_OK);
    const int n = c->ControlPointCount();
    EXPECT_LE(capped.entries.size(), 1u + (32767 / (4 * n)) * 8);
    RecordingSink none;
    EXPECT_EQ(c->LinearizeRange(NAN, 2.0, 0.01, nullptr, none), GEO_OK);
    EXPECT_TRUE(none.entries.empty());
}

}  // namespace
