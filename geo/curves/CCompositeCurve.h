#pragma once

#include "geo/base/CRealArray.h"
#include "geo/base/KvExport.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CPath.h"

// A chain of curves seen as one curve with a single running parameter: the
// members follow each other, each over the parameter length of its own
// domain, from a start of 0.
//
// Promises: member lookup for a composite parameter t (see FindMember), a
// closed composite wrapping a parameter up to one period beyond either end;
// evaluation, derivatives, length, integrals and linearisation run member
// by member, so corners and straight members come out exact. Members that
// refuse SetDomain are trimmed through Trim (segments re-place their end
// points) or TrimEnd and TrimStart (polylines). Period is end - start for
// every composite, open ones included, so the base PullIntoDomain wraps and
// GetBreakParameters answers an empty list; the lookup itself wraps only
// closed composites.
// Refuses: GEO_NOT_SUPPORTED for an evaluation outside an open composite or on a composite
// without members; GEO_OUT_OF_RANGE for a non-finite parameter. Member
// failures are passed through unchanged.
class KV_API CCompositeCurve : public CCurve {
  public:
    // No members; start = end = 0.
    CCompositeCurve();
    // Members 0..lastIndex of path, each cloned and trimmed to the part the
    // path uses: from the path's start parameter on the first member, to the
    // path's end parameter on the path's last curve, the whole domain
    // elsewhere. A member whose from or to falls outside its domain is
    // dropped. GEO_OUT_OF_RANGE for lastIndex outside the path,
    // GEO_INVALID_DATA for an empty slot; the first failing clone or trim
    // ends the construction with its status and the members built so far.
    CCompositeCurve(const CPath& path, int lastIndex, long& status);
    // Deep copy; status GEO_NO_MEMORY leaves a composite without members.
    CCompositeCurve(const CCompositeCurve& other, long& status);
    CCompositeCurve(const CCompositeCurve& other);
    CCompositeCurve& operator=(const CCompositeCurve& other);
    ~CCompositeCurve() override;

    int MemberCount() const { return m_members.Size(); }
    const CCurve* Member(int i) const { return m_members.Curve(i); }
    const CPath& Members() const { return m_members; }
    const CRealArray& Breaks() const { return m_breaks; }

    // The member of composite parameter t and its local parameter. Within
    // 1e-9 of an end t is that end; below start (above end) a closed
    // composite adds (subtracts) one period, an open one answers GEO_NOT_SUPPORTED. The member is
    // the one after the last break not above t; local = t - that break + the member's Start(). With
    // endingAtBreak set, a t within 1e-12 of a break belongs to the member that ends there.
    // GEO_NOT_SUPPORTED without members, GEO_OUT_OF_RANGE for a NaN or infinite t.
    long FindMember(double t, int& index, double& local, bool endingAtBreak = false) const;
    // The composite parameter of local parameter u on member index; GEO_NOT_SUPPORTED for
    // an index outside the members.
    long CompositeParameter(int index, double u, double& t) const;

    // ---- Overrides of the curve interface. ----
    CCurve* Clone() const override;
    double Start() const override;
    double End() const override;
    double Period() const override;
    long EvaluateDerivatives(double t, int count, C3Point* values) const override;
    long EvaluateTangent(double t, C3Point& point, C3Point& derivative) const override;
    long Evaluate(double t, C3Point& point) const override;
    CURVETYPE Type() const override;
    int Complexity() const override;
    int Planar() const override;
    long UpdateExtents(int tight, int skipStart, CExtents& box,
                       const CTransform* transform) const override;
    // Sum of the members' lengths.
    long Length(double& length) const override;
    long UpdateAreaIntegral(double& area, C3Point* normal) const override;
    // Nearest foot over the members (excluded is a composite parameter).
    long PullBack(C3Point point, C3Point& foot, double& t, double& distance, double tolerance,
                  double excluded) const override;
    // Nearest answer over the members.
    int ProjectedPullBack(const C3Point& point, const C3Vector& direction, double tolerance,
                          double& t) const override;
    // Each member over its share of [from, to], joints sent once.
    long LinearizeRange(double from, double to, double tolerance, const CTransform* transform,
                        CLinearizeSink& sink) const override;
    // The first break above t; End() with GEO_NO_RESULT when there is none.
    long NextBreakParameter(double t, double& next) const override;
    long Transform(CTransform& transform) override;
    // Clone() transformed in place; GEO_NO_MEMORY when the clone fails, a
    // failing transform deletes it (result null) and returns its status.
    long GetTransformed(CTransform& transform, CCurve*& result) const override;
    // Member order and every member reversed; the breaks follow.
    long Reverse() override;
    // Self-intersections of the members and crossings between members, as
    // composite parameters merged within 1e-6. Where two members only meet
    // at the joint between them (or a closed composite's start meets its
    // end), nothing is reported; members that cannot tell their own
    // self-intersections (GEO_NOT_SUPPORTED) contribute none.
    long SelfIntersect(CRealArray& params, double tolerance) override;
    // Integral cut at the breaks, so that each piece is smooth.
    long Integrate(CRealFunction& f, double from, double to, double& result) const override;
    long Translate(const C3Vector& offset) override;
    long GetStartPoint(C3Point& point) const override;
    long GetEndPoint(C3Point& point) const override;
    // A new composite of the members' projections; null when one fails.
    CCurve* ProjectTo(const CPlane& plane, const C3Vector* direction,
                      bool planeCoordinates) const override;
    long GetLengthBetween(double from, double to, double& length) const override;

  private:
    // Appends a clone of curve trimmed to [from, to]; see the constructor.
    long AppendMember(const CCurve& curve, double from, double to);
    // Recomputes breaks and end from the members' parameter lengths.
    long RebuildBreaks();
    // Composite parameter range [a, b] of member i.
    void MemberRange(int i, double& a, double& b) const;
    // Runs op(member, localFrom, localTo, index) on every member overlapping
    // [from, to], in order; the first failure ends the walk.
    template <typename Op>
    long ForEachPiece(double from, double to, Op op) const;

    CPath m_members;      // the trimmed member curves (owned)
    CRealArray m_breaks;  // breaks[i]: composite parameter where member i + 1 begins
    double m_start;       // composite start parameter
    double m_end;         // composite end parameter
};
