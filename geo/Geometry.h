#pragma once

// The whole geometry library.
#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CGeoArray.h"
#include "geo/base/CGeoObject.h"
#include "geo/base/CNormal.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CVector.h"
#include "geo/base/DevicePoint.h"
#include "geo/base/FastSqrt.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"
#include "geo/base/NumericConvert.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CLinearizeSink.h"
