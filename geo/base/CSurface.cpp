/*
 * Supplies the fallback bodies of the abstract surface's virtual operations, so a concrete surface
 * needs to override only what it supports.
 */
#include "geo/base/CSurface.h"

#include "geo/base/GeoStatus.h"

CSurface::~CSurface() = default;

long CSurface::Transform(const CTransform&) { return GEO_NOT_SUPPORTED; }

long CSurface::TransformCopy(const CTransform&, CSurface*& result) const {
    // Cleared first, so on failure the caller is never left holding whatever pointer it passed in.
    result = nullptr;
    return GEO_NOT_SUPPORTED;
}

long CSurface::Evaluate(double, double, C3Point&) const { return GEO_NOT_SUPPORTED; }

long CSurface::ProjectPoint(const C3Point&, C3Point&, double&, double&, double&) const {
    return GEO_NOT_SUPPORTED;
}

int CSurface::IntersectLine(const CCurve&, double&) const { return 0; }

long CSurface::ProjectAlong(const C3Point&, const CVector&, C3Point&, bool) const {
    return GEO_NOT_SUPPORTED;
}

long CSurface::ProjectVectorAlong(const C3Vector&, const CVector&, C3Vector&, bool) const {
    return GEO_NOT_SUPPORTED;
}

int CSurface::IsEqual(const CSurface&) const { return 0; }

// A negative value cannot be a distance, so it doubles as the unsupported marker.
double CSurface::DistanceTo(const C3Point&) const { return -1.0; }
