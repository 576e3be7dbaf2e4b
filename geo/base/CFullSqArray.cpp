/*
 * Implements the dense matrix on two-dimensional storage. At wraps both indices, while Factor and
 * Solve reuse the band elimination routines with half-bandwidth n − 1, a band that covers every
 * element. Solve needs a successful Factor first.
 */
#include "geo/base/CFullSqArray.h"

#include <cstdint>

#include "geo/base/BandElimination.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"

CFullSqArray::CFullSqArray(int n, long& status) : CReal2DArray(n, n, status) {}

CFullSqArray::~CFullSqArray() = default;

double& CFullSqArray::At(int i, int j) {
    const int n = Size();
    // With no rows there is nothing to wrap into, so the scratch element is returned.
    if (n == 0) return m_scratch;
    return m_rowPointers[kv_linear::WrapIndex(i, n)][kv_linear::WrapIndex(j, n)];
}

long CFullSqArray::Factor() {
    if (m_factored) return GEO_OK;
    const long status = kv_linear::FactorBand(m_rowPointers, Size(), Size() - 1);
    if (status == GEO_OK) m_factored = 1;
    return status;
}

long CFullSqArray::Solve(CPointArray& rhs) {
    // Before a successful Factor, and for a right-hand side shorter than the order, nothing is
    // substituted.
    if (!m_factored) return -1;
    if (rhs.Size() < Size()) return GEO_OUT_OF_RANGE;
    kv_linear::SubstituteBand(m_rowPointers, Size(), Size() - 1, rhs.GetData());
    return GEO_OK;
}

long CFullSqArray::Solve(CRealArray& rhs) {
    if (!m_factored) return -1;
    if (rhs.Size() < Size()) return GEO_OUT_OF_RANGE;
    kv_linear::SubstituteBand(m_rowPointers, Size(), Size() - 1, rhs.GetData());
    return GEO_OK;
}
