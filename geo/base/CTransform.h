#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

class CPointArray;

// A map of 3D space. Every transform maps points; only affine ones (Affine()
// returns 1) also map free vectors and expose a linear part and translation.
// The point-array operations are written once here on top of ApplyToPoint.
class KV_API CTransform : public CGeoObject {
  public:
    CTransform() = default;
    CTransform(const CTransform&) = default;
    CTransform& operator=(const CTransform&) = default;
    ~CTransform() override;

    // 1 when the transform is affine, 0 otherwise.
    virtual int Affine() const;
    virtual long ApplyToPoint(const C3Point& in, C3Point& out) const = 0;
    // -1: a general transform has no vector mapping.
    virtual long ApplyToVector(const C3Point& in, C3Point& out) const;
    // Maps every point in place; 0.
    virtual long TransformPoints(CPointArray& points) const;
    // Writes the image of from[i] into to[i]; GEO_OUT_OF_RANGE (nothing written) when `to`
    // is shorter than `from`.
    virtual long TransformPoints(const CPointArray& from, CPointArray& to) const;
};
