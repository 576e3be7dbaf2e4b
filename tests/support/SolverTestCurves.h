#pragma once

// Test helpers for the curve solvers: a curve that shows another curve only
// through its evaluation (so the generic solver defaults run on it), and an
// independent nearest-distance oracle by dense sampling.

#include <algorithm>
#include <cmath>
#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"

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
