#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geo/base/C3Point.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "curve byte forms are little-endian and copied as they are in memory");

// Cursor helpers for the curve byte forms. Reads and writes trust the caller
// for the number of bytes available (the legacy cursor-only interface
// carries no length; bounded readers check HasRoom first); each advances the
// cursor by what it read or wrote.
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

// Any trivially copyable value, for the forms read with a bound.
template <class T>
void Put(unsigned char*& cursor, T v) {
    std::memcpy(cursor, &v, sizeof v);
    cursor += sizeof v;
}

template <class T>
T Take(const unsigned char*& cursor) {
    T v;
    std::memcpy(&v, cursor, sizeof v);
    cursor += sizeof v;
    return v;
}

// Whether a form of at least `size` bytes can start at cursor. A null end is
// the cursor-only interface, whose caller vouches for the length.
inline bool HasRoom(const unsigned char* cursor, const unsigned char* end, std::ptrdiff_t size) {
    return cursor != nullptr && (end == nullptr || (end >= cursor && end - cursor >= size));
}

}  // namespace curvebytes
