/*
 * Solves a bordered system: a square base of order n extended by m extra rows and columns,
 * factored by block elimination. The extra columns are held transposed in m_rightT, the extra rows
 * in m_lower and the m by m block in m_corner, and At maps whole-matrix indices onto these blocks
 * or the base. Factor must succeed before Solve. It factors the base, rewrites the border blocks
 * as triangular solves and factors the corner, and Substitute then runs forward and back through
 * all four blocks in place, for reals and for points.
 */
#include "geo/base/CAugmentedArray.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "geo/base/BandElimination.h"
#include "geo/base/CBandedArray.h"
#include "geo/base/CFullSqArray.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CReal2DArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"

CAugmentedArray::CAugmentedArray(CRealSqArray* base, int m, long& status) {
    status = GEO_NO_MEMORY;
    if (base == nullptr || m < 0) return;
    const int n = base->Size();
    // Refuse sizes that cannot be held before allocating any block.
    const std::int64_t wide = m;
    // The products are checked in 64 bits: for example, m = n = 50000 gives 2.5e9, above
    // INT32_MAX, so no block is allocated.
    if (wide + n > INT32_MAX || wide * n > INT32_MAX || wide * wide > INT32_MAX) return;
    long lowerStatus = GEO_OK, rightStatus = GEO_OK, cornerStatus = GEO_OK;
    m_lower = new (std::nothrow) CReal2DArray(m, n, lowerStatus);
    m_rightT = new (std::nothrow) CReal2DArray(m, n, rightStatus);
    m_corner = new (std::nothrow) CFullSqArray(m, cornerStatus);
    if (!m_lower || !m_rightT || !m_corner || lowerStatus != GEO_OK || rightStatus != GEO_OK ||
        cornerStatus != GEO_OK) {
        // Frees whichever blocks exist and leaves the base pointer null, so a later Factor returns
        // -1.
        Release();
        return;
    }
    m_base = base;
    m_order = n + m;
    status = GEO_OK;
}

CAugmentedArray::~CAugmentedArray() { Release(); }

void CAugmentedArray::Release() {
    delete m_lower;
    delete m_rightT;
    delete m_corner;
    m_lower = m_rightT = nullptr;
    m_corner = nullptr;
    m_base = nullptr;
    m_order = 0;
}

int CAugmentedArray::BaseHalfBandwidth() const {
    // A banded base lets the elimination loops skip entries outside its band; any other base is
    // treated as dense.
    if (const CBandedArray* banded = dynamic_cast<const CBandedArray*>(m_base))
        return banded->HalfBandwidth();
    return std::max(m_base->Size() - 1, 0);
}

double& CAugmentedArray::At(int i, int j) {
    // With order 0 (failed construction) every index aliases one scratch value. Otherwise indices
    // wrap, so -1 names the last row or column.
    if (m_order == 0) return m_scratch;
    i = kv_linear::WrapIndex(i, m_order);
    j = kv_linear::WrapIndex(j, m_order);
    const int n = m_base->Size();
    if (i < n) return j < n ? m_base->At(i, j) : (*m_rightT)[j - n][i];
    return j < n ? (*m_lower)[i - n][j] : (*m_corner)[i - n][j - n];
}

long CAugmentedArray::Factor() {
    // A second call does nothing, because the blocks already hold eliminated values and must not
    // be eliminated again.
    if (m_factored) return GEO_OK;
    if (m_base == nullptr) return -1;  // construction failed
    const long baseStatus = m_base->Factor();
    if (baseStatus != GEO_OK) return baseStatus;

    CRealSqArray& a = *m_base;
    const int n = a.Size();
    const int m = m_order - n;
    const int w = BaseHalfBandwidth();
    for (int r = 0; r < m; ++r) {
        // Row r of Bᵀ becomes L⁻¹ times extra column r.
        double* b = (*m_rightT)[r];
        for (int i = 1; i < n; ++i)
            for (int k = std::max(0, i - w); k < i; ++k) b[i] -= b[k] * a.At(i, k);
        // Row r of C becomes extra row r times U⁻¹.
        double* c = (*m_lower)[r];
        for (int i = 0; i < n; ++i) {
            for (int k = std::max(0, i - w); k < i; ++k) c[i] -= c[k] * a.At(k, i);
            c[i] = c[i] / a.At(i, i);
        }
    }
    // The corner becomes the Schur complement D − C·Bᵀᵀ.
    for (int r = 0; r < m; ++r) {
        const double* c = (*m_lower)[r];
        for (int s = 0; s < m; ++s) {
            const double* b = (*m_rightT)[s];
            double& d = (*m_corner)[r][s];
            for (int i = 0; i < n; ++i) d -= c[i] * b[i];
        }
    }
    // The corner's status decides the result; on failure m_factored stays 0 and Solve returns -1.
    const long status = m_corner->Factor();
    if (status == GEO_OK) m_factored = 1;
    return status;
}

template <class T>
void CAugmentedArray::Substitute(T* r) {
    CRealSqArray& a = *m_base;
    const int n = a.Size();
    const int total = m_order;
    const int w = BaseHalfBandwidth();
    // Forward through L.
    for (int i = 0; i < n; ++i)
        for (int k = std::max(0, i - w); k < i; ++k) r[i] -= r[k] * a.At(i, k);
    // Forward through the extra rows: C·U⁻¹ and the corner's unit lower factor.
    for (int i = n; i < total; ++i) {
        const double* c = (*m_lower)[i - n];
        const double* d = (*m_corner)[i - n];
        for (int k = 0; k < n; ++k) r[i] -= r[k] * c[k];
        for (int j = n; j < i; ++j) r[i] -= r[j] * d[j - n];
    }
    // Backward through the corner's upper factor.
    for (int i = total - 1; i >= n; --i) {
        const double* d = (*m_corner)[i - n];
        for (int j = i + 1; j < total; ++j) r[i] -= r[j] * d[j - n];
        kv_linear::DivideBy(r[i], d[i - n]);
    }
    // Backward through U and L⁻¹·B.
    for (int i = n - 1; i >= 0; --i) {
        // Summed in 64 bits so that i + w cannot overflow an int.
        const int last = static_cast<int>(std::min<std::int64_t>(n - 1, std::int64_t{i} + w));
        for (int j = i + 1; j <= last; ++j) r[i] -= r[j] * a.At(i, j);
        // Each base row also subtracts the extra unknowns through the stored L⁻¹·B columns.
        for (int q = 0; q < total - n; ++q) r[i] -= r[n + q] * (*m_rightT)[q][i];
        kv_linear::DivideBy(r[i], a.At(i, i));
    }
}

long CAugmentedArray::Solve(CPointArray& rhs) {
    if (!m_factored) return -1;
    // A longer right-hand side is accepted; only its first m_order entries change.
    if (rhs.Size() < m_order) return GEO_OUT_OF_RANGE;
    if (m_order > 0) Substitute(rhs.GetData());
    return GEO_OK;
}

long CAugmentedArray::Solve(CRealArray& rhs) {
    if (!m_factored) return -1;
    if (rhs.Size() < m_order) return GEO_OUT_OF_RANGE;
    if (m_order > 0) Substitute(rhs.GetData());
    return GEO_OK;
}
