#pragma once

#include "geo/base/KvExport.h"
#include "geo/curves/CCurvePair.h"

class CEllipArc;
class CLine;

// A line of the line family against an elliptical arc, in closed form.
//
// Promises: a line shorter than 1e-6 is a point, recorded where it lies on
// the arc within tolerance. A line crossing the arc's plane meets it at one
// point at most, the plane point, recorded where it lies on the arc. A line
// parallel to the plane (the cosine of its direction with the plane normal
// within 5e-6 of 0) is written in the arc's angle as x cos(theta) +
// y sin(theta) + c = 0 and solved in closed form; each root inside the arc
// is recorded where the arc point lies on the line within tolerance (so a
// line beside the plane gives nothing). A tangent line gives one
// intersection.
// Refuses: GEO_NOT_SUPPORTED for an arc whose axes have collapsed.
class KV_API CLineEllipArc : public CCurvePair {
  public:
    CLineEllipArc(CLine* line, CEllipArc* arc, int swapped);
    CLineEllipArc(const CLineEllipArc& other);
    CLineEllipArc& operator=(const CLineEllipArc& other);
    ~CLineEllipArc() override;

    CLine* Line() const;
    CEllipArc* Arc() const;

    long Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance) override;

  private:
    long IntersectPoint(CRealArray& paramsA, CRealArray& paramsB, double tolerance);
    long IntersectPiercing(CRealArray& paramsA, CRealArray& paramsB, double tolerance);
    long IntersectInPlane(CRealArray& paramsA, CRealArray& paramsB, double tolerance);
};
