#pragma once

// Internal helpers shared by the transforms and the planes: they apply the
// CVector rules (standard square root, 1e-6 normalisation threshold, 1e-10
// equality) to three doubles held in a C3Point, so that frame arithmetic needs
// no heap-backed vectors.

#include <cmath>

#include "geo/base/C3Point.h"
#include "geo/base/CVector.h"

namespace geo_detail {

// A CVector is normalised only when its length exceeds this.
constexpr double kVectorNormalizeThreshold = 1e-6;
// CVector equality: every element within this.
constexpr double kVectorEqualTolerance = 1e-10;

// The first three elements of v; missing elements (a shorter vector or one
// without storage) read as 0.
inline C3Point ComponentsOf(const CVector& v) {
    const int n = v.Size();
    return C3Point(n > 0 ? v[0] : 0.0, n > 1 ? v[1] : 0.0, n > 2 ? v[2] : 0.0);
}

// The CVector length of three components: standard sqrt of the sum of squares.
inline double VectorLength(const C3Point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

// CVector::Normalize on three components: true division by the length, and
// only when the length exceeds 1e-6.
inline void NormalizeAsVector(C3Point& p) {
    const double length = VectorLength(p);
    if (length > kVectorNormalizeThreshold) {
        p.x = p.x / length;
        p.y = p.y / length;
        p.z = p.z / length;
    }
}

// v normalised by the CVector rule, as three components.
inline C3Point NormalizedAsVector(const CVector& v) {
    C3Point p = ComponentsOf(v);
    NormalizeAsVector(p);
    return p;
}

// CVector::operator== for two 3-vectors.
inline bool EqualAsVectors(const C3Point& a, const C3Point& b) {
    return std::fabs(a.x - b.x) <= kVectorEqualTolerance &&
           std::fabs(a.y - b.y) <= kVectorEqualTolerance &&
           std::fabs(a.z - b.z) <= kVectorEqualTolerance;
}

}  // namespace geo_detail
