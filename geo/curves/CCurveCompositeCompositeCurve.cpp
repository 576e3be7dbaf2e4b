/*
 * Intersects two composite curves by calling compositepair::IntersectMembers. That call receives
 * the first curve twice, as a plain curve and as its composite view, along with the second
 * composite and the caller's two arrays put into the pair's own order.
 */
#include "geo/curves/CCurveCompositeCompositeCurve.h"

#include "geo/base/CRealArray.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CompositePairLoop.h"

CCurveCompositeCompositeCurve::CCurveCompositeCompositeCurve(CCompositeCurve* first,
                                                             CCompositeCurve* second, int swapped)
    : CCurvePair(first, second, swapped) {}

CCurveCompositeCompositeCurve::CCurveCompositeCompositeCurve(
    const CCurveCompositeCompositeCurve& other) = default;

CCurveCompositeCompositeCurve& CCurveCompositeCompositeCurve::operator=(
    const CCurveCompositeCompositeCurve& other) = default;

CCurveCompositeCompositeCurve::~CCurveCompositeCompositeCurve() = default;

CCompositeCurve* CCurveCompositeCompositeCurve::First() const {
    return static_cast<CCompositeCurve*>(m_first);
}

CCompositeCurve* CCurveCompositeCompositeCurve::Second() const {
    return static_cast<CCompositeCurve*>(m_second);
}

long CCurveCompositeCompositeCurve::Intersect(CRealArray& paramsA, CRealArray& paramsB,
                                              double tolerance) {
    // A swapped pair holds the caller's b as m_first, so the array meant for b pairs with m_first.
    // Exchanging the references here keeps each array's values on the caller's own curve.
    CRealArray& first = m_swapped ? paramsB : paramsA;
    CRealArray& second = m_swapped ? paramsA : paramsB;
    return compositepair::IntersectMembers(m_first, First(), *Second(), first, second, tolerance);
}
