#pragma once

#include "geo/base/KvExport.h"

// The library's own square root, used for point lengths and by free-form
// curve code. Its results are part of the contract bit for bit (FastSqrt(2)
// is one unit below the correctly rounded root, FastSqrt(9) is
// 3.0000000000000004), so it must not be replaced by std::sqrt. It starts from
// a bit-pattern estimate of 1/sqrt(v), refines it with exactly four Newton
// steps and multiplies by v. For 1e-300 <= v <= DBL_MAX the result is within
// 4 units in the last place of the correctly rounded root (relative error
// below 1e-15); a magnitude below 1e-300 gives 0. Negative inputs give no
// meaningful value (but no fault).
KV_API double FastSqrt(double v);
