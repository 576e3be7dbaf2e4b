/*
 * Every default entry returns GEO_NOT_SUPPORTED, so a derived visitor overrides only the curve
 * kinds it handles and any other kind reports itself unhandled; the destructor is defined here,
 * out of line.
 */
#include "geo/curves/CCurveVisitor.h"

#include "geo/base/GeoStatus.h"

CCurveVisitor::~CCurveVisitor() = default;

long CCurveVisitor::VisitGeneric(CCurve&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitNURBS(CNURBS&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitLine(CLine&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitUnboundedLine(CUnboundedLine&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitEllipse(CEllipse&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitEllipArc(CEllipArc&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitSpline(CNURBS&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitPolyLine(CPolyLine&) { return GEO_NOT_SUPPORTED; }
long CCurveVisitor::VisitGap(CGap&) { return GEO_NOT_SUPPORTED; }
