#pragma once

// Tolerances that the knot vectors, the NURBS curves and their samplers
// share (internal, not exported). Each is fixed by the byte forms or by the
// callers that rely on the results, so it is defined here once.
namespace freeform {

constexpr double kKnotTolerance = 1e-9;           // a parameter on a knot; equal knots in a run
constexpr double kSnapTolerance = 1e-10;          // knots this close become equal at validation
constexpr double kMinSpan = 1e-9;                 // shortest period of a knot vector
constexpr double kDegenerateSpan = 1e-15;         // no linear map onto or from a shorter range
constexpr double kMinWeight = 1e-9;               // smallest weight of a rational curve
constexpr int kFarthestWraps = 8;                 // periods a periodic parameter may lie away
constexpr int kWalkPeriods = kFarthestWraps + 2;  // periods a walk over the spans may cover
constexpr double kShortestDomain = 1e-6;          // SetDomain needs a longer range
constexpr double kPointTolerance = 1e-9;          // equal points, zero length

}  // namespace freeform
