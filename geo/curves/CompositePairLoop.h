#pragma once

class CCompositeCurve;
class CCurve;
class CRealArray;

namespace compositepair {

// Intersects every member of `second` (a composite) with `first`, or every
// member of both when `first` is a composite too (firstComposite set), and
// inserts the crossings into the arrays of first and second with AddSort,
// member parameters mapped to composite parameters. The arrays are the
// pair's own (first's, second's), cleared first. GEO_NOT_SUPPORTED when a composite has no
// members.
long IntersectMembers(CCurve* first, const CCompositeCurve* firstComposite,
                      const CCompositeCurve& second, CRealArray& paramsFirst,
                      CRealArray& paramsSecond, double tolerance);

}  // namespace compositepair
