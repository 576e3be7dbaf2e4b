#pragma once

#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

// A scalar function of one parameter on the domain [Start, End], optionally
// periodic, with a Newton root finder that keeps its iterate inside the
// domain. Subclasses supply the evaluation; the base answers GEO_NOT_SUPPORTED (not
// supported) to both evaluations. Root finding never loops without end: an
// iterate that cannot be brought back into the domain counts as stuck.
class KV_API CRealFunction : public CGeoObject {
  public:
    // Domain [0, 0], tolerance 1e-9, epsilon 1e-15, 20 iterations.
    CRealFunction();
    CRealFunction(const CRealFunction& other);
    CRealFunction& operator=(const CRealFunction& other);
    ~CRealFunction() override;

    virtual CRealFunction* Clone() const = 0;
    // 0 for a function that is not periodic.
    virtual double Period() const;
    virtual long EvaluateDerivative(double t, double& value, double& derivative) const;
    virtual long EvaluateValue(double t, double& value) const;

    double Start() const { return m_start; }
    double End() const { return m_end; }

    // Newton iteration from guess. 0 when the last value evaluated is within
    // the tolerance and the root lies in the domain (within 1e-9), GEO_NO_RESULT when
    // not (flat derivative, iteration limit, iterate stuck at a domain end),
    // or the first failing evaluation's status.
    long FindRoot(double guess, double& root) const;
    // Brings a Newton iterate back into the domain: periodic functions wrap
    // by whole periods, others are clamped to the end they left by. Returns 1
    // ("stuck") when the iterate leaves by the same end on two successive
    // calls, or when a period cannot wrap it (not positive, not finite, or too
    // small to move it); otherwise 0. The flags carry the clamping state
    // between calls and start at 0.
    int PullIntoDomain(double& t, int& clampedAtStart, int& clampedAtEnd) const;

    // The solutions theta of a cos(theta) + b sin(theta) + c = 0: count 0, 1
    // (angle1) or 2 (angle1 < angle2). -1 when hypot(a, b) <= 1e-9.
    static long SolveTrig(double a, double b, double c, int& count, double& angle1, double& angle2);

  protected:
    // Domain [start, end] with the default tolerances.
    CRealFunction(double start, double end);

    double m_start;       // domain start
    double m_end;         // domain end
    double m_tolerance;   // a root is accepted when |f| <= this
    double m_epsilon;     // Newton stops early when |f| or the step is <= this
    int m_maxIterations;  // evaluations FindRoot may make
};
