/*
 * Tests a curve viewed through a map of space, and a curve reparameterised through a real
 * function. The transformed curve must report null inputs through its status argument and match
 * finite differences under an affine map. Under a non-affine map it must evaluate points only. The
 * mapped curve must follow the chain rule for first derivatives and own a separate mapping in each
 * clone.
 */
#include "geo/curves/CTransformedCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CRealFunction.h"
#include "geo/curves/CMappedCurve.h"
#include "support/CurveChains.h"
#include "support/TestCurves.h"

using curvechains::ExpectNear;
using testcurves::TestCircle;
using testcurves::TestPolynomialCurve;

namespace {

// A map of space that is not affine: maps points, not vectors.
class Bend : public CTransform {
  public:
    // Adds x² to y, so straight lines bend and no single matrix can carry tangent vectors.
    long ApplyToPoint(const C3Point& in, C3Point& out) const override {
        out = C3Point(in.x, in.y + in.x * in.x, in.z);
        return GEO_OK;
    }
};

// u -> u^2 on [0, 2].
class Square : public CRealFunction {
  public:
    Square() : CRealFunction(0.0, 2.0) {}
    // Returns a heap copy, or null when allocation fails, so a cloned mapped curve can hold a
    // mapping of its own.
    CRealFunction* Clone() const override { return new (std::nothrow) Square(*this); }
    long EvaluateDerivative(double u, double& value, double& derivative) const override {
        value = u * u;
        derivative = 2 * u;
        return GEO_OK;
    }
    long EvaluateValue(double u, double& value) const override {
        value = u * u;
        return GEO_OK;
    }
};

// A shear, a scale and a turn out of the plane, with a translation.
CAffine Skew() {
    // The off-diagonal entries make the linear part neither diagonal nor orthogonal, so a tangent
    // mapped wrongly as a point or by the wrong matrix would show up in the checks.
    const double m[9] = {1.5, 0.5, 0, 0, 2, 0.3, 0.2, 0, 1};
    return CAffine(m, C3Point(4, -1, 2));
}

}  // namespace

TEST(CTransformedCurve, NullCurveOrTransformIsRefused) {
    CAffine identity;
    TestCircle circle(1.0, 0.0, 1.0);
    long status = 0;
    // A null curve is reported as GEO_OUT_OF_RANGE through status; later calls are refused, and
    // Start() falls back to 0.
    CTransformedCurve noCurve(nullptr, &identity, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
    EXPECT_EQ(noCurve.GetCurve(), nullptr);
    C3Point p, d;
    EXPECT_EQ(noCurve.Evaluate(0.0, p), GEO_OUT_OF_RANGE);
    EXPECT_EQ(noCurve.EvaluateTangent(0.0, p, d), GEO_OUT_OF_RANGE);
    EXPECT_EQ(noCurve.Start(), 0.0);
    CTransformedCurve noTransform(&circle, nullptr, status);
    EXPECT_EQ(status, GEO_OUT_OF_RANGE);
    EXPECT_EQ(noTransform.Evaluate(0.0, p), GEO_OUT_OF_RANGE);
}

TEST(CTransformedCurve, DerivativesMatchFiniteDifferences) {
    TestPolynomialCurve cubic({0, 1, 0, 2}, {1, -1, 3}, {0, 0.5, 0, -1}, -1.0, 2.0);
    const CAffine skew = Skew();
    // status starts at -7, so the assertion proves the constructor actually writes GEO_OK.
    long status = -7;
    CTransformedCurve curve(&cubic, &skew, status);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_EQ(curve.Type(), TYPE_TRANSFORMED);
    EXPECT_EQ(curve.Start(), -1.0);
    EXPECT_EQ(curve.End(), 2.0);
    // Central differences with step 1e-4: first derivative (f(t+h) - f(t-h)) / 2h, second (f(t+h)
    // - 2f(t) + f(t-h)) / h², with tolerances 1e-6 and 1e-5 for truncation and rounding.
    const double h = 1e-4;
    for (double t : {-0.7, 0.0, 0.4, 1.9}) {
        C3Point d[3];
        ASSERT_EQ(curve.EvaluateDerivatives(t, 2, d), GEO_OK);
        C3Point base, image, minus, plus;
        cubic.Evaluate(t, base);
        skew.ApplyToPoint(base, image);
        // The point must equal the affine image of the base point exactly, not just nearly.
        EXPECT_EQ(d[0] == image, 1);
        curve.Evaluate(t - h, minus);
        curve.Evaluate(t + h, plus);
        ExpectNear(d[1], (plus - minus) / (2 * h), 1e-6);
        ExpectNear(d[2], (plus - d[0] * 2 + minus) / (h * h), 1e-5);
        C3Point p, v;
        ASSERT_EQ(curve.EvaluateTangent(t, p, v), GEO_OK);
        EXPECT_EQ(p == d[0], 1);
        EXPECT_EQ(v == d[1], 1);
    }
    // Curvature (and so the solvers' frames) is available.
    C3Point p;
    C3Vector tangent;
    double curvature = 0.0;
    EXPECT_EQ(curve.EvaluateCurvature(0.5, p, tangent, curvature, nullptr, nullptr), GEO_OK);

    CCurve* clone = curve.Clone();
    ASSERT_NE(clone, nullptr);
    C3Point q;
    clone->Evaluate(0.4, q);
    curve.Evaluate(0.4, p);
    EXPECT_EQ(p == q, 1);
    delete clone;
}

TEST(CTransformedCurve, ANonAffineTransformMapsPointsOnly) {
    TestCircle circle(2.0, 0.0, 3.0);
    Bend bend;
    long status = -7;
    // At t = 0 the result (2,4,0) is the bend of base point (2,0,0): y becomes 0 + 2² = 4.
    CTransformedCurve curve(&circle, &bend, status);
    ASSERT_EQ(status, GEO_OK);
    C3Point p;
    ASSERT_EQ(curve.Evaluate(0.0, p), GEO_OK);
    EXPECT_EQ(p == C3Point(2, 4, 0), 1);
    C3Point d[2];
    // Points evaluate under this map, but derivative and tangent requests return
    // GEO_NOT_SUPPORTED.
    EXPECT_EQ(curve.EvaluateDerivatives(0.0, 1, d), GEO_NOT_SUPPORTED);
    C3Point v;
    EXPECT_EQ(curve.EvaluateTangent(0.0, p, v), GEO_NOT_SUPPORTED);
}

TEST(CMappedCurve, ReparameterisesThroughTheMapping) {
    TestCircle circle(1.0, 0.0, 4.0);
    // The domain comes from the mapping, [0, 2], not from the circle.
    CMappedCurve mapped(&circle, new Square());
    EXPECT_EQ(mapped.Type(), TYPE_MAPPED);
    EXPECT_EQ(mapped.Start(), 0.0);
    EXPECT_EQ(mapped.End(), 2.0);
    for (double u : {0.0, 0.5, 1.3, 2.0}) {
        C3Point p, d;
        ASSERT_EQ(mapped.EvaluateTangent(u, p, d), GEO_OK);
        // Parameter u reaches the circle as u²; for u = 1.3 that is 1.69, so the point is (cos
        // 1.69, sin 1.69, 0).
        ExpectNear(p, C3Point(std::cos(u * u), std::sin(u * u), 0), 1e-15);
        // Chain rule: d/du circle(u^2) = 2u circle'(u^2).
        ExpectNear(d, C3Point(-std::sin(u * u), std::cos(u * u), 0) * (2 * u), 1e-14);
    }
    C3Point values[3];
    // Order-2 derivatives are refused even though first derivatives work.
    EXPECT_EQ(mapped.EvaluateDerivatives(1.0, 2, values), GEO_NOT_SUPPORTED);

    CCurve* clone = mapped.Clone();  // owns a mapping of its own
    ASSERT_NE(clone, nullptr);
    C3Point p;
    ASSERT_EQ(clone->Evaluate(1.5, p), GEO_OK);
    // u = 1.5 maps to 1.5² = 2.25 on the circle.
    ExpectNear(p, C3Point(std::cos(2.25), std::sin(2.25), 0), 1e-15);
    delete clone;

    // With both pointers null, evaluation is refused and End() falls back to 0.
    CMappedCurve empty(nullptr, nullptr);
    EXPECT_EQ(empty.Evaluate(0.0, p), GEO_OUT_OF_RANGE);
    EXPECT_EQ(empty.End(), 0.0);
}
