#pragma once

// Test helpers for the curve solvers: a curve that shows another curve only
// through its evaluation (so the generic solver defaults run on it), and an
// independent nearest-distance oracle by dense sampling.

#include <algorithm>
#include <cmath>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CTransform.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"
#include "support/TestCurves.h"

namespace solvertest {

// Forwards the domain, evaluation, seeds and breaks of a curve and nothing
// else: every solver-based operation runs the CCurve default.
class ForwardingCurve : public CCurve {
  public:
    explicit ForwardingCurve(const CCurve& inner) : m_inner(&inner) {}

    CCurve* Clone() const override { return new (std::nothrow) ForwardingCurve(*this); }
    double Start() const override { return m_inner->Start(); }
    double End() const override { return m_inner->End(); }
    double Period() const override { return m_inner->Period(); }
    long EvaluateDerivatives(double t, int count, C3Point* values) const override {
        return m_inner->EvaluateDerivatives(t, count, values);
    }
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override {
        return m_inner->EvaluateTangent(t, point, derivative);
    }
    long Evaluate(double t, C3Point& point) const override { return m_inner->Evaluate(t, point); }
    long GetSeedParameters(CRealArray& seeds, const double* from, const double* to) const override {
        return m_inner->GetSeedParameters(seeds, from, to);
    }
    long GetBreakParameters(int flag, CRealArray*& result) const override {
        return m_inner->GetBreakParameters(flag, result);
    }
    long Integrate(CRealFunction& f, double from, double to, double& result) const override {
        return m_inner->Integrate(f, from, to, result);
    }

  private:
    const CCurve* m_inner;  // not owned
};

// Q(t) = a + b t + c t^2 on [start, end], with a GetTransformed that maps
// the coefficients (so the curve can be seen along any direction).
class QuadraticCurve : public testcurves::DerivativeCurve {
  public:
    QuadraticCurve(const C3Point& a, const C3Point& b, const C3Point& c, double start, double end)
        : m_a(a), m_b(b), m_c(c), m_start(start), m_end(end) {}

    CCurve* Clone() const override { return new (std::nothrow) QuadraticCurve(*this); }
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    double Period() const override { return 0.0; }
    long EvaluateDerivatives(double t, int count, C3Point* values) const override {
        values[0] = m_a + m_b * t + m_c * (t * t);
        if (count >= 1) values[1] = m_b + m_c * (2 * t);
        if (count >= 2) values[2] = m_c * 2.0;
        for (int k = 3; k <= count; ++k) values[k] = C3Point();
        return GEO_OK;
    }
    long GetTransformed(CTransform& transform, CCurve*& result) const override {
        QuadraticCurve* copy = new (std::nothrow) QuadraticCurve(*this);
        if (!copy) return GEO_NO_MEMORY;
        transform.ApplyToPoint(m_a, copy->m_a);
        transform.ApplyToVector(m_b, copy->m_b);
        transform.ApplyToVector(m_c, copy->m_c);
        result = copy;
        return GEO_OK;
    }

  private:
    C3Point m_a, m_b, m_c;
    double m_start, m_end;
};

// The smallest distance from q to the curve: the best of `samples` equal
// parameter steps, refined by a ternary search around it.
inline double NearestBySampling(const CCurve& curve, const C3Point& q, int samples) {
    const double a = curve.Start();
    const double b = curve.End();
    const double h = (b - a) / samples;
    auto distance = [&](double t) {
        C3Point p;
        curve.Evaluate(t, p);
        const C3Point d = p - q;
        return std::sqrt(d.Dot(d));
    };
    double bestT = a;
    double best = distance(a);
    for (int i = 1; i <= samples; ++i) {
        const double t = a + i * h;
        const double d = distance(t);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    double lo = std::max(a, bestT - h);
    double hi = std::min(b, bestT + h);
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3;
        const double m2 = hi - (hi - lo) / 3;
        if (distance(m1) < distance(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return std::min(best, distance((lo + hi) / 2));
}

}  // namespace solvertest
