#include "geo/curves/CompositePairLoop.h"

#include <cmath>

#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CCurvePair.h"
#include "geo/curves/PairTolerances.h"

namespace compositepair {

namespace {

// Maps one member's parameters to the composite's and inserts them. The
// point where a closed composite ends is its start point, named once by
// the start parameter.
long InsertMapped(const CCompositeCurve* composite, int member, const CRealArray& local,
                  CRealArray& out) {
    const bool closed = composite && composite->Closed();
    for (int k = 0; k < local.Size(); ++k) {
        double t = local[k];
        if (composite) {
            const long status = composite->CompositeParameter(member, local[k], t);
            if (status != GEO_OK) return status;
            if (closed && std::fabs(t - composite->End()) <= pairtol::kMerge)
                t = composite->Start();
        }
        const long status = out.AddSort(t);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

// One plain curve (member i of firstComposite, or first itself when that
// is null) against every member of second.
long AgainstMembers(CCurve* curve, const CCompositeCurve* firstComposite, int i,
                    const CCompositeCurve& second, CRealArray& paramsFirst,
                    CRealArray& paramsSecond, double tolerance) {
    for (int j = 0; j < second.MemberCount(); ++j) {
        CRealArray pf;
        CRealArray ps;
        CCurve* member = const_cast<CCurve*>(second.Member(j));
        long status = IntersectCurves(curve, member, pf, ps, tolerance);
        if (status != GEO_OK) return status;
        // Unmatched lists come from a nested composite; they cannot be paired.
        if (pf.Size() != ps.Size()) continue;
        status = InsertMapped(firstComposite, i, pf, paramsFirst);
        if (status == GEO_OK) status = InsertMapped(&second, j, ps, paramsSecond);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

}  // namespace

long IntersectMembers(CCurve* first, const CCompositeCurve* firstComposite,
                      const CCompositeCurve& second, CRealArray& paramsFirst,
                      CRealArray& paramsSecond, double tolerance) {
    paramsFirst.SetSize(0);
    paramsSecond.SetSize(0);
    paramsFirst.SetSorted(true);
    paramsSecond.SetSorted(true);
    if (second.MemberCount() == 0) return GEO_NOT_SUPPORTED;
    if (!firstComposite)
        return AgainstMembers(first, nullptr, 0, second, paramsFirst, paramsSecond, tolerance);
    if (firstComposite->MemberCount() == 0) return GEO_NOT_SUPPORTED;
    for (int i = 0; i < firstComposite->MemberCount(); ++i) {
        CCurve* member = const_cast<CCurve*>(firstComposite->Member(i));
        const long status =
            AgainstMembers(member, firstComposite, i, second, paramsFirst, paramsSecond, tolerance);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

}  // namespace compositepair
