#pragma once

// What a host of the clip renderer module includes: the entry points, the
// renderer interface they hand out and the host-side types it is built
// against. The clip renderer's own class stays behind the module's sources:
// a host only ever holds it as a KvGrRenderer*. Every header listed here is
// installed (cmake/PublicApi.cmake).
#include "host/CGrPolygonRegion.h"
#include "host/GrTypes.h"
#include "host/IDornGrRenderer.h"
#include "host/KvGrBaseRenderer.h"
#include "host/KvGrChainRenderer.h"
#include "host/KvGrRenderer.h"
#include "render/CreateRender.h"
