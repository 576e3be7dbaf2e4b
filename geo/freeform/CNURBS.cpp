/*
 * Builds, copies, validates and edits a NURBS curve that owns a knot vector, homogeneous control
 * points and optional weights, all held by pointer. The constructors that take parts or a source
 * curve go through Adopt or CopyFrom, and these call Release on failure, so a failed build leaves
 * null pointers and a zero domain. Validate checks counts, knots, weights and finite points, then
 * derives the domain, period and planar flag. The Cartesian accessors divide each stored point by
 * its weight, the setters multiply by it, and edits invalidate the evaluation cache.
 */
#include "geo/freeform/CNURBS.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "geo/base/C3Vector.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CExtents.h"
#include "geo/base/CRealArray.h"
#include "geo/base/CRealFunction.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/FreeformTolerances.h"
#include "geo/freeform/NurbsKernel.h"

using namespace freeform;

CNURBS::CNURBS() = default;

CNURBS::CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, long& status) {
    status = Adopt(knots, points, weights);
}

CNURBS::CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, double start, double end,
               double period, long& status) {
    status = Adopt(knots, points, weights);
    if (status != GEO_OK) return;
    m_start = start;
    m_end = end;
    m_period = period;
}

// The parts are built but not validated. A failure at either step is undone by Release, which
// leaves null pointers.
CNURBS::CNURBS(int degree, int count, long& status) {
    status = GEO_OK;
    m_knots = new (std::nothrow) CKnots(degree, count, status);
    if (!m_knots) status = GEO_NO_MEMORY;
    if (status == GEO_OK) {
        m_points = new (std::nothrow) CControlPoints(count, status);
        if (!m_points) status = GEO_NO_MEMORY;
    }
    if (status != GEO_OK) Release();
}

CNURBS::CNURBS(const CNURBS& other, long& status) : CCurve(other) { status = CopyFrom(other); }

CNURBS::~CNURBS() {
    Release();
    delete m_cache;
}

// Release deletes the parts and then nulls them through Reset. Reset alone only nulls them,
// leaving ownership with whoever else holds the pointers.
void CNURBS::Release() {
    delete m_knots;
    delete m_points;
    delete m_weights;
    Reset();
}

void CNURBS::Reset() {
    InvalidateCache();
    m_knots = nullptr;
    m_points = nullptr;
    m_weights = nullptr;
    m_start = m_end = m_period = 0.0;
    m_planar = 1;
}

// Ownership passes to this curve before any check, so rejected parts are deleted here and the
// caller must not use them after a failure.
long CNURBS::Adopt(CKnots* knots, CControlPoints* points, CRealArray* weights) {
    m_knots = knots;
    m_points = points;
    m_weights = weights;
    long status = (knots && points) ? Validate() : GEO_OUT_OF_RANGE;
    if (status != GEO_OK) Release();
    return status;
}

// Each deep copy runs only if the previous one succeeded. The knot copy is checked by comparing
// counts, because its constructor takes no status.
long CNURBS::CopyFrom(const CNURBS& other) {
    long status = GEO_OK;
    if (other.m_knots) {
        m_knots = new (std::nothrow) CKnots(*other.m_knots);
        if (!m_knots || m_knots->Count() != other.m_knots->Count()) status = GEO_NO_MEMORY;
    }
    if (status == GEO_OK && other.m_points) {
        m_points = new (std::nothrow) CControlPoints(*other.m_points, status);
        if (!m_points) status = GEO_NO_MEMORY;
    }
    if (status == GEO_OK && other.m_weights) {
        m_weights = new (std::nothrow) CRealArray(*other.m_weights, status);
        if (!m_weights) status = GEO_NO_MEMORY;
    }
    if (status != GEO_OK) {
        Release();
        return status;
    }
    m_start = other.m_start;
    m_end = other.m_end;
    m_period = other.m_period;
    m_planar = other.m_planar;
    return GEO_OK;
}

CCurve* CNURBS::Clone() const {
    long status = GEO_OK;
    CNURBS* copy = new (std::nothrow) CNURBS(*this, status);
    // A copy that allocated but failed to copy its parts is deleted, so the caller sees null for
    // both kinds of failure.
    if (copy && status != GEO_OK) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void CNURBS::Swap(CNURBS& other) {
    InvalidateCache();
    other.InvalidateCache();
    std::swap(m_start, other.m_start);
    std::swap(m_end, other.m_end);
    std::swap(m_period, other.m_period);
    std::swap(m_planar, other.m_planar);
    std::swap(m_knots, other.m_knots);
    std::swap(m_points, other.m_points);
    std::swap(m_weights, other.m_weights);
}

long CNURBS::Validate() {
    // Counts are compared first, then the knots and weights are checked, then the points. Weights
    // come before the point and planarity checks because folding equal weights rescales the
    // points. FreeExtra trims spare capacity only after every check passes.
    InvalidateCache();
    if (!m_knots || !m_points) return GEO_OUT_OF_RANGE;
    if (m_knots->Count() != m_points->Size()) return GEO_INVALID_DATA;
    long status = m_knots->Validate();
    if (status == GEO_OK) status = ValidateWeights();
    if (status != GEO_OK) return status;
    for (int i = 0; i < m_points->Size(); ++i) {
        const C3Point& p = (*m_points)[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return GEO_INVALID_DATA;
    }
    RefreshDomain();
    RefreshPlanar();
    m_knots->FreeExtra();
    m_points->FreeExtra();
    if (m_weights) m_weights->FreeExtra();
    return GEO_OK;
}

// Weights must match the points in count, be finite and at least 1e-9. All
// equal weights make the curve non-rational: the stored points are divided by
// that weight, or the curve would change.
long CNURBS::ValidateWeights() {
    if (!m_weights) return GEO_OK;
    const int n = m_weights->Size();
    if (n != m_points->Size()) return GEO_INVALID_DATA;
    bool allEqual = true;
    for (int i = 0; i < n; ++i) {
        const double w = (*m_weights)[i];
        // The comparison is negated so that a NaN weight fails as well.
        if (!(w >= kMinWeight) || !std::isfinite(w)) return GEO_INVALID_DATA;
        if (w != (*m_weights)[0]) allEqual = false;
    }
    if (!allEqual) return GEO_OK;
    // Example: weights {2, 2, 2} turn the stored points 2P back into P, and the weight array is
    // deleted.
    const double w = n > 0 ? (*m_weights)[0] : 1.0;
    for (int i = 0; i < n; ++i) (*m_points)[i] = (*m_points)[i] / w;
    delete m_weights;
    m_weights = nullptr;
    return GEO_OK;
}

void CNURBS::RefreshDomain() {
    m_knots->Domain(m_start, m_end);
    m_period = m_knots->Period();
}

void CNURBS::RefreshPlanar() { m_planar = m_points->IsPlanar(nullptr) ? 1 : 0; }

int CNURBS::Degree() const { return m_knots ? m_knots->Degree() : 0; }

int CNURBS::ControlPointCount() const { return m_points ? m_points->Size() : 0; }

int CNURBS::KnotCount() const {
    if (!m_knots) return 0;
    // Example: an open curve with 5 points at degree 3 reports 5 + 3 + 1 = 9 knots.
    return m_knots->IsClamped() ? m_knots->Count() + m_knots->Degree() + 1 : m_knots->Count();
}

double CNURBS::Weight(int i) const {
    if (!m_weights || m_weights->Size() == 0) return 1.0;
    // The index wraps before the lookup. A curve without weights has weight 1 at every index.
    m_weights->WrapIndex(i);
    return (*m_weights)[i];
}

long CNURBS::SetWeight(int i, double w) {
    if (!m_weights || m_weights->Size() == 0) return GEO_OUT_OF_RANGE;
    m_weights->WrapIndex(i);
    (*m_weights)[i] = w;
    InvalidateCache();
    return GEO_OK;
}

C3Point CNURBS::ControlPoint(int i) const {
    if (!m_points) return C3Point();
    // The stored point is homogeneous, so the Cartesian point is the stored point divided by its
    // weight.
    return m_points->At(i) / Weight(i);
}

void CNURBS::SetControlPoint(int i, const C3Point& p) {
    if (m_points) m_points->Set(i, p * Weight(i));
    InvalidateCache();
}

int CNURBS::Complexity() const {
    const int d = Degree();
    // Example: 10 points at degree 3 give 12 · 10 · 9 = 1080.
    return 12 * ControlPointCount() * d * d;
}

long CNURBS::MoveEndPoint(int which, const C3Point& point) {
    const int n = ControlPointCount();
    if (n == 0) return GEO_OK;
    // A value of -1 for which selects the first control point; any other value selects the last.
    const int i = which == -1 ? 0 : n - 1;
    (*m_points)[i] = point * Weight(i);
    InvalidateCache();
    return GEO_OK;
}

int CNURBS::Closed() const {
    if (m_period > 0) return 1;
    const int n = ControlPointCount();
    return n >= 2 && ControlPoint(0) == ControlPoint(n - 1);
}

long CNURBS::Transform(CTransform& transform) {
    // Each point is mapped in Cartesian form and stored back times its weight, so the weights stay
    // as they are. A failing point returns at once, with the earlier points already mapped.
    for (int i = 0; i < ControlPointCount(); ++i) {
        C3Point image;
        const long status = transform.ApplyToPoint(ControlPoint(i), image);
        if (status != GEO_OK) return status;
        SetControlPoint(i, image);
    }
    if (m_points) RefreshPlanar();
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

long CNURBS::Translate(const C3Vector& offset) {
    const C3Point v(offset.X(), offset.Y(), offset.Z());
    for (int i = 0; i < ControlPointCount(); ++i) SetControlPoint(i, ControlPoint(i) + v);
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

long CNURBS::UpdateExtents(int tight, int, CExtents& box, const CTransform* transform) const {
    if (ControlPointCount() == 0) return GEO_OK;
    if (tight && TightExtents(box, transform) == GEO_OK) return GEO_OK;
    for (int i = 0; i < ControlPointCount(); ++i) box.AddPoint(ControlPoint(i), transform);
    return GEO_OK;
}

long CNURBS::Approximate(double, CCurve*& result) const {
    result = Clone();
    return result ? GEO_OK : GEO_NO_MEMORY;
}

long CNURBS::Accept(CCurveVisitor& visitor) { return visitor.VisitNURBS(*this); }

long CNURBS::SetDomain(double from, double to) {
    // The negated test also rejects NaN bounds. The domain must be longer than kShortestDomain.
    if (!(to - kShortestDomain > from)) return GEO_NOT_SUPPORTED;
    m_start = from;
    m_end = to;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

long CNURBS::TrimStart(double t) {
    if (!(t <= m_end)) return GEO_NOT_SUPPORTED;
    m_start = t;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

long CNURBS::TrimEnd(double t) {
    if (!(t >= m_start)) return GEO_NOT_SUPPORTED;
    m_end = t;
    SetExtentsPtr(nullptr);
    return GEO_OK;
}

// The parameters where the pieces of the integrand join: the knots inside
// (from, to), so that the quadrature never straddles a knot.
long CNURBS::Integrate(CRealFunction& f, double from, double to, double& result) const {
    result = 0.0;
    if (!m_knots || m_knots->Count() == 0) return GEO_INVALID_DATA;
    double a = from;
    const int n = m_knots->Count();
    int span = 0;
    long status = m_knots->FindSpan(from, span);
    // The loop ends when to is reached, after kWalkPeriods periods of knots, or, on an open curve,
    // after knot n.
    for (int i = span + 1; status == GEO_OK && a < to && i <= span + n * kWalkPeriods; ++i) {
        // Example: with knots 0, 1, 2, 3, 0.5 found in span 0 and to = 2.5, the pieces are [0.5,
        // 1], [1, 2] and [2, 2.5].
        const double b = std::min(to, m_knots->Knot(i));
        if (b > a) {
            double piece = 0.0;
            status = CCurve::Integrate(f, a, b, piece);
            result += piece;
            a = b;
        }
        if (m_period == 0.0 && i >= n) break;
    }
    if (status == GEO_OK && a < to) {  // past the last knot of an open curve
        double piece = 0.0;
        status = CCurve::Integrate(f, a, to, piece);
        result += piece;
    }
    return status;
}
