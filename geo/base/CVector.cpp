/*
 * Implements the arithmetic of a heap-backed double vector. Each binary operator copies this
 * vector and applies the matching compound operator, so both forms share one loop; GetNormalized
 * likewise copies and then calls Normalize. AngleTo builds on Dot and GetLength, dividing the dot
 * product by the two lengths. Storage comes from kv_array allocation in the constructors, and Swap
 * exchanges it without copying.
 */
#include "geo/base/CVector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geo/base/ArrayStorage.h"

namespace {

constexpr double kElementTolerance = 1e-10;  // CVector equality per element
constexpr double kMinLength = 1e-6;          // shorter vectors are not normalised
constexpr double kPi = 3.141592653589793;    // the double nearest to pi

}  // namespace

CVector::CVector(int n) {
    if (n < 1) return;
    m_data = kv_array::Allocate<double>(n);
    // Size and capacity are set only when allocation succeeds, so a failed allocation leaves an
    // empty vector rather than a size with no storage.
    if (m_data) m_size = m_capacity = n;
}

CVector::CVector(const CVector& other) : CRealArray() {
    if (other.m_size < 1) return;
    m_data = kv_array::Allocate<double>(other.m_size);
    if (!m_data) return;
    kv_array::Copy(m_data, other.m_data, other.m_size);
    m_size = m_capacity = other.m_size;
}

CVector& CVector::operator=(const CVector& other) {
    CRealArray::operator=(other);
    return *this;
}

CVector::~CVector() = default;

bool CVector::operator==(const CVector& other) const {
    if (m_size != other.m_size) return false;
    for (int i = 0; i < m_size; ++i)
        if (!(std::fabs(m_data[i] - other.m_data[i]) <= kElementTolerance)) return false;
    return true;
}

CVector CVector::operator+(const CVector& other) const {
    CVector result(*this);
    result += other;
    return result;
}

CVector CVector::operator-(const CVector& other) const {
    CVector result(*this);
    result -= other;
    return result;
}

CVector CVector::operator*(double s) const {
    CVector result(*this);
    result *= s;
    return result;
}

CVector CVector::operator/(double s) const {
    CVector result(*this);
    result /= s;
    return result;
}

CVector& CVector::operator+=(const CVector& other) {
    const int n = std::min(m_size, other.m_size);
    for (int i = 0; i < n; ++i) m_data[i] += other.m_data[i];
    return *this;
}

CVector& CVector::operator-=(const CVector& other) {
    const int n = std::min(m_size, other.m_size);
    for (int i = 0; i < n; ++i) m_data[i] -= other.m_data[i];
    return *this;
}

CVector& CVector::operator*=(double s) {
    for (int i = 0; i < m_size; ++i) m_data[i] *= s;
    return *this;
}

CVector& CVector::operator/=(double s) {
    for (int i = 0; i < m_size; ++i) m_data[i] /= s;
    return *this;
}

double CVector::Dot(const CVector& other) const {
    const int n = std::min(m_size, other.m_size);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += m_data[i] * other.m_data[i];
    return sum;
}

double CVector::GetLength() const {
    double sum = 0.0;
    for (int i = 0; i < m_size; ++i) sum += m_data[i] * m_data[i];
    return std::sqrt(sum);
}

CVector& CVector::Normalize() {
    const double length = GetLength();
    if (length > kMinLength) *this /= length;
    return *this;
}

CVector CVector::GetNormalized() const {
    CVector result(*this);
    result.Normalize();
    return result;
}

double CVector::AngleTo(const CVector& other) const {
    const double lengths = GetLength() * other.GetLength();
    // Checking the product rather than each length means that lengths 1e-4 and 1e-3 (product 1e-7)
    // give 0, even though each length alone exceeds the normalisation threshold.
    if (lengths < kMinLength) return 0.0;
    const double k = Dot(other) / lengths;
    // Rounding can push the cosine just past ±1, where acos would give NaN; parallel vectors, for
    // example, may give k slightly above 1, which is reported as angle 0.
    if (k > 1.0) return 0.0;
    if (k < -1.0) return kPi;
    return std::acos(k);
}

void CVector::Swap(CVector& other) {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}
