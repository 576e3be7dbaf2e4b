#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "host/GrTypes.h"

// Independent geometry for checking polygon clipping: plain even-odd
// point-in-polygon tests and distances in long double, written without any of
// the module's code.

struct OraclePoint {
    double x;
    double y;
};
using OracleRing = std::vector<OraclePoint>;
using OracleRings = std::vector<OracleRing>;

// Inside by the even-odd rule over all rings (crossing count of a ray to +x).
// Meant for points well away from every edge.
bool insideEvenOdd(const OracleRings& rings, double x, double y);

// Inside the triangle (either winding) or on its border.
bool insideTriangle(const OraclePoint& a, const OraclePoint& b, const OraclePoint& c, double x,
                    double y);

// Distance from (x, y) to the nearest edge of any ring (closing edges
// included); a ring of one vertex counts as that point.
double distanceToRings(const OracleRings& rings, double x, double y);

OracleRings toOracle(const std::vector<std::vector<tagPOINT>>& rings);
// Rings given back to back with a count each.
OracleRings toOracle(const tagPOINT* points, const std::int32_t* counts, std::int32_t ringCount);

// Random integer rings inside [lo, hi]^2.
// A star-shaped simple ring of n vertices around (cx, cy), radii in [rMin, rMax].
std::vector<tagPOINT> randomStarRing(std::mt19937& rng, int n, double cx, double cy, double rMin,
                                     double rMax);
// n vertices uniformly in the box: usually a self-overlapping ring.
std::vector<tagPOINT> randomTangledRing(std::mt19937& rng, int n, std::int32_t lo, std::int32_t hi);
