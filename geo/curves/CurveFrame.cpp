#include "geo/curves/CurveFrame.h"

#include <algorithm>
#include <cmath>

#include "geo/base/C3Vector.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"

namespace curve_frame {

long Compute(const CCurve& curve, double t, C3Vector& scratch, C3Point& point, C3Point& tangent,
             double& speed, C3Point& centre, double& radius) {
    double curvature = 0.0;
    double s = 0.0;
    const long status = curve.EvaluateCurvature(t, point, scratch, curvature, &s, nullptr);
    if (status != GEO_OK) return status;
    tangent = scratch.AsPoint();
    speed = s;
    centre = point;
    if (std::fabs(curvature * s) > kBendLimit) {
        radius = 1.0 / curvature;
        if (std::fabs(s) > kBendLimit * std::fabs(radius)) {
            // (0, 0, 1) x T is the left normal: a positive curvature turns
            // left, so its centre lies there, and a negative radius puts the
            // centre of a right turn on the right.
            centre = point + C3Point(-tangent.y, tangent.x, 0.0) * radius;
            return GEO_OK;
        }
    } else if (s >= kMinSpeed) {
        radius = kStraightRadius;
        return GEO_OK;
    }
    radius = 0.0;
    speed = 0.0;
    return GEO_OK;
}

double MaxStep(const CCurve& curve) {
    const double period = curve.Period();
    if (period != 0.0) return period;
    return kDomainLengthsPerStep * (curve.End() - curve.Start());
}

bool Stalled(double step, double t) {
    return std::fabs(step) <= kStallRatio * std::max(1.0, std::fabs(t));
}

}  // namespace curve_frame
