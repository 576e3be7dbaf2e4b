#pragma once

// Test-only builders of chains of curves (polylines, paths, composite
// squares) and a coordinate-wise point comparison, shared by the path,
// composite and curve-pair tests.

#include <gtest/gtest.h>

#include <initializer_list>

#include "geo/base/C3Point.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPath.h"
#include "geo/curves/CPolyLine.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace curvechains {

// A new polyline through the vertices (owned by the caller).
inline CPolyLine* NewPolyline(std::initializer_list<C3Point> vertices) {
    CPolyLine* polyline = new CPolyLine();
    for (const C3Point& v : vertices) polyline->Add(v);
    return polyline;
}

// The composite of every curve of the path, finished first.
inline CCompositeCurve Compose(CPath& path) {
    path.Finish(1e-9);
    long status = -7;
    CCompositeCurve composite(path, path.Size() - 1, status);
    EXPECT_EQ(status, GEO_OK);
    return composite;
}

// A closed axis-aligned square of four segments, counter-clockwise from its
// lower left corner.
inline CCompositeCurve Square(double x0, double y0, double side) {
    CPath path;
    const C3Point p[5] = {{x0, y0, 0},
                          {x0 + side, y0, 0},
                          {x0 + side, y0 + side, 0},
                          {x0, y0 + side, 0},
                          {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) path.Add(new CLine(p[i], p[i + 1]));
    return Compose(path);
}

// A new cubic Bezier curve on [0, 1] as a (non-rational) NURBS, owned by
// the caller.
inline CNURBS* NewCubic(const C3Point& p0, const C3Point& p1, const C3Point& p2,
                        const C3Point& p3) {
    long status = 0;
    CRealArray values;
    for (double v : {0.0, 0.0, 0.0, 0.0, 1.0}) values.Add(v);
    CKnots* knots = new CKnots(values, 3, status);
    EXPECT_EQ(status, GEO_OK);
    CControlPoints* points = new CControlPoints(4, status);
    EXPECT_EQ(status, GEO_OK);
    const C3Point p[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) points->Set(i, p[i]);
    CNURBS* curve = new CNURBS(knots, points, nullptr, status);
    EXPECT_EQ(status, GEO_OK);
    return curve;
}

// Every reported intersection pair names one point on both curves.
inline void ExpectPairsMeet(CCurve& a, CCurve& b, const CRealArray& pa, const CRealArray& pb,
                            double tolerance) {
    ASSERT_EQ(pa.Size(), pb.Size());
    for (int i = 0; i < pa.Size(); ++i) {
        C3Point p, q;
        ASSERT_EQ(a.Evaluate(pa[i], p), GEO_OK);
        ASSERT_EQ(b.Evaluate(pb[i], q), GEO_OK);
        EXPECT_LE(p.DistanceTo(q), tolerance) << i;
    }
}

inline void ExpectNear(const C3Point& a, const C3Point& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace curvechains
