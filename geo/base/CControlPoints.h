#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CPointArray.h"
#include "geo/base/KvExport.h"

class C3Vector;
class CPlane;

// The control-point array of free-form curves (points with the weight held
// in a coordinate, as the NURBS code defines). Points are addressed by a
// wrapped index: any index is brought into 0 ... size − 1 by whole turns, so
// that closed curves can walk past either end.
//
// Promises: grow-by 4 from every constructor. A run removed past the last
// point continues at the front. IsPlanar and ProjectTo never read past the
// points present.
// Refuses: on an empty array At addresses a scratch point that reads
// (0, 0, 0) and Set does nothing; ProjectTo gives null when a point cannot be
// projected (a direction parallel to the plane) or storage cannot be
// allocated. The copy constructor without a status is not available.
class KV_API CControlPoints : public CPointArray {
  public:
    CControlPoints();
    // n points (0, 0, 0); statuses as for CPointArray.
    CControlPoints(int n, long& status);
    // Deep copy of any point array; statuses as for CPointArray.
    CControlPoints(const CPointArray& other, long& status);
    CControlPoints(const CControlPoints&) = delete;
    CControlPoints& operator=(const CControlPoints& other) = default;
    ~CControlPoints() override;

    // Brings index into 0 ... size − 1 and returns the signed number of whole
    // turns; on an empty array the index stays and the result is 0.
    int WrapIndex(int& index) const;
    C3Point& At(int i);
    const C3Point& At(int i) const;
    void Set(int i, const C3Point& p);
    // Opens one slot at the wrapped index and stores p there; status as for
    // CPointArray::InsertAt. (On an empty array the point becomes the first.)
    using CPointArray::InsertAt;
    long InsertAt(const C3Point& p, int i);
    // Removes n points from the wrapped index on; the part of the run beyond
    // the last point is removed from the front. n is capped at the size.
    void RemoveAt(int i, int n);

    // 1 when the points lie in one plane: the normal is taken from the first
    // points that are not collinear, and each later edge, normalised, must be
    // within 1e-6 of perpendicular to it. The normal (when requested)
    // receives the unit normal (3 points included); with fewer than 3 points
    // or all points on one line, (0, 0, 0) (and the result is 1). 0
    // otherwise (normal untouched).
    int IsPlanar(C3Vector* normal) const;
    // A new array (owned by the caller) with every point projected onto the
    // plane, in world or plane coordinates. Without a direction a principal
    // plane drops a coordinate and any other plane projects along −normal;
    // with a direction every point goes along it. Null on failure.
    CControlPoints* ProjectTo(const CPlane& plane, const C3Vector* direction,
                              bool planeCoordinates) const;

  private:
    mutable C3Point m_none;  // what At of an empty array addresses
};
