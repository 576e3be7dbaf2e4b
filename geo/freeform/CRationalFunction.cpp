/*
 * Interpolates the samples with a degree-1 NURBS whose control points are (w f, w, 0), and
 * evaluates the function as the curve's x over y. Build checks the counts, allocates the knots and
 * points, lets FillSamples place them, then hands both to the curve. Clone copies the curve
 * through the private constructor, which takes ownership. Until Build succeeds both evaluations
 * answer GEO_NOT_SUPPORTED.
 */
#include "geo/freeform/CRationalFunction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace {

constexpr double kMinStep = 1e-9;         // smallest slope, value step and parameter step
constexpr double kMinDenominator = 1e-9;  // a smaller |y| is a pole

// Whether every number is finite (a sample that is not would slip through
// the ordering tests, which NaN answers false to).
bool Finite(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// The knots and points of the interpolant. Interval i (from t[i-1] to t[i])
// owns knots 2i (its midpoint) and 2i + 1 (t[i]) and points 2i - 1 and 2i;
// the last knot, t[n-1], is not stored but is the knot vector's end (its
// span), so 2n - 1 knots carry 2n - 1 points.
long FillSamples(const CRealArray& t, const CRealArray& f, const CRealArray& d, int n,
                 CKnots& knots, CControlPoints& points) {
    // The tests are written as !(value > tolerance) so a NaN fails them too. s is the sign that
    // every later slope and every value step must share.
    if (!(std::fabs(d[0]) > kMinStep) || !Finite(t[0], f[0], d[0])) return GEO_OUT_OF_RANGE;
    const double s = d[0] > 0.0 ? 1.0 : -1.0;
    knots[0] = knots[1] = t[0];
    points[0] = C3Point(f[0], 1.0, 0.0);
    double w = 1.0;
    for (int i = 1; i < n; ++i) {
        const double dt = t[i] - t[i - 1];
        const double df = f[i] - f[i - 1];
        if (!Finite(t[i], f[i], d[i]) || !(s * d[i] >= kMinStep) || !(s * df >= kMinStep) ||
            !(dt >= kMinStep))
            return GEO_OUT_OF_RANGE;
        // The weight ratio sqrt(d[i-1] / d[i]) and the middle weight m make x / y take the given
        // slope at both ends of the interval. Example f = t on t = 0, 1 with slopes 1: next = 1, m
        // = (1 + 1) · 1 / 2 = 1, and the middle point is (0.5, 1), so x / y = t throughout.
        const double next = w * std::sqrt(d[i - 1] / d[i]);
        points[2 * i] = C3Point(next * f[i], next, 0.0);
        const double m = (w * d[i - 1] + next * d[i]) * dt / (2 * df);
        points[2 * i - 1] = C3Point((w * f[i - 1] + next * f[i]) * m / (w + next), m, 0.0);
        knots[2 * i] = (t[i - 1] + t[i]) / 2;
        // t[n-1] is not stored as a knot; SetSpan below gives the knot vector its length t[n-1] −
        // t[0] instead.
        if (i + 1 < n) knots[2 * i + 1] = t[i];
        w = next;
    }
    knots.SetSpan(t[n - 1] - t[0]);
    return GEO_OK;
}

}  // namespace

CRationalFunction::CRationalFunction() : m_curve(nullptr) {}

CRationalFunction::CRationalFunction(const CRealArray& params, const CRealArray& values,
                                     const CRealArray& slopes, long& status)
    : m_curve(nullptr) {
    status = Build(params, values, slopes);
}

CRationalFunction::CRationalFunction(const CRationalFunction& other, CCurve* curve)
    : CRealFunction(other), m_curve(curve) {}

CRationalFunction::~CRationalFunction() { delete m_curve; }

long CRationalFunction::Build(const CRealArray& params, const CRealArray& values,
                              const CRealArray& slopes) {
    const int n = params.Size();
    if (n < 2 || values.Size() < n || slopes.Size() < n) return GEO_OUT_OF_RANGE;
    long status = GEO_OK;
    // A null pointer means no memory, while a constructed object reports its own refusal through
    // status. The unique_ptrs free whatever was made on each early return.
    std::unique_ptr<CKnots> knots(new (std::nothrow) CKnots(1, 2 * n - 1, status));
    if (!knots) return GEO_NO_MEMORY;
    if (status != GEO_OK) return status;
    std::unique_ptr<CControlPoints> points(new (std::nothrow) CControlPoints(2 * n - 1, status));
    if (!points) return GEO_NO_MEMORY;
    if (status == GEO_OK) status = FillSamples(params, values, slopes, n, *knots, *points);
    if (status != GEO_OK) return status;
    // Ownership passes to the curve from here. Only when the curve itself cannot be allocated are
    // the knots and points deleted by hand.
    CKnots* k = knots.release();
    CControlPoints* p = points.release();
    CNURBS* curve = new (std::nothrow) CNURBS(k, p, nullptr, status);
    if (!curve) {
        delete k;
        delete p;
        return GEO_NO_MEMORY;
    }
    if (status != GEO_OK) {
        delete curve;
        return status;
    }
    m_curve = curve;
    // The domain is read back from the curve, so EvaluateValue clamps to exactly the range the
    // knots define.
    m_start = curve->Start();
    m_end = curve->End();
    return GEO_OK;
}

CRealFunction* CRationalFunction::Clone() const {
    CCurve* curve = nullptr;
    // A function without a curve clones to one without. A failed curve clone gives null, not a
    // copy.
    if (m_curve) {
        curve = m_curve->Clone();
        if (!curve) return nullptr;
    }
    CRationalFunction* copy = new (std::nothrow) CRationalFunction(*this, curve);
    // The private constructor takes ownership of curve, so curve is freed here only when no copy
    // was made.
    if (!copy) delete curve;
    return copy;
}

long CRationalFunction::EvaluateValue(double t, double& value) const {
    if (!m_curve) return GEO_NOT_SUPPORTED;
    C3Point p;
    const long status = m_curve->Evaluate(std::min(std::max(t, m_start), m_end), p);
    if (status != GEO_OK) return status;
    if (std::fabs(p.y) <= kMinDenominator) return GEO_DENOMINATOR_ZERO;
    value = p.x / p.y;
    return GEO_OK;
}

long CRationalFunction::EvaluateDerivative(double t, double& value, double& derivative) const {
    if (!m_curve) return GEO_NOT_SUPPORTED;
    C3Point p, dp;
    const long status = m_curve->EvaluateTangent(t, p, dp);
    if (status != GEO_OK) return status;
    if (std::fabs(p.y) <= kMinDenominator) return GEO_SINGULAR;
    value = p.x / p.y;
    // Quotient rule: (x / y)' = (x' − (x / y) y') / y, using the value just computed.
    derivative = (dp.x - value * dp.y) / p.y;
    return GEO_OK;
}
