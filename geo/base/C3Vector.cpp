/*
 * Builds the three-element vector on CVector storage and converts to C3Point for the arithmetic,
 * so the parallel, perpendicular and cross results use the point's formulas. The constructors and
 * point assignment grow the storage to three slots before writing. Set writes nothing when fewer
 * than three exist, so a vector whose storage could not grow keeps reading zeros through X, Y and
 * Z.
 */
#include "geo/base/C3Vector.h"

#include <cmath>

namespace {

constexpr double kVectorTolerance = 1e-9;  // parallel / perpendicular tests

}  // namespace

C3Vector::C3Vector() : CVector(3) {}

C3Vector::C3Vector(double x, double y, double z) : CVector(3) { Set(x, y, z); }

C3Vector::C3Vector(const CVector& other) : CVector(other) {
    if (m_size < 3) {
        // Pad a short vector so that X, Y, Z never read past the storage.
        long status = SetSize(3);
        (void)status;
    }
}

// Delegates to the CVector form so that a copy of a short or empty C3Vector is padded as well.
C3Vector::C3Vector(const C3Vector& other) : C3Vector(static_cast<const CVector&>(other)) {}

C3Vector::C3Vector(const C3Point& p) : CVector(3) { Set(p.x, p.y, p.z); }

C3Vector::~C3Vector() = default;

C3Vector& C3Vector::operator=(const C3Vector& other) {
    CVector::operator=(other);
    return *this;
}

C3Vector& C3Vector::operator=(const C3Point& p) {
    if (EnsureThree()) {
        m_data[0] = p.x;
        m_data[1] = p.y;
        m_data[2] = p.z;
    }
    return *this;
}

// Short-circuits, so SetSize runs only when fewer than three elements exist; a status of 0 counts
// as success.
bool C3Vector::EnsureThree() { return m_size >= 3 || SetSize(3) == 0; }

void C3Vector::Set(double x, double y, double z) {
    if (m_size < 3) return;
    m_data[0] = x;
    m_data[1] = y;
    m_data[2] = z;
}

C3Vector C3Vector::Negate() const {
    if (!m_data) return C3Vector(0.0, 0.0, 1.0);
    return C3Vector(-X(), -Y(), -Z());
}

int C3Vector::IsParallelTo(const C3Vector& v) const {
    const C3Point w = AsPoint().Cross(v.AsPoint());
    return std::fabs(w.Dot(w)) <= kVectorTolerance ? 1 : 0;
}

int C3Vector::IsPerpendicularTo(const C3Vector& v) const {
    return std::fabs(AsPoint().Dot(v.AsPoint())) <= kVectorTolerance ? 1 : 0;
}

C3Vector C3Vector::Cross(const C3Vector& v) const {
    const C3Point w = AsPoint().Cross(v.AsPoint());
    return C3Vector(w.x, w.y, w.z);
}

C3Point operator+(const C3Point& p, const C3Vector& v) {
    return C3Point(p.x + v.X(), p.y + v.Y(), p.z + v.Z());
}
