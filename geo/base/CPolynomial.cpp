#include "geo/base/CPolynomial.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Tolerances of the closed-form solvers. Callers filter the roots they get
// with these thresholds in mind, so they are fixed, absolute and not scaled.
constexpr double kZeroCoefficient = 1e-6;   // a coefficient this small is 0
constexpr double kZeroDiscriminant = 1e-6;  // quadratic and cubic discriminants
constexpr double kZeroRoot = 1e-6;          // a root this small already is 0
constexpr double kZeroResolvent = 1e-6;     // Ferrari's R², D², E² and y² − 4d

// At most four roots come out of the closed forms; they are collected here so
// that solving allocates nothing.
struct RootList {
    double value[4];
    int count = 0;
    void Add(double r) {
        if (count < 4) value[count++] = r;
    }
    bool HasZero() const {
        for (int i = 0; i < count; ++i)
            if (std::fabs(value[i]) <= kZeroRoot) return true;
        return false;
    }
};

void SolveLinear(double c0, double c1, RootList& out) {
    if (std::fabs(c1) > kZeroCoefficient) out.Add(-c0 / c1);
}

void SolveQuadratic(double c0, double c1, double c2, RootList& out) {
    if (std::fabs(c2) <= kZeroCoefficient) {
        if (std::fabs(c1) > kZeroCoefficient) out.Add(-c0 / c1);
        return;
    }
    double d = c1 * c1 - 4.0 * c2 * c0;
    if (std::fabs(d) < kZeroDiscriminant) d = 0.0;
    if (d > 0.0) {
        const double root = std::sqrt(d);
        out.Add((root - c1) / (2.0 * c2));
        out.Add((-c1 - root) / (2.0 * c2));
    } else if (d == 0.0) {
        out.Add(-c1 / (2.0 * c2));
    }
}

void SolveCubic(double c0, double c1, double c2, double c3, RootList& out) {
    if (std::fabs(c0) <= kZeroCoefficient) {
        // x·(c1 + c2·x + c3·x²): the quadratic's roots first, then 0 unless
        // the quadratic already produced it.
        SolveQuadratic(c1, c2, c3, out);
        if (!out.HasZero()) out.Add(0.0);
        return;
    }
    double a = c2, b = c1, c = c0;
    if (std::fabs(c3) > kZeroCoefficient) {
        a = c2 / c3;
        b = c1 / c3;
        c = c0 / c3;
    }
    // Depressed cubic t³ + p·t + q with x = t − a/3.
    const double p = (3.0 * b - a * a) / 3.0;
    const double q = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 27.0;
    const double h = q / 2.0;
    const double s = a / 3.0;
    const double delta = p * p * p / 27.0 + q * q / 4.0;

    if (std::fabs(delta) <= kZeroDiscriminant || delta == 0.0) {
        // A multiple root. The cube root is taken through pow on purpose: its
        // last bit differs from cbrt and the result is reproduced as such.
        const double m = std::pow(std::fabs(h), 1.0 / 3.0);
        const double u = -h < 0.0 ? -m : m;
        out.Add(2.0 * u - s);
        out.Add(-u - s);
    } else if (delta < 0.0) {
        // Three distinct real roots: the trigonometric form.
        const double r = std::sqrt(-p / 3.0);
        const double phi = std::atan2(std::sqrt(-delta), -h);
        const double cphi = std::cos(phi / 3.0);
        const double sphi = std::sin(phi / 3.0);
        const double k = std::sqrt(3.0);
        out.Add(2.0 * r * cphi - s);
        out.Add(-r * (cphi + k * sphi) - s);
        out.Add(-r * (cphi - k * sphi) - s);
    } else {
        const double w = std::sqrt(delta);
        out.Add(std::cbrt(w - h) + std::cbrt(-h - w) - s);
    }
}

void SolveQuartic(double c0, double c1, double c2, double c3, double c4, RootList& out) {
    if (std::fabs(c0) <= kZeroCoefficient) {
        SolveCubic(c1, c2, c3, c4, out);
        if (!out.HasZero()) out.Add(0.0);
        return;
    }
    double a = c3, b = c2, c = c1, d = c0;
    if (std::fabs(c4) > kZeroCoefficient) {
        a = c3 / c4;
        b = c2 / c4;
        c = c1 / c4;
        d = c0 / c4;
    }
    // Ferrari: any root y of the resolvent cubic splits the quartic into two
    // quadratics.
    RootList resolvent;
    SolveCubic(4.0 * b * d - a * a * d - c * c, a * c - 4.0 * d, -b, 1.0, resolvent);
    if (resolvent.count == 0) return;
    const double y = resolvent.value[0];
    const double r2 = a * a / 4.0 - b + y;
    const double shift = -a / 4.0;

    if (std::fabs(r2) <= kZeroResolvent) {
        double t = y * y - 4.0 * d;
        if (t < -kZeroResolvent) return;
        t = std::max(t, 0.0);
        const double sigma = std::sqrt(t);
        const double halves[2] = {3.0 * a * a / 4.0 - 2.0 * b + 2.0 * sigma,
                                  3.0 * a * a / 4.0 - 2.0 * b - 2.0 * sigma};
        for (double sq : halves) {
            if (sq < -kZeroResolvent) continue;
            const double root = std::sqrt(std::max(sq, 0.0));
            if (root == 0.0) {
                out.Add(shift);
            } else {
                out.Add(shift + root / 2.0);
                out.Add(shift - root / 2.0);
            }
        }
        return;
    }
    if (r2 < 0.0) return;

    const double r = std::sqrt(r2);
    const double t = (4.0 * a * b - 8.0 * c - a * a * a) / (4.0 * r);
    double d2 = 3.0 * a * a / 4.0 - r2 - 2.0 * b + t;
    double e2 = 3.0 * a * a / 4.0 - r2 - 2.0 * b - t;
    if (std::fabs(d2) <= kZeroResolvent) d2 = 0.0;
    if (std::fabs(e2) <= kZeroResolvent) e2 = 0.0;
    if (d2 >= 0.0) {
        const double dd = std::sqrt(d2);
        out.Add(shift + (r + dd) / 2.0);
        out.Add(shift + (r - dd) / 2.0);
    }
    if (e2 >= 0.0) {
        const double ee = std::sqrt(e2);
        out.Add(shift + (ee - r) / 2.0);
        out.Add(shift - (ee + r) / 2.0);
    }
}

// ---------------------------------------------------------------------------
// Interval root search of any degree.
//
// The roots of p inside [lo, hi] are found from the roots of p′: between two
// consecutive critical points p is monotone, so it has a root there exactly
// when its sign changes, and safeguarded Newton finds it. The recursion runs
// bottom-up over the chain of derivatives, from the linear one to p itself.

// Horner with the running bound of its rounding error, so that a value lost
// in that noise counts as 0 (how a multiple root shows up at a critical point).
struct Sample {
    double value;
    double slope;
    double noise;
};

Sample EvaluateWithNoise(const double* c, int degree, double x) {
    double v = c[degree], dv = 0.0, mag = std::fabs(c[degree]);
    const double ax = std::fabs(x);
    for (int i = degree - 1; i >= 0; --i) {
        dv = dv * x + v;
        v = v * x + c[i];
        mag = mag * ax + std::fabs(c[i]);
    }
    return {v, dv, 4.0 * (degree + 1) * DBL_EPSILON * mag};
}

int SignOf(const Sample& s) {
    if (std::fabs(s.value) <= s.noise) return 0;
    return s.value < 0.0 ? -1 : 1;
}

// Root of a polynomial that is monotone on [a, b] with opposite signs at the
// ends: Newton steps, replaced by bisection whenever one would leave the
// bracket or fails to halve it.
double RefineBracketed(const double* c, int degree, double a, double b, int signA) {
    double x = a + (b - a) / 2.0;
    double lastStep = b - a;
    for (int iter = 0; iter < 400; ++iter) {
        const Sample s = EvaluateWithNoise(c, degree, x);
        const int sign = SignOf(s);
        if (sign == 0) return x;
        if (sign == signA) {
            a = x;
        } else {
            b = x;
        }
        double next = x;
        bool newtonOk = false;
        if (s.slope != 0.0) {
            next = x - s.value / s.slope;
            newtonOk = next > a && next < b && std::fabs(next - x) <= lastStep / 2.0;
        }
        if (!newtonOk) next = a + (b - a) / 2.0;
        lastStep = std::fabs(next - x);
        if (next == x || next <= a || next >= b) break;
        x = next;
    }
    return x;
}

// Roots of the polynomial c (degree ≥ 1, leading coefficient non-zero) in
// [lo, hi], given the ascending critical points crit (roots of its
// derivative inside the interval). Writes ascending roots to out, which has
// room for cap values; returns their number (at most degree).
int RootsFromCritical(const double* c, int degree, double lo, double hi, const double* crit,
                      int critCount, double* out, int cap) {
    int found = 0;
    double prevX = lo;
    Sample prev = EvaluateWithNoise(c, degree, lo);
    int prevSign = SignOf(prev);
    if (prevSign == 0) out[found++] = lo;
    for (int i = 0; i <= critCount; ++i) {
        const double x = i < critCount ? crit[i] : hi;
        if (x <= prevX && i < critCount) continue;
        const Sample cur = EvaluateWithNoise(c, degree, x);
        const int sign = SignOf(cur);
        if (prevSign * sign < 0) {
            const double r = RefineBracketed(c, degree, prevX, x, prevSign);
            if (found < cap) out[found++] = r;
        }
        if (sign == 0 && x != prevX && found < cap) out[found++] = x;
        prevX = x;
        prevSign = sign;
    }
    // Rounding near a multiple root can yield a cluster of candidates; two
    // neighbours are one root when the polynomial between them is noise.
    int kept = 0;
    for (int i = 0; i < found; ++i) {
        if (kept > 0) {
            const double mid = out[kept - 1] + (out[i] - out[kept - 1]) / 2.0;
            if (SignOf(EvaluateWithNoise(c, degree, mid)) == 0 || out[i] == out[kept - 1]) {
                out[kept - 1] = mid;
                continue;
            }
        }
        out[kept++] = out[i];
    }
    // More than degree distinct roots cannot exist; any excess is noise.
    return std::min(kept, degree);
}

}  // namespace

// ---------------------------------------------------------------------------

CPolynomial::CPolynomial(int degree) {
    if (degree < 0) return;
    SetDegree(degree);
}

CPolynomial::CPolynomial(double c0, double c1) {
    const double c[] = {c0, c1};
    Assign(c, 2);
}

CPolynomial::CPolynomial(double c0, double c1, double c2) {
    const double c[] = {c0, c1, c2};
    Assign(c, 3);
}

CPolynomial::CPolynomial(double c0, double c1, double c2, double c3) {
    const double c[] = {c0, c1, c2, c3};
    Assign(c, 4);
}

CPolynomial::CPolynomial(double c0, double c1, double c2, double c3, double c4) {
    const double c[] = {c0, c1, c2, c3, c4};
    Assign(c, 5);
}

CPolynomial::CPolynomial(double c0, double c1, double c2, double c3, double c4, double c5) {
    const double c[] = {c0, c1, c2, c3, c4, c5};
    Assign(c, 6);
}

CPolynomial::CPolynomial(const std::vector<double>& coefficients) {
    if (coefficients.size() > static_cast<std::size_t>(INT32_MAX)) return;
    Assign(coefficients.data(), static_cast<int>(coefficients.size()));
}

CPolynomial::CPolynomial(const CPolynomial& other) { Assign(other.m_coefficients, other.m_count); }

CPolynomial::~CPolynomial() { std::free(m_coefficients); }

bool CPolynomial::Assign(const double* coefficients, int count) {
    if (count <= 0) {
        m_count = 0;
        return true;
    }
    if (count != m_count || m_coefficients == nullptr) {
        double* fresh = static_cast<double*>(std::malloc(sizeof(double) * count));
        if (fresh == nullptr) return false;
        std::free(m_coefficients);
        m_coefficients = fresh;
    }
    std::memmove(m_coefficients, coefficients, sizeof(double) * count);
    m_count = count;
    return true;
}

double CPolynomial::Evaluate(double x) const {
    if (m_count <= 0) return 0.0;
    double v = m_coefficients[m_count - 1];
    for (int i = m_count - 2; i >= 0; --i) v = v * x + m_coefficients[i];
    return v;
}

void CPolynomial::SetDegree(int n) {
    if (n < -1) n = -1;
    if (n == INT32_MAX) return;  // n + 1 coefficients cannot be counted
    const int count = n + 1;
    if (count <= m_count) {
        for (int i = count; i < m_count; ++i) m_coefficients[i] = 0.0;
        m_count = count;
        return;
    }
    double* fresh =
        static_cast<double*>(std::calloc(static_cast<std::size_t>(count), sizeof(double)));
    if (fresh == nullptr) return;
    if (m_count > 0) std::memcpy(fresh, m_coefficients, sizeof(double) * m_count);
    std::free(m_coefficients);
    m_coefficients = fresh;
    m_count = count;
}

int CPolynomial::Degree() const { return m_count - 1; }

CPolynomial* CPolynomial::Derivative() const {
    CPolynomial* d = new (std::nothrow) CPolynomial();
    if (d == nullptr || m_count < 2) return d;
    d->SetDegree(m_count - 2);
    if (d->m_count != m_count - 1) {
        delete d;
        return nullptr;
    }
    for (int i = 0; i + 1 < m_count; ++i) d->m_coefficients[i] = (i + 1) * m_coefficients[i + 1];
    return d;
}

void CPolynomial::Trim() {
    while (m_count > 0 && std::fabs(m_coefficients[m_count - 1]) <= kZeroCoefficient) --m_count;
}

bool CPolynomial::RealRoots(std::vector<double>& roots) {
    roots.clear();
    Trim();
    const double* c = m_coefficients;
    RootList found;
    switch (Degree()) {
        case 1:
            SolveLinear(c[0], c[1], found);
            break;
        case 2:
            SolveQuadratic(c[0], c[1], c[2], found);
            break;
        case 3:
            SolveCubic(c[0], c[1], c[2], c[3], found);
            break;
        case 4:
            SolveQuartic(c[0], c[1], c[2], c[3], c[4], found);
            break;
        default:
            return false;
    }
    if (found.count == 0) return false;
    try {
        roots.assign(found.value, found.value + found.count);
    } catch (const std::bad_alloc&) {
        roots.clear();
        return false;
    }
    return true;
}

bool CPolynomial::RealRootsIn(std::vector<double>& roots, double low, double high) const {
    roots.clear();
    if (!(low <= high)) return false;  // empty interval or NaN bounds
    int degree = m_count - 1;
    while (degree >= 0 && m_coefficients[degree] == 0.0) --degree;
    if (degree < 1) return false;  // a constant: no root, or all of them
    for (int i = 0; i <= degree; ++i)
        if (!std::isfinite(m_coefficients[i])) return false;

    // Every root lies within Cauchy's bound, so an unbounded interval can be
    // cut to it (and evaluation never meets huge arguments).
    double bound = 0.0;
    for (int i = 0; i < degree; ++i)
        bound = std::max(bound, std::fabs(m_coefficients[i] / m_coefficients[degree]));
    bound += 1.0;
    if (std::isfinite(bound)) {
        low = std::max(low, -bound);
        high = std::min(high, bound);
        if (!(low <= high)) return false;
    }

    // Scratch: the derivative chain (levels of degree 1 ... degree, each
    // scaled to a largest coefficient of 1) and two candidate buffers; a
    // level can produce a zero at each of its points and one root between
    // each pair before near-equal candidates are merged.
    const std::int64_t chain = static_cast<std::int64_t>(degree + 1) * (degree + 2) / 2;
    const std::int64_t cap = 2 * static_cast<std::int64_t>(degree) + 3;
    const std::int64_t total = chain + 2 * cap;
    if (total > INT32_MAX) return false;
    double* scratch = static_cast<double*>(std::malloc(sizeof(double) * total));
    if (scratch == nullptr) return false;
    // Level k (the k-th derivative, degree − k) starts at offset(k).
    auto offset = [degree](int k) {
        // Levels 0 … k − 1 hold degree + 1, degree, … coefficients.
        return static_cast<std::int64_t>(k) * (2 * degree + 3 - k) / 2;
    };
    double* level0 = scratch;
    std::memcpy(level0, m_coefficients, sizeof(double) * (degree + 1));
    for (int k = 1; k < degree; ++k) {
        const double* from = scratch + offset(k - 1);
        double* to = scratch + offset(k);
        const int n = degree - k;  // degree of level k
        double largest = 0.0;
        for (int i = 0; i <= n; ++i) {
            to[i] = (i + 1) * from[i + 1];
            largest = std::max(largest, std::fabs(to[i]));
        }
        if (largest > 0.0 && std::isfinite(largest))
            for (int i = 0; i <= n; ++i) to[i] /= largest;
    }

    double* crit = scratch + chain;
    double* next = crit + cap;
    int critCount = 0;  // the linear level has no critical point
    for (int k = degree - 1; k >= 0; --k) {
        const int n = degree - k;
        critCount = RootsFromCritical(scratch + offset(k), n, low, high, crit, critCount, next,
                                      static_cast<int>(cap));
        std::swap(crit, next);
    }
    bool ok = critCount > 0;
    try {
        roots.assign(crit, crit + critCount);
    } catch (const std::bad_alloc&) {
        roots.clear();
        ok = false;
    }
    std::free(scratch);
    return ok;
}

bool CPolynomial::operator==(const CPolynomial& other) const {
    if (m_count != other.m_count || m_count == 0) return false;
    for (int i = m_count - 1; i >= 0; --i)
        if (!(m_coefficients[i] == other.m_coefficients[i])) return false;
    return true;
}

bool CPolynomial::operator!=(const CPolynomial& other) const { return !(*this == other); }

CPolynomial& CPolynomial::operator=(const CPolynomial& other) {
    if (this != &other) Assign(other.m_coefficients, other.m_count);
    return *this;
}

CPolynomial& CPolynomial::operator*=(double s) {
    for (int i = 0; i < m_count; ++i) m_coefficients[i] *= s;
    return *this;
}

CPolynomial& CPolynomial::operator*=(const CPolynomial& other) {
    if (m_count == 0 || other.m_count == 0) {
        m_count = 0;
        return *this;
    }
    const std::int64_t count = static_cast<std::int64_t>(m_count) + other.m_count - 1;
    if (count > INT32_MAX) return *this;
    double* product =
        static_cast<double*>(std::calloc(static_cast<std::size_t>(count), sizeof(double)));
    if (product == nullptr) return *this;
    for (int i = 0; i < m_count; ++i)
        for (int j = 0; j < other.m_count; ++j)
            product[i + j] += m_coefficients[i] * other.m_coefficients[j];
    std::free(m_coefficients);
    m_coefficients = product;
    m_count = static_cast<int>(count);
    return *this;
}

double CPolynomial::Coefficient(int i) const {
    if (i < 0 || i >= m_count) return 0.0;
    return m_coefficients[i];
}

void CPolynomial::SetCoefficient(int i, double value) {
    if (i < 0 || i >= m_count) return;
    m_coefficients[i] = value;
}
