#pragma once

// Test-only curves and sinks for exercising the generic curve algorithms:
// curves whose geometry has closed forms (circles, polynomials) and a sink
// that records everything a linearization sends.

#include <cmath>
#include <new>
#include <vector>

#include "geo/base/C3Point.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CLinearizeSink.h"

namespace testcurves {

constexpr double kPi = 3.14159265358979323846;

// The exact distance: C3Point::Length reads lengths below about 3e-8 as 0,
// too coarse for checks at rounding level.
inline double Gap(const C3Point& a, const C3Point& b) {
    const C3Point d = a - b;
    return std::sqrt(d.Dot(d));
}

// A test curve defined by its derivatives alone: point and tangent are read
// from EvaluateDerivatives, so a subclass states its geometry once.
class DerivativeCurve : public CCurve {
  public:
    using CCurve::CCurve;

    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override {
        C3Point v[2];
        const long status = EvaluateDerivatives(t, 1, v);
        if (status != GEO_OK) return status;
        point = v[0];
        derivative = v[1];
        return GEO_OK;
    }
    long Evaluate(double t, C3Point& point) const override {
        C3Point v[1];
        const long status = EvaluateDerivatives(t, 0, v);
        if (status == GEO_OK) point = v[0];
        return status;
    }
};

// A circle of radius r about a centre in the xy plane, angle parameter over
// [start, end]: Q(t) = c + r (cos t, sign sin t, 0). sign -1 runs clockwise.
// With strictDomain set, evaluation outside [start, end] fails with GEO_OUT_OF_RANGE (as
// some library curves do). Period 2 pi when periodic is set.
class TestCircle : public DerivativeCurve {
  public:
    TestCircle(double radius, double start, double end, double sign = 1.0, bool periodic = false,
               bool strictDomain = false)
        : m_radius(radius),
          m_start(start),
          m_end(end),
          m_sign(sign),
          m_periodic(periodic),
          m_strict(strictDomain) {}

    // The unit circle on [0, 1], its base part (user data) read from bytes.
    explicit TestCircle(unsigned char*& cursor)
        : DerivativeCurve(cursor),
          m_radius(1.0),
          m_start(0.0),
          m_end(1.0),
          m_sign(1.0),
          m_periodic(false),
          m_strict(false) {}

    C3Point m_centre;  // centre of the circle

    CCurve* Clone() const override { return new (std::nothrow) TestCircle(*this); }
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    double Period() const override { return m_periodic ? 2 * kPi : 0.0; }
    long EvaluateDerivatives(double t, int count, C3Point* values) const override {
        if (m_strict && (t < m_start || t > m_end)) return GEO_OUT_OF_RANGE;
        const double c = std::cos(t);
        const double s = std::sin(t);
        // k-th derivative of (cos, sin) is a rotation by k quarter turns.
        for (int k = 0; k <= count; ++k) {
            const double ck[4] = {c, -s, -c, s};
            const double sk[4] = {s, c, -s, -c};
            values[k] = C3Point(m_radius * ck[k % 4], m_sign * m_radius * sk[k % 4], 0.0);
        }
        values[0] += m_centre;
        return GEO_OK;
    }

  private:
    double m_radius;
    double m_start;
    double m_end;
    double m_sign;
    bool m_periodic;
    bool m_strict;
};

// A circle of radius r about centre, counter-clockwise (sign 1) or clockwise
// (sign -1), periodic over one turn.
inline TestCircle PeriodicCircle(double r, const C3Point& centre, double sign) {
    TestCircle circle(r, 0.0, 2 * kPi, sign, true);
    circle.m_centre = centre;
    return circle;
}

// A polynomial curve on [start, end]: each coordinate is a polynomial in t
// with coefficients given lowest degree first.
class TestPolynomialCurve : public DerivativeCurve {
  public:
    TestPolynomialCurve(std::vector<double> x, std::vector<double> y, std::vector<double> z,
                        double start = 0.0, double end = 1.0)
        : m_coef{x, y, z}, m_start(start), m_end(end) {}

    CCurve* Clone() const override { return new (std::nothrow) TestPolynomialCurve(*this); }
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    double Period() const override { return 0.0; }
    long EvaluateDerivatives(double t, int count, C3Point* values) const override {
        for (int k = 0; k <= count; ++k) {
            double c[3];
            for (int axis = 0; axis < 3; ++axis) c[axis] = Derivative(m_coef[axis], k, t);
            values[k] = C3Point(c[0], c[1], c[2]);
        }
        return GEO_OK;
    }

    // k-th derivative of sum c_i t^i at t.
    static double Derivative(const std::vector<double>& c, int k, double t) {
        double sum = 0.0;
        for (size_t i = static_cast<size_t>(k); i < c.size(); ++i) {
            double factor = 1.0;
            for (size_t j = i; j > i - static_cast<size_t>(k); --j)
                factor *= static_cast<double>(j);
            sum += factor * c[i] * std::pow(t, static_cast<double>(i - k));
        }
        return sum;
    }

  private:
    std::vector<double> m_coef[3];
    double m_start;
    double m_end;
};

// Records every call a linearization makes, in order.
class RecordingSink : public CLinearizeSink {
  public:
    enum Kind { kPoint, kMove, kRay };
    struct Entry {
        Kind kind;       // which entry was called
        C3Point point;   // the point, or the ray's origin
        C3Point vector;  // the ray's direction (rays only)
        double t;        // the parameter (points and moves)
    };

    explicit RecordingSink(int skipFirst = 0) : m_skipFirst(skipFirst) {}

    int SkipFirstPoint() override { return m_skipFirst; }
    long AddPoint(const C3Point& point, double t) override {
        return Record({kPoint, point, C3Point(), t});
    }
    long MoveTo(const C3Point& point, double t) override {
        return Record({kMove, point, C3Point(), t});
    }
    long AddRayPoint(const C3Point& origin, const C3Point& direction) override {
        return Record({kRay, origin, direction, 0.0});
    }

    std::vector<Entry> entries;  // everything received
    int failAfter = -1;          // when >= 0, calls past this many answer 7

  private:
    long Record(const Entry& e) {
        if (failAfter >= 0 && static_cast<int>(entries.size()) >= failAfter) return 7;
        entries.push_back(e);
        return GEO_OK;
    }
    int m_skipFirst;
};

}  // namespace testcurves
