#pragma once

#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

// A dense row-major matrix of doubles: element (i, j) lives at i * columns + j.
// It offers construction, deep copy and unchecked element access, nothing
// more; the transforms do their own 3 by 3 arithmetic. Storage that cannot be
// obtained (allocation failure, a negative or oversized shape) leaves a 0 by 0
// matrix without storage, never an exception, so callers check RowNumber.
class KV_API CMatrix : public CGeoObject {
  public:
    CMatrix();
    // Storage for rows x columns elements; the values are not initialised.
    CMatrix(int rows, int columns);
    CMatrix(const CMatrix& other);
    ~CMatrix() override;

    // Reuses the storage when the element count stays the same.
    CMatrix& operator=(const CMatrix& other);

    int RowNumber() const { return m_rows; }
    int ColumnNumber() const { return m_columns; }
    int IsSquare() const { return m_rows == m_columns ? 1 : 0; }

    // No range check: (i, j) must lie inside the matrix.
    double& operator()(int i, int j) { return m_data[i * m_columns + j]; }
    double operator()(int i, int j) const { return m_data[i * m_columns + j]; }

  private:
    // Allocates rows x columns elements; on failure the matrix is left 0 by 0.
    void Allocate(int rows, int columns);
    void Release();

    int m_columns;   // number of columns
    int m_rows;      // number of rows
    double* m_data;  // rows * columns elements, row-major; null when empty
};
