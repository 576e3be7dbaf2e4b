#pragma once

#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"

// A vertex of a control polygon as a short vector of doubles: C3Vertex holds
// x, y, z; C4Vertex x, y, z and the weight (coordinates not multiplied by
// it). Used when control polygons are cut and joined.
//
// Promises: arithmetic runs over the common length of the two vertices, so
// nothing reads past either; a vertex whose storage could not be allocated
// has length 0 (nothing is thrown).
// Refuses: indices outside 0 ... length − 1 are the caller's error.
class KV_API CVertex {
  public:
    CVertex() = default;
    explicit CVertex(int length);
    CVertex(const CVertex& other);
    // Reallocates when the lengths differ.
    CVertex& operator=(const CVertex& other);
    virtual ~CVertex();

    int Length() const { return m_length; }
    double& operator[](int i) { return m_values[i]; }
    double operator[](int i) const { return m_values[i]; }
    // The fourth value, or 1 for any other length.
    double Weight() const { return m_length == 4 ? m_values[3] : 1.0; }

    CVertex operator+(const CVertex& other) const;
    CVertex& operator+=(const CVertex& other);
    CVertex operator*(double s) const;

  private:
    void Allocate(int length);

    double* m_values = nullptr;  // owned
    int m_length = 0;
};

class KV_API C3Vertex : public CVertex {
  public:
    C3Vertex() : CVertex(3) {}
    C3Vertex(double x, double y, double z);
    ~C3Vertex() override;
};

class KV_API C4Vertex : public CVertex {
  public:
    C4Vertex() : CVertex(4) {}
    C4Vertex(double x, double y, double z, double w);
    ~C4Vertex() override;
};
