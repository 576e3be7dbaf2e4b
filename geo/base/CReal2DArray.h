#pragma once

#include <cstdint>

#include "geo/base/KvExport.h"

// A rows-by-columns block of doubles, row-major, reached through one row
// pointer per row (element (i, j) is row pointer i, offset j).
//
// Promises: the storage is zero-filled; a block with no rows or no columns
// holds no storage. Construction that cannot allocate, or whose element count
// does not fit an int, or that is given a negative size, reports status GEO_NO_MEMORY and
// leaves a 0 by 0 block.
// Refuses: rows are not range-checked by operator[]. It cannot be copied.
class KV_API CReal2DArray {
  public:
    CReal2DArray() = default;
    CReal2DArray(int rows, int columns, long& status);
    CReal2DArray(const CReal2DArray&) = delete;
    CReal2DArray& operator=(const CReal2DArray&) = delete;
    virtual ~CReal2DArray();

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    double* operator[](int i) { return m_rowPointers[i]; }
    const double* operator[](int i) const { return m_rowPointers[i]; }

  protected:
    // Zero-filled storage of elementCount doubles and rows row pointers,
    // replacing whatever was there; the caller sets the row pointers. Status 0
    // or 2 (then the block is 0 by 0).
    long AllocateStorage(int rows, int columns, std::int64_t elementCount);
    void Release();

    int m_rows = 0;                    // number of rows
    int m_columns = 0;                 // number of columns
    double** m_rowPointers = nullptr;  // owned; one per row
    double* m_storage = nullptr;       // owned; the elements
};
