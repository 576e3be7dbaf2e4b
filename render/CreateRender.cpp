/*
 * Implements the module's two C entry points: a clip renderer allocated without throwing, and its
 * deletion.
 */
#include "render/CreateRender.h"

#include <new>

#include "render/KvGrClipRenderer.h"

KvGrRenderer* CreateRender(KvGrRenderer** out, KvGrRenderer* next) {
    if (out == nullptr) return nullptr;  // nowhere to hand the renderer to
    *out = new (std::nothrow) KvGrClipRenderer(next);
    return *out;
}

void ReleaseRender(KvGrRenderer* renderer) { delete renderer; }
