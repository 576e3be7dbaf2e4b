/*
 * Forwards every operation to CMatrix, fixing the shape at three by three.
 */
#include "geo/base/C3Matrix.h"

C3Matrix::C3Matrix() : CMatrix(3, 3) {}

C3Matrix::C3Matrix(const C3Matrix& other) : CMatrix(other) {}

C3Matrix::~C3Matrix() = default;

C3Matrix& C3Matrix::operator=(const C3Matrix& other) {
    CMatrix::operator=(other);
    return *this;
}
