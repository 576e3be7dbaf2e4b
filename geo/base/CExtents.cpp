#include "geo/base/CExtents.h"

#include "geo/base/CTransform.h"
#include "geo/base/GeoStatus.h"

namespace {

constexpr double kHuge = 1.7976931348623157e308;  // the largest finite double
constexpr double kOverlapTolerance = 1e-6;        // gap still counted as overlap

}  // namespace

CExtents::CExtents() { Reset(); }

CExtents::CExtents(double minX, double maxX, double minY, double maxY, double minZ, double maxZ)
    : m_minX(minX), m_maxX(maxX), m_minY(minY), m_maxY(maxY), m_minZ(minZ), m_maxZ(maxZ) {}

CExtents::~CExtents() = default;

void CExtents::Reset() {
    m_minX = m_minY = m_minZ = kHuge;
    m_maxX = m_maxY = m_maxZ = -kHuge;
}

void CExtents::AddPoint(const C3Point& p) {
    if (p.x < m_minX) m_minX = p.x;
    if (p.x > m_maxX) m_maxX = p.x;
    if (p.y < m_minY) m_minY = p.y;
    if (p.y > m_maxY) m_maxY = p.y;
    if (p.z < m_minZ) m_minZ = p.z;
    if (p.z > m_maxZ) m_maxZ = p.z;
}

void CExtents::AddPoint(const C3Point& p, const CTransform* transform) {
    if (transform == nullptr) {
        AddPoint(p);
        return;
    }
    // A point the transform cannot map has no image; dropping it would leave
    // a box that misses a point the caller added, and the signature has no
    // status to say so. The point goes in as it is instead.
    C3Point image;
    AddPoint(transform->ApplyToPoint(p, image) == GEO_OK ? image : p);
}

void CExtents::Inflate(double d) {
    m_minX -= d;
    m_maxX += d;
    m_minY -= d;
    m_maxY += d;
    m_minZ -= d;
    m_maxZ += d;
}

int CExtents::OverlapsXY(const CExtents& other) const {
    if (other.m_minX - kOverlapTolerance > m_maxX) return 0;
    if (m_minX > other.m_maxX + kOverlapTolerance) return 0;
    if (other.m_minY - kOverlapTolerance > m_maxY) return 0;
    if (m_minY > other.m_maxY + kOverlapTolerance) return 0;
    return 1;
}
