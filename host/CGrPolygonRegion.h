#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "host/GrTypes.h"

// A clip region as the host application hands it to a renderer: device rings
// stored back to back with a vertex count per ring.
//
// Promises: getClipData exposes the rings in insertion order through arrays
// the region owns; they stay valid until the region is changed or destroyed.
// A region with no ring is null (isNull), which renderers read as "no clip".
// Refuses: rings whose total vertex count would leave the 32-bit unsigned
// range (std::length_error), since the counts travel as 32-bit values.
//
// The two queries are virtual so that a host (or a test) can serve its own
// storage through the same interface.
class CGrPolygonRegion {
  public:
    CGrPolygonRegion() = default;
    CGrPolygonRegion(std::initializer_list<std::initializer_list<tagPOINT>> rings) {
        for (const auto& ring : rings)
            addRing(ring.begin(), static_cast<std::uint32_t>(ring.size()));
    }
    virtual ~CGrPolygonRegion() = default;

    // Appends one ring of count vertices (copied). A ring may have any
    // number of vertices, also fewer than three; what that means is up to the
    // renderer that reads the region.
    void addRing(const tagPOINT* points, std::uint32_t count) {
        if (count != 0 && points == nullptr) throw std::invalid_argument("ring without points");
        if (counts_.size() >= UINT32_MAX || points_.size() > UINT32_MAX - std::uint64_t{count})
            throw std::length_error("region exceeds 32-bit counts");
        points_.insert(points_.end(), points, points + count);
        counts_.push_back(count);
    }
    void addRing(const std::vector<tagPOINT>& ring) {
        addRing(ring.data(), static_cast<std::uint32_t>(ring.size()));
    }

    // Back to a null region.
    void clear() {
        points_.clear();
        counts_.clear();
    }

    // True when the region holds no ring: nothing to clip against.
    virtual bool isNull() const { return counts_.empty(); }

    // All rings back to back, one vertex count per ring, and the ring count.
    // For a null region: null, null, 0.
    virtual void getClipData(const tagPOINT*& points, const std::uint32_t*& counts,
                             std::uint32_t& ringCount) const {
        // A region whose rings are all empty still hands out a non-null
        // array, so that readers do not take it for "no region".
        static const tagPOINT noVertex{0, 0};
        points = counts_.empty() ? nullptr : points_.empty() ? &noVertex : points_.data();
        counts = counts_.empty() ? nullptr : counts_.data();
        ringCount = static_cast<std::uint32_t>(counts_.size());
    }

  private:
    std::vector<tagPOINT> points_;       // every ring's vertices, ring after ring
    std::vector<std::uint32_t> counts_;  // vertex count of each ring
};
