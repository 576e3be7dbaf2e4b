/*
 * Checks CAffine, a 3×3 linear part plus a translation, against hand-traced frames and against
 * independent long double arithmetic. Helpers read a transform back through LinearElement and
 * GetTranslation, invert a matrix by Gauss-Jordan elimination and draw random transforms from
 * fixed seeds, so every run sees the same cases. The tests cover frames built from a plane normal
 * or from an origin and axes, the order Combine applies its operands in, general and orthonormal
 * inversion, and the rescaling and failure paths of SetInverse. They also cover equality and
 * SetIdentity. Failure cases start from a marker transform of nines, so == can show that the
 * transform was left unchanged.
 */
#include "geo/base/CAffine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geo/base/C3Vector.h"
#include "geo/base/GeoStatus.h"

namespace {

using LMat = long double[3][3];

// The linear part and translation of a, read back through the public access.
void Read(const CAffine& a, LMat m, long double t[3]) {
    // Element (i, j) is row i, column j. The long double copy lets the reference sums below run
    // without rounding at double precision.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = a.LinearElement(i, j);
    const C3Point tr = a.GetTranslation();
    t[0] = tr.x;
    t[1] = tr.y;
    t[2] = tr.z;
}

// Inverse by Gauss-Jordan elimination with partial pivoting in long double,
// a method independent of the cofactor formula under test.
void InverseLD(const LMat in, LMat out) {
    // The augmented matrix is [in | I]. Once the left half has been reduced to the identity, the
    // right half holds the inverse.
    long double a[3][6];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j) a[i][j] = j < 3 ? in[i][j] : (j - 3 == i ? 1.0L : 0.0L);
    for (int c = 0; c < 3; ++c) {
        int p = c;
        // Partial pivoting makes the row with the largest magnitude in column c, among rows c to
        // 2, the pivot row. This keeps every multiplier f at most 1 in magnitude.
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        for (int j = 0; j < 6; ++j) std::swap(a[c][j], a[p][j]);
        const long double d = a[c][c];
        // Scaling the pivot row makes its pivot 1. Subtracting f times that row then clears column
        // c in every other row, above as well as below.
        for (int j = 0; j < 6; ++j) a[c][j] /= d;
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            const long double f = a[r][c];
            for (int j = 0; j < 6; ++j) a[r][j] -= f * a[c][j];
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = a[i][j + 3];
}

void ExpectClose(long double expected, double actual, double relative, const char* what) {
    // The tolerance is absolute for magnitudes up to 1 and relative above that. With relative
    // 1e-14, expected 5 allows 5e-14 and expected 0.2 allows 1e-14.
    const long double scale = std::fabs(expected) > 1.0L ? std::fabs(expected) : 1.0L;
    EXPECT_LE(std::fabs(expected - actual), relative * scale)
        << what << ": expected " << static_cast<double>(expected) << " got " << actual;
}

CAffine RandomAffine(std::mt19937_64& rng) {
    // Entries are uniform in [-3, 3), so the matrices are almost surely invertible, and the seeded
    // engine makes the sequence repeatable.
    std::uniform_real_distribution<double> d(-3.0, 3.0);
    double m[9];
    for (double& v : m) v = d(rng);
    return CAffine(m, C3Point(d(rng), d(rng), d(rng)));
}

void ExpectColumns(const CAffine& a, const C3Point& x, const C3Point& y, const C3Point& z,
                   const char* name) {
    // Expected column j is the image of world axis j, so each axis of the frame appears as a
    // column of the linear part.
    const C3Point cols[3] = {x, y, z};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a.LinearElement(i, j), cols[j].Coordinate(i), 1e-15)
                << name << " element " << i << "," << j;
    // A frame built from a normal alone has its origin exactly at zero.
    EXPECT_TRUE(a.GetTranslation() == C3Point(0, 0, 0)) << name;
}

TEST(CAffine, PlaneSystemOfPrincipalNormals) {
    struct Case {
        const char* name;
        C3Point normal;
        C3Point x, y, z;
    };
    // A worked case, +y: X = (0,0,1) × (0,1,0) = (−1,0,0), then Y = Z × X = (0,0,1). "+z scaled"
    // shows that the normal's length does not matter.
    const Case cases[] = {
        {"+z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"+z scaled", {0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // Not within 5e-6 of +z, but x and y are tiny: X = (0,1,0) x n.
        {"-z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        // Otherwise X = (0,0,1) x n.
        {"+x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"-x", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"+y", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"-y", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        // A zero normal gives no in-plane axis: identity.
        {"zero", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The C3Vector constructor builds the plane system whose Z column is the unit normal.
        const CAffine a(C3Vector(c.normal.x, c.normal.y, c.normal.z));
        ExpectColumns(a, c.x, c.y, c.z, c.name);
    }
}

TEST(CAffine, PlaneSystemOfGeneralNormalsFollowsTheAxisRule) {
    struct Case {
        C3Point normal;
        C3Point crossedWith;  // the world axis X was taken from; X is perpendicular to it
    };
    const Case cases[] = {
        {{1e-6, 0, 1}, {0, 0, 0}},  // within 5e-6 of +z: world x and y kept
        {{0.01, -0.012, 1}, {0, 1, 0}}, {{0.015, 0.015, -1}, {0, 1, 0}},
        {{0.02, 0.0, 1}, {0, 0, 1}},  // 0.02 > 1/64
        {{1, 2, 2}, {0, 0, 1}},         {{-3, 0.5, 0.25}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const CAffine a(C3Vector(c.normal.x, c.normal.y, c.normal.z));
        C3Point col[3];
        for (int j = 0; j < 3; ++j)
            col[j] = C3Point(a.LinearElement(0, j), a.LinearElement(1, j), a.LinearElement(2, j));
        // The length is taken in long double so the expected unit normal is accurate well inside
        // the 1e-15 tolerance.
        const long double len =
            std::sqrt((long double)c.normal.x * c.normal.x + (long double)c.normal.y * c.normal.y +
                      (long double)c.normal.z * c.normal.z);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(col[2].Coordinate(i), c.normal.Coordinate(i) / len, 1e-15);
        // A zero crossedWith marks the near-+z case, where the world x and y axes are kept
        // exactly.
        if (c.crossedWith == C3Point(0, 0, 0)) {
            EXPECT_TRUE(col[0] == C3Point(1, 0, 0));
            EXPECT_TRUE(col[1] == C3Point(0, 1, 0));
            continue;
        }
        // X being perpendicular to the chosen world axis shows which of the two cross products was
        // used.
        EXPECT_NEAR(col[0].Dot(c.crossedWith), 0.0, 1e-15);
        // A right-handed orthonormal frame.
        EXPECT_NEAR(col[0].Dot(col[0]), 1.0, 1e-15);
        EXPECT_NEAR(col[1].Dot(col[1]), 1.0, 1e-15);
        EXPECT_NEAR(col[0].Dot(col[1]), 0.0, 1e-15);
        EXPECT_NEAR(col[0].Dot(col[2]), 0.0, 1e-15);
        // Unit lengths and zero dot products alone would also allow a left-handed frame. A
        // determinant of 1 for the three columns rules that out.
        EXPECT_NEAR(col[0].Determinant(col[1], col[2]), 1.0, 1e-15);
    }
}

TEST(CAffine, FrameMapsLocalCoordinatesThroughUnitAxes) {
    // Y is not made perpendicular to X, and without a Z the cross product of
    // the unit axes is used as it is (here of length sin 45 degrees).
    const CAffine a(C3Point(1, 2, 3), C3Point(2, 0, 0), C3Point(1, 1, 0));
    C3Point out;
    // The local origin maps to the frame origin (1,2,3).
    EXPECT_EQ(a.ApplyToPoint(C3Point(0, 0, 0), out), GEO_OK);
    EXPECT_TRUE(out == C3Point(1, 2, 3));
    a.ApplyToPoint(C3Point(2, 0, 0), out);
    EXPECT_TRUE(out == C3Point(3, 2, 3));
    const double h = std::sqrt(0.5);
    // Local (0,1,1) goes to origin + Y + Z. Here unit Y = (h,h,0) and Z = X × Y = (0,0,h), so h is
    // added to each coordinate.
    a.ApplyToPoint(C3Point(0, 1, 1), out);
    EXPECT_TRUE(out == C3Point(1 + h, 2 + h, 3 + h));
    // A given Z is normalised; vectors ignore the translation.
    const C3Point z(0, 0, 5);
    const CAffine b(C3Point(1, 2, 3), C3Point(0, 3, 0), C3Point(-4, 0, 0), &z);
    // After normalising, X = (0,1,0), Y = (−1,0,0) and Z = (0,0,1). So (1,1,1) maps to X + Y + Z =
    // (−1,1,1), with no (1,2,3) added.
    b.ApplyToVector(C3Point(1, 1, 1), out);
    EXPECT_TRUE(out == C3Point(-1, 1, 1));
    EXPECT_EQ(b.Affine(), 1);
}

TEST(CAffine, CombineAppliesThisFirstThenOther) {
    // Translate by x, then rotate a quarter turn about z.
    CAffine a(C3Point(1, 0, 0), C3Point(1, 0, 0), C3Point(0, 1, 0));
    const CAffine rotate(C3Point(0, 0, 0), C3Point(0, 1, 0), C3Point(-1, 0, 0));
    a.Combine(rotate);
    C3Point out;
    a.ApplyToPoint(C3Point(0, 0, 0), out);
    EXPECT_NEAR(out.x, 0.0, 1e-15);
    EXPECT_NEAR(out.y, 1.0, 1e-15);
    EXPECT_NEAR(out.z, 0.0, 1e-15);

    // Against the product done in long double: m = B A, t = B tA + tB.
    std::mt19937_64 rng(7);
    for (int k = 0; k < 50; ++k) {
        CAffine first = RandomAffine(rng);
        const CAffine second = RandomAffine(rng);
        LMat A, B;
        long double tA[3], tB[3];
        Read(first, A, tA);
        Read(second, B, tB);
        first.Combine(second);
        for (int i = 0; i < 3; ++i) {
            long double t = tB[i];
            for (int j = 0; j < 3; ++j) {
                long double m = 0;
                // This sums entry (i, j) of B·A in long double.
                for (int q = 0; q < 3; ++q) m += B[i][q] * A[q][j];
                ExpectClose(m, first.LinearElement(i, j), 1e-14, "m");
                // This accumulates B·tA into t, which started at tB.
                t += B[i][j] * tA[j];
            }
            ExpectClose(t, first.GetTranslation().Coordinate(i), 1e-14, "t");
        }
    }
}

TEST(CAffine, GeneralInverseMatchesLongDoubleAlgebra) {
    std::mt19937_64 rng(11);
    for (int k = 0; k < 50; ++k) {
        const CAffine source = RandomAffine(rng);
        LMat M, inv;
        long double t[3];
        Read(source, M, t);
        InverseLD(M, inv);
        CAffine a;
        // false asks for the general inverse. The orthonormal test below passes true for the
        // transpose.
        ASSERT_EQ(a.SetInverse(source, false), GEO_OK);
        // The tolerances scale with the largest inverse entry, because an ill-conditioned random
        // matrix has large inverse entries and proportionally larger rounding.
        long double scale = 0;
        for (auto& row : inv)
            for (long double v : row) scale = std::max(scale, std::fabs(v));
        for (int i = 0; i < 3; ++i) {
            long double ti = 0;
            for (int j = 0; j < 3; ++j) {
                EXPECT_LE(std::fabs(inv[i][j] - a.LinearElement(i, j)), 1e-12L * scale);
                // The inverse translation is −M⁻¹·t, which sends the source's image of the origin
                // back to zero.
                ti -= inv[i][j] * t[j];
            }
            // The translation tolerance is four times the linear one, leaving room for three
            // products summed into each component.
            EXPECT_LE(std::fabs(ti - a.GetTranslation().Coordinate(i)), 1e-12L * scale * 4);
        }
        // Applying the inverse after the source is the identity.
        C3Point p(0.25, -1.5, 2), q, back;
        source.ApplyToPoint(p, q);
        a.ApplyToPoint(q, back);
        EXPECT_TRUE(back.Equal(p, 1e-9 * scale));
        // InverseApplyToPoint works from the source itself, with no separate inverse transform,
        // and must agree with it.
        source.InverseApplyToPoint(q, back);
        EXPECT_TRUE(back.Equal(p, 1e-9 * scale));
    }
}

TEST(CAffine, OrthonormalInverseUndoesRotationAndTranslation) {
    const C3Point z(0, 0, 1);
    const double c = std::cos(0.7), s = std::sin(0.7);
    // A rotation by 0.7 radians about z, with origin (4,−2,9). Its axes are orthonormal, which the
    // transpose path relies on.
    const CAffine motion(C3Point(4, -2, 9), C3Point(c, s, 0), C3Point(-s, c, 0), &z);
    CAffine inverse;
    EXPECT_EQ(inverse.SetInverse(motion, true), GEO_OK);
    CAffine roundTrip = motion;
    roundTrip.Combine(inverse);
    const C3Point points[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.5, 1e3}};
    for (const C3Point& p : points) {
        C3Point out;
        roundTrip.ApplyToPoint(p, out);
        // The tolerance grows with |z| because the point at z = 1000 carries proportionally larger
        // rounding.
        EXPECT_TRUE(out.Equal(p, 1e-12 * (1 + std::fabs(p.z)))) << p.x;
    }
    // Transposition never fails, even for a singular linear part.
    const double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(inverse.SetInverse(CAffine(zero, C3Point(1, 1, 1)), true), GEO_OK);
}

TEST(CAffine, NearSingularInverseIsRescaled) {
    struct Case {
        double det;  // the (2, 2) entry of an upper triangular matrix: its determinant
        long status;
    };
    const Case cases[] = {
        {1e-8, GEO_OK},      {1e-20, GEO_OK},  // below 1e-9 but rescaled above the singularity test
        {1e-111, GEO_OK},    {1e-113, GEO_SINGULAR},  // below about 1.8e-112 even after rescaling
        {0.0, GEO_SINGULAR},
    };
    for (const Case& c : cases) {
        // The determinant is 1·1·det, so only the last entry decides singularity. The translation
        // does not enter.
        const double m[9] = {1, 2, 3, 0, 1, 4, 0, 0, c.det};
        const CAffine source(m, C3Point(1, 2, 3));
        const double marker[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
        // The nines act as a marker: a failing SetInverse must leave a exactly as it was.
        CAffine a(marker, C3Point(5, 5, 5));
        const CAffine before = a;
        ASSERT_EQ(a.SetInverse(source, false), c.status) << c.det;
        if (c.status != GEO_OK) {
            EXPECT_TRUE(a == before) << "a failed inverse leaves the transform unchanged";
            continue;
        }
        LMat M, inv;
        long double t[3];
        Read(source, M, t);
        InverseLD(M, inv);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_LE(std::fabs(inv[i][j] - a.LinearElement(i, j)),
                          1e-15L * std::max(1.0L, std::fabs(inv[i][j])))
                    << c.det << " " << i << "," << j;
    }
}

// A NaN anywhere in the linear part, or an infinite determinant, gives no
// inverse: GEO_SINGULAR, the transform unchanged, InverseApplyToPoint leaving
// its output alone.
TEST(CAffine, NonFiniteLinearPartIsSingular) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double marker[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    std::vector<std::array<double, 9>> parts;
    // This builds nine parts. Each has a NaN in one position of a matrix whose determinant is
    // otherwise 2, so every position is tried.
    for (int i = 0; i < 9; ++i) {
        std::array<double, 9> m = {1, 2, 3, 0, 1, 4, 0, 0, 2};
        m[i] = nan;
        parts.push_back(m);
    }
    // Each diagonal entry is finite, but their product, 1e600, exceeds the double range.
    parts.push_back({1e200, 0, 0, 0, 1e200, 0, 0, 0, 1e200});  // det overflows
    // An infinite entry off the diagonal, with an otherwise identity matrix.
    parts.push_back({1, std::numeric_limits<double>::infinity(), 0, 0, 1, 0, 0, 0, 1});
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const CAffine source(parts[k].data(), C3Point(1, 2, 3));
        CAffine a(marker, C3Point(5, 5, 5));
        const CAffine before = a;
        EXPECT_EQ(a.SetInverse(source, false), GEO_SINGULAR) << k;
        EXPECT_TRUE(a == before) << k;
        // The output starts at (7,8,9) so that an untouched output can be detected.
        C3Point out(7, 8, 9);
        source.InverseApplyToPoint(C3Point(1, 2, 3), out);
        EXPECT_TRUE(out == C3Point(7, 8, 9)) << k;
    }
}

TEST(CAffine, InverseApplyOfSingularTransformLeavesOutput) {
    const double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const CAffine a(zero, C3Point(1, 1, 1));
    C3Point out(7, 8, 9);
    a.InverseApplyToPoint(C3Point(1, 2, 3), out);
    EXPECT_TRUE(out == C3Point(7, 8, 9));
}

TEST(CAffine, EqualityIsExactOnTheMatrixAndTolerantOnTheTranslation) {
    const double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const CAffine a(m, C3Point(1, 2, 3));
    // A translation difference of 0.9e-9 still compares equal, while 1e-9 does not.
    EXPECT_TRUE(a == CAffine(m, C3Point(1 + 0.9e-9, 2, 3)));
    EXPECT_TRUE(a != CAffine(m, C3Point(1 + 1e-9, 2, 3)));
    double n[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // One unit in the last place on a single entry is enough to break equality of the matrix.
    n[4] = std::nextafter(5.0, 6.0);
    EXPECT_TRUE(a != CAffine(n, C3Point(1, 2, 3)));
    n[4] = NAN;
    const CAffine withNan(n, C3Point(1, 2, 3));
    // A NaN entry never compares equal, not even to the same object.
    EXPECT_FALSE(withNan == withNan);
}

TEST(CAffine, SetIdentityKeepsTranslation) {
    const double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CAffine a(m, C3Point(1, 2, 3));
    // Only the linear part becomes the identity. The frame constructor with axes (1,0,0) and
    // (0,1,0) gives that identity and keeps (1,2,3) as the origin.
    a.SetIdentity();
    EXPECT_TRUE(a == CAffine(C3Point(1, 2, 3), C3Point(1, 0, 0), C3Point(0, 1, 0)));
}

}  // namespace
