#pragma once

#include <cstdint>

#include "host/CGrPolygonRegion.h"

// A region serving whatever its fields say, as a careless or misbehaving
// host might: never null, and no check that the arrays match the count.
struct RawRegion : CGrPolygonRegion {
    const tagPOINT* points = nullptr;       // handed out as the rings' points
    const std::uint32_t* counts = nullptr;  // handed out as the ring counts
    std::uint32_t ringCount = 0;            // handed out as the ring count
    bool isNull() const override { return false; }
    void getClipData(const tagPOINT*& p, const std::uint32_t*& c, std::uint32_t& n) const override {
        p = points;
        c = counts;
        n = ringCount;
    }
};
