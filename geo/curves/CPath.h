#pragma once

#include <cstdint>

#include "geo/base/C3Point.h"
#include "geo/base/CGeoObjectArray.h"
#include "geo/base/KvExport.h"

class C3Vector;
class CCurve;
class CExtents;
class CLine;
class CPolyLine;
class CTransform;

// Flag bits of a path. The library reads only PATH_NO_INTERCEPTS (such a
// path is invisible to probes) and PATH_CLOSED (set and cleared by Finish
// and SetEnds); the others are kept for the path's users.
enum : std::uint32_t {
    PATH_HIDDEN = 1,         // IsVisible is false while set
    PATH_LOCKED = 2,         // IsEditable is false while set
    PATH_NO_INTERCEPTS = 4,  // a construction path: probes pass through it
    PATH_NO_FILL = 8,        // IsFillable is false while set
    PATH_CLOSED = 16,        // first start point meets last end point
    PATH_SELECTED = 32,
};

// An owning chain of curves (the pieces of a boundary, with CGaps for pen-up
// jumps), with the parameters where it begins on its first curve and ends on
// its last one.
//
// Promises: every element is a CCurve (Add and InsertAt refuse anything else,
// null and the path itself included, with GEO_INVALID_DATA); the path deletes
// its curves. The forwarding operations visit the members in order and stop
// at the first failing status; a null slot (left by SetAt or DeleteAt of the
// array base) is reported as GEO_INVALID_DATA, never dereferenced.
// Refuses: copying (use CopyFrom). The start and end parameters are 0 until
// Finish sets them; a composite built from an unfinished path trims its
// last member to end at 0.
class KV_API CPath : public CGeoObjectArray {
  public:
    explicit CPath(int initialCapacity = 0);
    // One CLine per polyline segment, in order. An allocation failure ends the
    // construction with the lines made so far (compare Size with the segment
    // count).
    explicit CPath(const CPolyLine& polyline);
    ~CPath() override;

    long Add(CGeoObject* p) override;
    long InsertAt(CGeoObject* p, int index) override;
    // Add for a curve (a polyline is a geometry object twice over, as a curve
    // and as a point array, so it converts to CGeoObject only through here).
    long AddCurve(CCurve* curve);
    // Replaces the contents by clones of other's curves, flags and
    // parameters. GEO_NO_MEMORY (and an empty path) when a clone fails;
    // GEO_INVALID_DATA for a null slot in other.
    long CopyFrom(const CPath& other);

    // Member i as a curve; null outside 0..size-1 or for an empty slot.
    CCurve* Curve(int i) const;

    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    double StartParameter() const { return m_startParameter; }
    double EndParameter() const { return m_endParameter; }
    void SetStartParameter(double t) { m_startParameter = t; }
    void SetEndParameter(double t) { m_endParameter = t; }
    bool IsClosed() const { return (m_flags & PATH_CLOSED) != 0; }

    // ---- Virtual operations appended to the array's. ----
    virtual int IsVisible() const;       // PATH_HIDDEN clear
    virtual int IsEditable() const;      // PATH_LOCKED clear
    virtual int IsConstruction() const;  // PATH_NO_INTERCEPTS set
    virtual int IsFillable() const;      // PATH_NO_FILL clear
    virtual int IsSelected() const;      // PATH_SELECTED set
    // Updates the probe outputs with every member's crossings; nothing (GEO_OK)
    // for a construction path.
    virtual long NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                                  double* farthestAhead, double* nearestBehind,
                                  double* farthestBehind);

    // Empty path: RemoveAll and GEO_NO_RESULT. Otherwise the start and end
    // parameters become the first member's Start and the last member's End,
    // PATH_CLOSED tells whether the first start point and the last end point
    // are closer than tolerance, and spare storage is released.
    long Finish(double tolerance);
    // Moves the first member's start and the last member's end;
    // GEO_OUT_OF_RANGE on an empty path. PATH_CLOSED = the two points agree
    // within 1e-9 per coordinate.
    long SetEnds(const C3Point& start, const C3Point& end);
    // GEO_NOT_SUPPORTED on an empty path.
    long GetEnds(C3Point& start, C3Point& end) const;
    // Sum of the members' lengths (the first failure is returned).
    long Length(double& length) const;
    // Smallest distance from point to a member (joints counted once); 1e30
    // for an empty path. Members whose nearest point cannot be found do not
    // count.
    double DistanceTo(const C3Point& point) const;
    // Smallest distance between other and a member (the two-curve solve of
    // CurvesDistance against each member); GEO_NO_RESULT (distance 1e30)
    // when no member gives one.
    long DistanceToCurve(const CCurve& other, double& distance, double tolerance) const;

    // Forwarded to the members in order (first failure returned).
    long UpdateExtents(CExtents& box, const CTransform* transform) const;
    long UpdateTightExtents(CExtents& box, const CTransform* transform) const;
    int Complexity() const;
    // Adds every member's crossings to count; nothing for a construction
    // path.
    long CountIntercepts(const CLine& probe, int& count);
    long Transform(CTransform& transform);
    // Reverses the order of the members and each member.
    long Reverse();
    long Translate(const C3Vector& offset);
    // Hands out the next slice of member `member`, starting at its slice
    // `index`, with the member's own status: GEO_OK hands out a slice that
    // belongs to the caller, and the member has more; GEO_NO_RESULT hands
    // out the member's last slice, which belongs to the path (it is the
    // member itself, or the slice that took the place of a member that
    // deleted itself: that slot now holds the slice, and the old member is
    // never deleted again), and moves on to member + 1, index 0. Past the
    // last member: GEO_NO_RESULT with slice null. GEO_OUT_OF_RANGE for a
    // negative member; a member's failure is returned as it is.
    long NextSlice(int& member, int& index, CCurve*& slice);

  private:
    // GEO_INVALID_DATA when p is not a curve (a path is not, so a path can
    // never hold itself).
    long CheckMember(CGeoObject* p) const;

    std::uint32_t m_flags;    // PATH_* bits
    double m_startParameter;  // where the path begins on its first curve
    double m_endParameter;    // where it ends on its last curve
};
