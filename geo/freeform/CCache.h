#pragma once

#include <cstdint>

#include "geo/base/C3Point.h"
#include "geo/base/CGeoObject.h"
#include "geo/base/CRealFunction.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CLinearizeSink.h"

class CCurve;
class CExtents;
class CNURBS;
class CTransform;

// The point sink that the linearisation of a curve feeds, as a base for the
// caches below. AddPoint answers GEO_NOT_SUPPORTED here; SkipFirstPoint 1.
//
// Promises: AddRayPoint passes on the point where the ray leaves the box of
// 16-bit device coordinates (parameter 0). An AddPoint result other than GEO_OK stops
// the linearisation and is handed back to its caller.
class KV_API CCache : public CGeoObject, public CLinearizeSink {
  public:
    CCache();
    ~CCache() override;

    // No sink gives these two a meaning yet; they keep their place in the
    // interface and answer GEO_NOT_SUPPORTED.
    virtual long ReservedEntry();
    long AddRayPoint(const C3Point& origin, const C3Point& direction) override;
    long AddPoint(const C3Point& point, double t) override;
    long AddPoint(const C3Point& point);
    long MoveTo(const C3Point& point, double t) override;
    virtual long ReservedEntry2();
    int SkipFirstPoint() override;
};

// Stops a linearisation as soon as the curve comes within tolerance of the
// target: a sample within tolerance, or a chord passing within sqrt(2)
// tolerance whose foot the curve's PullBackNear confirms.
//
// Promises: every stretch of the curve is tested, the one from the start to
// the first sample included (the cache asks for the start point and tests
// no chord before it).
class KV_API CHitTestCache : public CCache {
  public:
    CHitTestCache(const CCurve& curve, const C3Point& target, double tolerance);
    ~CHitTestCache() override;

    long AddPoint(const C3Point& point, double t) override;
    int SkipFirstPoint() override;
    int Hit() const { return m_hit; }

  private:
    long TestChord(const C3Point& point, double t);

    C3Point m_target;
    double m_tolerance;
    double m_tolerance2;
    C3Point m_previous;        // previous sample
    double m_previousT = 0.0;  // its parameter
    std::int32_t m_hit = 0;    // 1 once a hit is found
    std::int32_t m_skipChord;  // skip the chord test of the next sample
    const CCurve* m_curve;     // the curve tested (not owned)
};

// P'(t) · direction of a NURBS, whose roots are the curve's extremes along
// the direction; its derivative P''(t) · direction. Domain [start − 3 period,
// end + 3 period], root tolerance 1e-12.
class KV_API CNURBSExtentDerivative : public CRealFunction {
  public:
    CNURBSExtentDerivative(const CNURBS& curve, const C3Point& direction);
    ~CNURBSExtentDerivative() override;

    CRealFunction* Clone() const override;
    double Period() const override;
    long EvaluateDerivative(double t, double& value, double& derivative) const override;
    long EvaluateValue(double t, double& value) const override;

  private:
    const CNURBS* m_curve;  // not owned
    C3Point m_direction;
};

// Grows a box by the samples of a linearisation and refines the extremes
// exactly: where consecutive samples turn back along x (or y, or z), the
// extreme between them is solved for with CNURBSExtentDerivative and added,
// so the box holds the curve and not only its samples.
//
// Promises: every sample reaches the box (SkipFirstPoint is 0); the first
// sample never refines (no earlier difference). With a transform the
// directions are those whose dot product with the curve point gives the
// transformed x, y and z (the rows of the linear part), so the refined
// points are the extremes of the transformed curve.
// Refuses: a transform that is not affine refines nothing (samples only).
class KV_API CNURBSExtentsCache : public CCache {
  public:
    CNURBSExtentsCache(const CNURBS& curve, const CTransform* transform, CExtents& extents);
    ~CNURBSExtentsCache() override;

    long AddPoint(const C3Point& point, double t) override;
    int SkipFirstPoint() override;

  private:
    void Refine(const C3Point& direction, double seed);

    const CNURBS* m_curve;
    C3Point m_xDirection{1, 0, 0};
    C3Point m_yDirection{0, 1, 0};
    C3Point m_zDirection{0, 0, 1};
    const CTransform* m_transform;
    CExtents* m_extents;
    std::int32_t m_valid = 1;
    double m_last[3] = {0.0, 0.0, 0.0};       // previous sample, per coordinate
    double m_lastDelta[3] = {0.0, 0.0, 0.0};  // its difference from the one before
};
