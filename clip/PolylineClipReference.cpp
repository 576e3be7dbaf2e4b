// The reference polyline clipper of KvClipper: every segment of the input is
// met with every edge of the boundary outline, crossing parameters are kept
// in ascending order, and probe points between them decide inside or
// outside. Faster clippers are checked against these functions, so they
// follow the arithmetic literally: the order of operations, the snapping of
// parameters and the order in which parameters enter the lists all show in
// the last bits of the pieces.
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "clip/KvClipper.h"
#include "clip/PolylineClipRule.h"
#include "geo/base/CExtents.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/PolylineEdgeRule.h"

namespace {

// Lengths, parallelism and parameter ranges.
constexpr double kLengthTolerance = 1e-9;
// A parameter this close below 0 or above 1 still lies on the segment, and
// is snapped to the end.
constexpr double kParamLow = -1e-9;
constexpr double kParamHigh = 1.000000001;
constexpr double kSnapLow = 1e-9;
constexpr double kSnapHigh = 0.999999999;
// A recorded parameter this close to one already recorded is a repeat.
constexpr double kRepeatTolerance = 1e-9;

constexpr std::int64_t kMaxCount = INT32_MAX;

bool inParamRange(double p) { return p >= kParamLow && p <= kParamHigh; }

double snapParam(double p) {
    if (p < kSnapLow) return 0.0;
    if (p > kSnapHigh) return 1.0;
    return p;
}

bool holdsNear(const CRealArray& list, double v) {
    for (int i = 0; i < list.Size(); ++i)
        if (std::fabs(list[i] - v) <= kRepeatTolerance) return true;
    return false;
}

// Appends (s, t) unless either repeats a recorded value. False only when a
// list cannot grow: a lost crossing would silently change the pieces.
bool record(CRealArray& paramsOnA, CRealArray& paramsOnB, double s, double t) {
    if (holdsNear(paramsOnA, s) || holdsNear(paramsOnB, t)) return true;
    return paramsOnA.Add(s) == GEO_OK && paramsOnB.Add(t) == GEO_OK;
}

// Is x within reach of the point at parameter q on the segment from origin
// along unit direction u of length L?
bool reaches(const C3Point& x, const C3Point& origin, const C3Point& u, double length, double q,
             double reach) {
    const C3Point off = x - (origin + u * (q * length));
    return reach * reach > off.Dot(off);
}

// Is x within reach of the segment from origin along unit direction u of
// length L? On success p is x's snapped parameter on the segment.
//
// Snapping the parameter moves the foot along the segment by up to 1e-9 of
// its length, two units on a segment 2^31 long, so a point lying on the
// segment that near its end can be that far from the snapped foot. Where
// the snapped foot misses, the unsnapped one (on the segment, q in [0, 1])
// is tried: otherwise a segment starting on a long edge one unit from its
// end records no crossing there. For integer points this changes the
// answer only for segments longer than 1e9.
bool nearSegment(const C3Point& x, const C3Point& origin, const C3Point& u, double length,
                 double reach, double& p) {
    const double q = (x - origin).Dot(u) / length;
    if (!inParamRange(q)) return false;
    const double snapped = snapParam(q);
    if (!reaches(x, origin, u, length, snapped, reach) &&
        !(snapped != q && q >= 0.0 && q <= 1.0 && reaches(x, origin, u, length, q, reach)))
        return false;
    p = snapped;
    return true;
}

double magnitude(const C3Point& a) { return std::fmax(std::fabs(a.x), std::fabs(a.y)); }

// How near an end point must come to the other segment to meet it: d, or
// where that is finer, the inside test's rounding allowance (16 ulps of the
// largest coordinate plus the longer segment's length, |dx| + |dy|) over all
// four points.
//
// The foot point is only as exact as a few ulps of the coordinates: far from
// the origin (coordinates beyond about 2^15) an end point lying exactly on the
// other segment would otherwise be missed, and a segment running along a ring
// that doubles back on itself would be kept whole, beyond the ring. And the
// inside test counts a probe within that allowance of an edge, taken over
// the edge's own coordinates, as on the outline: a segment running that near
// an edge reaching to -2^31 is on the outline along it, and where the edge
// ends beside the segment, short of the segment's far end, the cut must be
// recorded, or the run beyond the edge's end keeps the verdict of the run
// along it. Nearer the origin d stays as given.
double nearnessReach(const C3Point& A0, const C3Point& A1, const C3Point& B0, const C3Point& B1,
                     double d) {
    const double m =
        std::fmax(std::fmax(magnitude(A0), magnitude(A1)), std::fmax(magnitude(B0), magnitude(B1)));
    const double length = std::fmax(std::fabs(A1.x - A0.x) + std::fabs(A1.y - A0.y),
                                    std::fabs(B1.x - B0.x) + std::fabs(B1.y - B0.y));
    return std::fmax(d, polyline_rule::kCoordinateRounding * (m + length));
}

// Twice the signed area of the triangle a, b, c, in long double: the sign
// says on which side of the line a-b the point c lies.
long double orientation(const C3Point& a, const C3Point& b, const C3Point& c) {
    return (static_cast<long double>(b.x) - a.x) * (static_cast<long double>(c.y) - a.y) -
           (static_cast<long double>(b.y) - a.y) * (static_cast<long double>(c.x) - a.x);
}

// Segments within 1e-9 radians of parallel count as parallel, and only their
// end points are tested. Over a segment 2^31 long that angle is two units,
// so two such segments can still cross properly, and a crossing missed
// there lets a piece run on outside the ring. When each segment's ends lie
// strictly on opposite sides of the other's line, the crossing is recorded,
// its parameters taken from the side distances (well conditioned however
// small the angle).
template <typename Record>
void nearlyParallelCrossing(const C3Point& A0, const C3Point& A1, const C3Point& B0,
                            const C3Point& B1, Record& rec) {
    const long double a0 = orientation(B0, B1, A0), a1 = orientation(B0, B1, A1);
    const long double b0 = orientation(A0, A1, B0), b1 = orientation(A0, A1, B1);
    if (!((a0 < 0 && a1 > 0) || (a0 > 0 && a1 < 0))) return;
    if (!((b0 < 0 && b1 > 0) || (b0 > 0 && b1 < 0))) return;
    const double s = static_cast<double>(a0 / (a0 - a1));
    const double t = static_cast<double>(b0 / (b0 - b1));
    rec(snapParam(s), snapParam(t));
}

// Owns the curves of a list until the end of the scope.
class CurveListOwner {
  public:
    explicit CurveListOwner(KvClipper::CurveList& curves) : curves_(curves) {}
    ~CurveListOwner() {
        for (CCurve* c : curves_) delete c;
        curves_.clear();
    }
    CurveListOwner(const CurveListOwner&) = delete;
    CurveListOwner& operator=(const CurveListOwner&) = delete;

  private:
    KvClipper::CurveList& curves_;
};

void deleteAll(KvClipper::CurveList& curves) {
    for (CCurve* c : curves) delete c;
    curves.clear();
}

// Inserts v into the ascending list unless an equal value is there already.
// An exact search, not a merge within a tolerance: two crossings a hair apart
// both stay.
bool insertAscending(CRealArray& list, double v) {
    const int at = list.Search(v);
    if (at >= 0 && list[at] == v) return true;
    return list.InsertAt(v, at + 1) == GEO_OK;
}

}  // namespace

long KvClipper::intersectSegments(const C3Point& A0, const C3Point& A1, const C3Point& B0,
                                  const C3Point& B1, CRealArray& paramsOnA, CRealArray& paramsOnB,
                                  double tolerance) {
    const double d = tolerance;
    const double reach = nearnessReach(A0, A1, B0, B1, d);
    const C3Point dA = A1 - A0;
    const C3Point dB = B1 - B0;
    const double LA = dA.Length();
    const double LB = dB.Length();
    double p = 0.0;
    bool stored = true;  // every pair that should be recorded was
    const auto rec = [&](double s, double t) {
        stored = record(paramsOnA, paramsOnB, s, t) && stored;
    };

    if (LA > kLengthTolerance && LB > kLengthTolerance) {
        const C3Point uA = dA / LA;
        const C3Point uB = dB / LB;
        const double cross = uB.y * uA.x - uA.y * uB.x;
        if (std::fabs(cross) > kLengthTolerance) {
            const C3Point w = B0 - A0;
            double s = (uB.y * w.x - w.y * uB.x) / (cross * LA);
            if (inParamRange(s)) {
                s = snapParam(s);
                double t = -(w.y * uA.x - uA.y * w.x) / (cross * LB);
                if (inParamRange(t)) {
                    t = snapParam(t);
                    rec(s, t);
                }
            }
        } else {
            nearlyParallelCrossing(A0, A1, B0, B1, rec);
        }
        if (nearSegment(B0, A0, uA, LA, reach, p)) rec(p, 0.0);
        if (nearSegment(B1, A0, uA, LA, reach, p)) rec(p, 1.0);
        if (nearSegment(A0, B0, uB, LB, reach, p)) rec(0.0, p);
        if (nearSegment(A1, B0, uB, LB, reach, p)) rec(1.0, p);
    } else if (LA > kLengthTolerance) {
        const C3Point uA = dA / LA;
        if (nearSegment(B0, A0, uA, LA, reach, p)) {
            rec(p, 0.0);
            rec(p, 1.0);
        }
    } else if (LB > kLengthTolerance) {
        const C3Point uB = dB / LB;
        if (nearSegment(A0, B0, uB, LB, reach, p)) {
            rec(0.0, p);
            rec(1.0, p);
        }
    } else {
        const C3Point gap = A0 - B0;
        if (gap.Dot(gap) < d * d) {
            rec(0.0, 0.0);
            rec(0.0, 1.0);
            rec(1.0, 0.0);
            rec(1.0, 1.0);
        }
    }
    return stored ? GEO_OK : GEO_NO_MEMORY;
}

std::int16_t KvClipper::classifySegment(const CLine& segment, const ClipBoundary& boundary,
                                        std::vector<CLine>& pieces) {
    C3Point A0, A1;
    if (segment.GetEnds(A0, A1) != GEO_OK) return kSegmentFailed;

    CExtents box;
    box.AddPoint(A0);
    box.AddPoint(A1);
    if (!box.OverlapsXY(boundary.extents)) return kSegmentOutside;

    const CPolyLine& outline = boundary.outline;
    CRealArray params;
    params.SetSorted(true);
    CRealArray onSegment, onEdge;
    for (int k = 1; k < outline.VertexCount(); ++k) {
        if (intersectSegments(A0, A1, outline.Vertex(k - 1), outline.Vertex(k), onSegment, onEdge,
                              polyline_clip::kNearnessTolerance) != GEO_OK)
            return kSegmentFailed;
        for (int j = onSegment.Size() - 1; j >= 0; --j)
            if (!insertAscending(params, onSegment[j])) return kSegmentFailed;
        onSegment.Reset();
        onEdge.Reset();
    }

    return polyline_clip::classifyByCrossings(
        segment, params, [&](const C3Point& p) { return outline.ContainsPoint(p); },
        [&](const C3Point& from, const C3Point& to) { pieces.emplace_back(from, to); });
}

bool KvClipper::clipCurveList(const ClipBoundarySet& boundaries, CurveList& curves) {
    for (const ClipBoundary* boundary : boundaries.records) {
        if (curves.empty()) return true;

        std::vector<CLine> kept;
        for (CCurve* curve : curves) {
            const CPolyLine* polyline = dynamic_cast<const CPolyLine*>(curve);
            if (polyline == nullptr) return false;
            for (int i = 1; i < polyline->VertexCount(); ++i) {
                const CLine segment(polyline->Vertex(i - 1), polyline->Vertex(i));
                std::vector<CLine> pieces;
                switch (classifySegment(segment, *boundary, pieces)) {
                    case kSegmentInside:
                        kept.push_back(segment);
                        break;
                    case kSegmentPieces:
                        kept.insert(kept.end(), pieces.begin(), pieces.end());
                        break;
                    case kSegmentOutside:
                        break;
                    default:
                        return false;
                }
            }
        }
        deleteAll(curves);
        if (kept.empty()) return true;

        // Joining: a segment that starts where the last one ended extends the
        // current piece. The input's last and first segments are never joined
        // across its end.
        C3Point start, end;
        if (kept.front().GetEnds(start, end) != GEO_OK) return false;
        std::unique_ptr<CPolyLine> current(new CPolyLine);
        if (current->Add(start) != GEO_OK || current->Add(end) != GEO_OK) return false;
        C3Point lastEnd = end;
        for (std::size_t k = 1; k < kept.size(); ++k) {
            if (kept[k].GetEnds(start, end) != GEO_OK) return false;
            if (start == lastEnd) {
                if (current->Add(end) != GEO_OK) return false;
            } else {
                curves.push_back(current.get());
                current.release();
                current.reset(new CPolyLine);
                if (current->Add(start) != GEO_OK || current->Add(end) != GEO_OK) return false;
            }
            lastEnd = end;
        }
        curves.push_back(current.get());
        current.release();
    }
    return true;
}

bool KvClipper::clipPolylineReference(const ClipBoundarySet& boundaries, const tagPOINT* points,
                                      std::int32_t count, tagPOINT*& outPoints,
                                      std::int32_t*& outCounts, std::int32_t& pieceCount) {
    if (points == nullptr || count < 0) return false;

    CurveList curves;
    const CurveListOwner owner(curves);
    {
        std::unique_ptr<CPolyLine> input(new CPolyLine);
        for (std::int32_t i = 0; i < count; ++i)
            if (input->Add(C3Point(points[i])) != GEO_OK) return false;
        curves.push_back(input.get());
        input.release();
    }

    if (!clipCurveList(boundaries, curves)) return false;

    std::int64_t pieces = 0;
    std::int64_t total = 0;
    for (const CCurve* c : curves) {
        const int n = static_cast<const CPolyLine*>(c)->VertexCount();
        if (n < 2) continue;
        ++pieces;
        total += n;
    }
    if (pieces < 1 || total < 1) return true;
    if (total > kMaxCount || static_cast<std::int64_t>(pieceCount) + pieces > kMaxCount)
        throw std::bad_alloc();

    std::unique_ptr<std::int32_t[]> counts(new std::int32_t[static_cast<std::size_t>(pieces)]);
    std::unique_ptr<tagPOINT[]> pts(new tagPOINT[static_cast<std::size_t>(total)]);
    std::size_t c = 0;
    std::size_t p = 0;
    for (const CCurve* curve : curves) {
        const CPolyLine& piece = *static_cast<const CPolyLine*>(curve);
        if (piece.VertexCount() < 2) continue;
        counts[c++] = piece.VertexCount();
        for (int j = 0; j < piece.VertexCount(); ++j)
            pts[p++] = tagPOINT{roundToDevice(piece.Vertex(j).x), roundToDevice(piece.Vertex(j).y)};
    }
    outCounts = counts.release();
    outPoints = pts.release();
    pieceCount = static_cast<std::int32_t>(pieceCount + pieces);
    return true;
}
