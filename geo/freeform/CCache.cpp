/*
 * Implements the linearisation sinks. The base cache refuses points. The hit-test cache stops a
 * linearisation once the curve comes within tolerance of a target. The extents cache grows a box
 * by the samples and by exactly solved extremes. The linearisation asks SkipFirstPoint, then calls
 * AddPoint with each sample and its parameter in turn. Both derived caches keep the previous
 * sample between calls, so samples must arrive in order along the curve. CNURBSExtentDerivative is
 * the function the extents cache solves, built anew for each turn found in a coordinate.
 */
#include "geo/freeform/CCache.h"

#include <cmath>
#include <new>

#include "geo/base/CExtents.h"
#include "geo/base/CTransform.h"
#include "geo/curves/CCurve.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/FreeformTolerances.h"

using namespace freeform;

namespace {

constexpr double kDeviceMax = 32767.0;  // the 16-bit device box
constexpr double kDeviceMin = -32768.0;
constexpr double kFlatDirection = 1e-9;  // a ray component this small never leaves the box
constexpr double kShortChord = 1e-9;     // squared chord length not worth testing
constexpr double kChordSlack = 2.0;      // chords within this times tolerance² are confirmed
constexpr double kDerivativeTolerance = 1e-12;
constexpr int kDomainPeriods = 3;  // the derivative's domain reaches this far past the ends

// Returns the ray parameter at which one coordinate reaches the box edge its direction heads for.
// Example: origin 100, direction -1 gives (-32768 - 100) / -1 = 32868. A near-zero component
// answers kDeviceMax so that the other axis decides.
double LeaveParameter(double origin, double direction) {
    if (std::fabs(direction) <= kFlatDirection) return kDeviceMax;
    return ((direction < 0.0 ? kDeviceMin : kDeviceMax) - origin) / direction;
}

}  // namespace

CCache::CCache() = default;
CCache::~CCache() = default;
long CCache::ReservedEntry() { return GEO_NOT_SUPPORTED; }
long CCache::ReservedEntry2() { return GEO_NOT_SUPPORTED; }
long CCache::AddPoint(const C3Point&, double) { return GEO_NOT_SUPPORTED; }
long CCache::AddPoint(const C3Point& point) { return AddPoint(point, 0.0); }
long CCache::MoveTo(const C3Point&, double) { return GEO_NOT_SUPPORTED; }
int CCache::SkipFirstPoint() { return 1; }

long CCache::AddRayPoint(const C3Point& origin, const C3Point& direction) {
    // The smaller exit is where the ray first leaves the box; z is not limited. With both
    // components flat, s is 32767.
    const double s =
        std::fmin(LeaveParameter(origin.x, direction.x), LeaveParameter(origin.y, direction.y));
    return AddPoint(origin + direction * s, 0.0);
}

CHitTestCache::CHitTestCache(const CCurve& curve, const C3Point& target, double tolerance)
    : m_target(target),
      m_tolerance(tolerance),
      m_tolerance2(tolerance * tolerance),
      m_skipChord(1),
      m_curve(&curve) {}

CHitTestCache::~CHitTestCache() = default;

// The start point is wanted: without it the stretch before the first sample
// would never be tested.
int CHitTestCache::SkipFirstPoint() { return 0; }

long CHitTestCache::AddPoint(const C3Point& point, double t) {
    const C3Point gap = point - m_target;
    long status = GEO_OK;
    // Squared distances avoid a root. Tolerance 0.1 gives 0.01, so a sample 0.05 off in x and in y
    // (0.005) is a hit. GEO_NO_RESULT ends the linearisation, and Hit then reads 1.
    if (gap.Dot(gap) < m_tolerance2) {
        m_hit = 1;
        status = GEO_NO_RESULT;
    } else if (!m_skipChord) {
        status = TestChord(point, t);
    }
    // The sample starts the next chord even after a hit.
    m_previous = point;
    m_previousT = t;
    m_skipChord = 0;
    return status;
}

long CHitTestCache::TestChord(const C3Point& point, double t) {
    const C3Point d = point - m_previous;
    const double dd = d.Dot(d);
    // Below 1e-9 squared, the division below would be unstable and the chord adds nothing beyond
    // its end samples.
    if (dd <= kShortChord) return GEO_OK;
    const double s = (m_target - m_previous).Dot(d) / dd;
    // Only a foot strictly inside the chord is tested; both ends were already tested as samples.
    if (!(s > 0.0 && s < 1.0)) return GEO_OK;
    const C3Point off = m_target - (m_previous + d * s);
    // The slack of 2 on the squared distance lets a chord passing within sqrt(2) tolerance
    // through; the curve's own closest point then decides.
    if (!(off.Dot(off) < kChordSlack * m_tolerance2)) return GEO_OK;
    C3Point foot;
    double footT = 0.0, distance = 0.0;
    // The foot's share of the chord is carried over to the parameters: previousT 0, t 1 and s 0.25
    // seed the solve at 0.25.
    const double seed = (1.0 - s) * m_previousT + s * t;
    if (m_curve->PullBackNear(m_target, seed, foot, footT, distance) == GEO_OK &&
        distance * distance < m_tolerance2) {
        m_hit = 1;
        return GEO_NO_RESULT;
    }
    return GEO_OK;
}

CNURBSExtentDerivative::CNURBSExtentDerivative(const CNURBS& curve, const C3Point& direction)
    : CRealFunction(curve.Start() - kDomainPeriods * curve.Period(),
                    curve.End() + kDomainPeriods * curve.Period()),
      m_curve(&curve),
      m_direction(direction) {
    // Set after the base constructor, so it replaces whatever tolerance the base gives.
    m_tolerance = kDerivativeTolerance;
}

CNURBSExtentDerivative::~CNURBSExtentDerivative() = default;

CRealFunction* CNURBSExtentDerivative::Clone() const {
    return new (std::nothrow) CNURBSExtentDerivative(*this);
}

double CNURBSExtentDerivative::Period() const { return m_curve->Period(); }

long CNURBSExtentDerivative::EvaluateDerivative(double t, double& value, double& derivative) const {
    C3Point values[3];
    const long status = m_curve->EvaluateDerivatives(t, 2, values);
    if (status != GEO_OK) return status;
    // values[1] is P'(t) and values[2] is P''(t); their components along the direction are the
    // function and its slope for the root solve.
    value = values[1].Dot(m_direction);
    derivative = values[2].Dot(m_direction);
    return GEO_OK;
}

long CNURBSExtentDerivative::EvaluateValue(double t, double& value) const {
    C3Point values[2];
    const long status = m_curve->EvaluateDerivatives(t, 1, values);
    if (status != GEO_OK) return status;
    value = values[1].Dot(m_direction);
    return GEO_OK;
}

CNURBSExtentsCache::CNURBSExtentsCache(const CNURBS& curve, const CTransform* transform,
                                       CExtents& extents)
    : m_curve(&curve), m_transform(transform), m_extents(&extents) {
    // Without a transform the directions stay the unit axes and m_valid stays 1.
    if (!transform) return;
    // Transformed x is row 0 of the linear part applied to the point.
    C3Point columns[3];
    const C3Point units[3] = {C3Point(1, 0, 0), C3Point(0, 1, 0), C3Point(0, 0, 1)};
    // A non-affine transform, or a failing vector map, sets m_valid to 0 and turns off refinement.
    m_valid = transform->Affine() ? 1 : 0;
    for (int j = 0; j < 3 && m_valid; ++j)
        if (transform->ApplyToVector(units[j], columns[j]) != GEO_OK) m_valid = 0;
    // Transposes the mapped unit vectors into rows. A 90-degree turn about z maps x to y and y to
    // -x, so m_xDirection is (0, -1, 0), and its dot product with a point gives -y, the new x.
    m_xDirection = C3Point(columns[0].x, columns[1].x, columns[2].x);
    m_yDirection = C3Point(columns[0].y, columns[1].y, columns[2].y);
    m_zDirection = C3Point(columns[0].z, columns[1].z, columns[2].z);
}

CNURBSExtentsCache::~CNURBSExtentsCache() = default;

int CNURBSExtentsCache::SkipFirstPoint() { return 0; }

long CNURBSExtentsCache::AddPoint(const C3Point& point, double t) {
    // Every sample goes into the box; refinement only adds points.
    m_extents->AddPoint(point);
    const C3Point* directions[3] = {&m_xDirection, &m_yDirection, &m_zDirection};
    for (int c = 0; c < 3; ++c) {
        const double v = point.Coordinate(c);
        const double delta = v - m_last[c];
        // A sign change in consecutive differences marks a turn. For x samples 1, 3, 2 the deltas
        // +2 and -1 multiply to -2, so an extreme is sought from this sample's t. A zero delta
        // never triggers.
        if (m_valid && delta * m_lastDelta[c] < 0.0) Refine(*directions[c], t);
        m_lastDelta[c] = delta;
        m_last[c] = v;
    }
    return GEO_OK;
}

void CNURBSExtentsCache::Refine(const C3Point& direction, double seed) {
    CNURBSExtentDerivative derivative(*m_curve, direction);
    double root = seed;
    // If the root is not found, or cannot be pulled into the domain, that extreme is skipped and
    // the box keeps only the samples there.
    if (derivative.FindRoot(seed, root) != GEO_OK || !m_curve->PullIntoDomain(root)) return;
    C3Point p;
    if (m_curve->Evaluate(root, p) != GEO_OK) return;
    // The root is evaluated on the untransformed curve, so it enters the box through m_transform.
    m_extents->AddPoint(p, m_transform);
}
