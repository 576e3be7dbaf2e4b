#pragma once

// The turn constants and shared tolerances of the elliptical arcs and their
// constructions.
//
// The full turn is the literal 6.2831853071796 (twice 3.1415926535898; bits
// 0x401921fb54442d28), 16 units in the last place above the double nearest
// to 2 pi, and the half and quarter turns are the same short literals. The
// arcs' domains, wraps and stored angles have always been computed with
// these values; using the exact 2 pi instead would move every wrapped domain
// end, every Closed test and every stored angle by those units, so arcs
// built here would no longer match arcs built before bit for bit.
namespace arcconst {

constexpr double kFullTurn = 6.2831853071796;
constexpr double kHalfTurn = 3.1415926535898;
constexpr double kQuarterTurn = 1.5707963267949;
constexpr double kThreeQuarterTurn = 4.7123889803847;
// The largest sweep that is still an open arc: 2 pi - 1e-9 with the same
// short 2 pi. Larger sweeps are whole ellipses to a visitor and out of
// range for a bulge.
constexpr double kOpenSweepLimit = 6.2831853061796;

constexpr double kParamTolerance = 1e-9;   // equal parameters, zero lengths
constexpr double kRadiusTolerance = 1e-6;  // zero radius, equal axis lengths
constexpr double kInfinity = 1e30;         // a distance not found yet

}  // namespace arcconst
