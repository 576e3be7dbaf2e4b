/*
 * Implements the banded matrix. The constructor sizes one contiguous block for the band and points
 * each row into it, so that an absolute column index addresses the element. At screens each index
 * against the order and the band. Factor and Solve pass the row pointers and half-bandwidth to the
 * shared band elimination routines. Solve needs a successful Factor first, and a repeated Factor
 * returns at once.
 */
#include "geo/base/CBandedArray.h"

#include <algorithm>
#include <cstdint>

#include "geo/base/BandElimination.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"

CBandedArray::CBandedArray(int n, int w, long& status) {
    if (n < 0 || w < 0) {
        status = GEO_NO_MEMORY;
        return;
    }
    std::int64_t count;
    if (w < n) {
        // Example: n = 4, w = 1 gives (8 − 1)·2 − 4 = 10, which is rows 0 ... 3 holding 2, 3, 3
        // and 2 elements.
        count = (2 * static_cast<std::int64_t>(n) - w) * (static_cast<std::int64_t>(w) + 1) - n;
    } else {
        // A band at least as wide as the matrix holds every element; for n = 0 the half-bandwidth
        // becomes 0.
        w = std::max(n - 1, 0);
        count = static_cast<std::int64_t>(n) * n;
    }
    status = AllocateStorage(n, n, count);
    if (status != GEO_OK) return;
    m_halfBandwidth = w;
    m_elementCount = static_cast<int>(count);
    // Each row pointer is shifted back by the row's first column, so that
    // adding the absolute column index addresses the element. Every row holds
    // at least one element, so the offset never falls before the storage.
    std::int64_t offset = 0;
    for (int i = 0; i < n; ++i) {
        const int first = std::max(0, i - w);
        const int last = static_cast<int>(std::min<std::int64_t>(n - 1, std::int64_t{i} + w));
        m_rowPointers[i] = m_storage + (offset - first);
        offset += last - first + 1;
    }
}

CBandedArray::~CBandedArray() = default;

double& CBandedArray::At(int i, int j) {
    const int n = Size();
    if (i < 0 || i >= n || j < 0 || j >= n) return m_scratch;
    const std::int64_t d = std::int64_t{j} - i;
    // Both indices are in range here, so the 64-bit difference is exact and the band test is a
    // plain comparison.
    if (d < -m_halfBandwidth || d > m_halfBandwidth) return m_scratch;
    return m_rowPointers[i][j];
}

long CBandedArray::Factor() {
    if (m_factored) return GEO_OK;
    const long status = kv_linear::FactorBand(m_rowPointers, Size(), m_halfBandwidth);
    if (status == GEO_OK) m_factored = 1;
    return status;
}

long CBandedArray::Solve(CPointArray& rhs) {
    // Before a successful Factor the right-hand side is returned untouched.
    if (!m_factored) return -1;
    if (rhs.Size() < Size()) return GEO_OUT_OF_RANGE;
    kv_linear::SubstituteBand(m_rowPointers, Size(), m_halfBandwidth, rhs.GetData());
    return GEO_OK;
}

long CBandedArray::Solve(CRealArray& rhs) {
    if (!m_factored) return -1;
    if (rhs.Size() < Size()) return GEO_OUT_OF_RANGE;
    kv_linear::SubstituteBand(m_rowPointers, Size(), m_halfBandwidth, rhs.GetData());
    return GEO_OK;
}
