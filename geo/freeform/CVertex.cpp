/*
 * Each vertex owns a heap array whose length is set by Allocate. Copying reallocates only when the
 * lengths differ. A failed allocation leaves length 0, so every loop here, being bounded by a
 * length, then does nothing.
 */
#include "geo/freeform/CVertex.h"

#include <algorithm>
#include <new>

CVertex::CVertex(int length) { Allocate(length); }

CVertex::CVertex(const CVertex& other) {
    Allocate(other.m_length);
    std::copy(other.m_values, other.m_values + m_length, m_values);
}

CVertex& CVertex::operator=(const CVertex& other) {
    if (this == &other) return *this;
    if (m_length != other.m_length) {
        delete[] m_values;
        m_values = nullptr;
        Allocate(other.m_length);
    }
    std::copy(other.m_values, other.m_values + m_length, m_values);
    return *this;
}

CVertex::~CVertex() { delete[] m_values; }

void CVertex::Allocate(int length) {
    m_length = 0;
    if (length <= 0) return;
    // The () zero-fills the values, so C3Vertex() and C4Vertex() start at the origin, and the
    // C4Vertex with weight 0.
    m_values = new (std::nothrow) double[length]();
    if (m_values) m_length = length;
}

CVertex CVertex::operator+(const CVertex& other) const {
    CVertex sum(*this);
    sum += other;
    return sum;
}

CVertex& CVertex::operator+=(const CVertex& other) {
    // Only the common length is summed. In operator+ the result keeps the left operand's length,
    // so its extra values are copied unchanged.
    const int n = std::min(m_length, other.m_length);
    for (int i = 0; i < n; ++i) m_values[i] += other.m_values[i];
    return *this;
}

CVertex CVertex::operator*(double s) const {
    CVertex scaled(*this);
    for (int i = 0; i < scaled.m_length; ++i) scaled.m_values[i] *= s;
    return scaled;
}

C3Vertex::C3Vertex(double x, double y, double z) : CVertex(3) {
    if (Length() != 3) return;
    (*this)[0] = x;
    (*this)[1] = y;
    (*this)[2] = z;
}

C3Vertex::~C3Vertex() = default;

C4Vertex::C4Vertex(double x, double y, double z, double w) : CVertex(4) {
    if (Length() != 4) return;
    (*this)[0] = x;
    (*this)[1] = y;
    (*this)[2] = z;
    (*this)[3] = w;
}

C4Vertex::~C4Vertex() = default;
