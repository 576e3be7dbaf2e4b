#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurvePair.h"

class CEllipArc;

// Two elliptical arcs.
//
// Promises: arcs in planes that are not parallel go to the generic seeded
// solve. Arcs in parallel planes apart from each other cannot meet: nothing,
// GEO_OK. Two circular arcs in one plane meet in closed form (two points,
// one where they touch, none when concentric). When at least one arc is not
// a circle, the common plane is mapped by one affine map onto the xy plane
// with the non-circular arc (the first, when both are not circular) made a
// circle; the generic seeded solve runs on the mapped arcs, which keep
// their parameters, and every crossing found is confirmed on the given arcs
// within tolerance.
// Refuses: GEO_NOT_SUPPORTED for an arc whose axes have collapsed.
class KV_API CEllipArcEllipArc : public CCurvePair {
  public:
    CEllipArcEllipArc(CEllipArc* first, CEllipArc* second, int swapped);
    CEllipArcEllipArc(const CEllipArcEllipArc& other);
    CEllipArcEllipArc& operator=(const CEllipArcEllipArc& other);
    ~CEllipArcEllipArc() override;

    CEllipArc* First() const;
    CEllipArc* Second() const;

    long Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) override;

  private:
    long IntersectCircles(CRealArray& paramsA, CRealArray& paramsB);
    long IntersectMapped(CRealArray& paramsA, CRealArray& paramsB, double tolerance);
};
