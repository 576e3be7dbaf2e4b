#pragma once

#include "geo/base/KvExport.h"

class CCurve;
class CLine;
class CUnboundedLine;
class CGap;
class CPolyLine;
class CEllipArc;
class CEllipse;
class CNURBS;

// Double dispatch over the curve kinds, for code outside the library that
// wants to treat each kind of curve on its own (export, drawing). A curve's
// Accept calls the entry of its own kind; AcceptGeneric calls VisitGeneric.
//
// Promises: every entry answers GEO_NOT_SUPPORTED (not handled) unless a visitor overrides
// it, so a visitor only writes the entries it cares about. The curve passed
// in may be a temporary that lives only for the call.
// Refuses: nothing in the library calls these entries itself.
class KV_API CCurveVisitor {
  public:
    virtual ~CCurveVisitor();

    virtual long VisitGeneric(CCurve& curve);
    virtual long VisitNURBS(CNURBS& curve);
    virtual long VisitLine(CLine& line);
    virtual long VisitUnboundedLine(CUnboundedLine& line);
    virtual long VisitEllipse(CEllipse& ellipse);
    virtual long VisitEllipArc(CEllipArc& arc);
    // A NURBS curve that presents itself as an interpolating spline.
    virtual long VisitSpline(CNURBS& spline);
    virtual long VisitPolyLine(CPolyLine& polyline);
    virtual long VisitGap(CGap& gap);

  protected:
    CCurveVisitor() = default;
    CCurveVisitor(const CCurveVisitor&) = default;
    CCurveVisitor& operator=(const CCurveVisitor&) = default;
};
