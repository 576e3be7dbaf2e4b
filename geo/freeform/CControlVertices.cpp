/*
 * Builds and grows the owned list of control vertices. The constructor makes one vertex per point:
 * a C4Vertex when weights are given, otherwise a C3Vertex. Append copies another list's vertices
 * onto the end, optionally averaging the joint. Both fill a fresh null-initialised pointer array,
 * and all freeing goes through Release.
 */
#include "geo/freeform/CControlVertices.h"

#include <new>

#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CVertex.h"

CControlVertices::CControlVertices(const CPointArray& points, const CRealArray* weights,
                                   long& status) {
    status = GEO_OK;
    const int n = points.Size();
    // The count check comes before any allocation, so a mismatch leaves the list empty.
    if (weights && weights->Size() != n) {
        status = GEO_INVALID_DATA;
        return;
    }
    // No points gives an empty list with GEO_OK.
    if (n == 0) return;
    m_vertices = new (std::nothrow) CVertex*[n]();
    if (!m_vertices) {
        status = GEO_NO_MEMORY;
        return;
    }
    // The count is set before filling, so Release on a failure walks every slot; unfilled slots
    // are still null from the value-initialised array.
    m_count = n;
    for (int i = 0; i < n; ++i) {
        const C3Point& p = points[i];
        m_vertices[i] = weights ? static_cast<CVertex*>(new (std::nothrow)
                                                            C4Vertex(p.x, p.y, p.z, (*weights)[i]))
                                : new (std::nothrow) C3Vertex(p.x, p.y, p.z);
        // A vertex reporting Length 0 is handled like a failed allocation: everything built so far
        // is freed.
        if (!m_vertices[i] || m_vertices[i]->Length() == 0) {
            Release();
            status = GEO_NO_MEMORY;
            return;
        }
    }
}

CControlVertices::~CControlVertices() { Release(); }

void CControlVertices::Release() {
    for (int i = 0; i < m_count; ++i) delete m_vertices[i];
    delete[] m_vertices;
    m_vertices = nullptr;
    m_count = 0;
}

long CControlVertices::Append(const CControlVertices& other, bool mergeJoint) {
    if (other.m_count == 0) return GEO_OK;
    // Lengths of the first vertices are compared, so a C3Vertex list and a C4Vertex list cannot be
    // joined.
    if (m_count > 0 && m_vertices[0]->Length() != other.m_vertices[0]->Length())
        return GEO_INVALID_DATA;
    const bool merge = mergeJoint && m_count > 0;
    const int from = merge ? 1 : 0;
    // Example: 3 vertices plus 4 with merge gives from 1 and total 6, and the other's vertices 1
    // to 3 land in slots 3 to 5; without merge the total is 7.
    const int total = m_count + other.m_count - from;
    CVertex** grown = new (std::nothrow) CVertex*[total]();
    if (!grown) return GEO_NO_MEMORY;
    // The copies are made before anything is moved, so a failure frees only the copies and leaves
    // this list unchanged.
    for (int i = from; i < other.m_count; ++i) {
        grown[m_count + i - from] = new (std::nothrow) CVertex(*other.m_vertices[i]);
        if (!grown[m_count + i - from]) {
            for (int j = m_count; j < total; ++j) delete grown[j];
            delete[] grown;
            return GEO_NO_MEMORY;
        }
    }
    // Existing vertices move by pointer, so their ownership passes to the new array and only the
    // old array itself is deleted.
    for (int i = 0; i < m_count; ++i) grown[i] = m_vertices[i];
    if (merge) *grown[m_count - 1] = (*grown[m_count - 1] + *other.m_vertices[0]) * 0.5;
    delete[] m_vertices;
    m_vertices = grown;
    m_count = total;
    return GEO_OK;
}
