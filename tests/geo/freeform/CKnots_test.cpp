/*
 * Tests a knot sequence that stores only its leading knots plus a span, with every later or
 * earlier knot derived from them: a start run of degree + 1 equal knots makes it clamped, so the
 * end knot is start + span repeated degree + 1 times, and otherwise it is periodic with period
 * equal to the span. Each test builds its sequence through Make, which fills the raw stored knots
 * and runs Validate, and checks results through Stored, which sees only the stored knots and never
 * the derived ones. The tests cover span lookup, basis functions against a long-double oracle,
 * validation limits, editing, degree change, Bezier and sub-range construction, and the byte form.
 */
#include "geo/freeform/CKnots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geo/freeform/NurbsOracle.h"

namespace {

// Stored knots with a degree and span, validated.
CKnots Make(int degree, std::vector<double> stored, double span) {
    // Receives the constructor's result, because the constructor reports failure through this out
    // parameter instead of returning it.
    long status = 0;
    CKnots k(degree, static_cast<int>(stored.size()), status);
    EXPECT_EQ(status, GEO_OK);
    // operator[] writes stored knots directly, so nothing is checked until Validate runs below.
    for (size_t i = 0; i < stored.size(); ++i) k[static_cast<int>(i)] = stored[i];
    k.SetSpan(span);
    // Validate can change the knots, for example by snapping near-equal ones, so callers see the
    // validated values.
    EXPECT_EQ(k.Validate(), GEO_OK);
    return k;
}

// Copies only the Count stored knots from GetData; derived end or periodic knots are not included.
std::vector<double> Stored(const CKnots& k) {
    return std::vector<double>(k.GetData(), k.GetData() + k.Count());
}

TEST(CKnots, ClampedStorageImpliesTheEndKnots) {
    // Four zeros for degree 3 make the sequence clamped, so the end value 0 + 3 is implied four
    // times: 6 stored plus d + 1 = 10 conventional knots.
    CKnots k = Make(3, {0, 0, 0, 0, 1, 2}, 3);
    EXPECT_TRUE(k.IsClamped());
    EXPECT_EQ(k.Period(), 0.0);
    CRealArray conventional;
    ASSERT_EQ(k.Expanded(conventional), GEO_OK);
    const std::vector<double> expected = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    ASSERT_EQ(conventional.Size(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(conventional[i], expected[i]);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(k.Knot(i), expected[i]);

    ASSERT_EQ(k.Reverse(), GEO_OK);  // symmetric: the same stored knots
    EXPECT_EQ(Stored(k), (std::vector<double>{0, 0, 0, 0, 1, 2}));

    // Each distinct value gains one multiplicity: the start run grows from 4 to 5, and 1 and 2
    // become double, giving 6 + 3 = 9 stored knots.
    ASSERT_EQ(k.ElevateDegree(), GEO_OK);
    EXPECT_EQ(k.Degree(), 4);
    EXPECT_EQ(Stored(k), (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 2, 2}));
}

TEST(CKnots, PeriodicExtensionWrapsBothWays) {
    // Knot(i) wraps as stored[i mod 3] plus (i div 3) periods: Knot(7) is stored[1] + 2 * 5 = 12,
    // and Knot(-4) is stored[2] - 2 * 5 = -6.
    CKnots k = Make(2, {1, 2, 4}, 5);  // period 5
    EXPECT_FALSE(k.IsClamped());
    EXPECT_EQ(k.Period(), 5.0);
    EXPECT_EQ(k.Knot(3), 6.0);
    EXPECT_EQ(k.Knot(-1), -1.0);
    EXPECT_EQ(k.Knot(-4), -6.0);
    EXPECT_EQ(k.Knot(7), 12.0);
    int s = 0;
    // 11.5 lies in [1, 2) two periods on, so span 0 shifts by 2 * 3 stored knots to 6.
    ASSERT_EQ(k.FindSpan(1 + 2 * 5 + 0.5, s), GEO_OK);
    EXPECT_EQ(s, 6);  // span 0 two periods on
    ASSERT_EQ(k.FindSpan(4.5 - 5, s), GEO_OK);
    EXPECT_EQ(s, -1);  // span 2 one period back
    // Parameters 9.5 periods from the first knot are refused, while 8.5 periods are still
    // resolved.
    EXPECT_EQ(k.FindSpan(1 + 9.5 * 5, s), GEO_NOT_SUPPORTED);
    EXPECT_EQ(k.FindSpan(1 + 8.5 * 5, s), GEO_OK);
    EXPECT_EQ(k.FindSpan(NAN, s), GEO_OUT_OF_RANGE);
}

TEST(CKnots, FindSpanAgreesWithALinearSearchInAnyOrder) {
    CKnots k = Make(3, {0, 0, 0, 0, 0.5, 0.5, 1, 2, 2, 2, 3.25, 4}, 5);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pick(-0.5, 5.5);
    // Includes parameters below the start and above the end 5; these land in span 3 and span 11.
    std::vector<double> ts = {0, 0.5, 1, 2, 3.25, 4, 5, -0.5, 5.5};
    for (int i = 0; i < 400; ++i) ts.push_back(pick(rng));
    // After the scattered random queries, steadily increasing ones check that results do not
    // depend on the order of calls.
    for (int i = 0; i < 50; ++i) ts.push_back(i * 0.1);  // increasing walk
    for (double t : ts) {
        int expected = 3;  // last non-empty span starting at or below t
        // Knot(Count) is the derived end knot 5, so the last span [4, 5) is covered by the search.
        for (int i = 3; i < k.Count(); ++i)
            if (k.Knot(i) < k.Knot(i + 1) && k.Knot(i) <= t) expected = i;
        int s = -1;
        ASSERT_EQ(k.FindSpan(t, s), GEO_OK);
        EXPECT_EQ(s, expected) << t;
    }
    int s = -1;
    ASSERT_EQ(k.FindSpan(2.0, s), GEO_OK);  // on an interior knot: the span it starts
    // Knots 7, 8 and 9 all equal 2, and the non-empty span [2, 3.25) starts at index 9.
    EXPECT_EQ(s, 9);
    ASSERT_EQ(k.FindSpan(5.0, s), GEO_OK);  // the end: the last non-empty span
    EXPECT_EQ(s, 11);
    // A default-constructed sequence has no knots, so lookup fails instead of returning a span.
    CKnots empty;
    EXPECT_EQ(empty.FindSpan(0.0, s), GEO_INVALID_DATA);
}

// Basis values and derivatives against the long-double Cox-de Boor recursion;
// the values sum to 1 (partition of unity).
TEST(CKnots, BasisFunctionsMatchCoxDeBoor) {
    std::mt19937 rng(3);
    for (int d = 1; d <= CKnots::kMaxDegree; ++d) {
        // A clamped start of d + 1 zeros followed by d + 4 strictly increasing knots with gaps of
        // at least 0.25.
        std::vector<double> stored(d + 1, 0.0);
        double last = 0;
        for (int i = 0; i < d + 4; ++i) stored.push_back(last += 0.25 + (rng() % 100) / 80.0);
        // Places the end 0.7 past the last stored knot, since validation refuses a last knot at
        // the end.
        const double span = last + 0.7 - 0.0;
        CKnots k = Make(d, stored, span);
        oracle::Spline s;
        s.degree = d;
        // The oracle needs the full conventional vector of Count + d + 1 knots, including the
        // derived end run.
        for (int i = 0; i < k.Count() + d + 1; ++i) s.knots.push_back(k.Knot(i));
        // Control points are all zero because only the basis functions are compared.
        s.points.assign(k.Count(), std::vector<oracle::LD>(3, 0));
        std::uniform_real_distribution<double> pick(0, span);
        for (int trial = 0; trial < 40; ++trial) {
            // The first trial always uses the end parameter, where the last non-empty span must be
            // chosen.
            const double t = trial == 0 ? span : pick(rng);
            int sp = 0;
            ASSERT_EQ(k.FindSpan(t, sp), GEO_OK);
            // Thirteen entries hold the d + 1 values for degree 12, the highest degree the
            // validation accepts.
            double N[13], dN[13], d2N[13];
            ASSERT_EQ(k.BasisFunctions(sp, t, N, dN, d2N), GEO_OK);
            const int interval = oracle::Interval(s, t);
            ASSERT_EQ(interval, sp);
            double sum = 0;
            for (int j = 0; j <= d; ++j) {
                // Entry j belongs to basis function sp - d + j, one of the d + 1 functions that
                // are non-zero on span sp.
                const int i = sp - d + j;
                const double scale = std::pow(4.0, d);  // derivatives grow with the degree
                EXPECT_NEAR(N[j], (double)oracle::Basis(s, i, d, 0, t, interval), 1e-13);
                EXPECT_NEAR(dN[j], (double)oracle::Basis(s, i, d, 1, t, interval), 1e-11 * scale);
                EXPECT_NEAR(d2N[j], (double)oracle::Basis(s, i, d, 2, t, interval), 1e-10 * scale);
                sum += N[j];
            }
            EXPECT_NEAR(sum, 1.0, 1e-14);
        }
    }
}

TEST(CKnots, ValidationSnapsAndRefuses) {
    long status = 0;
    CKnots near(3, 4, status);
    // 1e-11 is close enough to 0 that validation snaps it onto the previous knot instead of
    // refusing it.
    near[0] = 0, near[1] = 1e-11, near[2] = 0.5, near[3] = 0.7;
    near.SetSpan(1);
    ASSERT_EQ(near.Validate(), GEO_OK);
    EXPECT_EQ(near[1], 0.0);

    struct Case {
        const char* what;
        int degree;
        std::vector<double> stored;
        double span;
    };
    // Each case breaks one rule: degree outside 1 to 12, a decrease, a run over d + 1, a span
    // below 1e-9, a last knot not before start + span, a non-finite value, or no knots.
    const Case bad[] = {
        {"degree 0", 0, {0, 1}, 2},
        {"degree 13", 13, {0, 1, 2, 3}, 4},
        {"a decrease", 2, {0, 2, 1}, 3},
        {"a run longer than d + 1", 2, {0, 0, 0, 0, 1}, 2},
        {"span below 1e-9", 1, {0}, 1e-10},
        {"last knot at the end", 2, {0, 1, 2}, 2},
        {"NaN knot", 2, {0, NAN, 2}, 3},
        {"infinite span", 2, {0, 1, 2}, INFINITY},
        {"no knots", 2, {}, 1},
    };
    for (const Case& c : bad) {
        // Built with SetDegree and Add, so the bad values get in and only Validate can refuse
        // them.
        CKnots k;
        k.SetDegree(c.degree);
        for (double v : c.stored) k.Add(v);
        k.SetSpan(c.span);
        EXPECT_EQ(k.Validate(), GEO_INVALID_DATA) << c.what;
    }
    // 5000 knots is the largest count the constructor and Validate accept.
    CKnots big(1, 5000, status);
    ASSERT_EQ(status, GEO_OK);
    for (int i = 0; i < 5000; ++i) big[i] = i;
    big.SetSpan(5000);
    EXPECT_EQ(big.Validate(), GEO_OK);
    EXPECT_EQ(big.Insert(7.5, 8, 1), GEO_SIZE_LIMIT);
    // Add does not enforce the 5000 limit, but Validate refuses the resulting 5001 knots.
    big.Add(5000);
    big.SetSpan(5001);
    EXPECT_EQ(big.Validate(), GEO_INVALID_DATA);
    CKnots refused(1, 5001, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
}

TEST(CKnots, EditingKeepsTheSequence) {
    CKnots k = Make(3, {0, 0, 0, 0, 1, 2}, 3);
    double t = 1.0 + 1e-10;
    int first = 0, last = 0;
    // The parameter is passed by reference and snapped onto the knot 1, whose run starts at stored
    // index 4.
    EXPECT_EQ(k.Multiplicity(t, &first, &last), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(first, 4);
    int inserted = 0;
    // The call adds three copies of 1.5, equal to the degree, and reports that count through
    // inserted.
    ASSERT_EQ(k.InsertToMultiplicity(1.5, 0, inserted), GEO_OK);
    EXPECT_EQ(inserted, 3);
    EXPECT_EQ(Stored(k), (std::vector<double>{0, 0, 0, 0, 1, 1.5, 1.5, 1.5, 2}));
    // A negative count for the insertion is refused.
    EXPECT_EQ(k.Insert(1.0, 0, -1), GEO_INVALID_DATA);
    EXPECT_EQ(k.Remove(8, 3), 6);  // the last knot, then two from the front
    EXPECT_EQ(Stored(k), (std::vector<double>{0, 0, 1, 1.5, 1.5, 1.5}));

    CKnots a = Make(1, {0, 1}, 2);
    // The end of {0, 1} with span 2 is 2, so a new end at 1.5 would fall below it.
    EXPECT_EQ(a.Append(1.5), GEO_INVALID_DATA);
    // The old end 2 becomes a stored knot and 4 the new end, so the span grows to 4.
    ASSERT_EQ(a.Append(4), GEO_OK);
    EXPECT_EQ(Stored(a), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(a.Span(), 4.0);
    // Maps [0, 4] linearly onto [10, 12]: 1 goes to 10.5 and 2 to 11, halving the span.
    ASSERT_EQ(a.Reparameterize(10, 12), GEO_OK);
    EXPECT_EQ(Stored(a), (std::vector<double>{10, 10.5, 11}));
    EXPECT_EQ(a.Span(), 2.0);
    // An empty target interval is refused.
    EXPECT_EQ(a.Reparameterize(1, 1), GEO_NOT_SUPPORTED);
    // Maps the start to 0 with the end at 1: 10.5 becomes 0.25 and 11 becomes 0.5.
    ASSERT_EQ(a.Normalize(), GEO_OK);
    EXPECT_EQ(Stored(a), (std::vector<double>{0, 0.25, 0.5}));

    CKnots joined = Make(2, {0, 0, 0, 1}, 2);
    CKnots second = Make(2, {2, 2, 2}, 1);
    // The junction value 2 is kept twice, and the joined span 3 reaches the second sequence's end.
    ASSERT_EQ(joined.Join(second, true), GEO_OK);
    EXPECT_EQ(Stored(joined), (std::vector<double>{0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(joined.Span(), 3.0);
    CRealArray doubles;
    // Only 2.0 is listed; the start run of three zeros is not.
    ASSERT_EQ(joined.KnotsOfMultiplicity(2, doubles), GEO_OK);
    ASSERT_EQ(doubles.Size(), 1);
    EXPECT_EQ(doubles[0], 2.0);
}

TEST(CKnots, OtherDegreeAndBezierKnots) {
    CKnots cubic = Make(3, {0, 0, 0, 0, 1, 1, 2}, 3);
    long status = -9;
    // Constructing at degree 4 raises each distinct value's multiplicity by one: 0 from 4 to 5, 1
    // from 2 to 3, 2 from 1 to 2.
    CKnots quartic(cubic, 4, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(Stored(quartic), (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 2, 2}));
    CKnots bezier;
    // Every interior knot is raised to multiplicity 3, the degree, so 1 and 2 each appear three
    // times.
    ASSERT_EQ(bezier.SetBezier(cubic), GEO_OK);
    EXPECT_EQ(Stored(bezier), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(bezier.Validate(), GEO_OK);
    CKnots broken = Make(2, {0, 0, 0, 1, 1, 1}, 2);  // interior run of d + 1
    // The interior run of d + 1 passes Validate, but changing its degree is refused.
    CKnots raised(broken, 3, status);
    EXPECT_EQ(status, GEO_NOT_SUPPORTED);

    // Takes the sub-range [0.5, 2.5] at degree 3: a new clamped start run of 0.5, the interior
    // knots 1, 1 and 2, and span 2.
    CKnots sub(cubic, 0.5, 2.5, 3, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(Stored(sub), (std::vector<double>{0.5, 0.5, 0.5, 0.5, 1, 1, 2}));
    EXPECT_EQ(sub.Span(), 2.0);
    CKnots badDegree(cubic, 0.5, 2.5, 0, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
}

TEST(CKnots, ByteFormRoundTripsAndRefusesBadForms) {
    CKnots k = Make(3, {0, 0, 0, 0, 1.25, 2}, 3);
    // The buffer size comes from SerializedSize, which must match what Serialize writes.
    std::vector<unsigned char> bytes(k.SerializedSize());
    unsigned char* w = bytes.data();
    ASSERT_EQ(k.Serialize(w), GEO_OK);
    // A 16-byte header followed by 8 bytes for each of the 6 stored knots.
    ASSERT_EQ(w - bytes.data(), 16 + 8 * 6);
    const unsigned char* r = bytes.data();
    CKnots back;
    ASSERT_EQ(back.Read(r, bytes.data() + bytes.size()), GEO_OK);
    EXPECT_EQ(r, bytes.data() + bytes.size());
    EXPECT_EQ(Stored(back), Stored(k));
    EXPECT_EQ(back.Degree(), 3);
    EXPECT_EQ(back.Span(), 3.0);

    // The target starts out valid; a refused read must leave the cursor unmoved and the target
    // with no knots.
    auto refuse = [](std::vector<unsigned char> form, const char* what) {
        CKnots target = Make(1, {0, 1}, 2);
        const unsigned char* c = form.data();
        EXPECT_EQ(target.Read(c, form.data() + form.size()), GEO_INVALID_DATA) << what;
        EXPECT_EQ(c, form.data()) << what;
        EXPECT_EQ(target.Count(), 0) << what;
    };
    refuse(std::vector<unsigned char>(bytes.begin(), bytes.end() - 1), "short by one byte");
    refuse(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 15), "short header");
    // Copies the good form and overwrites one 4-byte header field at the given offset: the count
    // is at 0 and the degree at 4.
    auto patched = [&](int offset, std::uint32_t v) {
        std::vector<unsigned char> f = bytes;
        std::memcpy(f.data() + offset, &v, 4);
        return f;
    };
    refuse(patched(4, 13), "degree 13");
    refuse(patched(4, 0), "degree 0");
    refuse(patched(0, 5001), "count 5001");
    // The all-ones count reads as -1 and is refused like any other out-of-range count.
    refuse(patched(0, 0xFFFFFFFFu), "count -1");
    // A count of 7 needs 8 more bytes than the form holds.
    refuse(patched(0, 7), "count past the end");
    std::vector<unsigned char> decreasing = bytes;
    const double v = -1.0;
    // Sets the last of the six knots to -1, which is below the knot before it.
    std::memcpy(decreasing.data() + 16 + 8 * 5, &v, 8);
    refuse(decreasing, "a decrease");
}

}  // namespace
