#pragma once

#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

// An empty geometry object for callers' own data: derive from it to keep
// such objects in the library's owning containers (CGeoObjectArray).
class KV_API CUser : public CGeoObject {
  public:
    ~CUser() override;
};
