#pragma once

#include <cstddef>
#include <type_traits>

#include "geo/base/DevicePoint.h"
#include "geo/base/KvExport.h"

// A point or free vector of 3D space: three doubles x, y, z and nothing else.
//
// Promises: a plain value (no virtual table, no heap storage, 24 bytes,
// standard layout), so arrays of points are contiguous 24-byte records and
// the coordinates can be used as a double[3]. Equality compares each
// coordinate with a strict 1e-9 tolerance. Lengths use FastSqrt and treat a
// squared length below 1e-15 as 0. The byte form is x, y, z as three
// little-endian doubles.
// Refuses: nothing is range-checked (Coordinate(i) with i outside 0..2) and
// division by zero is not guarded; callers test lengths first. Only
// Normalize, AngleTo and CosAngleTo report failure (GEO_DEGENERATE, degenerate).
class KV_API C3Point {
  public:
    double x;  // first coordinate
    double y;  // second coordinate
    double z;  // third coordinate

    C3Point() : x(0.0), y(0.0), z(0.0) {}
    C3Point(double px, double py, double pz) : x(px), y(py), z(pz) {}
    C3Point(const tagPOINT& p) : x(static_cast<double>(p.x)), y(static_cast<double>(p.y)), z(0.0) {}
    C3Point(const tagWCPoint& p) : x(p.x), y(p.y), z(0.0) {}

    C3Point operator+(const C3Point& o) const { return C3Point(x + o.x, y + o.y, z + o.z); }
    C3Point operator-(const C3Point& o) const { return C3Point(x - o.x, y - o.y, z - o.z); }
    void operator+=(const C3Point& o) {
        x += o.x;
        y += o.y;
        z += o.z;
    }
    void operator-=(const C3Point& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
    }
    C3Point operator-() const { return C3Point(-x, -y, -z); }
    C3Point operator*(double s) const { return C3Point(x * s, y * s, z * s); }
    void operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
    }
    // One division and three multiplications, as the library's results
    // expect; no test for s == 0.
    C3Point operator/(double s) const {
        const double r = 1.0 / s;
        return C3Point(x * r, y * r, z * r);
    }
    void operator/=(double s) {
        const double r = 1.0 / s;
        x *= r;
        y *= r;
        z *= r;
    }

    double X() const { return x; }
    double Y() const { return y; }
    double Z() const { return z; }
    double Coordinate(int i) const { return (&x)[i]; }
    void SetX(double v) { x = v; }
    void SetY(double v) { y = v; }
    void SetZ(double v) { z = v; }

    C3Point& operator=(const C3Point& o) = default;
    C3Point& operator=(double v) {
        x = y = z = v;
        return *this;
    }
    void operator=(const tagWCPoint& p) {
        x = p.x;
        y = p.y;
        z = 0.0;
    }

    operator double*() { return &x; }
    operator const double*() const { return &x; }

    // 1 when every coordinate differs by strictly less than 1e-9.
    int operator==(const C3Point& o) const;
    int operator!=(const C3Point& o) const { return !(*this == o); }
    // 1 when every coordinate differs by strictly less than tolerance; a
    // tolerance of 0 never matches.
    int Equal(const C3Point& o, double tolerance) const;

    double Dot(const C3Point& o) const { return x * o.x + y * o.y + z * o.z; }
    C3Point Cross(const C3Point& o) const {
        return C3Point(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    double CrossZ(const C3Point& o) const { return x * o.y - y * o.x; }
    // Triple product this . (b x q).
    double Determinant(const C3Point& b, const C3Point& q) const;

    double Length() const;
    double DistanceTo(const C3Point& o) const { return (*this - o).Length(); }
    // GEO_OK, or GEO_DEGENERATE (point unchanged) when the length is 1e-9 or less.
    long Normalize();
    // Signed planar angle in (-pi, pi] from this to other, seen from +z.
    // GEO_DEGENERATE with angle 0 when both the planar cross and the dot product are
    // within 1e-9 of zero.
    long AngleTo(const C3Point& other, double& angle) const;
    // GEO_DEGENERATE (output untouched) when the product of the lengths is 1e-9 or less.
    long CosAngleTo(const C3Point& other, double& cosine) const;

    // this = n x this, n built from the optional normal (null: +z).
    void TurnLeft(const C3Point* normal);
    void RotateXY(double angle);
    // Null normal: RotateXY. Otherwise rotates about the normal in the frame
    // spanned by this vector and normal x this, keeping the length.
    void Rotate(double angle, const C3Point* normal);
    // Planar (xy) test: 1 when q lies within 2*tolerance of the line through
    // this and b, or when |b - this| <= tolerance.
    int IsCollinear(const C3Point& b, const C3Point& q, double tolerance) const;

    // Byte form: 24 bytes, x, y, z little-endian. Both advance the cursor by
    // 24 and return 0. The cursor-only Read trusts its buffer; use the
    // bounded form for bytes of unknown origin.
    long Write(char*& cursor) const;
    long Read(const char*& cursor);
    // GEO_INVALID_DATA (point and cursor unchanged) when fewer than 24 bytes remain
    // before end.
    long Read(const char*& cursor, const char* end);
    static int GetStreamSize() { return 24; }
};

inline C3Point operator*(double s, const C3Point& p) { return p * s; }

static_assert(sizeof(C3Point) == 24, "C3Point is three doubles");
static_assert(std::is_standard_layout<C3Point>::value, "C3Point must stay standard layout");
static_assert(std::is_trivially_copyable<C3Point>::value, "C3Point must be trivially copyable");
static_assert(offsetof(C3Point, y) == 8 && offsetof(C3Point, z) == 16,
              "C3Point coordinates are consecutive");
