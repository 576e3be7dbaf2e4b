#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CExtents.h"
#include "geo/base/CTransform.h"
#include "geo/base/GeoStatus.h"

// Grows box by point, mapped through transform first when one is given;
// the transform's failure status is passed on and the box left alone.
inline long AddToBox(CExtents& box, const C3Point& point, const CTransform* transform) {
    if (!transform) {
        box.AddPoint(point);
        return GEO_OK;
    }
    C3Point image;
    const long status = transform->ApplyToPoint(point, image);
    if (status == GEO_OK) box.AddPoint(image);
    return status;
}
