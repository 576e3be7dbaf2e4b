#pragma once

#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"

class CPointArray;
class CRealArray;
class CVertex;

// The vertices of a control polygon, all C3Vertex (from a point array) or
// all C4Vertex (from a point array and its weights: x, y, z and the weight,
// coordinates not multiplied).
//
// Promises: Append with merge shares the joint: the last vertex becomes the
// average 0.5 (a + b) of itself and the other list's first, which is then not
// copied. Allocation failures give GEO_NO_MEMORY and leave the list as it
// was.
// Refuses: weights whose count differs from the points' (GEO_INVALID_DATA);
// appending a list of the other vertex length (GEO_INVALID_DATA).
class KV_API CControlVertices {
  public:
    CControlVertices() = default;
    CControlVertices(const CPointArray& points, const CRealArray* weights, long& status);
    CControlVertices(const CControlVertices&) = delete;
    CControlVertices& operator=(const CControlVertices&) = delete;
    virtual ~CControlVertices();

    int Count() const { return m_count; }
    const CVertex& operator[](int i) const { return *m_vertices[i]; }
    CVertex& operator[](int i) { return *m_vertices[i]; }
    long Append(const CControlVertices& other, bool mergeJoint);

  private:
    void Release();

    CVertex** m_vertices = nullptr;  // owned, each owned
    int m_count = 0;
};
