#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geo/base/CAugmentedArray.h"
#include "geo/base/CBandedArray.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/FreeformTolerances.h"

using namespace freeform;

namespace {

constexpr int kInterpolationDegree = 3;  // the highest degree interpolation builds

// The collocation matrix of one fit: banded, or banded with a border of d
// rows and columns for a periodic (wrapping) system.
class Collocation {
  public:
    Collocation(int order, int d, bool periodic, long& status) {
        const int border = periodic ? std::min(d, order) : 0;
        m_banded.reset(new (std::nothrow) CBandedArray(order - border, d, status));
        if (!m_banded) status = GEO_NO_MEMORY;
        if (status != GEO_OK || !periodic) return;
        m_augmented.reset(new (std::nothrow) CAugmentedArray(m_banded.get(), border, status));
        if (!m_augmented) status = GEO_NO_MEMORY;
    }
    CRealSqArray& Matrix() {
        if (m_augmented) return *m_augmented;
        return *m_banded;
    }

  private:
    std::unique_ptr<CBandedArray> m_banded;
    std::unique_ptr<CAugmentedArray> m_augmented;
};

// Adds row `row` of basis values at t (columns wrapped for a periodic
// system); columns outside [first, last] of an open system are known
// control points, moved to the right-hand side.
long AddRow(const CKnots& knots, double t, int row, int first, int last, bool periodic,
            CRealSqArray& A, C3Point& rhs, double& rhsW, const CPointArray& known,
            const CRealArray* knownW) {
    int span = 0;
    long status = knots.FindSpan(t, span);
    double N[CKnots::kMaxOrder];
    if (status == GEO_OK) status = knots.BasisFunctions(span, t, N, nullptr, nullptr);
    if (status != GEO_OK) return status;
    const int d = knots.Degree(), n = knots.Count();
    for (int k = 0; k <= d; ++k) {
        int j = span - d + k;
        if (periodic) j = ((j % n) + n) % n;
        if (j >= first && j <= last) {
            A.At(row, j - first) += N[k];
        } else if (j >= 0 && j < known.Size()) {
            rhs -= known[j] * N[k];
            if (knownW) rhsW -= (*knownW)[j] * N[k];
        }
    }
    return GEO_OK;
}

}  // namespace

// Control points first ... last (the others stay as given in points and
// weights) so that the spline on knots interpolates the source's homogeneous
// values at the Greville abscissae of those indices. Weights are solved for
// only when given (a rational source).
static long Refit(const CKnots& knots, const CCurve& source, int first, int last,
                  CPointArray& points, CRealArray* weights) {
    const int m = last - first + 1;
    if (m <= 0) return GEO_OK;
    const int d = knots.Degree();
    const bool periodic = !knots.IsClamped() && first == 0 && last == knots.Count() - 1;
    long status = GEO_OK, pointsStatus = GEO_OK, weightsStatus = GEO_OK;
    Collocation system(m, d, periodic, status);
    CPointArray rhs(m, pointsStatus);
    CRealArray rhsW(weights ? m : 0, weightsStatus);
    if (status == GEO_OK) status = pointsStatus != GEO_OK ? pointsStatus : weightsStatus;
    if (status != GEO_OK) return status;
    for (int r = 0; r < m && status == GEO_OK; ++r) {
        const int i = first + r;
        double xi = 0.0;
        for (int j = 1; j <= d; ++j) xi += knots.Knot(i + j);
        xi /= d;
        C3Point value;
        double w = 1.0;
        status = source.EvaluateRational(xi, value, w);
        if (!weights && status == GEO_OK) value = value / w;
        double scratch = weights ? w : 0.0;
        if (status == GEO_OK)
            status = AddRow(knots, xi, r, first, last, periodic, system.Matrix(), value, scratch,
                            points, weights);
        rhs[r] = value;
        if (weights) rhsW[r] = scratch;
    }
    if (status == GEO_OK) status = system.Matrix().Factor();
    if (status == GEO_OK) status = system.Matrix().Solve(rhs);
    if (status == GEO_OK && weights) status = system.Matrix().Solve(rhsW);
    for (int r = 0; r < m && status == GEO_OK; ++r) {
        points[first + r] = rhs[r];
        if (weights) (*weights)[first + r] = rhsW[r];
    }
    return status;
}

// Open cubic interpolation: end points interpolated by unit rows, interior
// rows the basis values at the parameters.
static long SolveOpenCubic(const CKnots& knots, const CRealArray& u, CPointArray& points) {
    const int m = points.Size();
    long status = GEO_OK;
    CBandedArray A(m, knots.Degree(), status);
    if (status != GEO_OK) return status;
    A.At(0, 0) = 1.0;
    A.At(m - 1, m - 1) = 1.0;
    CPointArray none;
    for (int i = 1; i < m - 1 && status == GEO_OK; ++i) {
        C3Point unused;
        double unusedW = 0;
        status = AddRow(knots, u[i], i, 0, m - 1, false, A, unused, unusedW, none, nullptr);
    }
    if (status == GEO_OK) status = A.Factor();
    if (status == GEO_OK) status = A.Solve(points);
    return status;
}

// Closed cubic: one period of n = m − 1 points; row i is the curve at
// knot(i + 2), where the basis functions i, i + 1, i + 2 are non-zero.
static long SolveClosedCubic(const CKnots& knots, CPointArray& points) {
    const int n = points.Size();
    long status = GEO_OK, rhsStatus = GEO_OK;
    Collocation system(n, knots.Degree(), true, status);
    CPointArray rhs(n, rhsStatus);
    if (status == GEO_OK) status = rhsStatus;
    if (status != GEO_OK) return status;
    CPointArray none;
    for (int i = 0; i < n && status == GEO_OK; ++i) {
        C3Point unused;
        double unusedW = 0;
        status = AddRow(knots, knots.Knot(i + 2), i, 0, n - 1, true, system.Matrix(), unused,
                        unusedW, none, nullptr);
        rhs[i] = points[(i + 2) % n];
    }
    if (status == GEO_OK) status = system.Matrix().Factor();
    if (status == GEO_OK) status = system.Matrix().Solve(rhs);
    if (status == GEO_OK) points = rhs;
    return status;
}

CNURBS::CNURBS(const CPointArray& points, const CRealArray& params, bool closed, long& status) {
    status = Interpolate(points, params, closed);
    if (status != GEO_OK) Release();
}

long CNURBS::Interpolate(const CPointArray& points, const CRealArray& u, bool closed) {
    const int m = points.Size();
    if (m < 2 || u.Size() != m) return GEO_OUT_OF_RANGE;
    const int d = std::min(kInterpolationDegree, m - 1);
    if (closed && d < kInterpolationDegree) return GEO_OUT_OF_RANGE;
    long status = GEO_OK;
    std::unique_ptr<CKnots> knots(new (std::nothrow) CKnots(u, d, status));
    if (!knots) return GEO_NO_MEMORY;
    if (status != GEO_OK) return status;
    CPointArray solved(points, status);
    if (status != GEO_OK) return status;
    if (closed) {
        solved.RemoveAt(m - 1, 1);
        status = SolveClosedCubic(*knots, solved);
    } else {
        status = knots->Insert(u[0], 0, d);  // clamp the start
        if (status == GEO_OK && d == 3) {
            knots->Remove(m + 1, 1);
            knots->Remove(4, 1);
            status = SolveOpenCubic(*knots, u, solved);
        } else if (status == GEO_OK && d == 2) {
            // A single quadratic piece over [u0, u2]: u1 is not a knot (the
            // clamped vector has three stored knots for three points).
            knots->Remove(3, 1);
            const double tau = (u[1] - u[0]) / (u[2] - u[0]);
            const double a = 1.0 - tau;
            solved[1] = (points[1] - points[2] * (tau * tau) - points[0] * (a * a)) / (2 * tau * a);
        }
    }
    if (status != GEO_OK) return status;
    CControlPoints* control = new (std::nothrow) CControlPoints(solved, status);
    if (!control) return GEO_NO_MEMORY;
    if (status != GEO_OK) {
        delete control;
        return status;
    }
    return Adopt(knots.release(), control, nullptr);
}

// A new curve on knots with the source refitted at the Greville abscissae,
// in homogeneous form when the source is rational. Exact (up to rounding)
// when the source lies in the new spline space: a higher degree, or the
// source's own knots raised to multiplicity d.
long CNURBS::RefitFrom(const CCurve& source, CKnots* knots) {
    std::unique_ptr<CKnots> owned(knots);
    const int n = knots->Count();
    long status = GEO_OK, weightsStatus = GEO_OK;
    std::unique_ptr<CControlPoints> points(new (std::nothrow) CControlPoints(n, status));
    std::unique_ptr<CRealArray> weights(
        source.Rational() ? new (std::nothrow) CRealArray(n, weightsStatus) : nullptr);
    if (!points || (source.Rational() && !weights)) return GEO_NO_MEMORY;
    if (status == GEO_OK) status = weightsStatus;
    if (status == GEO_OK) status = Refit(*knots, source, 0, n - 1, *points, weights.get());
    if (status != GEO_OK) return status;
    return Adopt(owned.release(), points.release(), weights.release());
}

CNURBS::CNURBS(const CNURBS& other, int degree, long& status) : CCurve(other) {
    status = GEO_OUT_OF_RANGE;
    if (degree < 1 || degree > CKnots::kMaxDegree || !other.m_knots) return;
    if (degree == other.Degree()) {
        status = CopyFrom(other);
        return;
    }
    CKnots* knots = new (std::nothrow) CKnots(*other.m_knots, degree, status);
    if (!knots) status = GEO_NO_MEMORY;
    if (status == GEO_OK)
        status = RefitFrom(other, knots);
    else
        delete knots;
    if (status == GEO_OK) {
        m_start = other.m_start;
        m_end = other.m_end;
    }
    if (status != GEO_OK) Release();
}

CNURBS::CNURBS(const CNURBS& other, BezierFormTag, long& status) : CCurve(other) {
    status = GEO_OUT_OF_RANGE;
    if (!other.m_knots) return;
    CKnots* knots = new (std::nothrow) CKnots();
    status = knots ? knots->SetBezier(*other.m_knots) : GEO_NO_MEMORY;
    if (status == GEO_OK)
        status = RefitFrom(other, knots);
    else
        delete knots;
    if (status != GEO_OK) Release();
}

// Cubic approximation on the source's flattening knots: the end points and
// end tangents reproduced exactly (open knots), the rest refitted.
CNURBS::CNURBS(const CCurve& curve, double tolerance, long& status) {
    status = Approximation(curve, tolerance);
    if (status != GEO_OK) Release();
}

long CNURBS::Approximation(const CCurve& curve, double tolerance) {
    if (!curve.Bounded()) return GEO_OUT_OF_RANGE;
    CKnots* raw = nullptr;
    long status = curve.GetFlatteningParameters(tolerance, raw);
    std::unique_ptr<CKnots> knots(raw);
    if (status != GEO_OK) return status;
    if (!knots || knots->Validate() != GEO_OK) return GEO_INVALID_DATA;
    const int n = knots->Count();
    if (!knots->IsClamped()) return RefitFrom(curve, knots.release());
    if (n < 4 || knots->Degree() != kInterpolationDegree) return GEO_INVALID_DATA;
    std::unique_ptr<CControlPoints> points(new (std::nothrow) CControlPoints(n, status));
    if (!points) return GEO_NO_MEMORY;
    C3Point p0, d0, p1, d1;
    if (status == GEO_OK) status = curve.EvaluateTangent(curve.Start(), p0, d0);
    if (status == GEO_OK) status = curve.EvaluateTangent(curve.End(), p1, d1);
    if (status != GEO_OK) return status;
    (*points)[0] = p0;
    (*points)[1] = p0 + d0 * ((knots->Knot(4) - curve.Start()) / 3);
    (*points)[n - 1] = p1;
    (*points)[n - 2] = p1 + d1 * ((knots->Knot(n - 1) - curve.End()) / 3);
    if (n > 4) status = Refit(*knots, curve, 2, n - 3, *points, nullptr);
    if (status != GEO_OK) return status;
    return Adopt(knots.release(), points.release(), nullptr);
}
