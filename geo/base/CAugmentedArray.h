#pragma once

#include "geo/base/CRealSqArray.h"
#include "geo/base/KvExport.h"

class CFullSqArray;
class CReal2DArray;

// A factorable base matrix A of order n (normally banded; referenced, not
// owned) bordered by m extra rows and columns, N = n + m in all:
//
//     | A   B |      C: m by n, the extra rows under A
//     | C   D |      B: n by m, kept transposed (row r is column n + r)
//                    D: m by m, the corner
//
// Factor eliminates by blocks: A = L·U by the base's own Factor, then
// L⁻¹·B, C·U⁻¹ and the Schur complement D − C·U⁻¹·L⁻¹·B, which is factored
// densely. It solves the same systems as a dense solve of the assembled
// matrix; the base's half-bandwidth (n − 1 unless it is a CBandedArray)
// bounds the work inside A.
//
// Promises: At wraps both indices into 0 ... N − 1. With m = 0 it behaves
// like its base. Factor sets the factored flag only when the whole
// factorisation succeeded, so a failed one can be repeated after the matrix
// has been rebuilt.
// Refuses: a null base, a negative m, an order N or border that does not fit
// an int, or storage that cannot be allocated: status GEO_NO_MEMORY, order 0 and no
// base. The base must outlive this matrix.
class KV_API CAugmentedArray : public CRealSqArray {
  public:
    CAugmentedArray(CRealSqArray* base, int m, long& status);
    CAugmentedArray(const CAugmentedArray&) = delete;
    CAugmentedArray& operator=(const CAugmentedArray&) = delete;
    ~CAugmentedArray() override;

    int Size() const override { return m_order; }
    // On an order-0 matrix every index addresses a scratch element.
    double& At(int i, int j) override;
    long Factor() override;
    long Solve(CPointArray& rhs) override;
    long Solve(CRealArray& rhs) override;

  private:
    template <class T>
    void Substitute(T* r);
    int BaseHalfBandwidth() const;
    void Release();

    CReal2DArray* m_lower = nullptr;   // C, m by n (owned)
    CReal2DArray* m_rightT = nullptr;  // B transposed, m by n (owned)
    CFullSqArray* m_corner = nullptr;  // D, m by m (owned)
    CRealSqArray* m_base = nullptr;    // A (not owned)
    int m_order = 0;                   // N = n + m
    double m_scratch = 0.0;            // what At of an order-0 matrix addresses
};
