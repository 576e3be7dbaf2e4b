#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/base/KvExport.h"

class CLine;
class CPolyLine;

// A straight probe (any line-family curve) shot across a chain of vertices to
// find where the chain's edges cross the probe's carrier line. The test is
// planar: only x and y take part in the side test, through the side vector
// V x (0, 0, 1), V the probe's velocity.
//
// Promises: FeedVertex reports a crossing only on a strict sign change of
// the side value between two consecutive vertices, so a vertex lying exactly
// on the carrier line gives no crossing on either of its edges. A crossing
// comes with its probe parameter r (the crossing is probe origin + r V) and
// the weight w of the earlier vertex in the crossing point, w Prev + (1 - w) P.
// Refuses: a probe whose squared speed is below 1e-9 (status GEO_DEGENERATE at
// construction). The probe is not owned and must outlive the interceptor.
class KV_API CInterceptor {
  public:
    // status GEO_DEGENERATE for a probe without direction, else 0.
    CInterceptor(const CLine& probe, long& status);
    CInterceptor(const CInterceptor&) = default;
    CInterceptor& operator=(const CInterceptor&) = default;
    virtual ~CInterceptor();

    // Takes P as the next vertex of the chain. 1 with the probe parameter and
    // edge weight when the edge from the previous vertex to P crosses the
    // carrier line, else 0 with both outputs 0.
    int FeedVertex(const C3Point& p, double& probeParameter, double& edgeWeight);

  protected:
    const CLine* m_probe;   // the probe (not owned)
    C3Point m_side;         // V x (0, 0, 1): perpendicular to the probe in the plane
    double m_offset;        // m_side . probe origin
    C3Point m_previous;     // last vertex fed in
    double m_previousSide;  // signed side value of m_previous
    double m_squaredSpeed;  // V . V
    int m_first;            // 1 until the first vertex has been fed in
};

// An interceptor that walks a whole polyline and hands each crossing to
// OnIntercept.
//
// Promises: Run feeds the vertices in order; the first non-zero status of
// OnIntercept stops the walk and is returned.
// Refuses: the polyline is not owned and must outlive the interceptor.
class KV_API CPolyInterceptor : public CInterceptor {
  public:
    CPolyInterceptor(const CPolyLine& polyline, const CLine& probe, long& status);
    ~CPolyInterceptor() override;

    long Run();
    virtual long OnIntercept(double probeParameter, double edgeWeight) = 0;

  protected:
    const CPolyLine* m_polyline;  // the chain walked (not owned)
};

// Collects the distinct crossings strictly ahead of the probe origin, as the
// ascending list of their probe parameters (its CRealArray base); the list
// size is the number of crossings, the library's even-odd inside count.
//
// Promises: crossings at a vertex (edge weight within 1e-9 of 0 or 1) and
// crossings with r < 1e-9 are ignored; parameters within 1e-9 of one already
// listed count once.
class KV_API CPolyInterceptsCounter : public CPolyInterceptor, public CRealArray {
  public:
    CPolyInterceptsCounter(const CPolyLine& polyline, const CLine& probe, long& status);
    ~CPolyInterceptsCounter() override;

    long OnIntercept(double probeParameter, double edgeWeight) override;
};

// Tracks the nearest and farthest crossings ahead of (r >= 0) and behind
// (r <= 0) the probe origin, in caller-owned outputs that hold the best
// values so far (the caller initialises them, typically 1e30, -1e30, -1e30,
// 1e30). A null output is skipped. With keepZero set, an output already
// within 1e-9 of 0 is locked: a crossing at the origin found earlier stays.
class KV_API CNearestPolyIntercept : public CPolyInterceptor {
  public:
    CNearestPolyIntercept(const CPolyLine& polyline, const CLine& probe, int keepZero,
                          double* nearestAhead, double* farthestAhead, double* nearestBehind,
                          double* farthestBehind, long& status);
    ~CNearestPolyIntercept() override;

    // Updates the outputs; always 0.
    long OnIntercept(double probeParameter, double edgeWeight) override;

  private:
    bool Locked(const double* output) const;

    double* m_nearestAhead;    // smallest r >= 0 so far, or null
    double* m_farthestAhead;   // largest r >= 0 so far, or null
    double* m_nearestBehind;   // largest r <= 0 so far, or null
    double* m_farthestBehind;  // smallest r <= 0 so far, or null
    int m_keepZero;            // lock outputs that already hold 0
};
