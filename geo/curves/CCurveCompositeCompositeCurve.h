#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurvePair.h"

class CCompositeCurve;

// Two composite curves: every member of the first against every member of
// the second, parameters mapped to the composites' running parameters.
//
// Promises and refusals as CCurveCompositeCurve: arrays sorted each on its
// own and merged within 1e-6; GEO_NOT_SUPPORTED when either composite has no members.
class KV_API CCurveCompositeCompositeCurve : public CCurvePair {
  public:
    CCurveCompositeCompositeCurve(CCompositeCurve* first, CCompositeCurve* second, int swapped);
    CCurveCompositeCompositeCurve(const CCurveCompositeCompositeCurve& other);
    CCurveCompositeCompositeCurve& operator=(const CCurveCompositeCompositeCurve& other);
    ~CCurveCompositeCompositeCurve() override;

    CCompositeCurve* First() const;
    CCompositeCurve* Second() const;

    long Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) override;
};
