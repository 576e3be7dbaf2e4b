#include "geo/base/CFullSqArray.h"

#include <gtest/gtest.h>

#include <limits>

#include "LinearSystemOracle.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"

namespace {

TEST(CFullSqArray, FactorsTheTwoByTwoExampleIntoLAndU) {
    long status = -7;
    CFullSqArray m(2, status);
    ASSERT_EQ(status, 0);
    m.At(0, 0) = 2;
    m.At(0, 1) = 1;
    m.At(1, 0) = 4;
    m.At(1, 1) = 5;
    ASSERT_EQ(m.Factor(), 0);
    EXPECT_EQ(m.IsFactored(), 1);
    // L = [[1, 0], [2, 1]] below the diagonal, U = [[2, 1], [0, 3]] on and above.
    EXPECT_EQ(m.At(0, 0), 2);
    EXPECT_EQ(m.At(0, 1), 1);
    EXPECT_EQ(m.At(1, 0), 2);
    EXPECT_EQ(m.At(1, 1), 3);
    CRealArray rhs(2, status);
    rhs[0] = 3;
    rhs[1] = 9;
    ASSERT_EQ(m.Solve(rhs), 0);
    EXPECT_EQ(rhs[0], 1);
    EXPECT_EQ(rhs[1], 1);

    // A second Factor leaves the factors alone.
    EXPECT_EQ(m.Factor(), 0);
    EXPECT_EQ(m.At(1, 0), 2);
    EXPECT_EQ(m.At(1, 1), 3);
}

TEST(CFullSqArray, SolvesRandomDominantSystemsLikeLongDoubleElimination) {
    std::mt19937 rng(11);
    for (int n : {1, 2, 3, 7, 16}) {
        for (bool sparse : {false, true}) {
            // The sparse variant exercises the skipped zero entries.
            const oracle::Matrix a = oracle::RandomDominant(
                n, rng, [&](int i, int j) { return !sparse || (i * 7 + j * 3) % 4 == 0; });
            long status = -7;
            CFullSqArray m(n, status);
            ASSERT_EQ(status, 0);
            oracle::Fill(m, a);
            ASSERT_EQ(m.Factor(), 0) << n;
            oracle::ExpectSolvesLikeReference(m, a, rng);
        }
    }
}

TEST(CFullSqArray, StopsAtASmallPivot) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double a[3][3];
        int n;
    };
    const Case cases[] = {
        {{{0, 1}, {1, 0}}, 2},                   // first pivot 0: no pivoting
        {{{1, 2}, {2, 4}}, 2},                   // singular: second pivot 0
        {{{1e-9, 1}, {1, 1}}, 2},                // at the threshold
        {{{2, 1, 1}, {4, 2, 5}, {1, 1, 1}}, 3},  // vanishing middle pivot
        {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 3},  // singular
        {{{kNaN, 1}, {1, 1}}, 2},                // NaN first pivot
        {{{1, 1}, {1, kNaN}}, 2},                // NaN reaches the last pivot
    };
    for (const Case& c : cases) {
        long status = -7;
        CFullSqArray m(c.n, status);
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) m.At(i, j) = c.a[i][j];
        EXPECT_EQ(m.Factor(), -1) << c.a[0][0];
        EXPECT_EQ(m.IsFactored(), 0);
        // Solving with a matrix that did not factor is refused.
        CRealArray rhs(c.n, status);
        rhs[0] = 5;
        EXPECT_EQ(m.Solve(rhs), -1);
        EXPECT_EQ(rhs[0], 5);
    }
}

TEST(CFullSqArray, WrapsIndicesAndGuardsSizes) {
    long status = -7;
    CFullSqArray m(4, status);
    m.At(3, 0) = 8;
    EXPECT_EQ(m.At(-1, 0), 8);
    EXPECT_EQ(m.At(7, -4), 8);
    EXPECT_EQ(&m.At(-2147483647 - 1, 1), &m.At(0, 1));  // INT_MIN is a multiple of 4

    // A right-hand side shorter than the order is refused.
    for (int i = 0; i < 4; ++i) m.At(i, i) = 1;
    ASSERT_EQ(m.Factor(), 0);
    CRealArray shortRhs(3, status);
    EXPECT_EQ(m.Solve(shortRhs), 2100);
    CPointArray shortPoints(2, status);
    EXPECT_EQ(m.Solve(shortPoints), 2100);

    // Order 0 is a valid empty matrix.
    CFullSqArray empty(0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(empty.Size(), 0);
    empty.At(3, 4) = 1;  // lands in a scratch element
    EXPECT_EQ(empty.Factor(), 0);
    CRealArray none;
    EXPECT_EQ(empty.Solve(none), 0);

    // Sizes that cannot be allocated.
    for (int n : {-1, -46341, 46341, 2147483647}) {
        CFullSqArray bad(n, status);
        EXPECT_EQ(status, 2) << n;
        EXPECT_EQ(bad.Size(), 0);
    }
}

}  // namespace
