#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

class CCurve;
class CTransform;
class CVector;
class C3Vector;

// Kinds of surface.
enum SURFACETYPE {
    SURFACE_PLANE = 0,
};

// The abstract surface. Every operation a concrete surface does not support
// answers GEO_NOT_SUPPORTED (or 0 for the predicates, -1.0 for the distance) and leaves its
// outputs alone, except TransformCopy, which always nulls its result first.
class KV_API CSurface : public CGeoObject {
  public:
    CSurface() = default;
    CSurface(const CSurface&) = default;
    CSurface& operator=(const CSurface&) = default;
    ~CSurface() override;

    virtual CSurface* Clone() const = 0;
    virtual SURFACETYPE Type() const = 0;
    virtual long Transform(const CTransform& transform);
    virtual long TransformCopy(const CTransform& transform, CSurface*& result) const;
    virtual long Evaluate(double u, double v, C3Point& point) const;
    virtual long ProjectPoint(const C3Point& point, C3Point& foot, double& u, double& v,
                              double& height) const;
    // 1 when the line crosses the surface (distance set), else 0.
    virtual int IntersectLine(const CCurve& line, double& distance) const;
    virtual long ProjectAlong(const C3Point& point, const CVector& direction, C3Point& result,
                              bool planeCoordinates) const;
    virtual long ProjectVectorAlong(const C3Vector& vector, const CVector& direction,
                                    C3Vector& result, bool planeCoordinates) const;
    virtual int IsEqual(const CSurface& other) const;
    virtual double DistanceTo(const C3Point& point) const;
};
