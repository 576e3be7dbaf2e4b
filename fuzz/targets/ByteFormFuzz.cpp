// The byte-form readers under arbitrary bytes, through their length-checked
// entries: a point array (count, then 24-byte points), a point, the
// 52-byte line and ray forms, a knot vector, a NURBS curve and the 92-byte
// elliptical-arc form. What a reader accepts is then put through the
// curve operations with parameters taken from the rest of the input, so
// hostile values (NaN, infinities, 1e308) travel on into the library;
// arcs are also built by every constructor from such parameters.
//
// Invariants: a reader accepts exactly when the form fits before the end
// (and, for a point array, the count is not negative; for an arc, every
// value is finite and start <= end); on acceptance the
// cursor moves by the form's size and the object holds the very bits of the
// buffer (compared with memcpy), and writing a point array back gives the
// same bytes; on refusal the cursor stays and the object is empty. Nothing
// reads outside the buffer (the sanitizers watch that).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CEllipse.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace fuzz_bytes {
namespace {

// Takes what a walk sends and stops it past a bound: a walk that would not
// end shows as a slow input, not as growing memory.
class CountingSink : public CLinearizeSink {
  public:
    int SkipFirstPoint() override { return 0; }
    long AddPoint(const C3Point&, double) override { return step(); }
    long MoveTo(const C3Point&, double) override { return step(); }
    long AddRayPoint(const C3Point&, const C3Point&) override { return step(); }

  private:
    long step() { return ++points_ > 100000 ? GEO_NO_MEMORY : GEO_OK; }
    long points_ = 0;
};

bool sameBits(double v, const unsigned char* bytes) { return std::memcmp(&v, bytes, 8) == 0; }

bool samePoint(const C3Point& p, const unsigned char* bytes) {
    return sameBits(p.x, bytes) && sameBits(p.y, bytes + 8) && sameBits(p.z, bytes + 16);
}

// A parameter: mostly the values where curve code turns over (ends, the 1e30
// that stands for infinity, the int range), sometimes any bit pattern.
double parameter(FuzzBytes& in) {
    static const double special[] = {0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     1e-9,
                                     1e30,
                                     -1e30,
                                     2147483648.0,
                                     -2147483649.0,
                                     1e300,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::max()};
    switch (in.below(4)) {
        case 0:
            return special[in.below(sizeof special / sizeof special[0])];
        case 1:
            return static_cast<std::int8_t>(in.u8()) / 8.0;
        case 2:
            return static_cast<double>(in.i32());
        default:
            return in.f64();
    }
}

// The curve operations a caller reaches with its own parameters. Their
// statuses vary with the values; only the absence of faults is checked here,
// plus the size of the written form.
void exercise(CCurve& curve, FuzzBytes& in) {
    double v[24];  // read up front, in order (see FuzzBytes)
    for (double& x : v) x = parameter(in);
    const bool tight = in.flag(), skipStart = in.flag();

    C3Point p, d, foot;
    double t = 0, distance = 0, length = 0;
    curve.Evaluate(v[0], p);
    curve.EvaluateTangent(v[1], p, d);
    C3Point values[3];
    curve.EvaluateDerivatives(v[2], 2, values);
    curve.Length(length);
    double area = 0;
    curve.UpdateAreaIntegral(area, nullptr);
    CExtents box;
    curve.UpdateExtents(tight, skipStart, box, nullptr);
    curve.PullBack(C3Point(v[3], v[4], v[5]), foot, t, distance, 1e-9, v[6]);
    curve.GetNearestPoint(C3Point(v[7], v[8], v[9]), foot, t, distance, skipStart);
    curve.GetLengthBetween(v[10], v[11], length);
    curve.GetPointAtArcLength(v[12], t, p);
    double next = 0;
    curve.NextBreakParameter(v[13], next);
    CRealArray seeds;
    curve.GetSeedParameters(seeds, nullptr, nullptr);
    CountingSink sink;
    curve.LinearizeRange(v[14], v[15], v[16], nullptr, sink);
    CountingSink whole;
    curve.Linearize(v[17], nullptr, whole);

    std::vector<unsigned char> form(static_cast<std::size_t>(curve.SerializedSize()));
    unsigned char* w = form.data();
    if (curve.Serialize(w) == GEO_OK) FUZZ_CHECK(w - form.data() == curve.SerializedSize());

    CCurve* copy = curve.Clone();
    if (copy != nullptr) {
        copy->TrimStart(v[18]);
        copy->TrimEnd(v[19]);
        copy->Reverse();
        copy->Translate(C3Vector(v[20], v[21], v[22]));
        copy->Evaluate(v[0], p);
        CCurve* offset = nullptr;
        copy->Offset(v[23], offset, C3Vector(0, 0, 1));
        delete offset;
        delete copy;
    }
}

void pointArrayForm(const unsigned char* data, std::size_t size, FuzzBytes& params) {
    const char* begin = reinterpret_cast<const char*>(data);
    const char* cursor = begin;
    long status = -99;
    CPointArray array(cursor, begin + size, status);

    std::int32_t count = -1;
    if (size >= 4) std::memcpy(&count, data, 4);
    const bool fits = size >= 4 && count >= 0 && (size - 4) / 24 >= static_cast<std::size_t>(count);
    FUZZ_CHECK(status == (fits ? GEO_OK : GEO_INVALID_DATA) || (fits && status == GEO_NO_MEMORY));
    if (status != GEO_OK) {
        FUZZ_CHECK(cursor == begin && array.Size() == 0);
        return;
    }
    FUZZ_CHECK(cursor - begin == 4 + 24 * static_cast<std::ptrdiff_t>(count));
    FUZZ_CHECK(array.Size() == count && array.GetStreamSize() == 4 + 24L * count);
    for (int i = 0; i < count; ++i) FUZZ_CHECK(samePoint(array[i], data + 4 + 24 * i));

    std::vector<char> written(static_cast<std::size_t>(array.GetStreamSize()));
    char* w = written.data();
    FUZZ_CHECK(array.Write(w) == GEO_OK);
    FUZZ_CHECK(w - written.data() == array.GetStreamSize());
    FUZZ_CHECK(std::memcmp(written.data(), data, written.size()) == 0);

    // The points as a polyline curve.
    CPolyLine polyline;
    if (polyline.Append(array, 0, count) == GEO_OK) exercise(polyline, params);
}

void pointForm(const unsigned char* data, std::size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    const char* cursor = begin;
    C3Point p(7, 7, 7);
    const long status = p.Read(cursor, begin + size);
    if (size >= 24) {
        FUZZ_CHECK(status == GEO_OK && cursor == begin + 24 && samePoint(p, data));
    } else {
        FUZZ_CHECK(status == GEO_INVALID_DATA && cursor == begin);
    }
}

void lineForms(const unsigned char* data, std::size_t size, FuzzBytes& params) {
    const bool fits = size >= static_cast<std::size_t>(CLine::kBufferReadSize);
    std::int32_t user = 0;
    if (fits) std::memcpy(&user, data, 4);
    unsigned char* begin = const_cast<unsigned char*>(data);  // the reader only reads

    unsigned char* cursor = begin;
    long status = -99;
    CLine line(cursor, data + size, status);
    FUZZ_CHECK(status == (fits ? GEO_OK : GEO_INVALID_DATA));
    FUZZ_CHECK(cursor == begin + (fits ? CLine::kBufferReadSize : 0));
    FUZZ_CHECK(line.GetUserData() == user);
    C3Point a, b;
    FUZZ_CHECK(line.GetEnds(a, b) == GEO_OK);
    if (fits) FUZZ_CHECK(samePoint(a, data + 4) && samePoint(b, data + 28));

    cursor = begin;
    CRay ray(cursor, data + size, status);
    FUZZ_CHECK(status == (fits ? GEO_OK : GEO_INVALID_DATA));
    FUZZ_CHECK(cursor == begin + (fits ? CLine::kBufferReadSize : 0));
    FUZZ_CHECK(ray.GetUserData() == user);
    if (fits) FUZZ_CHECK(samePoint(ray.Origin(), data + 4) && samePoint(ray.Velocity(), data + 28));

    // The unbounded line has no reader of its own; it takes the ray's fields.
    CUnboundedLine unbounded(ray.Origin(), ray.Velocity());
    const double lower = parameter(params);
    const double upper = parameter(params);
    unbounded.SetDomain(lower, upper);

    exercise(line, params);
    exercise(ray, params);
    exercise(unbounded, params);
}

// The knot form: accepted exactly when it fits, the degree is 1 ... 12, the
// count at most 5000 and the knots finite and non-decreasing; written back it
// gives the same bytes. An accepted vector is then searched and evaluated at
// hostile parameters.
void knotForm(const unsigned char* data, std::size_t size, FuzzBytes& params) {
    const unsigned char* cursor = data;
    CKnots knots;
    const long status = knots.Read(cursor, data + size);
    std::uint32_t count = 0, degree = 0;
    bool fits = size >= 16;
    if (fits) {
        std::memcpy(&count, data, 4);
        std::memcpy(&degree, data + 4, 4);
        fits = degree >= 1 && degree <= 12 && count <= 5000 && (size - 16) / 8 >= count;
    }
    for (std::uint32_t i = 0; fits && i < count; ++i) {
        double v, before = -std::numeric_limits<double>::infinity();
        std::memcpy(&v, data + 16 + 8 * i, 8);
        if (i > 0) std::memcpy(&before, data + 16 + 8 * (i - 1), 8);
        fits = std::isfinite(v) && v >= before;
    }
    FUZZ_CHECK(status == (fits ? GEO_OK : GEO_INVALID_DATA) || (fits && status == GEO_NO_MEMORY));
    if (status != GEO_OK) {
        FUZZ_CHECK(cursor == data && knots.Count() == 0);
        return;
    }
    FUZZ_CHECK(cursor == data + 16 + 8 * static_cast<std::size_t>(count));
    std::vector<unsigned char> written(static_cast<std::size_t>(knots.SerializedSize()));
    unsigned char* w = written.data();
    FUZZ_CHECK(knots.Serialize(w) == GEO_OK && w == written.data() + written.size());
    FUZZ_CHECK(std::memcmp(written.data(), data, written.size()) == 0);

    int span = 0;
    double N[13], dN[13], d2N[13];
    for (int i = 0; i < 4; ++i) {
        const double t = parameter(params);
        if (knots.FindSpan(t, span) == GEO_OK) knots.BasisFunctions(span, t, N, dN, d2N);
    }
    knots.Knot(static_cast<int>(params.i32()));
    if (knots.Validate() != GEO_OK) return;
    int inserted = 0;
    knots.InsertToMultiplicity(parameter(params), static_cast<int>(params.below(4)), inserted);
    knots.ElevateDegree();
    knots.Reverse();
    knots.Reparameterize(parameter(params), parameter(params));
}

// The NURBS form: whatever is accepted passed validation (so its degree and
// counts are in range); refused forms leave the cursor and an empty curve.
// Accepted curves go through the curve operations and the NURBS ones.
void nurbsForm(const unsigned char* data, std::size_t size, FuzzBytes& params) {
    const unsigned char* cursor = data;
    long status = -99;
    CNURBS curve(cursor, data + size, status);
    FUZZ_CHECK(status == GEO_OK || status == GEO_INVALID_DATA || status == GEO_NO_MEMORY);
    if (status != GEO_OK) {
        FUZZ_CHECK(cursor == data && curve.ControlPointCount() == 0);
        C3Point p;
        FUZZ_CHECK(curve.Evaluate(0.5, p) != GEO_OK);
        return;
    }
    FUZZ_CHECK(curve.Degree() >= 1 && curve.Degree() <= 12);
    FUZZ_CHECK(curve.ControlPointCount() == curve.Knots()->Count());
    FUZZ_CHECK(cursor - data == curve.SerializedSize());
    exercise(curve, params);

    double t = parameter(params);
    int span = 0, times = 0;
    CCurve* copy = curve.Clone();
    if (copy != nullptr) {
        static_cast<CNURBS*>(copy)->InsertKnot(t, static_cast<int>(params.below(4)), span, times);
        CCurve* piece = nullptr;
        const double from = parameter(params);
        const double to = parameter(params);
        if (copy->Trim(from, to, piece) == GEO_OK) {
            CExtents box;
            piece->UpdateExtents(1, 0, box, nullptr);
            delete piece;
        } else {
            delete copy;
        }
    }
    const C3Point origin(parameter(params), parameter(params), 0.0);
    const C3Point direction(parameter(params), parameter(params), 0.0);
    CRay ray(origin, direction);
    int count = 0;
    curve.CountIntercepts(ray, count);
    double a = 1e30, b = -1e30, c = -1e30, d = 1e30;
    curve.NearestIntercept(ray, 1, &a, &b, &c, &d);
    curve.HitTest(C3Point(parameter(params), parameter(params), 0.0), parameter(params));
    curve.CheckOffset(parameter(params), C3Vector(0, 0, 1));
    int index = 0;
    CCurve* slice = nullptr;
    CCurve* rest = curve.Clone();
    if (rest != nullptr && rest->NextSlice(index, slice) == GEO_OK) delete slice;
    delete rest;
    long degreeStatus = 0;
    CNURBS raised(curve, static_cast<int>(params.below(14)), degreeStatus);
}

// The arc's own operations with hostile parameters, and arcs built by every
// constructor from parameters (zero radii, NaN angles, huge sweeps).
void exerciseArc(CEllipArc& arc, FuzzBytes& in) {
    double v[12];
    for (double& x : v) x = parameter(in);
    const C3Point p(v[0], v[1], v[2]);
    C3Point foot;
    double t = 0;
    arc.FindTangentAlong(p, v[3], t);
    arc.PerpendicularThru(p, C3Point(v[4], v[5], v[6]), foot, t);
    CRay probe(C3Point(v[7], v[8], 0), C3Point(v[9], v[10], 0));
    int count = 0;
    arc.CountIntercepts(probe, count);
    C3Point points[2];
    double bulges[2];
    arc.GetPolylineEdges(points, bulges, count);
    arc.CheckOffset(v[11], C3Vector(0, 0, 1));
    double bulge = 0;
    arc.Bulge(&bulge);
    arc.ParameterOf(p, t);
    std::unique_ptr<CCurve> projected(arc.ProjectTo(CPlane(), nullptr, false));
    arc.ProjectedPullBack(p, C3Vector(v[7], v[8], v[9]), v[10], t);
    CKnots* knots = nullptr;
    arc.GetFlatteningParameters(v[11], knots);
    delete knots;
    CEllipArc moved(arc);
    moved.SetStartPoint(p);
    moved.SetEndPoint(C3Point(v[4], v[5], v[6]));
    moved.Evaluate(v[3], foot);
}

void constructedArcs(FuzzBytes& in) {
    double v[12];
    for (double& x : v) x = parameter(in);
    const C3Point a(v[0], v[1], 0), b(v[2], v[3], 0), c(v[4], v[5], 0);
    const C3Vector n(v[6], v[7], v[8]);
    long status = 0;
    switch (in.below(10)) {
        case 0: {
            CEllipArc arc(a, b, c, v[9], v[10], status);
            exerciseArc(arc, in);
            break;
        }
        case 1: {
            CEllipArc arc(a, v[9], n, status);
            exerciseArc(arc, in);
            break;
        }
        case 2: {
            CEllipArc arc(a, v[9], c, status);
            exerciseArc(arc, in);
            break;
        }
        case 3: {
            CEllipArc arc(v[0], v[1], v[2], v[3], b, c, status);
            exerciseArc(arc, in);
            break;
        }
        case 4: {
            CEllipArc arc(a, C3Vector(v[6], v[7], 0), c, v[9], status);
            exerciseArc(arc, in);
            break;
        }
        case 5: {
            CEllipArc arc(v[9], a, n, v[10], v[11], status);
            exerciseArc(arc, in);
            break;
        }
        case 6: {
            CEllipArc arc(a, c, v[9], status, &n);
            exerciseArc(arc, in);
            break;
        }
        case 7: {
            CEllipse arc(a, b, c);
            exerciseArc(arc, in);
            break;
        }
        case 8: {
            CEllipArc arc(a, v[9], v[10], v[11], status);
            exerciseArc(arc, in);
            break;
        }
        default: {
            CEllipArc arc(static_cast<int>(in.i32()), a, v[9], v[10]);
            exerciseArc(arc, in);
            break;
        }
    }
}

void arcForm(const unsigned char* data, std::size_t size, FuzzBytes& params) {
    constexpr std::size_t kSize = CEllipArc::kSerializedSize;
    unsigned char* begin = const_cast<unsigned char*>(data);  // the reader only reads
    unsigned char* cursor = begin;
    long status = -99;
    CEllipArc arc(cursor, data + size, status);
    bool valid = size >= kSize;
    if (valid) {
        double f[11];
        std::memcpy(f, data + 4, sizeof f);
        for (double x : f) valid = valid && std::isfinite(x);
        valid = valid && f[0] <= f[1];
    }
    FUZZ_CHECK(status == (valid ? GEO_OK : GEO_INVALID_DATA));
    FUZZ_CHECK(cursor == begin + (valid ? kSize : 0));
    if (!valid) {
        FUZZ_CHECK(arc.GetUserData() == 0 && arc.MajorAxis() == C3Point(0, 0, 0));
    } else {
        std::vector<unsigned char> written(kSize);
        unsigned char* w = written.data();
        FUZZ_CHECK(arc.Serialize(w) == GEO_OK && w == written.data() + kSize);
        FUZZ_CHECK(std::memcmp(written.data(), data, kSize) == 0);
    }
    exercise(arc, params);
    exerciseArc(arc, params);
    constructedArcs(params);
}

}  // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    // Parameters come from the same bytes read from the other end, so every
    // input drives both the readers and the operations.
    std::vector<std::uint8_t> reversed(data, data + size);
    std::reverse(reversed.begin(), reversed.end());
    FuzzBytes params(reversed.data(), reversed.size());

    pointForm(data, size);
    pointArrayForm(data, size, params);
    lineForms(data, size, params);
    knotForm(data, size, params);
    nurbsForm(data, size, params);
    arcForm(data, size, params);
    return 0;
}

}  // namespace fuzz_bytes
