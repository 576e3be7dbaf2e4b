#pragma once

// What a host of the clip renderer module includes: the entry points, the
// renderer and the host-side types it is built against.
#include "host/CGrPolygonRegion.h"
#include "host/GrTypes.h"
#include "host/KvGrChainRenderer.h"
#include "render/CreateRender.h"
#include "render/KvGrClipRenderer.h"
