/*
 * Intersects a plain curve with a composite by calling compositepair::IntersectMembers. It passes
 * the plain curve, no composite view of it, the second composite, and the caller's arrays put into
 * the pair's own order.
 */
#include "geo/curves/CCurveCompositeCurve.h"

#include "geo/base/CRealArray.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CompositePairLoop.h"

CCurveCompositeCurve::CCurveCompositeCurve(CCurve* first, CCompositeCurve* second, int swapped)
    : CCurvePair(first, second, swapped) {}

CCurveCompositeCurve::CCurveCompositeCurve(const CCurveCompositeCurve& other) = default;

CCurveCompositeCurve& CCurveCompositeCurve::operator=(const CCurveCompositeCurve& other) = default;

CCurveCompositeCurve::~CCurveCompositeCurve() = default;

CCompositeCurve* CCurveCompositeCurve::Second() const {
    return static_cast<CCompositeCurve*>(m_second);
}

long CCurveCompositeCurve::Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) {
    CRealArray& first = m_swapped ? paramsB : paramsA;
    CRealArray& second = m_swapped ? paramsA : paramsB;
    // The nullptr in place of a composite view is what separates this pair from the
    // composite/composite pair, which passes First() there.
    return compositepair::IntersectMembers(m_first, nullptr, *Second(), first, second, tolerance);
}
