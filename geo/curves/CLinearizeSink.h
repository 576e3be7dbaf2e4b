#pragma once

#include "geo/base/KvExport.h"

class C3Point;

// Receiver of the points that a curve's Linearize / LinearizeRange produce.
//
// Promises: nothing by itself; it is the contract between a curve walking
// its parameter range and whoever collects the polyline. A non-zero status
// from any entry stops the walk and is handed back to the caller of
// Linearize unchanged.
// Refuses: it owns no points; the sink decides what to keep.
//
// The point caches of the free-form curves derive from this class, so the
// entries stay few and plain.
class KV_API CLinearizeSink {
  public:
    virtual ~CLinearizeSink();

    // 1 when the sink already holds a current point, so the walk must not send
    // the first point of its range again (a curve continuing the previous
    // one); 0 when the first point must be sent.
    virtual int SkipFirstPoint() = 0;
    // A drawn point of the polyline with the curve parameter it came from.
    virtual long AddPoint(const C3Point& point, double t) = 0;
    // A pen-up move to point: the polyline continues from there without a
    // drawn piece in between (the end of a gap).
    virtual long MoveTo(const C3Point& point, double t) = 0;
    // A ray leaving origin along direction without end (an unbounded line
    // sends one ray each way). direction is not normalised.
    virtual long AddRayPoint(const C3Point& origin, const C3Point& direction) = 0;

  protected:
    CLinearizeSink() = default;
    CLinearizeSink(const CLinearizeSink&) = default;
    CLinearizeSink& operator=(const CLinearizeSink&) = default;
};
