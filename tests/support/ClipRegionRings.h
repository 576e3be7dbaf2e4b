#pragma once

#include <cstdint>
#include <vector>

#include "clip/KvClipper.h"

// Device rings as tests write them, and the hand-over to a clipper.
namespace cliptest {

using Ring = std::vector<tagPOINT>;
using Rings = std::vector<Ring>;

// Stores the rings as the clipper's region, back to back as a host hands
// them over; a non-null array also for rings without vertices.
inline void setRegion(KvClipper& clipper, const Rings& rings) {
    Ring points;
    std::vector<std::uint32_t> counts;
    for (const Ring& r : rings) {
        points.insert(points.end(), r.begin(), r.end());
        counts.push_back(static_cast<std::uint32_t>(r.size()));
    }
    const tagPOINT none{0, 0};
    clipper.setRegion(points.empty() ? &none : points.data(), counts.data(),
                      static_cast<std::uint32_t>(counts.size()));
}

// The axis-parallel rectangle with corners (x0, y0) and (x1, y1).
inline Ring square(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace cliptest
