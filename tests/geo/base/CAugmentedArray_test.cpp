/*
 * Tests CAugmentedArray, which borders a square base matrix (banded or dense) with m extra rows
 * and columns and presents the whole as one matrix of order n + m. Writes through At reach the
 * base for the top-left block and separate cells for the border, and a successful Factor also
 * leaves the base factored. Solutions are compared with a dense reference solve from the
 * LinearSystemOracle helpers. Further cases cover index wrapping, failing pivots and constructor
 * refusals. Each test keeps its base in a unique_ptr that outlives the augmented matrix.
 */
#include "geo/base/CAugmentedArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LinearSystemOracle.h"
#include "geo/base/CBandedArray.h"
#include "geo/base/CFullSqArray.h"
#include "geo/base/CRealArray.h"

namespace {

// Base matrix of order n: banded with half-bandwidth w, or dense when w < 0.
std::unique_ptr<CRealSqArray> MakeBase(int n, int w) {
    // The status starts at -7, so the check below fails unless the constructor writes 0.
    long status = -7;
    std::unique_ptr<CRealSqArray> base;
    if (w < 0)
        base.reset(new CFullSqArray(n, status));
    else
        base.reset(new CBandedArray(n, w, status));
    EXPECT_EQ(status, 0);
    return base;
}

TEST(CAugmentedArray, SolvesLikeADenseSolveOfTheAssembledMatrix) {
    std::mt19937 rng(37);
    struct Case {
        int n, w, m;  // w < 0: dense base
    };
    // The cases include a border with no base (n = 0), a single-element base, a diagonal base (w =
    // 0) and dense bases.
    const Case cases[] = {{8, 1, 0},  {8, 1, 1},  {8, 1, 3}, {10, 2, 3}, {5, -1, 0},
                          {5, -1, 1}, {5, -1, 3}, {0, 0, 3}, {1, 0, 1},  {12, 0, 2}};
    for (const Case& c : cases) {
        std::unique_ptr<CRealSqArray> base = MakeBase(c.n, c.w);
        long status = -7;
        CAugmentedArray m(base.get(), c.m, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(m.Size(), c.n + c.m);
        // Zero outside the base's band; the border rows and columns are full
        // (as in a periodic spline system).
        const int w = c.w;
        // The mask keeps the base block within its band and leaves the border rows and columns
        // dense, matching what the augmented storage can hold.
        const oracle::Matrix a = oracle::RandomDominant(c.n + c.m, rng, [&](int i, int j) {
            return w < 0 || i >= c.n || j >= c.n || std::abs(i - j) <= w;
        });
        oracle::Fill(m, a);
        // At routes the top-left block to the base.
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j)
                if (a[i][j] != 0) {
                    EXPECT_EQ(base->At(i, j), static_cast<double>(a[i][j]));
                }
        ASSERT_EQ(m.Factor(), 0) << c.n << " " << c.m;
        EXPECT_EQ(m.IsFactored(), 1);
        EXPECT_EQ(base->IsFactored(), 1);
        oracle::ExpectSolvesLikeReference(m, a, rng);
    }
}

TEST(CAugmentedArray, WithoutABorderItIsItsBase) {
    std::unique_ptr<CRealSqArray> base = MakeBase(4, 1);
    long status = -7;
    CAugmentedArray m(base.get(), 0, status);
    ASSERT_EQ(status, 0);
    // Without a border, At hands out references into the base itself, and −1 wraps to the last
    // index, 3.
    EXPECT_EQ(&m.At(2, 3), &base->At(2, 3));
    EXPECT_EQ(&m.At(-1, -1), &base->At(3, 3));
    for (int i = 0; i < 4; ++i) m.At(i, i) = 2;
    EXPECT_EQ(m.Factor(), 0);
    EXPECT_EQ(m.IsFactored(), 1);
}

TEST(CAugmentedArray, BlocksAreAddressedByWrappedIndices) {
    std::unique_ptr<CRealSqArray> base = MakeBase(3, 1);
    long status = -7;
    CAugmentedArray m(base.get(), 2, status);
    // The order is 5, so indices 3 and 4 are the border. −1 wraps to 4, −2 to 3 and 6 to 1. So
    // (−2,6) reads C at (3,1) and (6,−2) reads B at (1,3).
    m.At(4, 4) = 1;  // D
    m.At(3, 1) = 2;  // C
    m.At(1, 3) = 3;  // B
    EXPECT_EQ(m.At(-1, -1), 1);
    EXPECT_EQ(m.At(-2, 6), 2);
    EXPECT_EQ(m.At(6, -2), 3);
    // B and C are separate cells, not one symmetric store.
    EXPECT_NE(&m.At(3, 1), &m.At(1, 3));
}

TEST(CAugmentedArray, FailingPivots) {
    // The base itself cannot be factored: its status comes back.
    {
        std::unique_ptr<CRealSqArray> base = MakeBase(2, -1);
        long status = -7;
        CAugmentedArray m(base.get(), 1, status);
        // The dense base [[0,1],[1,0]] has a zero in its first pivot position.
        m.At(0, 1) = 1;
        m.At(1, 0) = 1;
        m.At(2, 2) = 1;
        EXPECT_EQ(m.Factor(), -1);
        EXPECT_EQ(m.IsFactored(), 0);
    }
    // A singular Schur complement: D = C·A⁻¹·B.
    {
        std::unique_ptr<CRealSqArray> base = MakeBase(2, 0);
        long status = -7;
        CAugmentedArray m(base.get(), 1, status);
        m.At(0, 0) = 2;
        m.At(1, 1) = 4;
        m.At(2, 0) = 1;
        m.At(2, 1) = 2;
        m.At(0, 2) = 4;
        m.At(1, 2) = 2;
        // C·A⁻¹·B = 1·4/2 + 2·2/4 = 3, so the 1×1 Schur complement D − C·A⁻¹·B is exactly 0.
        m.At(2, 2) = 1.0 * 4 / 2 + 2.0 * 2 / 4;
        EXPECT_EQ(m.Factor(), -1);
        EXPECT_EQ(m.IsFactored(), 0);
        CRealArray rhs(3, status);
        rhs[2] = 9;
        EXPECT_EQ(m.Solve(rhs), -1);  // refused, untouched
        EXPECT_EQ(rhs[2], 9);
    }
}

TEST(CAugmentedArray, RefusesWhatCannotBeBuilt) {
    long status = -7;
    // A null base is refused with status 2 and leaves an empty matrix.
    CAugmentedArray noBase(nullptr, 2, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(noBase.Size(), 0);

    std::unique_ptr<CRealSqArray> base = MakeBase(3, 1);
    CAugmentedArray negative(base.get(), -1, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(negative.Size(), 0);
    // 3 + 2147483647 would pass the int range.
    CAugmentedArray huge(base.get(), 2147483647, status);
    EXPECT_EQ(status, 2);
    CAugmentedArray tooWide(base.get(), 1000000000, status);  // 3e9 border elements
    EXPECT_EQ(status, 2);

    // Order 0 all round is valid and empty.
    std::unique_ptr<CRealSqArray> empty = MakeBase(0, 0);
    CAugmentedArray none(empty.get(), 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(none.Size(), 0);
    // Even at order 0, At still returns a writable cell.
    none.At(1, 1) = 5;  // scratch
    EXPECT_EQ(none.Factor(), 0);
    CRealArray rhs;
    EXPECT_EQ(none.Solve(rhs), 0);

    // Short right-hand side.
    CAugmentedArray m(base.get(), 1, status);
    for (int i = 0; i < 4; ++i) m.At(i, i) = 1;
    ASSERT_EQ(m.Factor(), 0);
    CRealArray shortRhs(3, status);
    // The right-hand side has three entries for order 4. Solve refuses with a status of its own,
    // distinct from the factoring failure −1.
    EXPECT_EQ(m.Solve(shortRhs), 2100);
}

}  // namespace
