#pragma once

#include "geo/base/CRealArray.h"
#include "geo/base/KvExport.h"

// A heap-backed vector of doubles with vector arithmetic (a CRealArray with
// operations; it adds no state).
//
// Promises: equality within 1e-10 per element and only between equal sizes;
// lengths and angles use the standard square root; Normalize silently leaves
// a vector of length 1e-6 or less unchanged; division is true division.
// Refuses: element access is not range-checked. The elementwise operations
// run over this vector's size; a shorter other vector is a caller error,
// handled by stopping at its size instead of reading past it. A copy whose
// storage cannot be allocated is empty (there is no status to report it).
class KV_API CVector : public CRealArray {
  public:
    CVector() = default;
    // n elements, all 0.0 (empty for n < 1 or when allocation fails).
    explicit CVector(int n);
    // Exactly Size() elements, capacity = size, grow-by 10, not sorted.
    CVector(const CVector& other);
    CVector& operator=(const CVector& other);
    ~CVector() override;

    double& operator[](int i) { return m_data[i]; }
    double operator[](int i) const { return m_data[i]; }

    bool IsCompatibleTo(const CVector& other) const { return m_size == other.m_size; }
    bool operator==(const CVector& other) const;
    bool operator!=(const CVector& other) const { return !(*this == other); }

    CVector operator+(const CVector& other) const;
    CVector operator-(const CVector& other) const;
    CVector operator*(double s) const;
    CVector operator/(double s) const;
    CVector& operator+=(const CVector& other);
    CVector& operator-=(const CVector& other);
    CVector& operator*=(double s);
    CVector& operator/=(double s);

    double Dot(const CVector& other) const;
    double GetLength() const;
    CVector& Normalize();
    CVector GetNormalized() const;
    // Unsigned angle in [0, pi]; 0 when the product of the lengths is below
    // 1e-6.
    double AngleTo(const CVector& other) const;

  protected:
    // Exchanges storage, size and capacity; grow-by and sorted flag stay.
    void Swap(CVector& other);
};

inline CVector operator*(double s, const CVector& v) { return v * s; }
