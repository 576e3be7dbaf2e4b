/*
 * Tests pin down CVector and C3Vector behaviour: tolerant equality, copying, element-wise
 * arithmetic, normalisation, angles, C3Vector's parallel and perpendicular checks, and its fixed
 * three-element shape. Each test builds inputs through the Vec helper or the C3Vector constructors
 * and checks exact or near results, often by looping over a table of cases.
 */
#include "geo/base/CVector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/base/C3Vector.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Sizes a CVector to the list and writes the values in order through operator[], so tests can
// spell vectors inline; an empty list gives a size-0 vector.
CVector Vec(std::initializer_list<double> values) {
    CVector v(static_cast<int>(values.size()));
    int i = 0;
    for (double x : values) v[i++] = x;
    return v;
}

TEST(CVector, EqualityNeedsEqualSizesAndTenthOfNanoTolerance) {
    // A difference of 1e-11 still compares equal and 1e-9 does not, so the tolerance lies between
    // them; differing sizes are unequal even when the extra element is zero, and NaN elements make
    // vectors unequal.
    EXPECT_TRUE(Vec({1, 2}) == Vec({1, 2 + 1e-11}));
    EXPECT_FALSE(Vec({1, 2}) == Vec({1, 2 + 1e-9}));
    EXPECT_FALSE(Vec({1, 2}) == Vec({1, 2, 0}));
    EXPECT_TRUE(Vec({1, 2}) != Vec({1, 2, 0}));
    EXPECT_FALSE(Vec({1, std::nan("")}) == Vec({1, std::nan("")}));
    EXPECT_TRUE(CVector() == CVector());
}

TEST(CVector, CopyIsExactAndForgetsTheFlag) {
    CVector v = Vec({3, 1, 2});
    v.SetGrowBy(4);
    v.SetSorted(true);
    v.Add(5);  // capacity grows past the size
    const CVector copy(v);
    // The copy keeps every element, but it takes its size as its capacity, reports GrowBy 10 and
    // is unsorted, though the source had GrowBy 4 and the sorted flag set.
    EXPECT_EQ(copy.Size(), 4);
    EXPECT_EQ(copy.Capacity(), 4);
    EXPECT_EQ(copy.GrowBy(), 10);
    EXPECT_FALSE(copy.IsSorted());
    EXPECT_TRUE(copy == v);
    // Constructing with a size zero-fills every element.
    CVector n(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(n[i], 0.0);
}

TEST(CVector, Arithmetic) {
    const CVector a = Vec({1, 2, 3});
    const CVector b = Vec({4, 5, 6});
    EXPECT_TRUE(a + b == Vec({5, 7, 9}));
    EXPECT_TRUE(b - a == Vec({3, 3, 3}));
    EXPECT_TRUE(a * 2.0 == Vec({2, 4, 6}));
    EXPECT_TRUE(2.0 * a == Vec({2, 4, 6}));
    EXPECT_EQ((a / 3.0)[0], 1.0 / 3.0);  // true division
    EXPECT_EQ((a / 49.0)[0], 1.0 / 49.0);
    EXPECT_EQ(a.Dot(b), 32.0);
    // Dot sums only over indices both vectors have: an empty vector gives 0, and a one-element
    // argument gives 1*2 = 2.
    EXPECT_EQ(CVector().Dot(a), 0.0);
    EXPECT_EQ(Vec({3, 4}).GetLength(), 5.0);
    // A shorter other is a caller error; it must not be read past.
    CVector c = Vec({1, 1, 1});
    // Only the first element changes: {1,1,1} += {1} gives {2,1,1}.
    c += Vec({1});
    EXPECT_TRUE(c == Vec({2, 1, 1}));
    EXPECT_EQ(a.Dot(Vec({2})), 2.0);
}

TEST(CVector, NormalizeAndAngle) {
    CVector tiny = Vec({1e-7, 0, 0});
    // A length of 1e-7 is too small to normalise, so the vector is left exactly as it was.
    tiny.Normalize();
    EXPECT_EQ(tiny[0], 1e-7);
    const CVector unit = Vec({3, 4}).GetNormalized();
    EXPECT_DOUBLE_EQ(unit[0], 0.6);
    EXPECT_DOUBLE_EQ(unit[1], 0.8);

    struct Case {
        CVector a;
        CVector b;
        double angle;
    };
    // The fourth case is perpendicular in direction, yet AngleTo returns 0 for it.
    const Case cases[] = {
        {Vec({1, 0}), Vec({0, 2}), kPi / 2},
        {Vec({1, 0}), Vec({-3, 0}), kPi},
        {Vec({2, 0}), Vec({5, 0}), 0.0},
        {Vec({1e-4, 0}), Vec({0, 1e-3}), 0.0},  // product of lengths below 1e-6
        {Vec({1, 0, 0}), Vec({1, 1, 0}), kPi / 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.a.AngleTo(c.b), c.angle, 1e-15);
    // A cosine rounded just past +-1 gives 0 and pi instead of NaN.
    const CVector d = Vec({1, 1, 1});
    const CVector minus = d * -1.0;
    // This proves the cosine of {1,1,1} with itself really rounds above 1, so the next two checks
    // exercise the clamping.
    ASSERT_GT(d.Dot(d) / (d.GetLength() * d.GetLength()), 1.0);
    EXPECT_EQ(d.AngleTo(d), 0.0);
    EXPECT_EQ(d.AngleTo(minus), kPi);
}

TEST(C3Vector, ParallelAndPerpendicularUseUnnormalisedTolerances) {
    struct Case {
        C3Vector a;
        C3Vector b;
        int parallel;
        int perpendicular;
    };
    // The tolerances apply to the raw products: {1000,1,0} is not parallel to {1,0,0} despite near
    // alignment, and {1e-9,1,0} counts as perpendicular because the dot product is only 1e-9.
    const Case cases[] = {
        {C3Vector(1, 0, 0), C3Vector(1000, 1, 0), 0, 0},  // squared cross length 1
        {C3Vector(1, 0, 0), C3Vector(1, 1e-5, 0), 1, 0},  // squared cross length 1e-10
        {C3Vector(1, 0, 0), C3Vector(-2, 0, 0), 1, 0},
        {C3Vector(1, 0, 0), C3Vector(0, 0, 5), 0, 1},
        {C3Vector(1, 0, 0), C3Vector(1e-9, 1, 0), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsParallelTo(c.b), c.parallel);
        EXPECT_EQ(c.a.IsPerpendicularTo(c.b), c.perpendicular);
    }
}

TEST(C3Vector, ThreeElementsAlways) {
    const C3Vector v(1, 2, 3);
    EXPECT_EQ(v.Size(), 3);
    EXPECT_EQ(v.Capacity(), 3);
    const C3Point p = v.AsPoint();
    EXPECT_EQ(p.z, 3);
    const C3Vector n = v.Negate();
    EXPECT_EQ(n.X(), -1);
    EXPECT_EQ(n.Z(), -3);
    const C3Vector c = C3Vector(1, 0, 0).Cross(C3Vector(0, 1, 0));
    EXPECT_EQ(c.Z(), 1);
    const C3Point moved = C3Point(1, 1, 1) + v;
    EXPECT_EQ(moved.y, 3);

    CVector shortOne(1);
    shortOne[0] = 7;
    // A short CVector is padded with zeros to three elements.
    const C3Vector padded(shortOne);  // would read past the storage unpadded
    EXPECT_EQ(padded.Size(), 3);
    EXPECT_EQ(padded.X(), 7);
    EXPECT_EQ(padded.Z(), 0);
    EXPECT_EQ(C3Vector(CVector()).Size(), 3);

    C3Vector assigned;
    // Assignment accepts a C3Point as well as another C3Vector.
    assigned = C3Point(4, 5, 6);
    EXPECT_EQ(assigned.Y(), 5);
    assigned = v;
    EXPECT_TRUE(assigned == v);
}

}  // namespace
