#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CSurface.h"
#include "geo/base/KvExport.h"

// A plane: an origin, a unit normal and a unit in-plane u axis; the v axis is
// always normal x u. Plane coordinates are (u, v, height above the plane). The
// plane keeps the world-to-plane transform as a cache that every change of
// origin or axes drops and the next use rebuilds; the cache lives inside the
// plane, so no operation allocates. A plane built from a normal that cannot be
// normalised (shorter than 1e-6) has no usable frame and gives non-finite
// coordinates; the setters store what they are given and do not
// re-orthogonalise the axes.
class KV_API CPlane : public CSurface {
  public:
    // The xy plane: normal (0, 0, 1), u axis (1, 0, 0).
    CPlane();
    // Principal plane k: 0 the xy plane, 1 the yz plane (normal x, u y), any
    // other value the zx plane (normal y, u z).
    explicit CPlane(int principal);
    // Through the world origin with this normal; u axis by the frame rule.
    explicit CPlane(const CVector& normal);
    // The frame rule: u is the given axis (default x) made perpendicular to
    // the normal; an axis along the normal is replaced by the world y axis.
    CPlane(const C3Point& origin, const CVector& normal, const CVector* uAxis = nullptr);
    CPlane(const CPlane& other);
    CPlane& operator=(const CPlane& other);
    ~CPlane() override;

    C3Point GetOrigin() const { return m_origin; }
    const C3Vector& GetNormal() const { return m_normal; }
    C3Vector GetUAxis() const { return m_uAxis; }
    // Declares the frame orthonormal, so that it is inverted by transposition.
    // Takes effect when the cache is next built.
    void SetOrtho(bool orthonormal) { m_ortho = orthonormal; }
    void SetOrigin(const C3Point& origin);
    // Stored normalised; the u axis is not adjusted.
    void SetNormal(const CVector& normal);
    // Stored normalised; not made perpendicular to the normal.
    void SetUAxis(const CVector& uAxis);

    // The world-to-plane transform: a world point maps to (u, v, height).
    // GEO_OK, or GEO_SINGULAR when the plane's frame cannot be inverted (out unchanged).
    long GetTransform(CAffine& out) const;
    // Which principal plane this is (the index of the principal-plane
    // constructor), or 3 for any other plane.
    int ClassifyPrincipal() const;

    CSurface* Clone() const override;
    SURFACETYPE Type() const override;
    long Transform(const CTransform& transform) override;
    long TransformCopy(const CTransform& transform, CSurface*& result) const override;
    long Evaluate(double u, double v, C3Point& point) const override;
    long ProjectPoint(const C3Point& point, C3Point& foot, double& u, double& v,
                      double& height) const override;
    using CSurface::IntersectLine;
    // The crossing of the line through start along direction: 0 when the
    // direction is parallel to the plane (|normal . direction| <= 1e-9), else
    // 1 with distance = |start - crossing| in world coordinates.
    int IntersectLine(const C3Point& start, const C3Point& direction, double& distance) const;
    // Where the line through point along direction meets the plane, in plane
    // or world coordinates; -1 when the direction is parallel to the plane.
    long ProjectAlong(const C3Point& point, const CVector& direction, C3Point& result,
                      bool planeCoordinates) const override;
    // The projections of the vector's base (the world origin) and tip,
    // subtracted; -1 when the direction is parallel to the plane.
    long ProjectVectorAlong(const C3Vector& vector, const CVector& direction, C3Vector& result,
                            bool planeCoordinates) const override;
    int IsEqual(const CSurface& other) const override;
    // Signed: positive when point lies on the side opposite to the normal.
    double DistanceTo(const C3Point& point) const override;

  private:
    // Builds the world-to-plane cache when it is not valid.
    long EnsureCache() const;
    long ProjectAlongPoint(const C3Point& point, const C3Point& direction, C3Point& result,
                           bool planeCoordinates) const;
    C3Point Normal() const;
    C3Point UAxis() const;

    C3Point m_origin;           // a point of the plane
    C3Vector m_normal;          // unit normal
    C3Vector m_uAxis;           // unit in-plane u axis
    bool m_ortho;               // invert the frame by transposition
    mutable CAffine m_cache;    // world-to-plane transform, when m_cacheValid
    mutable bool m_cacheValid;  // whether m_cache matches origin and axes
};
