/*
 * Implements a plane that keeps its world-to-plane affine transform in a mutable cache. The frame
 * is the origin with axes u, v = n x u and n. The constructor that takes a normal inverts this
 * frame at once, while the setters and Transform only drop the cache, and EnsureCache rebuilds it
 * on the next use. Projections map a world point to local (u, v, height) through the cache, work
 * in those coordinates, and map results back through a fresh inverse of the cache.
 */
#include "geo/base/CPlane.h"

#include <cmath>
#include <new>

#include "geo/base/CTransform.h"
#include "geo/base/CVector.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/VectorRules.h"

namespace {

// A direction whose component along the normal is at most this is parallel
// to the plane.
constexpr double kParallel = 1e-9;
// A u axis farther than this from perpendicular to the normal is corrected.
constexpr double kPerpendicular = 5e-6;
// A projection direction within this angle of -normal projects straight down.
constexpr double kStraightDown = 5e-6;
// Tolerance of the principal-plane test on the axis cosines.
constexpr double kPrincipalCosine = 1e-6;
constexpr double kPi = 3.141592653589793;

// CVector::AngleTo on three components: 0 for vectors too short to compare,
// otherwise arccos of the cosine clamped to [-1, 1].
double AngleAsVectors(const C3Point& a, const C3Point& b) {
    // When the product of the lengths is under 1e-6, the angle is 0, so a near-zero direction
    // counts as straight down.
    const double lengths = geo_detail::VectorLength(a) * geo_detail::VectorLength(b);
    if (lengths < 1e-6) {
        return 0.0;
    }
    const double k = a.Dot(b) / lengths;
    // Rounding can push the cosine just past 1 or -1, where acos would give NaN. The clamp returns
    // 0 or pi instead.
    if (k > 1.0) {
        return 0.0;
    }
    if (k < -1.0) {
        return kPi;
    }
    return std::acos(k);
}

// For example, a cosine of 0.9999995 counts as an exact axis match.
bool NearOne(double v) { return std::fabs(v - 1.0) <= kPrincipalCosine; }

}  // namespace

CPlane::CPlane()
    : m_origin(0.0, 0.0, 0.0),
      m_normal(0.0, 0.0, 1.0),
      m_uAxis(1.0, 0.0, 0.0),
      m_ortho(false),
      m_cacheValid(false) {}

// Only the axes change here. The cache stays invalid from the default constructor, so the first
// use builds it.
CPlane::CPlane(int principal) : CPlane() {
    if (principal == 0) {
        return;
    }
    if (principal == 1) {
        m_normal = C3Point(1.0, 0.0, 0.0);
        m_uAxis = C3Point(0.0, 1.0, 0.0);
    } else {
        m_normal = C3Point(0.0, 1.0, 0.0);
        m_uAxis = C3Point(0.0, 0.0, 1.0);
    }
}

CPlane::CPlane(const CVector& normal) : CPlane(C3Point(0.0, 0.0, 0.0), normal, nullptr) {}

CPlane::CPlane(const C3Point& origin, const CVector& normal, const CVector* uAxis) : CPlane() {
    m_origin = origin;
    const C3Point n = geo_detail::NormalizedAsVector(normal);
    C3Point u = uAxis != nullptr ? geo_detail::NormalizedAsVector(*uAxis) : C3Point(1.0, 0.0, 0.0);
    // If u is parallel to the normal, the frame would collapse, so the world y axis is tried next.
    if (geo_detail::EqualAsVectors(u, n) || geo_detail::EqualAsVectors(u, -n)) {
        u = C3Point(0.0, 1.0, 0.0);
        // For a normal along y the y axis is no better; the principal zx
        // plane's u axis is the perpendicular choice there.
        if (geo_detail::EqualAsVectors(u, n) || geo_detail::EqualAsVectors(u, -n)) {
            u = C3Point(0.0, 0.0, 1.0);
        }
    }
    const C3Point v = n.Cross(u);
    // For example, n = (0, 0, 1) and u = (1, 0, 1)/sqrt2 give u . n = 0.707. Then v = n x u = (0,
    // 0.707, 0), and v x n = (0.707, 0, 0) normalises to u = (1, 0, 0).
    if (std::fabs(u.Dot(n)) > kPerpendicular) {
        u = v.Cross(n);
        geo_detail::NormalizeAsVector(u);
    }
    m_normal = n;
    m_uAxis = u;
    const CAffine frame(m_origin, u, v, &n);
    // A failed inversion leaves the cache invalid, so EnsureCache retries it on each later use.
    m_cacheValid = m_cache.SetInverse(frame, m_ortho) == GEO_OK;
}

CPlane::CPlane(const CPlane& other)
    : CSurface(other),
      m_origin(other.m_origin),
      m_normal(other.m_normal),
      m_uAxis(other.m_uAxis),
      m_ortho(other.m_ortho),
      m_cache(other.m_cache),
      m_cacheValid(other.m_cacheValid) {}

CPlane& CPlane::operator=(const CPlane& other) {
    if (this != &other) {
        m_origin = other.m_origin;
        m_normal = other.m_normal;
        m_uAxis = other.m_uAxis;
        m_ortho = other.m_ortho;
        m_cache = other.m_cache;
        m_cacheValid = other.m_cacheValid;
    }
    return *this;
}

CPlane::~CPlane() = default;

C3Point CPlane::Normal() const { return geo_detail::ComponentsOf(m_normal); }

C3Point CPlane::UAxis() const { return geo_detail::ComponentsOf(m_uAxis); }

void CPlane::SetOrigin(const C3Point& origin) {
    m_origin = origin;
    m_cacheValid = false;
}

void CPlane::SetNormal(const CVector& normal) {
    m_normal = geo_detail::NormalizedAsVector(normal);
    m_cacheValid = false;
}

void CPlane::SetUAxis(const CVector& uAxis) {
    m_uAxis = geo_detail::NormalizedAsVector(uAxis);
    m_cacheValid = false;
}

// The frame is rebuilt from the stored axes. These may come from the setters, which do not
// re-orthogonalise them. m_ortho chooses how the frame is inverted.
long CPlane::EnsureCache() const {
    if (m_cacheValid) {
        return GEO_OK;
    }
    const C3Point n = Normal();
    const C3Point u = UAxis();
    const C3Point v = n.Cross(u);
    const CAffine frame(m_origin, u, v, &n);
    const long status = m_cache.SetInverse(frame, m_ortho);
    m_cacheValid = status == GEO_OK;
    return status;
}

long CPlane::GetTransform(CAffine& out) const {
    const long status = EnsureCache();
    if (status == GEO_OK) {
        out = m_cache;
    }
    return status;
}

int CPlane::ClassifyPrincipal() const {
    // The origin must equal the world origin exactly. Only the axis cosines get the 1e-6
    // tolerance.
    if (!(m_origin == C3Point(0.0, 0.0, 0.0))) {
        return 3;
    }
    const C3Point n = Normal();
    const C3Point u = UAxis();
    if (NearOne(n.z) && NearOne(u.x)) {
        return 0;
    }
    if (NearOne(n.x) && NearOne(u.y)) {
        return 1;
    }
    if (NearOne(n.y) && NearOne(u.z)) {
        return 2;
    }
    return 3;
}

CSurface* CPlane::Clone() const { return new (std::nothrow) CPlane(*this); }

SURFACETYPE CPlane::Type() const { return SURFACE_PLANE; }

long CPlane::Transform(const CTransform& transform) {
    // The cache is dropped first, so an early return still forces a rebuild. On failure, the parts
    // transformed before the failing step keep their new values. The images are stored without
    // normalising.
    m_cacheValid = false;
    C3Point image;
    long status = transform.ApplyToPoint(m_origin, image);
    if (status != GEO_OK) {
        return status;
    }
    m_origin = image;
    // Normal() reads the old normal, which is still stored at this point.
    status = transform.ApplyToVector(Normal(), image);
    if (status != GEO_OK) {
        return status;
    }
    m_normal = image;
    status = transform.ApplyToVector(UAxis(), image);
    if (status != GEO_OK) {
        return status;
    }
    m_uAxis = image;
    return GEO_OK;
}

long CPlane::TransformCopy(const CTransform& transform, CSurface*& result) const {
    // result stays null unless the transformed copy succeeds. On failure the copy is deleted.
    result = nullptr;
    CPlane* copy = new (std::nothrow) CPlane(*this);
    if (copy == nullptr) {
        return GEO_NO_MEMORY;
    }
    const long status = copy->Transform(transform);
    if (status != GEO_OK) {
        delete copy;
        return status;
    }
    result = copy;
    return GEO_OK;
}

// This does not use the cache. It builds the frame each time with a normalised v, so the setters'
// unadjusted axes take effect immediately.
long CPlane::Evaluate(double u, double v, C3Point& point) const {
    const C3Point n = Normal();
    C3Point vAxis = n.Cross(UAxis());
    geo_detail::NormalizeAsVector(vAxis);
    const CAffine frame(m_origin, UAxis(), vAxis, &n);
    return frame.ApplyToPoint(C3Point(u, v, 0.0), point);
}

long CPlane::ProjectPoint(const C3Point& point, C3Point& foot, double& u, double& v,
                          double& height) const {
    long status = EnsureCache();
    if (status != GEO_OK) {
        return status;
    }
    C3Point local;
    m_cache.ApplyToPoint(point, local);
    CAffine toWorld;
    // The foot is found by inverting the cache again and mapping (u, v, 0) back to world
    // coordinates.
    status = toWorld.SetInverse(m_cache, m_ortho);
    if (status != GEO_OK) {
        return status;
    }
    u = local.x;
    v = local.y;
    height = local.z;
    return toWorld.ApplyToPoint(C3Point(local.x, local.y, 0.0), foot);
}

long CPlane::ProjectAlongPoint(const C3Point& point, const C3Point& direction, C3Point& result,
                               bool planeCoordinates) const {
    const C3Point n = Normal();
    // The parallel test runs before the cache is built, so a parallel direction returns
    // GEO_NOT_SUPPORTED even when the frame is singular.
    if (std::fabs(n.Dot(direction)) <= kParallel) {
        return GEO_NOT_SUPPORTED;
    }
    long status = EnsureCache();
    if (status != GEO_OK) {
        return status;
    }
    C3Point local;
    m_cache.ApplyToPoint(point, local);
    const double height = local.z;
    C3Point hit(local.x, local.y, 0.0);
    // The angle is measured from -normal. If it is near 0, the hit is the foot of the point.
    const double angle = AngleAsVectors(direction, -n);
    if (std::fabs(angle) > kStraightDown) {
        // Along the direction's in-plane part by height * tan(angle).
        C3Point inPlane;
        m_cache.ApplyToVector(direction, inPlane);
        inPlane.z = 0.0;
        geo_detail::NormalizeAsVector(inPlane);
        // For example, height 2 with a direction 45 degrees off -normal moves the hit 2 units
        // along the direction's in-plane part, because tan 45 = 1.
        hit = hit + inPlane * (std::tan(angle) * height);
    }
    // Plane coordinates are (u, v, 0). No inverse is needed in that case.
    if (planeCoordinates) {
        result = hit;
        return GEO_OK;
    }
    CAffine toWorld;
    status = toWorld.SetInverse(m_cache, m_ortho);
    if (status != GEO_OK) {
        return status;
    }
    return toWorld.ApplyToPoint(hit, result);
}

long CPlane::ProjectAlong(const C3Point& point, const CVector& direction, C3Point& result,
                          bool planeCoordinates) const {
    return ProjectAlongPoint(point, geo_detail::ComponentsOf(direction), result, planeCoordinates);
}

long CPlane::ProjectVectorAlong(const C3Vector& vector, const CVector& direction, C3Vector& result,
                                bool planeCoordinates) const {
    // The base is the world origin. Any failure of either projection, including a singular cache,
    // is reported as GEO_NOT_SUPPORTED.
    const C3Point d = geo_detail::ComponentsOf(direction);
    C3Point base;
    C3Point tip;
    if (ProjectAlongPoint(C3Point(0.0, 0.0, 0.0), d, base, planeCoordinates) != GEO_OK ||
        ProjectAlongPoint(geo_detail::ComponentsOf(vector), d, tip, planeCoordinates) != GEO_OK) {
        return GEO_NOT_SUPPORTED;
    }
    result = tip - base;
    return GEO_OK;
}

int CPlane::IntersectLine(const C3Point& start, const C3Point& direction, double& distance) const {
    C3Point hit;
    // Any projection failure counts as no crossing, and distance is left unchanged. The distance
    // is unsigned.
    if (ProjectAlongPoint(start, direction, hit, false) != GEO_OK) {
        return 0;
    }
    distance = start.DistanceTo(hit);
    return 1;
}

int CPlane::IsEqual(const CSurface& other) const {
    if (other.Type() != Type()) {
        return 0;
    }
    const CPlane* plane = dynamic_cast<const CPlane*>(&other);
    if (plane == nullptr) {
        return 0;
    }
    // The origins must match exactly, while the axes use EqualAsVectors. m_ortho and the cache
    // state are not compared.
    return m_origin == plane->m_origin && geo_detail::EqualAsVectors(Normal(), plane->Normal()) &&
                   geo_detail::EqualAsVectors(UAxis(), plane->UAxis())
               ? 1
               : 0;
}

// For example, with a unit normal, the point origin + 2n gives -2.
double CPlane::DistanceTo(const C3Point& point) const { return Normal().Dot(m_origin - point); }
