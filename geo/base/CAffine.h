#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CTransform.h"
#include "geo/base/KvExport.h"

class CVector;

// An affine map p -> m * p + t of 3D space (m applied to the column vector p);
// vectors map by m alone. It builds plane and frame coordinate systems,
// composes with another affine map and inverts itself. The 3 by 3 inverse
// rescales tiny determinants so that nearly flat frames still invert; only
// |det| below about 1.8e-112 counts as singular (GEO_SINGULAR), and so does
// a NaN or infinite determinant (any NaN entry gives one). Nothing here
// allocates or throws.
class KV_API CAffine : public CTransform {
  public:
    // The identity.
    CAffine();
    // The coordinate system of the plane with this normal (arbitrary-axis
    // rule): plane coordinates (u, v, height) to world coordinates. A normal
    // too short to give an in-plane axis leaves the identity.
    explicit CAffine(const CVector& normal);
    // Frame coordinates to world: (u, v, w) -> origin + u x + v y + w z, with
    // x and y the unit vectors of xAxis and yAxis (y is not made perpendicular
    // to x) and z the normalised zAxis, or x cross y when zAxis is null.
    CAffine(const C3Point& origin, const C3Point& xAxis, const C3Point& yAxis,
            const C3Point* zAxis = nullptr);
    // The map with the given row-major linear part and translation.
    CAffine(const double linear[9], const C3Point& translation);
    CAffine(const CAffine& other);
    CAffine& operator=(const CAffine& other);
    ~CAffine() override;

    int Affine() const override;
    long ApplyToPoint(const C3Point& in, C3Point& out) const override;
    long ApplyToVector(const C3Point& in, C3Point& out) const override;

    // The linear part becomes the unit matrix; the translation is kept.
    void SetIdentity();
    // This becomes the inverse of source. With orthonormal set the linear part
    // is transposed (always 0); otherwise it is inverted, and a singular one
    // returns GEO_SINGULAR leaving this transform unchanged.
    long SetInverse(const CAffine& source, bool orthonormal);
    // This becomes "apply this, then other".
    void Combine(const CAffine& other);
    C3Point GetTranslation() const;
    // Element (row, column) of the linear part; both in 0..2, unchecked.
    double LinearElement(int row, int column) const { return m_m[row * 3 + column]; }
    // out = m^-1 (in - t). With a singular linear part out is left unchanged.
    void InverseApplyToPoint(const C3Point& in, C3Point& out) const;

    // Equal when the nine matrix elements are exactly equal (NaN never is)
    // and the translations agree within 1e-9 per coordinate.
    bool operator==(const CAffine& other) const;
    bool operator!=(const CAffine& other) const;

  private:
    double m_m[9];  // linear part, row-major: m00 m01 m02 m10 ... m22
    double m_t[3];  // translation tx, ty, tz
};
