#include "geo/base/CRealFunction.h"

#include <cfloat>
#include <cmath>

#include "geo/base/GeoStatus.h"

namespace {

constexpr double kDefaultTolerance = 1e-9;
constexpr double kDefaultEpsilon = 1e-15;
constexpr int kDefaultMaxIterations = 20;
// Newton gives up on a derivative this flat.
constexpr double kFlatDerivative = 1e-9;
// An iterate within this of a domain end counts as inside.
constexpr double kDomainSlack = 1e-9;
// Wrapping an iterate by more periods than this is treated as stuck: such an
// iterate is no root candidate, and the step-by-step wrap would run for an
// unbounded time.
constexpr double kMaxWrapPeriods = 16777216.0;

// SolveTrig: no solution beyond this |c / r|, a double root within the other.
constexpr double kTrigNoSolution = 1.000000001;
constexpr double kTrigDoubleRoot = 0.999999999;
constexpr double kTrigFlat = 1e-9;
constexpr double kPi = 3.141592653589793;

// Whether a period p can wrap t into place at all: p must be positive and
// finite, and the distance to cover must be a bounded number of periods.
bool CanWrap(double p, double distance) {
    return p > 0.0 && std::isfinite(p) && distance / p <= kMaxWrapPeriods;
}

}  // namespace

CRealFunction::CRealFunction() : CRealFunction(0.0, 0.0) {}

CRealFunction::CRealFunction(double start, double end)
    : m_start(start),
      m_end(end),
      m_tolerance(kDefaultTolerance),
      m_epsilon(kDefaultEpsilon),
      m_maxIterations(kDefaultMaxIterations) {}

CRealFunction::CRealFunction(const CRealFunction& other) = default;

CRealFunction& CRealFunction::operator=(const CRealFunction& other) = default;

CRealFunction::~CRealFunction() = default;

double CRealFunction::Period() const { return 0.0; }

long CRealFunction::EvaluateDerivative(double, double&, double&) const { return GEO_NOT_SUPPORTED; }

long CRealFunction::EvaluateValue(double, double&) const { return GEO_NOT_SUPPORTED; }

long CRealFunction::FindRoot(double guess, double& root) const {
    root = guess;
    double f = DBL_MAX;
    double derivative = 1.0;
    int atStart = 0;
    int atEnd = 0;
    for (int evaluation = 1; evaluation <= m_maxIterations; ++evaluation) {
        const long status = EvaluateDerivative(root, f, derivative);
        if (status != GEO_OK) {
            return status;
        }
        if (std::fabs(f) <= m_epsilon || std::fabs(derivative) <= kFlatDerivative ||
            std::fabs(-f / derivative) <= m_epsilon) {
            break;
        }
        root = root - f / derivative;
        if (PullIntoDomain(root, atStart, atEnd) != 0) {
            break;
        }
    }
    // A stuck step leaves the iterate outside the domain, while f is still
    // the value at the point before it: that value must not vouch for it.
    if (!(root >= m_start - kDomainSlack && root <= m_end + kDomainSlack)) {
        return GEO_NO_RESULT;
    }
    // The value of the last evaluation decides; the last step is not checked.
    return std::fabs(f) <= m_tolerance ? GEO_OK : GEO_NO_RESULT;
}

int CRealFunction::PullIntoDomain(double& t, int& clampedAtStart, int& clampedAtEnd) const {
    if (t < m_start - kDomainSlack) {
        const double p = Period();
        if (p != 0.0) {
            if (!CanWrap(p, m_start - t)) {
                return 1;
            }
            while (t < m_start) {
                const double next = t + p;
                if (next == t) {
                    return 1;
                }
                t = next;
            }
            return 0;
        }
        if (clampedAtStart != 0) {
            return 1;
        }
        clampedAtStart = 1;
        t = m_start;
    } else {
        clampedAtStart = 0;
    }
    if (t > m_end + kDomainSlack) {
        const double p = Period();
        if (p != 0.0) {
            if (!CanWrap(p, t - m_end)) {
                return 1;
            }
            while (t > m_end) {
                const double next = t - p;
                if (next == t) {
                    return 1;
                }
                t = next;
            }
            return 0;
        }
        if (clampedAtEnd != 0) {
            return 1;
        }
        clampedAtEnd = 1;
        t = m_end;
        return 0;
    }
    clampedAtEnd = 0;
    return 0;
}

long CRealFunction::SolveTrig(double a, double b, double c, int& count, double& angle1,
                              double& angle2) {
    count = 0;
    const double r = std::hypot(a, b);
    if (r <= kTrigFlat) {
        return GEO_NOT_SUPPORTED;
    }
    const double phi = std::atan2(b, a);
    angle1 = phi;
    const double k = c / r;
    if (std::fabs(k) > kTrigNoSolution) {
        return GEO_OK;
    }
    count = 1;
    if (-k > kTrigDoubleRoot) {
        return GEO_OK;
    }
    if (-k < -kTrigDoubleRoot) {
        angle1 = phi + kPi;
        return GEO_OK;
    }
    count = 2;
    const double alpha = std::acos(-k);
    angle1 = phi - alpha;
    angle2 = phi + alpha;
    return GEO_OK;
}
