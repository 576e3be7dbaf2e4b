#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/KvExport.h"

class CCurve;

// An iteration that moves a parameter s on a first curve and a parameter t
// on a second curve together until a condition of the subclass holds. At
// every step both curves are replaced by their local frames (tangent line,
// osculating circle or nothing, see curve_frame) and the subclass solves its
// model problem on the pair exactly. Index 0 is the first curve, 1 the second.
//
// The step taken for a pair of frames (held: that curve stays, moved: that
// curve steps):
//   both degenerate            the solve ends (GEO_NO_RESULT)
//   degenerate and straight    LineStep(degenerate held, straight moved)
//   degenerate and circle      CircleStep(degenerate held, circle moved)
//   both straight              LineLineStep
//   straight and circle        LineCircleStep(straight, circle)
//   both circles               CircleCircleStep
//
// Promises: Solve takes at most 21 steps; a step of either parameter longer
// than its curve's period (or 100 domain lengths) ends it without moving.
// The result is GEO_OK when Converged holds, when a step set the stop flag (the
// model can do no better) or asked to be the last one (then the frame after
// it is examined first), or when both steps stall below 1e-15 relative to
// their parameters; GEO_NO_RESULT when the solve runs out of steps, meets two
// degenerate frames, takes a step too long, or ends with either parameter
// outside its curve's domain; else the failing status. Both parameters end
// wrapped into their domains.
// Refuses: the curves are not owned and must outlive the solver; a solver is
// a short-lived stack object used by one thread.
class KV_API C2CurveSolver {
  public:
    C2CurveSolver(const CCurve& first, const CCurve& second);
    virtual ~C2CurveSolver();

    // The model steps set m_step[0] (ds) and m_step[1] (dt); the defaults
    // set both to 0 and answer GEO_NO_RESULT.
    virtual long LineStep(int held, int moved);
    virtual long CircleStep(int held, int moved);
    virtual long LineLineStep();
    virtual long LineCircleStep(int lineIndex, int circleIndex);
    virtual long CircleCircleStep();
    // 1 when the current frames satisfy the solver's condition; default 0.
    virtual int Converged();

    // Iterates from (s0, t0); see the class comment for the result.
    long Solve(double s0, double t0);

    // The coincidence test, for use after a successful Solve: 1 when the two
    // curves run together at (s, t) rather than cross. A stop flag already
    // set is the answer. Otherwise, from fresh frames at (s, t): two
    // degenerate frames coincide; two straight ones when their tangents
    // agree (|T1 x T2| <= 5e-6 and T1 . T2 > 0); two circles when, in
    // addition to agreeing tangents, their signed radii agree within 1e-4
    // of the larger. Frames of different kinds leave the flag as it is, and
    // so does a failing evaluation.
    int Coincident();

    // i = 0: the first curve (s), i = 1: the second (t).
    double Parameter(int i) const { return m_param[i]; }
    const C3Point& Point(int i) const { return m_point[i]; }
    const C3Point& Tangent(int i) const { return m_tangent[i]; }
    double Speed(int i) const { return m_speed[i]; }
    const C3Point& Centre(int i) const { return m_centre[i]; }
    // 0 degenerate, 1e30 straight, else the signed radius of curvature.
    double Radius(int i) const { return m_radius[i]; }
    int Stopped() const { return m_stop; }

  protected:
    const CCurve* m_curve[2];  // not owned
    double m_param[2];         // s and t
    double m_step[2];          // ds and dt the model asks for
    C3Point m_point[2];        // P1, P2
    C3Point m_tangent[2];      // T1, T2 (unit)
    double m_speed[2];         // s1, s2 (0 when degenerate)
    C3Point m_centre[2];       // C1, C2 (the point when not a circle)
    double m_radius[2];        // R1, R2
    int m_stop;                // set by a step: nothing more to gain here
    int m_lastStep;            // set by a step that lands exactly

    // Frames of both curves at the current parameters.
    long ComputeFrames();

  private:
    // Runs the step the frame kinds call for.
    long TakeStep();

    C3Vector m_scratch;  // tangent storage handed to EvaluateCurvature
};

// The closest approach of two curves near the seeds; an intersection when
// the distance vanishes.
//
// Promises: straight frames move to the crossing of the tangent lines (xy
// cross products), or, for parallel tangents, half the separation along each
// so the points face each other; circles move to their nearest (facing)
// points or, when they overlap, to the meeting point nearer to the current
// points; a degenerate curve is held while the other moves to its nearest
// point. Converged holds when |P1 - P2|^2 <= tolerance^2; SquaredDistance is
// |P1 - P2|^2 at the last frames examined.
class KV_API CCurvesDistance : public C2CurveSolver {
  public:
    CCurvesDistance(const CCurve& first, const CCurve& second, double tolerance);
    ~CCurvesDistance() override;

    long LineStep(int held, int moved) override;
    long CircleStep(int held, int moved) override;
    long LineLineStep() override;
    long LineCircleStep(int lineIndex, int circleIndex) override;
    long CircleCircleStep() override;
    int Converged() override;

    double SquaredDistance() const { return m_squaredDistance; }

  protected:
    double m_squaredTolerance;  // Converged threshold
    double m_squaredDistance;   // at the last Converged test; 1e30 before

  private:
    // The targets of CircleCircleStep when the two circles cross.
    long CrossingTargets(double big, const C3Point& w1, const C3Point& w2, C3Point& target1,
                         C3Point& target2);
};

// CCurvesDistance seen from above: Converged compares the xy squared
// distance (strictly below tolerance^2), so the curves need only cross in
// projection. A straight frame running straight up (xy tangent of 1e-6 or
// less) is a point seen from above: LineLineStep holds it and moves the
// other line to the foot of that point in the xy plane.
class KV_API CCurvesXYDistance : public CCurvesDistance {
  public:
    CCurvesXYDistance(const CCurve& first, const CCurve& second, double tolerance);
    ~CCurvesXYDistance() override;

    long LineLineStep() override;
    int Converged() override;
};

// A line tangent to both curves near the seeds.
//
// Promises: two circular frames move to the touching points of a tangent
// line of both osculating circles: an outer tangent when the current points
// lie on the same side of the line of centres, an inner one when they lie on
// opposite sides (the outer one, with the second point's side flipped, when
// the circles overlap too much for an inner tangent). Converged holds when
// both tangents are parallel to the joining line P1 - P2 (each xy cross
// below 1e-4 |P1 - P2|^2). Other frame pairs have no model
// (GEO_NO_RESULT).
// Refuses: concentric circles, and circles one inside the other
// (GEO_NO_RESULT).
class KV_API CCommonTangent : public C2CurveSolver {
  public:
    CCommonTangent(const CCurve& first, const CCurve& second);
    ~CCommonTangent() override;

    long CircleCircleStep() override;
    int Converged() override;
};

// The smallest distance between two curves: a CCurvesDistance solve from
// every pair of their seed parameters (GetSeedParameters); the nearest
// successful solve gives s, t, the points p1 and p2 and their distance.
// GEO_NO_RESULT (outputs untouched) when the seeds cannot be obtained or no solve
// succeeds.
KV_API long CurvesDistance(const CCurve& first, const CCurve& second, double& s, double& t,
                           C3Point& p1, C3Point& p2, double& distance, double tolerance);
