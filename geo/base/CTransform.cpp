#include "geo/base/CTransform.h"

#include "geo/base/CPointArray.h"
#include "geo/base/GeoStatus.h"

CTransform::~CTransform() = default;

int CTransform::Affine() const { return 0; }

long CTransform::ApplyToVector(const C3Point&, C3Point&) const { return GEO_NOT_SUPPORTED; }

long CTransform::TransformPoints(CPointArray& points) const {
    const int n = points.Size();
    for (int i = 0; i < n; ++i) {
        // The input is copied so that a transform may write its output while
        // still reading the input coordinates.
        const C3Point in = points[i];
        ApplyToPoint(in, points[i]);
    }
    return GEO_OK;
}

long CTransform::TransformPoints(const CPointArray& from, CPointArray& to) const {
    const int n = from.Size();
    if (to.Size() < n) {
        return GEO_OUT_OF_RANGE;
    }
    for (int i = 0; i < n; ++i) {
        const C3Point in = from[i];
        ApplyToPoint(in, to[i]);
    }
    return GEO_OK;
}
