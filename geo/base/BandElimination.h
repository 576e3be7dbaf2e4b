#pragma once

// Elimination kernels shared by the square matrices (internal, not
// exported). A matrix of order n and half-bandwidth w is given by row
// pointers such that rows[i][j] is element (i, j) for |i − j| ≤ w; a dense
// matrix is the case w = n − 1.

#include <algorithm>
#include <cmath>

#include "geo/base/C3Point.h"

namespace kv_linear {

// Pivots of this magnitude or less stop the factorisation: there is no
// pivoting, so such a matrix cannot be factored this way. A NaN pivot stops
// it as well, or a matrix holding NaN would factor with status 0.
constexpr double kSmallestPivot = 1e-9;

inline int WrapIndex(int i, int n) {
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Doolittle elimination row by row inside the band; L (unit diagonal) ends up
// below the diagonal, U on and above it. 0, or -1 at a pivot of magnitude at
// most 1e-9. The zero tests only skip work: the results are those of plain
// elimination.
inline long FactorBand(double* const* a, int n, int w) {
    if (n == 0) return 0;
    if (!(std::fabs(a[0][0]) > kSmallestPivot)) return -1;
    for (int i = 1; i < n; ++i) {
        for (int k = std::max(0, i - w); k < i; ++k) {
            if (a[i][k] == 0.0) continue;
            a[i][k] = a[i][k] / a[k][k];
            const int last = std::min(n - 1, k + w);
            for (int j = k + 1; j <= last; ++j)
                if (a[k][j] != 0.0) a[i][j] = a[i][j] - a[i][k] * a[k][j];
        }
        if (!(std::fabs(a[i][i]) > kSmallestPivot)) return -1;
    }
    return 0;
}

// The last step of back substitution: reals divide, points multiply by the
// reciprocal (C3Point division), as the library's results expect.
inline void DivideBy(double& v, double d) { v = v / d; }
inline void DivideBy(C3Point& p, double d) { p /= d; }

// Forward substitution through the unit lower factor, then back
// substitution through the upper one, in place on r[0 ... n − 1].
template <class T>
void SubstituteBand(const double* const* a, int n, int w, T* r) {
    for (int i = 0; i < n; ++i)
        for (int k = std::max(0, i - w); k < i; ++k) r[i] -= r[k] * a[i][k];
    for (int i = n - 1; i >= 0; --i) {
        const int last = std::min(n - 1, i + w);
        for (int j = i + 1; j <= last; ++j) r[i] -= r[j] * a[i][j];
        DivideBy(r[i], a[i][i]);
    }
}

}  // namespace kv_linear
