#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurvePair.h"

class CLine;

// Two curves of the line family (segments, rays, unbounded lines) solved in
// closed form.
//
// Promises: one crossing at most, found by Cramer's rule in the frame of the
// two directions and their normal (or, for perpendicular lines, by the foot
// of the second origin on the first line); it is recorded when the two
// carrier points agree within max(1e-9, 1e-9 |P|) per coordinate and both
// parameters lie in their domains (snapped to an end within 1e-9). The
// tolerance argument plays no part.
// Refuses: parallel lines (directions within 1e-9 of parallel) give no
// crossing and GEO_OK, collinear overlapping segments included.
class KV_API CLineLine : public CCurvePair {
  public:
    CLineLine(CLine* first, CLine* second, int swapped);
    CLineLine(const CLineLine& other);
    CLineLine& operator=(const CLineLine& other);
    ~CLineLine() override;

    CLine* Line1() const;
    CLine* Line2() const;

    // The closest points of the two carrier lines (the seeds play no part)
    // and their separation; GEO_NO_RESULT for parallel lines or a line
    // without direction.
    long ClosestApproach(double seedA, double seedB, double& tA, double& tB,
                         double& distance) override;
    long Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) override;

  private:
    // The carrier parameters (s on Line1, t on Line2) of the crossing; false
    // when the lines are parallel or the perpendicular foot does not exist.
    bool Solve(double& s, double& t) const;
};
