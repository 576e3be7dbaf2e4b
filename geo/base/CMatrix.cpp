/*
 * Builds and copies dense row-major matrices of doubles. Every constructor and the assignment
 * obtain storage through Allocate, which either sets the shape together with malloc'd storage for
 * rows * columns doubles or leaves a 0 by 0 matrix with null data. Release frees the storage and
 * zeroes the shape, and the destructor and assignment share it.
 */
#include "geo/base/CMatrix.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

CMatrix::CMatrix() : m_columns(0), m_rows(0), m_data(nullptr) {}

CMatrix::CMatrix(int rows, int columns) : m_columns(0), m_rows(0), m_data(nullptr) {
    Allocate(rows, columns);
}

CMatrix::CMatrix(const CMatrix& other)
    : CGeoObject(other), m_columns(0), m_rows(0), m_data(nullptr) {
    Allocate(other.m_rows, other.m_columns);
    // A source that is empty or failed to allocate leaves m_data null, so the copy is skipped.
    if (m_data != nullptr) {
        std::memcpy(m_data, other.m_data,
                    sizeof(double) * static_cast<std::size_t>(m_rows) * m_columns);
    }
}

CMatrix::~CMatrix() { Release(); }

CMatrix& CMatrix::operator=(const CMatrix& other) {
    if (this == &other) {
        return *this;
    }
    // The 64-bit product cannot overflow for any two int sizes.
    const std::int64_t count = static_cast<std::int64_t>(other.m_rows) * other.m_columns;
    if (other.m_data == nullptr || count <= 0) {
        Release();
        return *this;
    }
    // Equal counts reuse the block: a 3 by 2 assigned over a 2 by 3 keeps its six doubles and only
    // takes the new shape. If reallocation fails, this matrix has already been released and stays
    // empty.
    if (m_data == nullptr || count != static_cast<std::int64_t>(m_rows) * m_columns) {
        Release();
        Allocate(other.m_rows, other.m_columns);
        if (m_data == nullptr) {
            return *this;
        }
    }
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    std::memcpy(m_data, other.m_data, sizeof(double) * static_cast<std::size_t>(count));
    return *this;
}

void CMatrix::Allocate(int rows, int columns) {
    m_rows = 0;
    m_columns = 0;
    m_data = nullptr;
    if (rows <= 0 || columns <= 0) {
        return;
    }
    // Element indices are computed in int, so the count must fit in one.
    const std::int64_t count = static_cast<std::int64_t>(rows) * columns;
    // For example, 50000 by 50000 is 2.5e9 elements, above INT_MAX, so the matrix stays 0 by 0.
    if (count > INT_MAX) {
        return;
    }
    m_data = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(count)));
    if (m_data != nullptr) {
        m_rows = rows;
        m_columns = columns;
    }
}

void CMatrix::Release() {
    std::free(m_data);
    m_data = nullptr;
    m_rows = 0;
    m_columns = 0;
}
