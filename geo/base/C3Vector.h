#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CVector.h"
#include "geo/base/KvExport.h"

// A CVector of three elements (x, y, z), the form in which planes and
// solvers hold normals and axes.
//
// Promises: at least three elements whenever storage could be allocated (a
// shorter CVector copied in is padded with zeros); X, Y, Z read 0.0 when the
// storage is missing. Parallel and perpendicular tests use 1e-9 on the
// squared cross length and on the dot product, unnormalised.
// Refuses: nothing reports allocation failure (a C3Vector without storage
// stays empty; Negate of it gives (0, 0, 1)).
class KV_API C3Vector : public CVector {
  public:
    // (0, 0, 0).
    C3Vector();
    C3Vector(double x, double y, double z);
    // Copies every element of other, padding to at least three with zeros.
    explicit C3Vector(const CVector& other);
    C3Vector(const C3Vector& other);
    explicit C3Vector(const C3Point& p);
    ~C3Vector() override;

    C3Vector& operator=(const C3Vector& other);
    C3Vector& operator=(const C3Point& p);

    double X() const { return m_size > 0 ? m_data[0] : 0.0; }
    double Y() const { return m_size > 1 ? m_data[1] : 0.0; }
    double Z() const { return m_size > 2 ? m_data[2] : 0.0; }
    // Stores the values only when storage exists.
    void Set(double x, double y, double z);
    C3Point AsPoint() const { return C3Point(X(), Y(), Z()); }

    // (-x, -y, -z); (0, 0, 1) when this vector has no storage.
    C3Vector Negate() const;
    // 1 when the squared length of this x v is at most 1e-9.
    int IsParallelTo(const C3Vector& v) const;
    // 1 when |this . v| is at most 1e-9.
    int IsPerpendicularTo(const C3Vector& v) const;
    C3Vector Cross(const C3Vector& v) const;

  private:
    // Ensures three elements of storage (zeros); false when that fails.
    bool EnsureThree();
};

KV_API C3Point operator+(const C3Point& p, const C3Vector& v);
