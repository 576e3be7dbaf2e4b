#pragma once

// Curves for the NURBS tests, built from Cartesian control points, optional
// weights and stored knots, plus the same curve handed to the long-double
// oracle (periodic curves unrolled over several periods).
#include <memory>
#include <vector>

#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/NurbsOracle.h"

namespace nurbstest {

struct CurveDef {
    int degree;
    std::vector<double> stored;  // one period of knots
    double span;
    std::vector<C3Point> points;  // Cartesian
    std::vector<double> weights;  // empty: non-rational
};

// A cubic over seven points on uneven knots (the periodic form with a double
// knot), shared by the tests that reshape a curve and those that rebuild one.
inline CurveDef Cubic(bool periodic, bool rational) {
    CurveDef s;
    s.degree = 3;
    s.stored = periodic ? std::vector<double>{0, 1, 1.5, 3, 4, 4, 5.5}
                        : std::vector<double>{0, 0, 0, 0, 1, 1.5, 3};
    s.span = periodic ? 7 : 4;
    s.points = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 0}, {6, 0, -1}, {7, 2, 0}, {5, 4, 2}};
    if (rational) s.weights = {1, 0.5, 2, 1.5, 0.7, 1, 2.5};
    return s;
}

inline std::unique_ptr<CNURBS> Build(const CurveDef& s, long* statusOut = nullptr) {
    long status = 0;
    CKnots* knots = new CKnots(1, static_cast<int>(s.stored.size()), status);
    knots->SetDegree(s.degree);  // unchecked here: validation is under test
    for (size_t i = 0; i < s.stored.size(); ++i) (*knots)[static_cast<int>(i)] = s.stored[i];
    knots->SetSpan(s.span);
    CControlPoints* points = new CControlPoints(static_cast<int>(s.points.size()), status);
    CRealArray* weights = s.weights.empty() ? nullptr : new CRealArray();
    for (size_t i = 0; i < s.points.size(); ++i) {
        const double w = s.weights.empty() ? 1.0 : s.weights[i];
        (*points)[static_cast<int>(i)] = s.points[i] * w;
        if (weights) weights->Add(w);
    }
    auto curve = std::make_unique<CNURBS>(knots, points, weights, status);
    if (statusOut) *statusOut = status;
    return curve;
}

inline oracle::Spline Oracle(const CNURBS& c, const CurveDef& s) {
    oracle::Spline o;
    o.degree = s.degree;
    const int n = static_cast<int>(s.points.size());
    const bool periodic = c.Period() > 0;
    const int before = periodic ? 3 * n + s.degree : 0;  // unrolled periods each side
    const int count = periodic ? 7 * n + 2 * s.degree : n;
    for (int i = 0; i < count + s.degree + 1; ++i) o.knots.push_back(c.Knots()->Knot(i - before));
    for (int i = 0; i < count; ++i) {
        const int j = ((i - before) % n + n) % n;
        o.points.push_back({s.points[j].x, s.points[j].y, s.points[j].z});
        if (!s.weights.empty()) o.weights.push_back(s.weights[j]);
    }
    return o;
}

}  // namespace nurbstest
