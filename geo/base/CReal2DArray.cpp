/*
 * Builds a rows-by-columns block in two stages: AllocateStorage releases any earlier storage and
 * gets zeroed row pointers and elements, then the constructor points each row at its slice of the
 * one element buffer. Release frees both and resets the shape to 0 by 0 for the destructor and
 * every failure path.
 */
#include "geo/base/CReal2DArray.h"

#include <cstdlib>

#include "geo/base/GeoStatus.h"

CReal2DArray::CReal2DArray(int rows, int columns, long& status) {
    // Computed in 64 bits so that 70000 by 70000 (4.9e9) fails the INT32_MAX test instead of
    // wrapping in int arithmetic.
    const std::int64_t count = static_cast<std::int64_t>(rows) * columns;
    status = AllocateStorage(rows, columns, count);
    if (status != GEO_OK) return;
    for (int i = 0; i < m_rows && m_storage != nullptr; ++i)
        m_rowPointers[i] = m_storage + static_cast<std::int64_t>(i) * m_columns;
}

CReal2DArray::~CReal2DArray() { Release(); }

void CReal2DArray::Release() {
    std::free(m_rowPointers);
    std::free(m_storage);
    m_rowPointers = nullptr;
    m_storage = nullptr;
    m_rows = m_columns = 0;
}

long CReal2DArray::AllocateStorage(int rows, int columns, std::int64_t elementCount) {
    Release();
    if (rows < 0 || columns < 0 || elementCount < 0 || elementCount > INT32_MAX)
        return GEO_NO_MEMORY;
    // Row pointers exist for every row, even when there are no elements (a
    // border of no columns): they are then null and never dereferenced.
    if (rows > 0) {
        m_rowPointers =
            static_cast<double**>(std::calloc(static_cast<std::size_t>(rows), sizeof(double*)));
        if (m_rowPointers == nullptr) return GEO_NO_MEMORY;
    }
    if (elementCount > 0) {
        m_storage = static_cast<double*>(
            std::calloc(static_cast<std::size_t>(elementCount), sizeof(double)));
        if (m_storage == nullptr) {
            Release();
            return GEO_NO_MEMORY;
        }
    }
    m_rows = rows;
    m_columns = columns;
    return GEO_OK;
}
