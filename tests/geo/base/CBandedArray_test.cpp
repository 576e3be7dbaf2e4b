/*
 * Tests CBandedArray, a square matrix that stores only the entries within its half-bandwidth of
 * the diagonal and factors and solves within that storage. The cases check how many cells are
 * stored and how an oversized bandwidth is clamped. They also check the single scratch cell shared
 * by every position outside the band, and solves against the oracle's long double reference. The
 * last test covers refusal of a zero pivot and of bad sizes.
 */
#include "geo/base/CBandedArray.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "LinearSystemOracle.h"
#include "geo/base/CRealArray.h"

namespace {

TEST(CBandedArray, StoresExactlyTheBand) {
    struct Case {
        int n, w;
        int stored;  // counted row by row, not from the closed form
        int halfBandwidth;
    };
    // Counted row by row for n = 5, w = 1: the first and last rows each lose one neighbour, so
    // 2+3+3+3+2 = 13. A bandwidth of 7 with n = 5 is clamped to 4, which stores the full 25
    // elements.
    const Case cases[] = {
        {5, 1, 2 + 3 + 3 + 3 + 2, 1},
        {5, 0, 5, 0},
        {6, 2, 3 + 4 + 5 + 5 + 4 + 3, 2},
        {5, 4, 25, 4},
        {5, 7, 25, 4},
        {1, 0, 1, 0},
        {0, 0, 0, 0},
        {0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        long status = -7;
        CBandedArray m(c.n, c.w, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(m.ElementCount(), c.stored) << c.n << " " << c.w;
        EXPECT_EQ(m.HalfBandwidth(), c.halfBandwidth);
        // Every band element is its own storage cell.
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j)
                if (std::abs(i - j) <= c.halfBandwidth) m.At(i, j) = 100 * i + j;
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j)
                if (std::abs(i - j) <= c.halfBandwidth) {
                    EXPECT_EQ(m.At(i, j), 100 * i + j);
                }
    }
}

TEST(CBandedArray, OutsideTheBandIsOneScratchElement) {
    long status = -7;
    CBandedArray m(5, 1, status);
    EXPECT_EQ(m.At(0, 3), 0);
    m.At(0, 3) = 7;
    // Every out-of-band position returns one shared cell, including indices outside 0 to 4, so a
    // write to it shows through all the others.
    EXPECT_EQ(m.At(4, 0), 7);  // the same scratch element
    EXPECT_EQ(&m.At(-1, 0), &m.At(0, 3));
    EXPECT_EQ(&m.At(0, 5), &m.At(0, 3));
    EXPECT_EQ(&m.At(5, 5), &m.At(0, 3));
    // The band itself stays zero, untouched by the scratch writes.
    for (int i = 0; i < 5; ++i)
        for (int j = i - 1; j <= i + 1; ++j)
            if (j >= 0 && j < 5) {
                EXPECT_EQ(m.At(i, j), 0) << i << " " << j;
            }
}

TEST(CBandedArray, SolvesRandomDominantSystemsLikeLongDoubleElimination) {
    std::mt19937 rng(23);
    // {5, 9} has a bandwidth beyond the order, which is clamped as in StoresExactlyTheBand.
    const int sizes[][2] = {{1, 0}, {2, 1}, {6, 0}, {9, 1}, {12, 2}, {20, 3}, {7, 6}, {5, 9}};
    for (const auto& nw : sizes) {
        const int n = nw[0], w = nw[1];
        const oracle::Matrix a =
            oracle::RandomDominant(n, rng, [w](int i, int j) { return std::abs(i - j) <= w; });
        long status = -7;
        CBandedArray m(n, w, status);
        ASSERT_EQ(status, 0);
        oracle::Fill(m, a);
        ASSERT_EQ(m.Factor(), 0) << n << " " << w;
        // Factoring again after a success also reports 0.
        EXPECT_EQ(m.Factor(), 0);
        oracle::ExpectSolvesLikeReference(m, a, rng);
    }
}

TEST(CBandedArray, StopsAtASmallPivotAndRefusesBadSizes) {
    long status = -7;
    CBandedArray m(4, 1, status);
    // Tridiagonal with a middle pivot of 1 − 1·1/1 = 0.
    const double diag[] = {1, 1, 3, 3}, off = 1;
    for (int i = 0; i < 4; ++i) {
        m.At(i, i) = diag[i];
        if (i > 0) m.At(i, i - 1) = off;
        if (i < 3) m.At(i, i + 1) = off;
    }
    // Eliminating row 0 from row 1 leaves the pivot 1 − (1/1)·1 = 0, so Factor stops with −1 and
    // Solve refuses.
    EXPECT_EQ(m.Factor(), -1);
    EXPECT_EQ(m.IsFactored(), 0);
    CRealArray rhs(4, status);
    EXPECT_EQ(m.Solve(rhs), -1);

    // A negative order or bandwidth, or an element count too large to allocate, gives status 2 and
    // an empty matrix.
    const int bad[][2] = {{-1, 0}, {5, -1}, {-3, -3}, {1000000000, 5}, {50000, 50000}};
    for (const auto& nw : bad) {
        CBandedArray b(nw[0], nw[1], status);
        EXPECT_EQ(status, 2) << nw[0] << " " << nw[1];
        EXPECT_EQ(b.Size(), 0);
        EXPECT_EQ(b.ElementCount(), 0);
    }
}

}  // namespace
