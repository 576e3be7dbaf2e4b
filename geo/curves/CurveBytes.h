#pragma once

#include <cstdint>
#include <cstring>

#include "geo/base/C3Point.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "curve byte forms are little-endian and copied as they are in memory");

// Cursor helpers for the curve byte forms. They trust the caller for the
// number of bytes available (the legacy cursor-only interface carries no
// length); each advances the cursor by what it read or wrote.
namespace curvebytes {

inline std::int32_t ReadInt32(unsigned char*& cursor) {
    std::int32_t v;
    std::memcpy(&v, cursor, sizeof v);
    cursor += sizeof v;
    return v;
}

inline void WriteInt32(unsigned char*& cursor, std::int32_t v) {
    std::memcpy(cursor, &v, sizeof v);
    cursor += sizeof v;
}

inline C3Point ReadPoint(unsigned char*& cursor) {
    double c[3];
    std::memcpy(c, cursor, sizeof c);
    cursor += sizeof c;
    return C3Point(c[0], c[1], c[2]);
}

inline void WritePoint(unsigned char*& cursor, const C3Point& p) {
    const double c[3] = {p.x, p.y, p.z};
    std::memcpy(cursor, c, sizeof c);
    cursor += sizeof c;
}

}  // namespace curvebytes
