/*
 * Turns a curve plus a real function f into a new curve whose point at u is the curve's point at
 * f(u). The domain comes from f. Each evaluation first maps u through f, then evaluates the
 * underlying curve at the result. Tangents are rescaled by f'(u) by the chain rule. The underlying
 * curve is borrowed and shared by clones, while the mapping is owned and cloned.
 */
#include "geo/curves/CMappedCurve.h"

#include <new>

#include "geo/base/C3Point.h"
#include "geo/base/CRealFunction.h"

// Stores both pointers as given; neither is checked here, so a null curve or mapping only shows up
// later as GEO_OUT_OF_RANGE from the evaluations.
CMappedCurve::CMappedCurve(const CCurve* curve, CRealFunction* mapping)
    : m_curve(curve), m_mapping(mapping) {}

// Only the mapping is deleted; the curve is borrowed and outlives this object's duty.
CMappedCurve::~CMappedCurve() { delete m_mapping; }

// The clone shares the same borrowed curve but gets its own copy of the mapping, so deleting
// either object never frees the other's mapping. A null mapping stays null in the copy.
CCurve* CMappedCurve::Clone() const {
    CRealFunction* mapping = nullptr;
    if (m_mapping) {
        mapping = m_mapping->Clone();
        if (!mapping) return nullptr;
    }
    CMappedCurve* copy = new (std::nothrow) CMappedCurve(m_curve, mapping);
    if (!copy) {
        // The clone never took ownership, so the freshly cloned mapping is released here to avoid
        // leaking it.
        delete mapping;
        return nullptr;
    }
    // Copies the CCurve base state only; the two pointers were already set by the constructor and
    // must not be overwritten.
    copy->CCurve::operator=(*this);
    return copy;
}

// Without a mapping there is no domain, so Start, End and Period all report 0.
double CMappedCurve::Start() const { return m_mapping ? m_mapping->Start() : 0.0; }

double CMappedCurve::End() const { return m_mapping ? m_mapping->End() : 0.0; }

double CMappedCurve::Period() const { return m_mapping ? m_mapping->Period() : 0.0; }

// Chain rule: with t = f(u), d/du curve(f(u)) = curve'(t) * f'(u). For example, if f(u) = 2u and
// the curve's derivative at t is (1,0,0), the result is (2,0,0).
long CMappedCurve::EvaluateTangent(double u, C3Point& point, C3Point& derivative) const {
    if (!m_curve || !m_mapping) return GEO_OUT_OF_RANGE;
    double t = 0.0;
    double dt = 0.0;
    long status = m_mapping->EvaluateDerivative(u, t, dt);
    if (status != GEO_OK) return status;
    C3Point d;
    status = m_curve->EvaluateTangent(t, point, d);
    // derivative is written only on success, so on failure the caller's value is left as it was.
    if (status == GEO_OK) derivative = d * dt;
    return status;
}

long CMappedCurve::Evaluate(double u, C3Point& point) const {
    if (!m_curve || !m_mapping) return GEO_OUT_OF_RANGE;
    double t = 0.0;
    const long status = m_mapping->EvaluateValue(u, t);
    return status == GEO_OK ? m_curve->Evaluate(t, point) : status;
}

CURVETYPE CMappedCurve::Type() const { return TYPE_MAPPED; }
