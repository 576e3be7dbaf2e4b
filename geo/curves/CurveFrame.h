#pragma once

#include "geo/base/C3Point.h"

class CCurve;
class C3Vector;

// The local model of a curve that every curve solver steps on, and the
// iteration limits those solvers share. Internal; not exported.
//
// At a parameter the curve is replaced by its tangent line, or by its
// osculating circle when it bends enough over one parameter unit. The radius
// says which: 0 a degenerate frame (no usable direction), kStraightRadius a
// straight one, any other value a circle whose sign is that of the curvature
// (positive: the curve turns left about +z).
namespace curve_frame {

// Radius of a straight frame; also "no distance found yet".
constexpr double kStraightRadius = 1e30;
// A frame bends when |curvature x speed| exceeds this.
constexpr double kBendLimit = 0.001;
// Below this speed a frame without bend is degenerate.
constexpr double kMinSpeed = 1e-9;
// A step this small relative to max(1, |t|) means the iteration stalled.
constexpr double kStallRatio = 1e-15;
// Steps one solve may take.
constexpr int kMaxSteps = 21;
// Without a period, one step may not exceed this many domain lengths.
constexpr double kDomainLengthsPerStep = 100.0;
// A tangent whose xy part is this short runs straight up: seen from above
// the curve stands still there.
constexpr double kShortXYTangent = 1e-6;
// Distance and parameter tolerance of a plain nearest point.
constexpr double kPointTolerance = 1e-9;
// Parameters closer than this to an excluded one do not count as new.
constexpr double kExcludedGap = 1e-6;

enum FrameKind { kDegenerate, kStraight, kCircle };

// The frame of curve at t: point P, unit tangent T, speed s, centre of
// curvature C and radius R (see above). The centre lies on the side the
// curve turns to: C = P + R ((0, 0, 1) x T). scratch receives the tangent
// from EvaluateCurvature, so a solver allocates it once, not per step.
// Returns the curve's evaluation status.
long Compute(const CCurve& curve, double t, C3Vector& scratch, C3Point& point, C3Point& tangent,
             double& speed, C3Point& centre, double& radius);

inline FrameKind KindOf(double radius) {
    if (radius == 0.0) return kDegenerate;
    return radius == kStraightRadius ? kStraight : kCircle;
}

// The largest step a solve may take on curve: one period, or 100 domain
// lengths for a curve that is not periodic.
double MaxStep(const CCurve& curve);

// True when a step of this size no longer moves t.
bool Stalled(double step, double t);

}  // namespace curve_frame
