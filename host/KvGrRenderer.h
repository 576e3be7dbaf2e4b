#pragma once

#include "host/IDornGrRenderer.h"

// The host's common renderer type: what a chain link holds as its next
// renderer and what the module's factory hands out. It adds no operation to
// the interface; every concrete renderer derives from it.
class KvGrRenderer : public IDornGrRenderer {
  public:
    ~KvGrRenderer() override = default;
};
