/*
 * Implements a function that runs linearly from a at the start of its domain to b at its end.
 * EvaluateDerivative interpolates the value and the constant slope, and EvaluateValue calls it and
 * discards the slope.
 */
#include "geo/base/CLinearFunction.h"

#include <cmath>
#include <new>

#include "geo/base/GeoStatus.h"

namespace {
// A shorter domain has no usable slope.
constexpr double kDegenerateDomain = 1e-9;
}  // namespace

CLinearFunction::CLinearFunction() : CLinearFunction(0.0, 1.0, 0.0, 1.0) {}

CLinearFunction::CLinearFunction(double start, double end, double a, double b)
    : CRealFunction(start, end), m_a(a), m_b(b) {}

CLinearFunction::CLinearFunction(const CLinearFunction& other) = default;

CLinearFunction& CLinearFunction::operator=(const CLinearFunction& other) = default;

CLinearFunction::~CLinearFunction() = default;

// Null when allocation fails; the caller owns the copy.
CRealFunction* CLinearFunction::Clone() const { return new (std::nothrow) CLinearFunction(*this); }

long CLinearFunction::EvaluateDerivative(double t, double& value, double& derivative) const {
    const double d = m_end - m_start;
    // A domain no longer than 1e-9 gives the constant a, slope 0 and status GEO_NOT_SUPPORTED.
    if (std::fabs(d) <= kDegenerateDomain) {
        value = m_a;
        derivative = 0.0;
        return GEO_NOT_SUPPORTED;
    }
    // Example: domain 0 ... 2, a = 1, b = 5, t = 0.5 gives (0.5·5 + 1.5·1)/2 = 2 and slope 2. A t
    // outside the domain extends the same line.
    value = ((t - m_start) * m_b + (m_end - t) * m_a) / d;
    derivative = (m_b - m_a) / d;
    return GEO_OK;
}

long CLinearFunction::EvaluateValue(double t, double& value) const {
    double derivative;
    return EvaluateDerivative(t, value, derivative);
}
