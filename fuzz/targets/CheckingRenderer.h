#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "host/CGrPolygonRegion.h"
#include "host/KvGrBaseRenderer.h"

// A next renderer for a clip renderer under fuzzing: it keeps its own model
// of the region it was last handed and checks every point, polyline and
// polygon that reaches it.
//
// The model follows the documented hand-over: a null region (or one that
// reports isNull, or hands out null points) clears; null counts or no ring
// leave the previous region in force; anything else replaces it. Points and
// polylines are cut against the first ring only, so they must lie in the
// first ring's box (widened by 1 for rounding), and pass unclipped when there
// is no region or the first ring is empty; polygons are cut against all
// rings, so they must lie in the box of all vertices, and never appear
// without a region. Counts must be at least 2 (polylines) and 3 (polygons).
//
// Capability answers come from a fixed table, or, when a byte stream is
// attached, from the stream at every call, so they change between calls.
class CheckingRenderer : public KvGrBaseRenderer {
  public:
    void setCaps(std::int32_t code, bool answer, std::int32_t value) {
        caps_[code] = std::make_pair(answer, value);
    }
    void answerFrom(FuzzBytes* stream) { stream_ = stream; }

    long points = 0, polylines = 0, polygons = 0;  // calls received

    // How far outside the first ring's box a polyline vertex may land. The
    // polyline clipper snaps a crossing parameter within 1e-9 of a segment's
    // end onto the end, which moves the crossing by up to 1e-9 times the
    // segment's length (two units for a segment across the device range);
    // the caller sets 1 + that for the segments it sends. Rounding to device
    // points adds at most half a unit, within the 1.
    double lineSlack = 1.0;

    // 1 + 1e-9 times the longest segment of the polyline.
    static double slackFor(const tagPOINT* pts, long count) {
        double longest = 0;
        for (long i = 1; i < count; ++i)
            longest = std::max(longest, std::hypot(static_cast<double>(pts[i].x) - pts[i - 1].x,
                                                   static_cast<double>(pts[i].y) - pts[i - 1].y));
        return 1.0 + 1e-9 * longest;
    }

    void setClipRgn(CGrPolygonRegion* region) override {
        if (region == nullptr || region->isNull()) {
            hasRegion_ = false;
            return;
        }
        const tagPOINT* pts = nullptr;
        const std::uint32_t* counts = nullptr;
        std::uint32_t rings = 0;
        region->getClipData(pts, counts, rings);
        if (fuzzTrace()) {
            std::uint64_t at = 0;
            for (std::uint32_t r = 0; pts && counts && r < rings; at += counts[r], ++r)
                fuzzTracePoints("  region ring", pts + at, counts[r]);
        }
        if (pts == nullptr) {
            hasRegion_ = false;
            return;
        }
        if (counts == nullptr || rings == 0) return;  // the old region stays
        hasRegion_ = true;
        all_ = Box{};
        first_ = Box{};
        std::uint64_t at = 0;
        for (std::uint32_t r = 0; r < rings; ++r) {
            for (std::uint32_t j = 0; j < counts[r]; ++j, ++at) {
                all_.add(pts[at]);
                if (r == 0) first_.add(pts[at]);
            }
        }
        firstEmpty_ = counts[0] == 0;
    }

    bool pointOut(const tagPOINT& p) override {
        ++points;
        fuzzTracePoints("    -> point", &p, 1);
        checkLine(&p, 1);
        return true;
    }
    bool polylineOut(const tagPOINT* pts, long count) override {
        ++polylines;
        fuzzTracePoints("    -> polyline", pts, count);
        FUZZ_CHECK(pts != nullptr && count >= 2);
        checkLine(pts, count);
        return true;
    }
    bool polygonOut(const tagPOINT* pts, long count, bool /*flag*/) override {
        ++polygons;
        fuzzTracePoints("    -> polygon", pts, count);
        FUZZ_CHECK(pts != nullptr && count >= 3);
        FUZZ_CHECK(hasRegion_);
        for (long i = 0; i < count; ++i) FUZZ_CHECK(all_.holds(pts[i]));
        return true;
    }
    bool beginPath() override { return true; }
    bool endPath() override { return true; }
    bool fillPath() override { return true; }
    bool strokePath() override { return true; }
    bool fillPathUnflagged() override { return true; }

    bool getRenderCaps(std::int32_t code, std::int32_t& value) override {
        if (stream_ != nullptr) {
            const std::uint8_t b = stream_->u8();
            static const std::int32_t values[] = {0, 1, -5, 1003};
            const bool answer = (b & 1) != 0;
            if (answer || (b & 8) != 0) value = values[(b >> 1) & 3];
            return answer;
        }
        const auto it = caps_.find(code);
        if (it == caps_.end()) return false;
        if (it->second.first) value = it->second.second;
        return it->second.first;
    }

  private:
    struct Box {
        std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
        std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
        void add(const tagPOINT& p) {
            minX = std::min<std::int64_t>(minX, p.x), maxX = std::max<std::int64_t>(maxX, p.x);
            minY = std::min<std::int64_t>(minY, p.y), maxY = std::max<std::int64_t>(maxY, p.y);
        }
        // Inside the box widened by margin device units.
        bool holds(const tagPOINT& p, double margin = 1.0) const {
            return p.x >= minX - margin && p.x <= maxX + margin && p.y >= minY - margin &&
                   p.y <= maxY + margin;
        }
    };

    void checkLine(const tagPOINT* pts, long count) const {
        if (!hasRegion_ || firstEmpty_) return;  // lines pass unclipped
        for (long i = 0; i < count; ++i) FUZZ_CHECK(first_.holds(pts[i], lineSlack));
    }

    std::map<std::int32_t, std::pair<bool, std::int32_t>> caps_;
    FuzzBytes* stream_ = nullptr;
    bool hasRegion_ = false;   // the clip renderer holds a region
    bool firstEmpty_ = false;  // ... whose first ring has no vertex
    Box all_, first_;          // boxes of all vertices and of the first ring's
};
