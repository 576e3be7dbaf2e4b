#pragma once

#include "geo/base/KvExport.h"

// Root of every geometry class. Its only virtual operation is the
// destructor, so that containers can own and delete any geometry object.
// Copy and assignment copy nothing (there is no state).
class KV_API CGeoObject {
  public:
    CGeoObject() = default;
    CGeoObject(const CGeoObject&) {}
    CGeoObject& operator=(const CGeoObject&) { return *this; }
    virtual ~CGeoObject();
};
