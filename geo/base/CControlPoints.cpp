/*
 * Keeps a point array whose index wraps around its ends. WrapIndex folds any index into range by
 * floor division, and At, Set, InsertAt and RemoveAt pass their index through it before touching
 * the inherited storage. IsPlanar crosses the first edge with vectors from the first point to
 * later points until it finds a normal, then tests later edges against it. ProjectTo builds a new
 * array of the same size and fills it in one of two ways. A principal plane just drops a
 * coordinate; any other plane has each point projected through it along a direction.
 */
#include "geo/base/CControlPoints.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CPlane.h"
#include "geo/base/GeoStatus.h"

namespace {

constexpr int kControlGrowBy = 4;
constexpr double kPlanarTolerance = 1e-6;     // |edge · normal| for unit vectors
constexpr double kNormalizeThreshold = 1e-6;  // the CVector rule

// The CVector rule: divide by the length only when it exceeds 1e-6.
C3Point NormalizedLikeVector(const C3Point& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= kNormalizeThreshold) return v;
    return C3Point(v.x / length, v.y / length, v.z / length);
}

}  // namespace

CControlPoints::CControlPoints() { SetGrowBy(kControlGrowBy); }

CControlPoints::CControlPoints(int n, long& status) : CPointArray(n, status) {
    SetGrowBy(kControlGrowBy);
}

CControlPoints::CControlPoints(const CPointArray& other, long& status)
    : CPointArray(other, status) {
    SetGrowBy(kControlGrowBy);
}

CControlPoints::~CControlPoints() = default;

int CControlPoints::WrapIndex(int& index) const {
    if (m_size <= 0) return 0;
    // Whole turns by floor division: the same result as adding or subtracting
    // the size one turn at a time.
    const std::int64_t i = index;
    std::int64_t turns = i / m_size;
    // Example: size 5, index −7: −7/5 truncates to −1 and the remainder −2 is negative, so turns
    // becomes −2 and the index becomes −7 + 10 = 3.
    if (i % m_size < 0) --turns;
    index = static_cast<int>(i - turns * m_size);
    return static_cast<int>(turns);
}

C3Point& CControlPoints::At(int i) {
    if (m_size <= 0) {
        m_none = C3Point();
        return m_none;
    }
    WrapIndex(i);
    return m_points[i];
}

const C3Point& CControlPoints::At(int i) const {
    if (m_size <= 0) {
        m_none = C3Point();
        return m_none;
    }
    WrapIndex(i);
    return m_points[i];
}

void CControlPoints::Set(int i, const C3Point& p) {
    if (m_size <= 0) return;
    WrapIndex(i);
    m_points[i] = p;
}

long CControlPoints::InsertAt(const C3Point& p, int i) {
    // WrapIndex leaves the index unchanged on an empty array, so it is forced to 0 here to make
    // the new point the first.
    if (m_size <= 0) i = 0;
    WrapIndex(i);
    const long status = CPointArray::InsertAt(i, 1);
    if (status == GEO_OK) m_points[i] = p;
    return status;
}

void CControlPoints::RemoveAt(int i, int n) {
    if (m_size <= 0 || n <= 0) return;
    if (n > m_size) n = m_size;
    WrapIndex(i);
    const int tail = m_size - i;
    // Example: size 6, i = 4, n = 4: the tail is 2, so points 4 and 5 go first, then points 0 and
    // 1 from the front.
    if (n <= tail) {
        CPointArray::RemoveAt(i, n);
        return;
    }
    CPointArray::RemoveAt(i, tail);
    CPointArray::RemoveAt(0, n - tail);
}

int CControlPoints::IsPlanar(C3Vector* normal) const {
    if (m_size < 3) {
        // No plane is fixed by fewer than three points; like points on one
        // line they count as planar with no normal.
        if (normal) *normal = C3Point();
        return 1;
    }
    const C3Point* p = m_points;
    const C3Point zero;
    const C3Point base = p[1] - p[0];
    C3Point n = base.Cross(p[2] - p[0]);
    // If the first points are collinear, later points are tried until the cross product is
    // nonzero. If none gives one, n stays zero, every dot product below is zero, and the result is
    // 1 with a zero normal.
    for (int k = 3; n == zero && k < m_size - 1; ++k) n = base.Cross(p[k] - p[0]);
    // Three points give a unit normal too, like every other count.
    n = NormalizedLikeVector(n);
    // Edges among points 0 to 2 need no test: they lie in the plane the normal came from, or along
    // the first edge when those points are collinear.
    for (int i = 2; i <= m_size - 2; ++i) {
        const C3Point edge = NormalizedLikeVector(p[i + 1] - p[i]);
        // With both vectors at unit length the dot product is the cosine of the angle between edge
        // and normal. A near-zero edge stays unscaled and so passes.
        if (std::fabs(edge.Dot(n)) > kPlanarTolerance) return 0;
    }
    if (normal) *normal = n;
    return 1;
}

CControlPoints* CControlPoints::ProjectTo(const CPlane& plane, const C3Vector* direction,
                                          bool planeCoordinates) const {
    long status = GEO_OK;
    // The result has the same count and is filled in place below; any construction failure frees
    // it and gives null.
    CControlPoints* out = new (std::nothrow) CControlPoints(m_size, status);
    if (out == nullptr) return nullptr;
    if (status != GEO_OK) {
        delete out;
        return nullptr;
    }
    C3Vector along;
    if (direction == nullptr) {
        // A principal plane through the origin only drops a coordinate.
        switch (plane.ClassifyPrincipal()) {
            case 0:
                for (int i = 0; i < m_size; ++i)
                    out->m_points[i] = C3Point(m_points[i].x, m_points[i].y, 0.0);
                return out;
            case 1:
                for (int i = 0; i < m_size; ++i) {
                    const C3Point& q = m_points[i];
                    out->m_points[i] =
                        planeCoordinates ? C3Point(q.y, q.z, 0.0) : C3Point(0.0, q.y, q.z);
                }
                return out;
            case 2:
                for (int i = 0; i < m_size; ++i) {
                    const C3Point& q = m_points[i];
                    out->m_points[i] =
                        planeCoordinates ? C3Point(q.z, q.x, 0.0) : C3Point(q.x, 0.0, q.z);
                }
                return out;
            default:
                // Every other plane takes the same path as an explicit direction, using the
                // reversed normal.
                along = plane.GetNormal().Negate();
                direction = &along;
                break;
        }
    }
    for (int i = 0; i < m_size; ++i) {
        // One point that cannot be projected discards the whole result.
        if (plane.ProjectAlong(m_points[i], *direction, out->m_points[i], planeCoordinates) !=
            GEO_OK) {
            delete out;
            return nullptr;
        }
    }
    return out;
}
