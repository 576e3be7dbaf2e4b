#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "clip/gpc.h"

// Allocation helpers shared by the translation units of the polygon-clipping
// layer. Its records are malloc-allocated (the free functions release them
// with free), and a failure surfaces as std::bad_alloc, never as an exit.

// malloc for count elements of T; count 0 gives null. Throws std::bad_alloc on
// failure or when the byte size would overflow.
template <typename T>
T* gpcAllocArray(std::size_t count) {
    if (count == 0) return nullptr;
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = std::calloc(count, sizeof(T));  // zeroed: a partly built record stays releasable
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
}

// Releases a polygon on scope exit unless it was handed on (release()).
class GpcPolygonGuard {
  public:
    explicit GpcPolygonGuard(gpc_polygon& p) : polygon_(&p) {}
    ~GpcPolygonGuard() {
        if (polygon_) gpc_free_polygon(polygon_);
    }
    void release() { polygon_ = nullptr; }
    GpcPolygonGuard(const GpcPolygonGuard&) = delete;
    GpcPolygonGuard& operator=(const GpcPolygonGuard&) = delete;

  private:
    gpc_polygon* polygon_;
};

// The same for a strip set.
class GpcTristripGuard {
  public:
    explicit GpcTristripGuard(gpc_tristrip& t) : tristrip_(&t) {}
    ~GpcTristripGuard() {
        if (tristrip_) gpc_free_tristrip(tristrip_);
    }
    void release() { tristrip_ = nullptr; }
    GpcTristripGuard(const GpcTristripGuard&) = delete;
    GpcTristripGuard& operator=(const GpcTristripGuard&) = delete;

  private:
    gpc_tristrip* tristrip_;
};
