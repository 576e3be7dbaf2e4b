#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurvePair.h"

class CCompositeCurve;

// A plain curve against a composite curve: the plain curve is intersected
// with every member, and the member parameters are mapped to the
// composite's running parameter.
//
// Promises: each array receives its values in ascending order, merged
// within 1e-6; the two arrays are sorted independently, so index i of one
// no longer names the partner of index i of the other (a crossing at a
// joint between members counts once).
// Refuses: GEO_NOT_SUPPORTED for a composite without members; a member whose intersection
// fails ends the loop with that status.
class KV_API CCurveCompositeCurve : public CCurvePair {
  public:
    CCurveCompositeCurve(CCurve* first, CCompositeCurve* second, int swapped);
    CCurveCompositeCurve(const CCurveCompositeCurve& other);
    CCurveCompositeCurve& operator=(const CCurveCompositeCurve& other);
    ~CCurveCompositeCurve() override;

    CCurve* First() const { return m_first; }
    CCompositeCurve* Second() const;

    long Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) override;
};
