#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/KvExport.h"

class CCurve;

// An iteration that moves one parameter t on one curve until a condition of
// the subclass holds. At every step the curve is replaced by its local frame
// (tangent line, osculating circle or nothing, see curve_frame), the
// subclass solves its model problem on that frame exactly (LineStep or
// CircleStep) and t moves by the resulting arc length over the speed.
//
// Promises: Solve takes at most 21 steps; a step longer than one period (or
// 100 domain lengths without a period) ends the solve without moving. The
// result is GEO_OK when the subclass's Converged holds, when a step set the stop
// flag (the model has no better point to offer, for example a target at the
// centre of the osculating circle) or when the steps stall below 1e-15
// relative to t; GEO_NO_RESULT when the solve runs out of steps, meets a degenerate
// frame, takes a step too long, or ends outside the curve's domain; else the
// curve's failing evaluation status. t ends wrapped into the domain.
// Refuses: the curve is not owned and must outlive the solver; a solver is a
// short-lived stack object used by one thread.
class KV_API C1CurveSolver {
  public:
    explicit C1CurveSolver(const CCurve& curve);
    virtual ~C1CurveSolver();

    // The model steps set m_dt; the defaults set 0 and answer
    // GEO_NO_RESULT.
    virtual long LineStep();
    virtual long CircleStep();
    // 1 when the current frame satisfies the solver's condition; default 0.
    virtual int Converged();

    // Iterates from seed; see the class comment for the result.
    long Solve(double seed);

    double Parameter() const { return m_t; }
    const C3Point& Point() const { return m_point; }
    const C3Point& Tangent() const { return m_tangent; }
    double Speed() const { return m_speed; }
    const C3Point& Centre() const { return m_centre; }
    // 0 degenerate, 1e30 straight, else the signed radius of curvature.
    double Radius() const { return m_radius; }
    int Stopped() const { return m_stop; }

  protected:
    const CCurve* m_curve;  // not owned
    double m_t;             // current parameter
    double m_dt;            // step the model asks for
    C3Point m_point;        // P: curve point at m_t
    C3Point m_tangent;      // T: unit tangent at m_t
    double m_speed;         // s: |first derivative| at m_t (0 when degenerate)
    C3Point m_centre;       // C: centre of curvature (P when not a circle)
    double m_radius;        // R: see Radius()
    int m_stop;             // set by a step: nothing more to gain

  private:
    C3Vector m_scratch;  // tangent storage handed to EvaluateCurvature
};

// The foot of a target point Q on a curve: the nearest point near the seed.
//
// Promises: LineStep moves to the foot of Q on the tangent line; CircleStep
// turns P about the centre of curvature towards Q (when Q sits at the
// centre, every point of the circle is as near, so the stop flag ends the
// solve). Converged holds when |P - Q|^2 is below the squared tolerance;
// SquaredDistance is |P - Q|^2 at the last frame examined.
class KV_API CPullBack : public C1CurveSolver {
  public:
    CPullBack(const CCurve& curve, const C3Point& target, double squaredTolerance);
    ~CPullBack() override;

    long LineStep() override;
    long CircleStep() override;
    int Converged() override;

    const C3Point& Target() const { return m_target; }
    double SquaredDistance() const { return m_squaredDistance; }

  protected:
    C3Point m_target;           // Q
    double m_squaredTolerance;  // Converged threshold
    double m_squaredDistance;   // |P - Q|^2 at the last Converged test
};

// CPullBack seen from above: z is ignored in the steps and in the distance,
// so the foot is the curve point nearest to Q in the xy plane.
//
// Promises: a tangent with an xy part of 1e-6 or less gives a zero line
// step (no movement); Converged holds when the xy squared distance is
// strictly below the squared tolerance.
class KV_API CXYPullBack : public CPullBack {
  public:
    CXYPullBack(const CCurve& curve, const C3Point& target, double squaredTolerance);
    ~CXYPullBack() override;

    long LineStep() override;
    long CircleStep() override;
    int Converged() override;
};
