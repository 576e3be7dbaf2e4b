#pragma once

#include "geo/base/KvExport.h"

class C3Vector;
class CCurve;
class CRealArray;

// Two curves held for intersection, ordered by type so that one class per
// type combination can solve them: the pair classes below give closed forms
// for line/line, line/elliptical arc and arc/arc, a member-by-member loop for
// composite curves, and this base class a seeded numeric solve for
// everything else.
//
// Promises: the parameter arrays handed to Intersect and IntersectProjected
// always belong to the caller's curves in the caller's order; a pair built
// swapped (first and second are the caller's curves exchanged) exchanges the
// values as it records them (RecordIntersection). Two intersections are one
// when a parameter of either lies within 1e-6 of one recorded before.
// Refuses: the curves are not owned and must outlive the pair. Overlapping
// stretches of two curves give no intersections.
class KV_API CCurvePair {
  public:
    CCurvePair(CCurve* first, CCurve* second, int swapped);
    CCurvePair(const CCurvePair& other);
    CCurvePair& operator=(const CCurvePair& other);
    virtual ~CCurvePair();

    CCurve* First() const { return m_first; }
    CCurve* Second() const { return m_second; }
    int Swapped() const { return m_swapped; }

    // A local minimum of the distance between the two curves near the seeds
    // (caller's order for seeds and results alike): one two-curve solve; its
    // status (GEO_NO_RESULT when it does not settle).
    virtual long ClosestApproach(double seedA, double seedB, double& tA, double& tB,
                                 double& distance);
    // Clears both arrays, then records every intersection within tolerance.
    // The generic pair starts a two-curve solve from every pair of the two
    // curves' seed parameters; a solve counts when it converges within
    // tolerance inside both domains where the curves cross rather than run
    // together. A solve that fails to do so (GEO_NO_RESULT) is skipped, any
    // other failure returned.
    virtual long Intersect(CRealArray& paramsA, CRealArray& paramsB, double tolerance);
    // The intersections of the two curves as seen along direction: both are
    // projected onto the plane through the origin across direction and the
    // projections intersected (tolerance 1e-6); projections keep their
    // curves' parameters. GEO_NOT_SUPPORTED when a projection fails.
    virtual long IntersectProjected(const C3Vector& direction, CRealArray& paramsA,
                                    CRealArray& paramsB);

    // One solve from (s0, t0) in the pair's own order: GEO_OK with a crossing
    // within tolerance in s and t, GEO_NO_RESULT when the solve does not
    // give one, or the solve's failure.
    long SolveSeed(double s0, double t0, double tolerance, double& s, double& t) const;

  protected:
    CCurve* m_first;   // curve of the lower type (not owned)
    CCurve* m_second;  // curve of the higher type (not owned)
    int m_swapped;     // 1 when first and second are the caller's b and a
};

// Chooses and allocates the pair class for the types of a and b (owned by
// the caller, null on failure). With allowSwap 0 and a of higher type than b
// the result is a generic pair of (a, b) as given. GEO_NO_MEMORY when the
// pair cannot be allocated; GEO_OUT_OF_RANGE for a null curve.
KV_API long MakeCurvePair(CCurve* a, CCurve* b, int allowSwap, CCurvePair*& pair);

// The intersections of a and b within tolerance: paramsA[i] on a meets
// paramsB[i] on b, pairs in ascending order of paramsA, no two within 1e-6
// on either curve. End points of a (and of b) lying on the other curve are
// added even where the numeric solve misses them. After a composite pair
// the two arrays are sorted each on its own and no longer correspond index
// by index. GEO_OUT_OF_RANGE for a null curve.
KV_API long IntersectCurves(CCurve* a, CCurve* b, CRealArray& paramsA, CRealArray& paramsB,
                            double tolerance);

// One local solve from the seeds; tolerances below 1e-9 count as 1e-9.
// GEO_NO_RESULT when the solve does not converge to a crossing within
// tolerance inside both domains, or where the curves run together.
KV_API long SolveIntersection(CCurve* a, CCurve* b, double seedA, double seedB, double& tA,
                              double& tB, double tolerance);

// Records one intersection found by a pair: the values are exchanged when
// swapped; nothing is recorded (GEO_OK) when either is already in its
// array within 1e-6. GEO_OK or GEO_NO_MEMORY.
KV_API long RecordIntersection(double tFirst, double tSecond, int swapped, CRealArray& paramsA,
                               CRealArray& paramsB);
