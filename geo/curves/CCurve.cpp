#include "geo/curves/CCurve.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPlane.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CRealFunction.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CLinearizeSink.h"
#include "geo/curves/CSpeed.h"
#include "geo/curves/CurveBytes.h"
#include "geo/curves/Lcg15.h"

namespace {

constexpr double kParamTolerance = 1e-9;  // parameter snapping and zero speed
constexpr double kInfinity = 1e30;        // unbounded parameter / no distance yet
constexpr int kPeriodsAllowed = 1000;     // farther from Start is refused, not wrapped
constexpr int kLengthPieces = 10;         // quadrature pieces of a length
constexpr int kSeedCount = 5;             // seed parameters, both ends included
constexpr double kArcLengthTolerance = 1e-6;
constexpr double kArcLengthMinSpeed = 5e-6;
constexpr int kArcLengthSteps = 50;

// 6-point Gauss-Legendre on [0, 1], by symmetry: nodes x and 1 - x share a
// weight. The digits are the library's own (truncated), so results match
// its other users bit for bit.
constexpr double kGaussNodes[3] = {0.033765242898424, 0.169395306766868, 0.380690406958402};
constexpr double kGaussWeights[3] = {0.085662246189585, 0.18038078652407, 0.233956967286345};

// Adaptive chord walk of LinearizeRange.
constexpr double kWalkEmptyRange = 1e-6;  // a shorter range produces nothing
constexpr int kWalkFirstDivisions = 32;   // first step = range / 32
constexpr int kWalkTrials = 99;           // trials per step
constexpr int kWalkMaxPoints = 4096;      // steps per walk
constexpr double kWalkSampleSpread = 0.3333;
constexpr double kWalkAcceptRatio = 0.25;  // passing deviations above this L fraction end a step
constexpr double kWalkTargetRatio = 0.6;   // the step aims at this fraction of L
constexpr double kWalkRatioBand = 0.2;     // |r - 1| below this bisects instead

// Lengths below this fraction of the curve's size count as nothing in the
// chord test and the step prediction. A fixed squared length (1e-9) there
// made every deviation of a tolerance below 3e-5 negligible, and the walk
// crept along to the point cap; relative to the size, the walk is the same
// at every scale and the tolerance holds wherever the cap allows it.
constexpr double kWalkNegligible = 1e-9;
constexpr int kWalkSizeSamples = 4;  // intervals sampled for the size

// Squared deviation measure of the chord P -> R seen through the sample Q;
// a sample within the negligible squared length of P measures the chord.
double ChordDeviation(const C3Point& p, const C3Point& q, const C3Point& r, double negligible) {
    const C3Point pq = q - p;
    const C3Point pr = r - p;
    const double qq = pq.x * pq.x + pq.y * pq.y + pq.z * pq.z;
    if (qq <= negligible) return pr.x * pr.x + pr.y * pr.y + pr.z * pr.z;
    const double cross = pr.CrossZ(pq);
    return 4.0 * (cross * cross) / qq;
}

// The negligible squared length of the walk over [from, to]: from the box of
// the points at from (given), at to and between, sampled at equal steps. A
// sample that cannot be evaluated is left out (the walk reports it later).
double NegligibleSquare(const CCurve& curve, double from, double to, const C3Point& first) {
    C3Point lo = first;
    C3Point hi = first;
    for (int k = 1; k <= kWalkSizeSamples; ++k) {
        C3Point p;
        const double t = k == kWalkSizeSamples ? to : from + k * ((to - from) / kWalkSizeSamples);
        if (curve.Evaluate(t, p) != GEO_OK) continue;
        lo = C3Point(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = C3Point(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    const C3Point d = hi - lo;
    return kWalkNegligible * kWalkNegligible * (d.x * d.x + d.y * d.y + d.z * d.z);
}

// The sink receives points in the caller's space.
long Emit(CLinearizeSink& sink, const CTransform* transform, const C3Point& point, double t) {
    if (!transform) return sink.AddPoint(point, t);
    C3Point image;
    const long status = transform->ApplyToPoint(point, image);
    if (status != GEO_OK) return status;
    return sink.AddPoint(image, t);
}

}  // namespace

CCurve::CCurve()
    : m_userData(0), m_is2D(false), m_visibility(VISIBILITY_DEFAULT), m_extents(nullptr) {}

CCurve::CCurve(const CCurve& other)
    : CGeoObject(other),
      m_userData(other.GetUserData()),
      m_is2D(other.m_is2D),
      m_visibility(other.m_visibility),
      m_extents(nullptr) {}

CCurve::CCurve(unsigned char*& buffer)
    : m_userData(curvebytes::ReadInt32(buffer)),
      m_is2D(false),
      m_visibility(VISIBILITY_DEFAULT),
      m_extents(nullptr) {}

CCurve& CCurve::operator=(const CCurve& other) {
    if (this != &other) {
        m_userData = other.GetUserData();
        m_is2D = other.m_is2D;
        m_visibility = other.m_visibility;
        SetExtentsPtr(nullptr);
    }
    return *this;
}

CCurve::~CCurve() { delete m_extents; }

void CCurve::SetExtentsPtr(CExtents* box) const {
    if (box == m_extents) return;
    delete m_extents;
    m_extents = box;
}

long CCurve::EvaluateCurvature(double t, C3Point& point, C3Vector& unitTangent, double& curvature,
                               double* speed, const C3Vector* normal) const {
    curvature = kInfinity;
    C3Point d[3];
    const long status = EvaluateDerivatives(t, 2, d);
    if (status != GEO_OK) return status;
    point = d[0];
    const C3Point n = normal ? C3Point(normal->X(), normal->Y(), normal->Z()) : C3Point(0, 0, 1);
    const double s = d[1].Length();
    if (s > kParamTolerance) {
        const C3Point tangent = d[1] / s;
        unitTangent = tangent;
        curvature = tangent.Cross(d[2]).Dot(n) / (s * s);
    } else {
        // A cusp: the direction of travel is that of the second derivative.
        const double a = d[2].Length();
        if (a <= kParamTolerance) {
            unitTangent = C3Point(0, 0, 0);
            return GEO_DEGENERATE;
        }
        unitTangent = d[2] / a;
    }
    if (speed) *speed = s;
    return GEO_OK;
}

long CCurve::EvaluateDerivatives(double, int, C3Point*) const { return GEO_NOT_SUPPORTED; }

long CCurve::EvaluateTangent(double, C3Point&, C3Point&) const { return GEO_NOT_SUPPORTED; }

long CCurve::Evaluate(double, C3Point&) const { return GEO_NOT_SUPPORTED; }

CURVETYPE CCurve::Type() const { return TYPE_OTHER; }

int CCurve::Complexity() const { return 10000000; }

int CCurve::PullIntoDomain(double& t) const {
    const double start = Start();
    const double end = End();
    const double period = Period();
    double u = t;
    if (period != 0.0) {
        if (std::fabs(u - start) >= kPeriodsAllowed * period) return 0;
        // A step that does not move u (a period lost in u's magnitude) would
        // loop forever; such a t is refused like one far out of range.
        while (u >= end + kParamTolerance) {
            const double next = u - period;
            if (!(next < u)) return 0;
            u = next;
        }
        while (u <= start - kParamTolerance) {
            const double next = u + period;
            if (!(next > u)) return 0;
            u = next;
        }
    }
    if (std::fabs(u - start) <= kParamTolerance) {
        u = start;
    } else if (std::fabs(u - end) <= kParamTolerance) {
        u = end;
    }
    if (start <= u && u <= end) {
        t = u;
        return 1;
    }
    return 0;
}

int CCurve::Planar() const { return 0; }

int CCurve::AffineInvariant() const { return 0; }

int CCurve::Rational() const { return 0; }

int CCurve::Degenerate() const { return Start() + kParamTolerance > End(); }

long CCurve::EvaluateRational(double t, C3Point& point, double& weight) const {
    weight = 1.0;
    return Evaluate(t, point);
}

long CCurve::MoveEndPoint(int, const C3Point&) { return GEO_OK; }

long CCurve::UpdateExtents(int, int, CExtents&, const CTransform*) const {
    return GEO_NOT_SUPPORTED;
}

long CCurve::UpdateTightExtents(int skipStart, CExtents& box, const CTransform* transform) const {
    return UpdateExtents(1, skipStart, box, transform);
}

// Integrates the speed over [from, to] in ten equal pieces.
static long SpeedIntegral(const CCurve& curve, double from, double to, double& length) {
    CSpeed speed(curve);
    const double step = (to - from) / kLengthPieces;
    double sum = 0.0;
    long status = GEO_OK;
    for (int i = 0; i < kLengthPieces; ++i) {
        const double a = from + i * step;
        const double b = (i + 1 == kLengthPieces) ? to : from + (i + 1) * step;
        double piece = 0.0;
        status = curve.Integrate(speed, a, b, piece);
        if (status != GEO_OK) break;
        sum += piece;
    }
    length = sum;
    return status;
}

long CCurve::Length(double& length) const { return SpeedIntegral(*this, Start(), End(), length); }

long CCurve::GetNearestPoint(const C3Point& point, C3Point& nearest, double& t, double& distance,
                             int skipStart) const {
    long status = PullBack(point, nearest, t, distance, kParamTolerance, kInfinity);
    if (status != GEO_OK) distance = kInfinity;
    C3Point end;
    if (!skipStart && GetStartPoint(end) == GEO_OK) {
        const double d = point.DistanceTo(end);
        if (d < distance) {
            nearest = end;
            t = Start();
            distance = d;
            status = GEO_OK;
        }
    }
    if (GetEndPoint(end) == GEO_OK) {
        const double d = point.DistanceTo(end);
        if (d < distance) {
            nearest = end;
            t = End();
            distance = d;
            status = GEO_OK;
        }
    }
    return status;
}

int CCurve::HitTest(const C3Point& point, double tolerance) const {
    C3Point foot;
    double t = 0.0;
    double distance = 0.0;
    return PullBack(point, foot, t, distance, tolerance, kInfinity) == GEO_OK &&
           distance <= tolerance;
}

long CCurve::Linearize(double tolerance, const CTransform* transform, CLinearizeSink& sink) const {
    return LinearizeRange(Start(), End(), tolerance, transform, sink);
}

long CCurve::LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                            CLinearizeSink& sink) const {
    if (from + kWalkEmptyRange > to) return GEO_OK;
    Lcg15 random(0);

    C3Point current;
    long status = Evaluate(from, current);
    if (status != GEO_OK) return status;
    if (!sink.SkipFirstPoint()) {
        status = Emit(sink, transform, current, from);
        if (status != GEO_OK) return status;
    }

    const double limit = tolerance * tolerance;
    const double negligible = NegligibleSquare(*this, from, to, current);
    double h = (to - from) / kWalkFirstDivisions;
    double c = from;

    // One chord [a, b] measured through a random inner sample q.
    auto measure = [&](double a, const C3Point& pa, double b, const C3Point& pb, double& q,
                       C3Point& pq, double& deviation) -> long {
        const double r = random.Next() / static_cast<double>(Lcg15::kMax);
        q = a + ((1.0 + r) * kWalkSampleSpread) * (b - a);
        const long st = Evaluate(q, pq);
        if (st != GEO_OK) return st;
        deviation = ChordDeviation(pa, pq, pb, negligible);
        return GEO_OK;
    };
    // Largest deviation of the chord [c, t] and of its two parts around the
    // first sample s, stopping at the first one above the limit.
    auto chordTest = [&](double t, const C3Point& pt, double& deviation) -> long {
        double s = 0.0;
        C3Point ps;
        long st = measure(c, current, t, pt, s, ps, deviation);
        if (st != GEO_OK || deviation > limit) return st;
        double q = 0.0;
        C3Point pq;
        double d = 0.0;
        st = measure(c, current, s, ps, q, pq, d);
        if (st != GEO_OK) return st;
        deviation = std::max(deviation, d);
        if (d > limit) return GEO_OK;
        st = measure(s, ps, t, pt, q, pq, d);
        if (st != GEO_OK) return st;
        deviation = std::max(deviation, d);
        return GEO_OK;
    };

    for (int points = 0; c < to && points < kWalkMaxPoints; ++points) {
        double lo = c;
        double hi = to;
        // A trial past the end of the range is cut back to it: curves that
        // refuse parameters outside their domain must still linearize.
        double t = std::min(c + h, to);
        h = t - c;
        C3Point pt;
        for (int trial = 0; trial < kWalkTrials; ++trial) {
            status = Evaluate(t, pt);
            if (status != GEO_OK) return status;
            double deviation = 0.0;
            status = chordTest(t, pt, deviation);
            if (status != GEO_OK) return status;
            if (deviation <= limit) {
                lo = t;
                if (deviation > kWalkAcceptRatio * limit) break;
            } else {
                hi = std::max(t, c);
            }
            double next;
            // Without the first test a negligible size (a curve that is a
            // point) would predict an infinite step from a zero deviation.
            if (deviation > 0.0 && deviation >= negligible) {
                const double r = std::pow(kWalkTargetRatio * limit / deviation, 0.25);
                next = std::fabs(r - 1.0) > kWalkRatioBand ? c + r * h : (lo + hi) / 2;
            } else {
                next = trial == 0 ? hi : (lo + hi) / 2;
            }
            if (next > hi || next < lo) next = (lo + hi) / 2;
            h = next - c;
            if (lo + 1e-9 > hi) break;
            t = next;
        }
        if (t >= to) {
            t = to;
            status = Evaluate(t, pt);
            if (status != GEO_OK) return status;
        }
        c = t;
        current = pt;
        status = Emit(sink, transform, current, c);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

int CCurve::Closed() const {
    C3Point a;
    C3Point b;
    return GetStartPoint(a) == GEO_OK && GetEndPoint(b) == GEO_OK && a == b;
}

long CCurve::GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const {
    const double a = from ? *from : Start();
    const double b = to ? *to : End();
    for (int i = 0; i < kSeedCount; ++i) {
        const long status = seeds.Add(a + i * (b - a) / (kSeedCount - 1));
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long CCurve::SetDomain(double, double) { return GEO_NOT_SUPPORTED; }

long CCurve::TrimStart(double) { return GEO_NOT_SUPPORTED; }

long CCurve::TrimEnd(double) { return GEO_NOT_SUPPORTED; }

long CCurve::Trim(double from, double to, CCurve*& result) {
    const long status = SetDomain(from, to);
    result = status == GEO_OK ? this : nullptr;
    return status;
}

long CCurve::GetBreakParameters(int, CRealArray*& result) const {
    result = nullptr;
    CRealArray* breaks = new (std::nothrow) CRealArray();
    if (!breaks) return GEO_NO_MEMORY;
    if (Period() == 0.0) {
        long status = breaks->Add(Start());
        if (status == GEO_OK) status = breaks->Add(End());
        if (status != GEO_OK) {
            delete breaks;
            return status;
        }
    }
    result = breaks;
    return GEO_OK;
}

long CCurve::NextBreakParameter(double, double& next) const {
    next = End();
    return GEO_NO_RESULT;
}

long CCurve::EstimateSamplingError(double from, double step, double tolerance, C3Point* points,
                                   double& error) const {
    auto sample = [&](int i) { return Evaluate(from + i * step / 8, points[i]); };
    auto fourth = [&](int i) {
        return (points[i] - points[i + 1] * 4 + points[i + 2] * 6 - points[i + 3] * 4 +
                points[i + 4])
            .Length();
    };
    for (int i = 2; i <= 8; i += 2) {
        const long status = sample(i);
        if (status != GEO_OK) return status;
    }
    error = (points[0] - points[2] * 4 + points[4] * 6 - points[6] * 4 + points[8]).Length();
    if (error > tolerance) return GEO_NO_RESULT;
    for (int i = 1; i <= 7; i += 2) {
        const long status = sample(i);
        if (status != GEO_OK) return status;
    }
    // The half-step difference scales by 2^4 against the full step.
    error = std::max(error, 16 * fourth(0));
    if (error > tolerance) return GEO_NO_RESULT;
    error = std::max(error, fourth(4));
    if (error > tolerance) return GEO_NO_RESULT;
    return GEO_OK;
}

long CCurve::Transform(CTransform&) { return GEO_NOT_SUPPORTED; }

long CCurve::Reverse() { return GEO_NOT_SUPPORTED; }

long CCurve::ProjSelfIntersect(CRealArray& params, double tolerance, const C3Vector& direction,
                               const C3Point& origin) {
    params.SetSize(0);
    const CPlane plane(origin, direction);
    CCurve* projection = ProjectTo(plane, &direction, false);
    if (!projection) return GEO_NOT_SUPPORTED;
    // The projection keeps this curve's parameterisation, so its crossings
    // are this curve's parameters.
    const long status = projection->SelfIntersect(params, tolerance);
    delete projection;
    return status;
}

long CCurve::Integrate(CRealFunction& f, double from, double to, double& result) const {
    const double h = to - from;
    double sum = 0.0;
    long status = GEO_OK;
    for (int i = 0; i < 3; ++i) {
        double left = 0.0;
        double right = 0.0;
        status = f.EvaluateValue(from + h * kGaussNodes[i], left);
        if (status != GEO_OK) break;
        status = f.EvaluateValue(to - h * kGaussNodes[i], right);
        if (status != GEO_OK) break;
        sum += kGaussWeights[i] * (left + right);
    }
    result = h * sum;
    return status;
}

long CCurve::Serialize(unsigned char*& buffer) const {
    curvebytes::WriteInt32(buffer, GetUserData());
    return GEO_OK;
}

int CCurve::SerializedSize() const { return 4; }

long CCurve::Curvature(double t, double& curvature, const C3Vector* normal) const {
    C3Point point;
    C3Vector tangent;
    return EvaluateCurvature(t, point, tangent, curvature, nullptr, normal);
}

long CCurve::Translate(const C3Vector&) { return GEO_NOT_SUPPORTED; }

long CCurve::AcceptGeneric(CCurveVisitor& visitor) { return visitor.VisitGeneric(*this); }

long CCurve::Accept(CCurveVisitor&) { return GEO_NOT_SUPPORTED; }

int CCurve::IsAxisAligned(int, double) const { return 0; }

long CCurve::CheckOffset(double, const C3Vector&) const { return GEO_NOT_SUPPORTED; }

long CCurve::GetStartPoint(C3Point& point) const { return Evaluate(Start(), point); }

long CCurve::GetEndPoint(C3Point& point) const { return Evaluate(End(), point); }

int CCurve::Bounded() const { return Start() > -kInfinity && End() < kInfinity; }

long CCurve::PerpendicularThru(const C3Point&, const C3Point&, C3Point&, double&) const {
    return GEO_NOT_SUPPORTED;
}

long CCurve::CountIntercepts(const CLine&, int&) { return GEO_NOT_SUPPORTED; }

long CCurve::GetPolylineEdges(C3Point*, double*, int&) { return GEO_NOT_SUPPORTED; }

long CCurve::NextSlice(int& index, CCurve*& slice) {
    slice = this;
    ++index;
    return GEO_NO_RESULT;
}

int CCurve::CoalescedWith(CCurve*) { return 0; }

CCurve* CCurve::ProjectTo(const CPlane&, const C3Vector*, bool) const { return nullptr; }

long CCurve::GetLengthBetween(double from, double to, double& length) const {
    if (from == to) {
        length = 0.0;
        return GEO_OK;
    }
    return SpeedIntegral(*this, from, to, length);
}

long CCurve::GetPointAtArcLength(double s, double& t, C3Point& point) const {
    double total = 0.0;
    long status = Length(total);
    if (status != GEO_OK) return status;
    if (std::fabs(total) <= kParamTolerance || s < 0.0 || s > total) return GEO_NOT_SUPPORTED;
    if (s == 0.0) return GetStartPoint(point);
    if (s == total) return GetEndPoint(point);
    const double start = Start();
    const double fraction = s / total;
    t = End() * fraction + start * (1 - fraction);
    for (int step = 0; step < kArcLengthSteps; ++step) {
        double length = 0.0;
        status = GetLengthBetween(start, t, length);
        if (status != GEO_OK) return status;
        const double f = length - s;
        C3Point derivative;
        status = EvaluateTangent(t, point, derivative);
        if (status != GEO_OK) return status;
        if (std::fabs(f) < kArcLengthTolerance) return GEO_OK;
        const double speed = derivative.Length();
        if (speed <= kArcLengthMinSpeed) return GEO_NOT_SUPPORTED;
        t -= f / speed;
    }
    return GEO_OK;
}

// Both samplers: interior points i = 1 .. n-1 from `at`, plus the end point
// on a closed curve; on failure nothing is left in the arrays.
template <typename At>
static long SampleCurve(const CCurve& curve, int n, CPointArray& points, CRealArray& params,
                        At at) {
    points.RemoveAll();
    params.SetSize(0);
    if (n == 1) return GEO_OK;
    if (n < 1) return GEO_INVALID_DATA;
    auto fail = [&](long status) {
        points.RemoveAll();
        params.SetSize(0);
        return status;
    };
    for (int i = 1; i < n; ++i) {
        double t = 0.0;
        C3Point p;
        long status = at(i, t, p);
        if (status == GEO_OK) status = points.Add(p);
        if (status == GEO_OK) status = params.Add(t);
        if (status != GEO_OK) return fail(status);
    }
    if (curve.Closed()) {
        C3Point p;
        long status = curve.GetEndPoint(p);
        if (status == GEO_OK) status = points.Add(p);
        if (status == GEO_OK) status = params.Add(curve.End());
        if (status != GEO_OK) return fail(status);
    }
    return GEO_OK;
}

long CCurve::GetPointsWithEqualInterval(int n, CPointArray& points, CRealArray& params) const {
    const double start = Start();
    const double step = (End() - start) / n;
    return SampleCurve(*this, n, points, params, [&](int i, double& t, C3Point& p) {
        t = start + i * step;
        return Evaluate(t, p);
    });
}

long CCurve::GetPointsWithEqualArcLength(int n, CPointArray& points, CRealArray& params) const {
    double total = 0.0;
    if (n > 1 && Length(total) != GEO_OK) {
        points.RemoveAll();
        params.SetSize(0);
        return GEO_NOT_SUPPORTED;
    }
    return SampleCurve(*this, n, points, params, [&](int i, double& t, C3Point& p) {
        return GetPointAtArcLength(i * total / n, t, p);
    });
}

std::int32_t CCurve::GetUserData() const { return m_userData; }

void CCurve::SetUserData(std::int32_t data) { m_userData = data; }

void CCurve::GetBezierPieces(CGeoObjectArray&) const {}

void CCurve::RefinePiece(const CPointArray&, double, CPointArray&, CPointArray&) const {}
