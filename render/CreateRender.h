#pragma once

#include "geo/base/KvExport.h"
#include "host/KvGrRenderer.h"

// The module's two plain (unmangled) entry points, for hosts that load it at
// run time (dlsym "CreateRender" / "ReleaseRender") or link it.

extern "C" {

// Builds a KvGrClipRenderer around next (which it never owns) with no clip
// region, stores its address through out and also returns it. out null: does
// nothing and returns null. When the renderer cannot be allocated, null is
// stored and returned.
KV_API KvGrRenderer* CreateRender(KvGrRenderer** out, KvGrRenderer* next);

// Destroys a renderer made by CreateRender; null does nothing.
KV_API void ReleaseRender(KvGrRenderer* renderer);

}  // extern "C"

// Pointer types for dlsym.
using CreateRenderFunction = KvGrRenderer* (*)(KvGrRenderer**, KvGrRenderer*);
using ReleaseRenderFunction = void (*)(KvGrRenderer*);
