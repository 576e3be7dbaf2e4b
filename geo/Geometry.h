#pragma once

// The whole geometry library.
#include "geo/base/CPolynomial.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"
#include "geo/base/NumericConvert.h"
