#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CLine.h"

// A pen-up jump inside a path: geometrically a segment from start to end, but
// nothing is drawn along it.
//
// Promises: length 0; a gap is never a nearest point (PullBack GEO_NO_RESULT); its
// linearization sends the start as a drawn point and the end as a pen-up
// move; it merges only with another gap.
// Refuses: the rest is CLine's.
class KV_API CGap : public CLine {
  public:
    CGap();
    CGap(const C3Point& start, const C3Point& end);
    CGap(const CGap& other);
    CGap& operator=(const CGap& other);
    ~CGap() override;

    CCurve* Clone() const override;
    CURVETYPE Type() const override;
    long Length(double& length) const override;
    long PullBack(C3Point point, C3Point& foot, double& t, double& distance, double tolerance,
                  double excluded) const override;
    long Linearize(double tolerance, const CTransform* transform,
                   CLinearizeSink& sink) const override;
    long LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                        CLinearizeSink& sink) const override;
    long Accept(CCurveVisitor& visitor) override;
    int CoalescedWith(CCurve* other) override;
};
