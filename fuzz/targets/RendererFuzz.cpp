// The clip renderer driven by a call sequence decoded from the input: region
// hand-overs with rings of any size (0, 1, 2 vertices, repeated vertices,
// collinear runs, coordinates at the ends of the 32-bit range), regions
// whose queries give odd answers, polygons, polylines and points (also null
// and out-of-range counts), the path operations in any order, and capability
// answers that change from one call to the next.
//
// Invariants: what reaches the next renderer lies within the region's box
// widened by 1 (for polyline pieces, 1 plus the parameter snapping the
// clipper allows, 1e-9 of the longest segment), with counts of at least 2 (polylines) and 3
// (polygons) (see CheckingRenderer); refused calls answer false; the path operations and points
// answer true (the next renderer always does); the path buffers stay consistent: every recorded
// count is at least 2 and the counts add up to the recorded points.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/CheckingRenderer.h"
#include "host/CGrPolygonRegion.h"
#include "render/KvGrClipRenderer.h"

namespace fuzz_renderer {
namespace {

constexpr int kMaxCalls = 96;
constexpr unsigned kMaxRings = 4;
constexpr unsigned kMaxRingVertices = 24;
constexpr unsigned kMaxPolyVertices = 32;

// Opens the path buffers for the consistency check.
class OpenClipRenderer : public KvGrClipRenderer {
  public:
    using KvGrClipRenderer::KvGrClipRenderer;

    void checkPathBuffers() const {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < pathCounts.size(); ++i) {
            FUZZ_CHECK(pathCounts[i] >= 2);
            sum += pathCounts[i];
        }
        FUZZ_CHECK(sum == pathPoints.size());
    }

    // The line slack (see CheckingRenderer) for stroking what is recorded.
    double strokeSlack() const {
        double slack = 1.0;
        const tagPOINT* first = pathPoints.data();
        for (std::int32_t i = 0; i < pathCounts.size(); first += pathCounts[i], ++i)
            slack = std::max(slack, CheckingRenderer::slackFor(first, pathCounts[i]));
        return slack;
    }
};

// A region the input describes; some report not null and then hand out
// nothing usable, as a careless host might.
class FuzzRegion : public CGrPolygonRegion {
  public:
    enum class Answer { Plain, NoArrays, NoCounts, NoRings };
    Answer answer = Answer::Plain;

    bool isNull() const override {
        return answer == Answer::Plain ? CGrPolygonRegion::isNull() : false;
    }
    void getClipData(const tagPOINT*& points, const std::uint32_t*& counts,
                     std::uint32_t& ringCount) const override {
        CGrPolygonRegion::getClipData(points, counts, ringCount);
        static const tagPOINT somewhere{0, 0};
        switch (answer) {
            case Answer::Plain:
                break;
            case Answer::NoArrays:
                points = nullptr, counts = nullptr, ringCount = 0;
                break;
            case Answer::NoCounts:
                points = &somewhere, counts = nullptr, ringCount = 3;
                break;
            case Answer::NoRings:
                points = &somewhere, ringCount = 0;
                break;
        }
    }
};

std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, v)));
}

std::int32_t coordinate(FuzzBytes& in, unsigned mode) {
    switch (mode) {
        case 0:
        case 1:  // a small grid where the region and the drawing meet
            return static_cast<std::int32_t>(in.below(65)) - 16;
        case 2:  // at the ends of the range
            return in.flag() ? INT32_MAX - static_cast<std::int32_t>(in.below(4))
                             : INT32_MIN + static_cast<std::int32_t>(in.below(4));
        default:
            return in.i32();
    }
}

// n points; some repeat the one before, some continue the last step.
std::vector<tagPOINT> readPoints(FuzzBytes& in, unsigned n) {
    std::vector<tagPOINT> pts(n);
    for (unsigned j = 0; j < n; ++j) {
        const std::uint8_t how = in.u8();
        if (j >= 1 && how % 8 == 6) {
            pts[j] = pts[j - 1];
        } else if (j >= 2 && how % 8 == 7) {
            pts[j].x = clampToInt32(2 * static_cast<std::int64_t>(pts[j - 1].x) - pts[j - 2].x);
            pts[j].y = clampToInt32(2 * static_cast<std::int64_t>(pts[j - 1].y) - pts[j - 2].y);
        } else {
            pts[j].x = coordinate(in, how % 4);
            pts[j].y = coordinate(in, (how / 8) % 4);
        }
    }
    return pts;
}

void readRegion(FuzzBytes& in, FuzzRegion& region) {
    const std::uint8_t control = in.u8();
    const unsigned rings = in.below(kMaxRings + 1);
    for (unsigned r = 0; r < rings; ++r) region.addRing(readPoints(in, in.below(kMaxRingVertices)));
    if ((control & 0xF0) == 0xF0) region.answer = FuzzRegion::Answer::NoArrays;
    if ((control & 0xF0) == 0xE0) region.answer = FuzzRegion::Answer::NoCounts;
    if ((control & 0xF0) == 0xD0) region.answer = FuzzRegion::Answer::NoRings;
}

}  // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzBytes in(data, size);
    CheckingRenderer next;
    next.answerFrom(&in);
    OpenClipRenderer clip(&next);

    for (int call = 0; call < kMaxCalls && !in.empty(); ++call) {
        const unsigned op = in.below(12);
        static const char* const names[] = {"setClipRgn",        "clear region", "polygonOut",
                                            "polylineOut",       "pointOut",     "beginPath",
                                            "endPath",           "fillPath",     "strokePath",
                                            "fillPathUnflagged", "bad polyline", "bad polygon"};
        if (fuzzTrace()) std::fprintf(stderr, "%s\n", names[op]);
        switch (op) {
            case 0: {
                FuzzRegion region;
                readRegion(in, region);
                if (fuzzTrace()) std::fprintf(stderr, "  region answer %d\n", int(region.answer));
                clip.setClipRgn(&region);
                break;
            }
            case 1:
                clip.setClipRgn(static_cast<CGrPolygonRegion*>(nullptr));
                break;
            case 2: {
                const std::vector<tagPOINT> pts = readPoints(in, in.below(kMaxPolyVertices));
                const bool flag = in.flag();
                fuzzTracePoints("  points", pts.data(), static_cast<long>(pts.size()));
                const bool drawn = clip.polygonOut(pts.data(), static_cast<long>(pts.size()), flag);
                if (pts.size() < 3) FUZZ_CHECK(!drawn);
                break;
            }
            case 3: {
                const std::vector<tagPOINT> pts = readPoints(in, in.below(kMaxPolyVertices));
                fuzzTracePoints("  points", pts.data(), static_cast<long>(pts.size()));
                next.lineSlack =
                    CheckingRenderer::slackFor(pts.data(), static_cast<long>(pts.size()));
                const bool drawn = clip.polylineOut(pts.data(), static_cast<long>(pts.size()));
                if (pts.empty()) FUZZ_CHECK(!drawn);
                break;
            }
            case 4: {
                const std::vector<tagPOINT> pts = readPoints(in, 1);
                fuzzTracePoints("  point", pts.data(), 1);
                FUZZ_CHECK(clip.pointOut(pts[0]));
                break;
            }
            case 5:
                FUZZ_CHECK(clip.beginPath());
                break;
            case 6:
                FUZZ_CHECK(clip.endPath());
                break;
            case 7:
                FUZZ_CHECK(clip.fillPath());
                break;
            case 8:
                next.lineSlack = clip.strokeSlack();
                FUZZ_CHECK(clip.strokePath());
                break;
            case 9:
                FUZZ_CHECK(clip.fillPathUnflagged());
                break;
            case 10: {  // refused polylines: no points, no count, a count past 32 bits
                const tagPOINT p{1, 1};
                static const long counts[] = {0, -1, INT32_MIN, static_cast<long>(INT32_MAX) + 1,
                                              INT64_MAX};
                const long count = counts[in.below(5)];
                const bool noPoints = in.flag();
                FUZZ_CHECK(!clip.polylineOut(noPoints ? nullptr : &p, count));
                FUZZ_CHECK(!clip.polylineOut(static_cast<const tagPOINT*>(nullptr), 2));
                break;
            }
            default: {  // refused polygons
                const tagPOINT p[2] = {{1, 1}, {2, 2}};
                static const long counts[] = {0,        1, 2, -3, static_cast<long>(INT32_MAX) + 1,
                                              INT64_MIN};
                const bool noPoints = in.flag();
                const long count = counts[in.below(6)];
                FUZZ_CHECK(!clip.polygonOut(noPoints ? nullptr : p, count, true));
                FUZZ_CHECK(!clip.polygonOut(static_cast<const tagPOINT*>(nullptr), 3, false));
                break;
            }
        }
        clip.checkPathBuffers();
        next.lineSlack = 1.0;
    }
    return 0;
}

}  // namespace fuzz_renderer
