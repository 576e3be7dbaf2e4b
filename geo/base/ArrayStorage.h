#pragma once

// Storage helpers shared by the growable arrays (internal, not exported).
// Elements are trivially copyable and all-zero bytes are their zero value
// (0.0, a null pointer, the point (0, 0, 0)), so the storage is malloc'ed and
// moved with memcpy; allocation failure is reported, never thrown.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "geo/base/GeoStatus.h"

namespace kv_array {

// Zero-filled storage for n elements; null for n == 0 or on failure.
template <class T>
T* Allocate(std::int64_t n) {
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved bytewise");
    if (n <= 0) return nullptr;
    return static_cast<T*>(std::calloc(static_cast<std::size_t>(n), sizeof(T)));
}

template <class T>
void Copy(T* to, const T* from, std::int64_t n) {
    if (n > 0) std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(T));
}

template <class T>
void Move(T* to, const T* from, std::int64_t n) {
    if (n > 0) std::memmove(to, from, static_cast<std::size_t>(n) * sizeof(T));
}

template <class T>
void Zero(T* at, std::int64_t n) {
    if (n > 0) std::memset(static_cast<void*>(at), 0, static_cast<std::size_t>(n) * sizeof(T));
}

// Makes room for count elements at index (index may lie past size; the gap
// reads zero) by the tripling growth rule: when more than the capacity is
// needed, the capacity grows by max(needed - capacity, max(2 * capacity,
// growBy)). The opened slots read zero. The arithmetic is done in 64 bits: a
// capacity that would not fit an int is reported like a failed allocation.
// On failure nothing changes. Requires index >= 0 and count >= 0.
template <class T>
long OpenSlots(T*& data, std::int32_t& size, std::int32_t& capacity, std::int32_t growBy,
               std::int64_t index, std::int64_t count) {
    const std::int64_t needed = std::max<std::int64_t>(size, index) + count;
    if (needed > INT_MAX) return GEO_NO_MEMORY;
    const std::int64_t keep = std::min<std::int64_t>(index, size);  // elements before the hole
    if (needed > capacity) {
        const std::int64_t step = std::max<std::int64_t>(2 * std::int64_t{capacity}, growBy);
        const std::int64_t extra = std::max<std::int64_t>(needed - capacity, step);
        const std::int64_t grown = capacity + extra;
        if (grown > INT_MAX) return GEO_NO_MEMORY;
        T* fresh = Allocate<T>(grown);
        if (!fresh) return GEO_NO_MEMORY;
        Copy(fresh, data, keep);
        if (index < size) Copy(fresh + index + count, data + index, size - index);
        std::free(data);
        data = fresh;
        capacity = static_cast<std::int32_t>(grown);
    } else {
        if (index < size) Move(data + index + count, data + index, size - index);
        Zero(data + keep, index + count - keep);
    }
    size = static_cast<std::int32_t>(needed);
    return GEO_OK;
}

// Storage of exactly n elements holding the first min(n, size) old ones;
// the rest read zero. On failure nothing changes.
template <class T>
long Resize(T*& data, std::int32_t size, std::int32_t& capacity, std::int32_t n) {
    T* fresh = Allocate<T>(n);
    if (n > 0 && !fresh) return GEO_NO_MEMORY;
    Copy(fresh, data, std::min(n, size));
    std::free(data);
    data = fresh;
    capacity = n;
    return GEO_OK;
}

}  // namespace kv_array
