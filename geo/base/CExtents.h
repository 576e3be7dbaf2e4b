#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"

class CTransform;

// The axis-aligned bounding box of the library.
//
// Promises: the empty box is inverted (each min is the largest finite
// double, each max its negation), so the first point added sets both bounds;
// a box is empty while some min exceeds its max. AddPoint compares strictly
// (a NaN coordinate changes nothing). OverlapsXY ignores z and counts boxes
// separated by at most 1e-6 as overlapping; an empty box overlaps nothing.
// Refuses: nothing is validated; Inflate with a negative amount may invert
// a box (which then reads as empty).
class KV_API CExtents {
  public:
    CExtents();
    CExtents(double minX, double maxX, double minY, double maxY, double minZ, double maxZ);
    CExtents(const CExtents&) = default;
    CExtents& operator=(const CExtents&) = default;
    virtual ~CExtents();

    double& MinX() { return m_minX; }
    double& MaxX() { return m_maxX; }
    double& MinY() { return m_minY; }
    double& MaxY() { return m_maxY; }
    double& MinZ() { return m_minZ; }
    double& MaxZ() { return m_maxZ; }
    double MinX() const { return m_minX; }
    double MaxX() const { return m_maxX; }
    double MinY() const { return m_minY; }
    double MaxY() const { return m_maxY; }
    double MinZ() const { return m_minZ; }
    double MaxZ() const { return m_maxZ; }

    void Reset();
    void AddPoint(const C3Point& p);
    // Adds the transform's image of p; a null transform adds p itself, and
    // so does a transform that cannot map p (its ApplyToPoint fails).
    void AddPoint(const C3Point& p, const CTransform* transform);
    // Every min decreases by d, every max increases by d.
    void Inflate(double d);
    int OverlapsXY(const CExtents& other) const;

  private:
    double m_minX;  // smallest x
    double m_maxX;  // largest x
    double m_minY;  // smallest y
    double m_maxY;  // largest y
    double m_minZ;  // smallest z
    double m_maxZ;  // largest z
};
