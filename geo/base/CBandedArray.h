#pragma once

#include "geo/base/CReal2DArray.h"
#include "geo/base/CRealSqArray.h"
#include "geo/base/KvExport.h"

// A square matrix of order n that stores only the band of half-bandwidth w
// around the diagonal (what spline interpolation produces): row i holds the
// columns max(0, i − w) ... min(n − 1, i + w), exactly
// (2n − w)(w + 1) − n elements in all. A half-bandwidth of n or more stores
// the whole matrix (w becomes n − 1). Factor and Solve never leave the band.
//
// Promises: At inside the band addresses the element; anywhere else (outside
// the band, or an index outside 0 ... n − 1) it addresses one scratch element
// that reads what was last stored there (0 at first) and whose writes are
// lost to the matrix. Order 0 is a valid, empty matrix.
// Refuses: a negative order or half-bandwidth, a band whose element count
// does not fit an int, or storage that cannot be allocated: status GEO_NO_MEMORY and an
// empty matrix.
class KV_API CBandedArray : public CRealSqArray, public CReal2DArray {
  public:
    CBandedArray(int n, int w, long& status);
    ~CBandedArray() override;

    int Size() const override { return Rows(); }
    double& At(int i, int j) override;
    long Factor() override;
    long Solve(CPointArray& rhs) override;
    long Solve(CRealArray& rhs) override;

    int HalfBandwidth() const { return m_halfBandwidth; }
    // Number of doubles stored for the band.
    int ElementCount() const { return m_elementCount; }

  private:
    int m_halfBandwidth = 0;  // w: the band is |i − j| ≤ w
    double m_scratch = 0.0;   // what At outside the band addresses
    int m_elementCount = 0;   // doubles in the band storage
};
