#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CInterceptor.h"
#include "geo/curves/CPolyLine.h"

class CLine;
class CNURBS;

// Walks a NURBS span by span over its domain and hands evenly spaced samples
// to Probe, in homogeneous form (point times weight) with the weight. Each
// span of 3d steps gives its first 3d − 1 samples (d + 1 evaluated, the rest
// by forward differencing, exact up to rounding since a span is a polynomial
// in homogeneous coordinates); the end of the domain is the last sample.
//
// Promises: no allocation while sampling (13-entry tables); Run returns the
// first non-zero status of an evaluation or of Probe.
// Refuses: a curve without knots or with a degree outside 1 ... 12
// (GEO_INVALID_DATA). The curve is borrowed and must outlive the prober.
class KV_API CProber {
  public:
    explicit CProber(const CNURBS& curve);
    virtual ~CProber();

    long Run();
    virtual long Probe(const C3Point& point, double weight, double t) = 0;

  protected:
    long SampleSpan(double a, double b);

    const CNURBS* m_curve;     // the curve sampled (not owned)
    double m_previousT = 0.0;  // parameter of the previous sample
};

// Finds where the sampled curve crosses a line probe's carrier line (the
// planar side test of CInterceptor): a sign change of the side value between
// two samples is refined on the curve by a bracketed Newton iteration, and
// OnIntercept receives the crossing's probe parameter.
//
// Promises: a sample lying exactly on the carrier line does not hide the
// crossing: the side change is taken between the samples on either side.
// A curve that only touches the line gives no crossing.
class KV_API CNURBSInterceptor : public CProber, public CInterceptor {
  public:
    CNURBSInterceptor(const CNURBS& curve, const CLine& probe, long& status);
    ~CNURBSInterceptor() override;

    long Probe(const C3Point& point, double weight, double t) override;
    virtual long OnIntercept(double lineT) = 0;

  private:
    long Refine(double t0, double t1, double estimate, double& lineT) const;
    double Side(const C3Point& p) const { return m_side.Dot(p) - m_offset; }

    double m_lastSide = 0.0;  // side value of the last sample off the line
    double m_lastT = 0.0;     // its parameter
};

// The distinct crossings strictly ahead of the probe origin (line parameter
// above 1e-9), as the ascending list of their line parameters; parameters
// within 1e-9 of one listed count once.
class KV_API CNURBSInterceptsCounter : public CNURBSInterceptor, public CRealArray {
  public:
    CNURBSInterceptsCounter(const CNURBS& curve, const CLine& probe, long& status);
    ~CNURBSInterceptsCounter() override;

    long OnIntercept(double lineT) override;
};

// Keeps the nearest and farthest crossings ahead of and behind the probe
// origin in caller-owned outputs, by the same rule as the polyline probes
// (CNearestPolyIntercept), keepZero included.
class KV_API CNearestIntercept : public CNURBSInterceptor {
  public:
    CNearestIntercept(const CNURBS& curve, const CLine& probe, int keepZero, double* nearestAhead,
                      double* farthestAhead, double* nearestBehind, double* farthestBehind,
                      long& status);
    ~CNearestIntercept() override;

    long OnIntercept(double lineT) override;

  private:
    CPolyLine m_noEdges;           // the rule below walks no polyline of its own
    CNearestPolyIntercept m_rule;  // the nearest-crossing bookkeeping
};
