#pragma once

// The integer grid on which the polygon layer hands polygons to Clipper 6,
// shared with the clipper's fast path so that both round crossings alike.

// Grid steps per device unit. A power of two, so that scaling and unscaling
// are exact.
constexpr double kGpcGridScale = 1024.0;
