#pragma once

// Tolerances shared by the composite curves and the curve-pair intersection,
// defined once so the member lookup, the merge of intersection parameters
// and the closed-form pairs cannot drift apart.
namespace pairtol {

// Equal points and parameters, zero lengths, snapping to a domain end.
constexpr double kPoint = 1e-9;
// Two intersection parameters this close are one intersection (the merge of
// RecordIntersection and AddSort).
constexpr double kMerge = 1e-6;
// A composite parameter this close to a break belongs to the member ending
// there, for the lookups of the composite pairs and SelfIntersect.
constexpr double kBreak = 1e-12;
// Normals or directions whose cosine is this close to +-1 are parallel.
constexpr double kParallel = 5e-6;
// Stands for infinity: no distance found yet, no excluded parameter.
constexpr double kInfinity = 1e30;

}  // namespace pairtol
