#pragma once

#include <cstdint>

// Internal to the module (not installed, not exported).
//
// Converting a double outside the int32 range (or NaN) to int is undefined
// behaviour in C++. x86's cvttsd2si gives INT32_MIN for every such value and
// the library's documented results rely on that, so this helper produces it
// explicitly: truncation toward zero inside the range, INT32_MIN outside.
std::int32_t truncToInt32(double v);

// floor(t) as an index clamped into [lo, hi] without leaving double until the
// value is known to fit; NaN gives lo.
std::int32_t clampedFloorIndex(double t, std::int32_t lo, std::int32_t hi);
