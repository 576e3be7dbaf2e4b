#include "geo/freeform/CProber.h"

#include <algorithm>
#include <cmath>

#include "geo/curves/CLine.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/FreeformTolerances.h"

using namespace freeform;

namespace {

constexpr int kStepsPerDegree = 3;       // a span is cut into 3d steps
constexpr int kRefineIterations = 100;   // bracketed Newton steps at most
constexpr double kRefineStep = 1e-14;    // relative parameter step that ends it
constexpr double kAheadOfOrigin = 1e-9;  // crossings at or behind this are not counted
constexpr int kComponents = 4;           // x, y, z, w
// Above this degree the difference table magnifies rounding too much (about
// 1e-6 of the curve's size at degree 9, 1e-3 at degree 12), so every sample
// is evaluated.
constexpr int kForwardDifferenceDegree = 8;

}  // namespace

CProber::CProber(const CNURBS& curve) : m_curve(&curve) {}

CProber::~CProber() = default;

long CProber::Run() {
    const CKnots* knots = m_curve->Knots();
    if (!knots || knots->Count() == 0 || m_curve->ControlPointCount() != knots->Count())
        return GEO_INVALID_DATA;
    if (knots->Degree() < 1 || knots->Degree() > CKnots::kMaxDegree) return GEO_INVALID_DATA;
    const double start = m_curve->Start(), end = m_curve->End();
    if (!(end > start)) return GEO_INVALID_DATA;
    int span = 0;
    long status = knots->FindSpan(start, span);
    const int limit = span + knots->Count() * kWalkPeriods + 1;
    for (double a = start; status == GEO_OK && a < end && span < limit; ++span) {
        const double b = std::min(end, knots->Knot(span + 1));
        if (b > a) status = SampleSpan(a, b);
        a = std::max(a, b);
    }
    C3Point p;
    double w = 1.0;
    if (status == GEO_OK) status = m_curve->EvaluateRational(end, p, w);
    if (status == GEO_OK) status = Probe(p, w, end);
    return status;
}

// Samples a + j h, j = 0 ... 3d − 2, h = (b − a) / 3d: the first d + 1 by
// evaluation, the rest by adding up the forward-difference table.
long CProber::SampleSpan(double a, double b) {
    const int d = m_curve->Degree();
    const double h = (b - a) / (kStepsPerDegree * d);
    double D[CKnots::kMaxOrder][kComponents];
    long status = GEO_OK;
    for (int j = 0; j <= d && status == GEO_OK; ++j) {
        const double t = a + j * h;
        C3Point p;
        double w = 1.0;
        status = m_curve->EvaluateRational(t, p, w);
        if (status == GEO_OK) status = Probe(p, w, t);
        D[j][0] = p.x, D[j][1] = p.y, D[j][2] = p.z, D[j][3] = w;
    }
    if (d > kForwardDifferenceDegree) {
        for (int j = d + 1; j <= kStepsPerDegree * d - 2 && status == GEO_OK; ++j) {
            const double t = a + j * h;
            C3Point p;
            double w = 1.0;
            status = m_curve->EvaluateRational(t, p, w);
            if (status == GEO_OK) status = Probe(p, w, t);
        }
        return status;
    }
    for (int r = d; r >= 1; --r)
        for (int j = 0; j < r; ++j)
            for (int c = 0; c < kComponents; ++c) D[j][c] = D[j + 1][c] - D[j][c];
    for (int j = d + 1; j <= kStepsPerDegree * d - 2 && status == GEO_OK; ++j) {
        for (int k = 1; k <= d; ++k)
            for (int c = 0; c < kComponents; ++c) D[k][c] += D[k - 1][c];
        status = Probe(C3Point(D[d][0], D[d][1], D[d][2]), D[d][3], a + j * h);
    }
    return status;
}

CNURBSInterceptor::CNURBSInterceptor(const CNURBS& curve, const CLine& probe, long& status)
    : CProber(curve), CInterceptor(probe, status) {}

CNURBSInterceptor::~CNURBSInterceptor() = default;

long CNURBSInterceptor::Probe(const C3Point& point, double weight, double t) {
    const C3Point p = weight >= kMinWeight && weight != 1.0 ? point / weight : point;
    const double side = Side(p);
    long status = GEO_OK;
    if (side != 0.0 && m_lastSide != 0.0 && (side < 0.0) != (m_lastSide < 0.0)) {
        const double a = std::fabs(m_lastSide), b = std::fabs(side);
        const double s = b / (a + b);  // the earlier sample's share of the crossing
        double lineT = 0.0;
        status = Refine(m_lastT, t, (1.0 - s) * t + s * m_lastT, lineT);
        if (status == GEO_OK)
            status = OnIntercept(lineT);
        else if (status == GEO_NO_RESULT)
            status = GEO_OK;
    }
    if (side != 0.0) {
        m_lastSide = side;
        m_lastT = t;
    }
    m_previousT = t;
    return status;
}

// The root of the side value on [t0, t1] (a sign change), from the estimate:
// Newton steps that stay inside the shrinking bracket, bisection otherwise.
// GEO_NO_RESULT when the evaluated ends show no sign change after all.
long CNURBSInterceptor::Refine(double t0, double t1, double estimate, double& lineT) const {
    C3Point p, d;
    long status = m_curve->Evaluate(t0, p);
    double fa = Side(p);
    if (status == GEO_OK) status = m_curve->Evaluate(t1, p);
    const double fb = Side(p);
    if (status != GEO_OK) return status;
    if ((fa < 0.0) == (fb < 0.0) && fa != 0.0 && fb != 0.0) return GEO_NO_RESULT;
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    if (t0 > t1) fa = fb;  // fa belongs to lo
    double t = std::min(hi, std::max(lo, estimate));
    for (int i = 0; i < kRefineIterations; ++i) {
        status = m_curve->EvaluateTangent(t, p, d);
        if (status != GEO_OK) return status;
        const double f = Side(p);
        if (f == 0.0) break;
        if ((f < 0.0) == (fa < 0.0))
            lo = t, fa = f;
        else
            hi = t;
        const double slope = m_side.Dot(d);
        double next = slope != 0.0 ? t - f / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const bool done = std::fabs(next - t) <= kRefineStep * (1.0 + std::fabs(t));
        t = next;
        if (done || hi - lo <= kRefineStep * (1.0 + std::fabs(t))) break;
    }
    status = m_curve->Evaluate(t, p);
    if (status != GEO_OK) return status;
    const C3Point v = m_probe->Velocity();
    lineT = (p.Dot(v) - m_probe->Origin().Dot(v)) / m_squaredSpeed;
    return GEO_OK;
}

CNURBSInterceptsCounter::CNURBSInterceptsCounter(const CNURBS& curve, const CLine& probe,
                                                 long& status)
    : CNURBSInterceptor(curve, probe, status) {
    SetSorted(true);
}

CNURBSInterceptsCounter::~CNURBSInterceptsCounter() = default;

long CNURBSInterceptsCounter::OnIntercept(double lineT) {
    if (!(lineT > kAheadOfOrigin) || Contains(lineT, kKnotTolerance)) return GEO_OK;
    return InsertAt(lineT, Search(lineT) + 1);
}

CNearestIntercept::CNearestIntercept(const CNURBS& curve, const CLine& probe, int keepZero,
                                     double* nearestAhead, double* farthestAhead,
                                     double* nearestBehind, double* farthestBehind, long& status)
    : CNURBSInterceptor(curve, probe, status),
      m_rule(m_noEdges, probe, keepZero, nearestAhead, farthestAhead, nearestBehind, farthestBehind,
             status) {}

CNearestIntercept::~CNearestIntercept() = default;

long CNearestIntercept::OnIntercept(double lineT) { return m_rule.OnIntercept(lineT, 0.0); }
