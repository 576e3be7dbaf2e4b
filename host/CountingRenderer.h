#pragma once

#include <cstdint>

#include "host/KvGrBaseRenderer.h"

// A next renderer that only counts what reaches it and keeps nothing, so its
// own cost and memory stay flat: for benchmarks and long-running tests.
//
// Promises: every device-coordinate point, polyline or polygon adds one to
// received and its vertex count to vertices; path operations succeed;
// capability 32 (triangles) is answered with the triangles field.
// Refuses: to read the points it is given.
class CountingRenderer : public KvGrBaseRenderer {
  public:
    bool triangles = false;  // answer to capability 32
    long received = 0;       // drawing calls received
    long vertices = 0;       // vertices received over all calls

    bool pointOut(const tagPOINT&) override { return count(1); }
    bool polylineOut(const tagPOINT*, long n) override { return count(n); }
    bool polygonOut(const tagPOINT*, long n, bool) override { return count(n); }
    bool beginPath() override { return true; }
    bool fillPath() override { return true; }
    bool getRenderCaps(std::int32_t code, std::int32_t& value) override {
        if (code != kCapsTriangles) return false;
        value = triangles ? 1 : 0;
        return true;
    }

  private:
    static constexpr std::int32_t kCapsTriangles = 32;

    bool count(long n) {
        ++received;
        vertices += n;
        return true;
    }
};
