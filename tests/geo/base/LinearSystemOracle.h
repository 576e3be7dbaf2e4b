#pragma once

// Reference for the square-matrix tests: Gaussian elimination with partial
// pivoting in long double on the assembled dense matrix, and random
// diagonally dominant matrices with a chosen zero pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CRealSqArray.h"

namespace oracle {

using Matrix = std::vector<std::vector<long double>>;

// Solves a·x = b; a is taken by value and destroyed.
inline std::vector<long double> Solve(Matrix a, std::vector<long double> b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const long double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c < n; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    std::vector<long double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        long double s = b[i];
        for (std::size_t c = i + 1; c < n; ++c) s -= a[i][c] * x[c];
        x[i] = s / a[i][i];
    }
    return x;
}

// An n by n matrix with random entries in [-1, 1] where keep(i, j) holds and
// 0 elsewhere, made strictly diagonally dominant (the diagonal exceeds the
// row's other magnitudes by 1 to 2, with a random sign).
template <class Keep>
Matrix RandomDominant(int n, std::mt19937& rng, Keep keep) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Matrix a(n, std::vector<long double>(n, 0.0L));
    for (int i = 0; i < n; ++i) {
        long double off = 0;
        for (int j = 0; j < n; ++j) {
            if (i == j || !keep(i, j)) continue;
            a[i][j] = u(rng);
            off += std::fabs(a[i][j]);
        }
        const double extra = 1.5 + 0.5 * u(rng);
        a[i][i] = (u(rng) < 0 ? -1 : 1) * static_cast<double>(off + extra);
    }
    return a;
}

inline std::vector<long double> RandomVector(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    std::vector<long double> v(n);
    for (long double& x : v) x = u(rng);
    return v;
}

// Agreement with the reference within a few units of the last place of the
// solution's size.
inline bool Close(double got, long double want) {
    return std::fabs(got - want) <= 1e-12L * std::max<long double>(1, std::fabs(want));
}

// Writes a into m through At (elements that are 0 in a are left alone, so a
// banded matrix only sees its band).
inline void Fill(CRealSqArray& m, const Matrix& a) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a.size(); ++j)
            if (a[i][j] != 0)
                m.At(static_cast<int>(i), static_cast<int>(j)) = static_cast<double>(a[i][j]);
}

// m holds a and is factored: solves for a real and a point right-hand side
// and compares every value with the reference.
inline void ExpectSolvesLikeReference(CRealSqArray& m, const Matrix& a, std::mt19937& rng) {
    const int n = static_cast<int>(a.size());
    long status = -7;
    CRealArray reals(n, status);
    ASSERT_EQ(status, 0);
    CPointArray points(n, status);
    ASSERT_EQ(status, 0);
    std::vector<long double> b = RandomVector(n, rng);
    std::vector<long double> bx = RandomVector(n, rng), by = RandomVector(n, rng),
                             bz = RandomVector(n, rng);
    for (int i = 0; i < n; ++i) {
        reals[i] = static_cast<double>(b[i]);
        points[i] = C3Point(static_cast<double>(bx[i]), static_cast<double>(by[i]),
                            static_cast<double>(bz[i]));
    }
    ASSERT_EQ(m.Solve(reals), 0);
    ASSERT_EQ(m.Solve(points), 0);
    const std::vector<long double> x = Solve(a, b);
    const std::vector<long double> px = Solve(a, bx), py = Solve(a, by), pz = Solve(a, bz);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(Close(reals[i], x[i]))
            << "row " << i << ": " << reals[i] << " vs " << static_cast<double>(x[i]);
        EXPECT_TRUE(Close(points[i].x, px[i]) && Close(points[i].y, py[i]) &&
                    Close(points[i].z, pz[i]))
            << "point row " << i;
    }
}

}  // namespace oracle
