#pragma once

#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

class CPointArray;
class CRealArray;

// A square matrix of doubles that factors itself in place (LU without
// pivoting, L with a unit diagonal below the diagonal, U on and above it) and
// then solves for several right-hand sides: an array of points (one system
// per coordinate) or an array of reals.
//
// Promises: Factor returns 0, or -1 when a pivot of magnitude 1e-9 or less
// turns up (the matrix is then partly overwritten and must be rebuilt);
// after a successful Factor a second one does nothing and returns 0.
// Refuses: Solve before a successful Factor returns GEO_NOT_SUPPORTED and leaves the
// right-hand side alone; a right-hand side shorter than the order returns
// GEO_OUT_OF_RANGE and is left alone.
class KV_API CRealSqArray : public CGeoObject {
  public:
    ~CRealSqArray() override;
    // The order n.
    virtual int Size() const = 0;
    // Element (i, j); see each form for how indices outside 0 ... n − 1 are
    // treated.
    virtual double& At(int i, int j) = 0;
    virtual long Factor() = 0;
    // Solves A·X = rhs for the first n points in place.
    virtual long Solve(CPointArray& rhs) = 0;
    // Solves A·x = rhs for the first n reals in place.
    virtual long Solve(CRealArray& rhs) = 0;

    // 1 once Factor has succeeded.
    int IsFactored() const { return m_factored; }

  protected:
    int m_factored = 0;  // set by a successful Factor
};
