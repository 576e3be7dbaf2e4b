#include <cmath>

#include "geo/base/GeoStatus.h"
#include "geo/freeform/CKnots.h"

namespace {

constexpr int kOrder = CKnots::kMaxOrder;

// a / b with the B-spline convention that a term over an empty knot interval
// vanishes.
inline double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// First and second derivatives of the d + 1 basis functions from the
// triangular table of values and knot differences (ndu), following the
// standard recurrence over the coefficient rows a[0], a[1].
void Derivatives(int d, const double ndu[kOrder][kOrder], double* dN, double* d2N) {
    for (int r = 0; r <= d; ++r) {
        double a[2][kOrder] = {{1.0}};
        int s1 = 0, s2 = 1;
        double ders[3] = {ndu[r][d], 0.0, 0.0};
        for (int k = 1; k <= 2 && k <= d; ++k) {
            double value = 0.0;
            const int rk = r - k, pk = d - k;
            if (r >= k) {
                a[s2][0] = Ratio(a[s1][0], ndu[pk + 1][rk]);
                value = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : d - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = Ratio(a[s1][j] - a[s1][j - 1], ndu[pk + 1][rk + j]);
                value += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = Ratio(-a[s1][k - 1], ndu[pk + 1][r]);
                value += a[s2][k] * ndu[r][pk];
            }
            ders[k] = value;
            s1 ^= 1;
            s2 ^= 1;
        }
        if (dN) dN[r] = ders[1] * d;
        if (d2N) d2N[r] = ders[2] * d * (d - 1);
    }
}

}  // namespace

long CKnots::BasisFunctions(int span, double t, double* N, double* dN, double* d2N) const {
    const int d = m_degree;
    if (m_size <= 0 || d < 1 || d > kMaxDegree) return GEO_INVALID_DATA;
    // ndu[j][r] (j <= r): basis values; ndu[r + 1][j] (below the diagonal):
    // the knot differences right[j + 1] + left[r − j] they were divided by.
    double ndu[kOrder][kOrder];
    double left[kOrder], right[kOrder];
    ndu[0][0] = 1.0;
    for (int j = 1; j <= d; ++j) {
        left[j] = t - Knot(span + 1 - j);
        right[j] = Knot(span + j) - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = Ratio(ndu[r][j - 1], ndu[j][r]);
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= d; ++j)
        if (N) N[j] = ndu[j][d];
    if (dN || d2N) Derivatives(d, ndu, dN, d2N);
    return GEO_OK;
}
