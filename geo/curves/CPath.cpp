/*
 * Manages an owning ordered list of curves that together form one path, plus flag bits and
 * start/end parameters. Insertion goes through CheckMember, so the base array only ever receives
 * curves; AddCurve is the one entry that skips the check for a known curve. Geometric queries and
 * edits are forwarded member by member through ForEachMember, which stops at the first failing
 * status. Finish must run after the members are in place to set the parameters and the closed
 * flag. NextSlice walks members and their slices, and swaps in a member's final slice when the
 * member gives itself up.
 */
#include "geo/curves/CPath.h"

#include <algorithm>
#include <new>

#include "geo/base/C3Vector.h"
#include "geo/base/CExtents.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/C2CurveSolver.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/PairTolerances.h"

CPath::CPath(int initialCapacity)
    : CGeoObjectArray(initialCapacity), m_flags(0), m_startParameter(0.0), m_endParameter(0.0) {}

// The capacity is the segment count, guarded so an empty polyline never asks for a negative
// capacity. Each vertex pair i, i+1 becomes one CLine.
CPath::CPath(const CPolyLine& polyline)
    : CPath(polyline.SegmentCount() > 0 ? polyline.SegmentCount() : 0) {
    for (int i = 0; i + 1 < polyline.VertexCount(); ++i) {
        CLine* line = new (std::nothrow) CLine(polyline.Vertex(i), polyline.Vertex(i + 1));
        if (!line) return;
        // A refused line never reached the array, so it must be freed here; the loop stops,
        // leaving the lines added so far.
        if (Add(line) != GEO_OK) {
            delete line;
            return;
        }
    }
}

CPath::~CPath() = default;

// The dynamic_cast fails for null and for any non-curve object, and both become GEO_INVALID_DATA.
long CPath::CheckMember(CGeoObject* p) const {
    return dynamic_cast<CCurve*>(p) ? GEO_OK : GEO_INVALID_DATA;
}

long CPath::Add(CGeoObject* p) {
    const long status = CheckMember(p);
    return status == GEO_OK ? CGeoObjectArray::Add(p) : status;
}

long CPath::InsertAt(CGeoObject* p, int index) {
    const long status = CheckMember(p);
    return status == GEO_OK ? CGeoObjectArray::InsertAt(p, index) : status;
}

// A CCurve pointer is already known to be a curve, so the check is skipped; only null is refused.
long CPath::AddCurve(CCurve* curve) {
    return curve ? CGeoObjectArray::Add(curve) : GEO_INVALID_DATA;
}

// Self-copy returns at once, because RemoveAll would otherwise destroy the source. Any failure
// empties this path again, so the result is all of other or nothing. Flags and parameters are
// copied only after every clone succeeded.
long CPath::CopyFrom(const CPath& other) {
    if (&other == this) return GEO_OK;
    RemoveAll();
    for (int i = 0; i < other.Size(); ++i) {
        const CCurve* source = other.Curve(i);
        if (!source) {
            RemoveAll();
            return GEO_INVALID_DATA;
        }
        CCurve* copy = source->Clone();
        const long status = copy ? CGeoObjectArray::Add(copy) : GEO_NO_MEMORY;
        if (status != GEO_OK) {
            delete copy;
            RemoveAll();
            return status;
        }
    }
    m_flags = other.m_flags;
    m_startParameter = other.m_startParameter;
    m_endParameter = other.m_endParameter;
    return GEO_OK;
}

// GetAt's object is cast, so a non-curve or empty slot comes back as null instead of a bad
// pointer.
CCurve* CPath::Curve(int i) const { return dynamic_cast<CCurve*>(GetAt(i)); }

// Each flag query tests one PATH_* bit of m_flags; the hidden, locked and no-fill bits are
// inverted, so a clear bit means true.
int CPath::IsVisible() const { return (m_flags & PATH_HIDDEN) == 0; }

int CPath::IsEditable() const { return (m_flags & PATH_LOCKED) == 0; }

int CPath::IsConstruction() const { return (m_flags & PATH_NO_INTERCEPTS) != 0; }

int CPath::IsFillable() const { return (m_flags & PATH_NO_FILL) == 0; }

int CPath::IsSelected() const { return (m_flags & PATH_SELECTED) != 0; }

// Runs op on every member in order; the first failing status (a null slot
// is GEO_INVALID_DATA) ends the walk.
template <typename Path, typename Op>
static long ForEachMember(Path& path, Op op) {
    for (int i = 0; i < path.Size(); ++i) {
        CCurve* curve = path.Curve(i);
        // A null slot is turned into GEO_INVALID_DATA before op is called, so op always receives a
        // real curve.
        const long status = curve ? op(*curve, i) : GEO_INVALID_DATA;
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

long CPath::NearestIntercept(const CLine& probe, int keepZero, double* nearestAhead,
                             double* farthestAhead, double* nearestBehind, double* farthestBehind) {
    // A construction path is transparent to probes, so it reports success without touching the
    // output distances.
    if (IsConstruction()) return GEO_OK;
    return ForEachMember(*this, [&](CCurve& c, int) {
        return c.NearestIntercept(probe, keepZero, nearestAhead, farthestAhead, nearestBehind,
                                  farthestBehind);
    });
}

// For example, a path whose first member starts at (0,0) and whose last member ends at (0,0.0005)
// is marked closed with tolerance 0.001. A tolerance of 0 can never mark a path closed, because
// the test is strict.
long CPath::Finish(double tolerance) {
    if (Size() == 0) {
        RemoveAll();
        return GEO_NO_RESULT;
    }
    const CCurve* first = Curve(0);
    const CCurve* last = Curve(Size() - 1);
    // A null first or last slot stops the method before the parameters or flags change.
    if (!first || !last) return GEO_INVALID_DATA;
    m_startParameter = first->Start();
    m_endParameter = last->End();
    C3Point a;
    C3Point b;
    const bool closed = first->GetStartPoint(a) == GEO_OK && last->GetEndPoint(b) == GEO_OK &&
                        a.DistanceTo(b) < tolerance;
    // Only the PATH_CLOSED bit is set or cleared; every other flag bit is kept.
    m_flags = closed ? (m_flags | PATH_CLOSED) : (m_flags & ~std::uint32_t(PATH_CLOSED));
    // Storage is trimmed last, and its status becomes the result of Finish.
    return FreeExtra();
}

long CPath::SetEnds(const C3Point& start, const C3Point& end) {
    if (Size() == 0) return GEO_OUT_OF_RANGE;
    CCurve* first = Curve(0);
    CCurve* last = Curve(Size() - 1);
    if (!first || !last) return GEO_INVALID_DATA;
    // The first member is moved at its start (-1) and the last at its end (1). If the first move
    // fails, the last member is left untouched. With a single member, both ends of that member
    // move.
    long status = first->MoveEndPoint(-1, start);
    if (status == GEO_OK) status = last->MoveEndPoint(1, end);
    if (status != GEO_OK) return status;
    // Closure is decided by C3Point equality of the two requested points, not by a distance
    // tolerance as in Finish.
    m_flags = start == end ? (m_flags | PATH_CLOSED) : (m_flags & ~std::uint32_t(PATH_CLOSED));
    return GEO_OK;
}

long CPath::GetEnds(C3Point& start, C3Point& end) const {
    if (Size() == 0) return GEO_NOT_SUPPORTED;
    const CCurve* first = Curve(0);
    const CCurve* last = Curve(Size() - 1);
    if (!first || !last) return GEO_INVALID_DATA;
    const long status = first->GetStartPoint(start);
    return status == GEO_OK ? last->GetEndPoint(end) : status;
}

// A failing member's partial length is still added before the walk stops, so length holds the sum
// up to and including that member.
long CPath::Length(double& length) const {
    double sum = 0.0;
    const long status = ForEachMember(*this, [&](CCurve& c, int) {
        double part = 0.0;
        const long st = c.Length(part);
        sum += part;
        return st;
    });
    length = sum;
    return status;
}

// Unlike ForEachMember, null slots and failed nearest-point searches are skipped, so one bad
// member does not hide the others. Passing i > 0 marks every member after the first.
double CPath::DistanceTo(const C3Point& point) const {
    double best = pairtol::kInfinity;
    for (int i = 0; i < Size(); ++i) {
        const CCurve* c = Curve(i);
        if (!c) continue;
        C3Point nearest;
        double t = 0.0;
        double distance = pairtol::kInfinity;
        if (c->GetNearestPoint(point, nearest, t, distance, i > 0) == GEO_OK)
            best = std::min(best, distance);
    }
    return best;
}

// Every member is tried and failures are skipped; found records whether at least one member
// produced a distance. tolerance is passed unchanged to CurvesDistance.
long CPath::DistanceToCurve(const CCurve& other, double& distance, double tolerance) const {
    distance = pairtol::kInfinity;
    bool found = false;
    for (int i = 0; i < Size(); ++i) {
        const CCurve* c = Curve(i);
        if (!c) continue;
        double s = 0.0;
        double t = 0.0;
        C3Point p;
        C3Point q;
        double d = 0.0;
        if (CurvesDistance(*c, other, s, t, p, q, d, tolerance) != GEO_OK) continue;
        if (d < distance) distance = d;
        found = true;
    }
    return found ? GEO_OK : GEO_NO_RESULT;
}

long CPath::UpdateExtents(CExtents& box, const CTransform* transform) const {
    // The first member is called with 0 as its second argument and later members with 1; the same
    // pattern applies to the tight extents below.
    return ForEachMember(
        *this, [&](CCurve& c, int i) { return c.UpdateExtents(0, i > 0, box, transform); });
}

long CPath::UpdateTightExtents(CExtents& box, const CTransform* transform) const {
    return ForEachMember(
        *this, [&](CCurve& c, int i) { return c.UpdateTightExtents(i > 0, box, transform); });
}

int CPath::Complexity() const {
    // Null slots add nothing to the sum; the 64-bit sum is clamped to the int maximum on return.
    long long sum = 0;
    for (int i = 0; i < Size(); ++i) {
        const CCurve* c = Curve(i);
        if (c) sum += c->Complexity();
    }
    // The default cost of a curve is large; a long path must not wrap.
    return static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
}

long CPath::CountIntercepts(const CLine& probe, int& count) {
    if (IsConstruction()) return GEO_OK;
    // count is not reset, so crossings add to whatever the caller passed in.
    return ForEachMember(*this, [&](CCurve& c, int) { return c.CountIntercepts(probe, count); });
}

long CPath::Transform(CTransform& transform) {
    // On a member's failure, the earlier members stay transformed and later ones are untouched.
    return ForEachMember(*this, [&](CCurve& c, int) { return c.Transform(transform); });
}

long CPath::Reverse() {
    // Each member is reversed first; the member order is flipped only if every member succeeded.
    // After a failure, some members are reversed but the sequence is not.
    const long status = ForEachMember(*this, [](CCurve& c, int) { return c.Reverse(); });
    if (status == GEO_OK) CGeoObjectArray::Reverse();
    return status;
}

long CPath::Translate(const C3Vector& offset) {
    return ForEachMember(*this, [&](CCurve& c, int) { return c.Translate(offset); });
}

// For example, a member that is a 3-vertex polyline gives GEO_OK and its first segment on the
// first call. On the second call it deletes itself and returns GEO_NO_RESULT with its second
// segment. That segment takes the member's slot, and member advances with index reset to 0.
long CPath::NextSlice(int& member, int& index, CCurve*& slice) {
    slice = nullptr;
    if (member < 0) return GEO_OUT_OF_RANGE;
    if (member >= Size()) return GEO_NO_RESULT;
    CCurve* curve = Curve(member);
    if (!curve) return GEO_INVALID_DATA;
    const long status = curve->NextSlice(index, slice);
    // GEO_OK means the member has more slices. Any error is passed back without advancing, so
    // member and index stay where they were.
    if (status != GEO_NO_RESULT) return status;
    // When slice equals curve, the member handed itself out as its last slice and the slot already
    // holds it. A null slice leaves the slot as it is.
    if (slice && slice != curve) {
        // The member deleted itself and the slice stands in its place: store
        // it without deleting the (already gone) member.
        m_objects[member] = slice;
    }
    ++member;
    index = 0;
    return GEO_NO_RESULT;
}
