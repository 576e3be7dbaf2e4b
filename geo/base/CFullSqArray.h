#pragma once

#include "geo/base/CReal2DArray.h"
#include "geo/base/CRealSqArray.h"
#include "geo/base/KvExport.h"

// A dense n by n matrix for small systems.
//
// Promises: At wraps both indices into 0 ... n − 1 (index −1 is n − 1).
// Order 0 is a valid, empty matrix: it factors and solves trivially.
// Refuses: a negative order, an order whose n·n elements do not fit an int,
// or storage that cannot be allocated: status GEO_NO_MEMORY and an empty matrix.
class KV_API CFullSqArray : public CRealSqArray, public CReal2DArray {
  public:
    CFullSqArray(int n, long& status);
    ~CFullSqArray() override;

    int Size() const override { return Rows(); }
    // On an order-0 matrix every index addresses a scratch element.
    double& At(int i, int j) override;
    long Factor() override;
    long Solve(CPointArray& rhs) override;
    long Solve(CRealArray& rhs) override;

  private:
    double m_scratch = 0.0;  // what At of an order-0 matrix addresses
};
