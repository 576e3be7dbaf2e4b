// Every way of making an elliptical arc, checked geometrically: the end
// points, the point each arc must pass through, the direction of travel and
// the sweep, plus each constructor's failure statuses.
#include <gtest/gtest.h>

#include <cmath>

#include "geo/base/C3Vector.h"
#include "geo/freeform/CEllipArc.h"

namespace {

constexpr double kPi = 3.141592653589793;
// This is kept apart from 2 * kPi because the closed-ellipse check compares End() with it exactly,
// so it must be the very double the arc reports.
constexpr double kArcTurn = 6.2831853071796;

// Checks component by component; a tolerance of 0 demands exact equality.
void ExpectNear(const C3Point& p, const C3Point& q, double tol) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// Wraps the out-parameter getter so start points can be compared inline.
C3Point StartOf(const CEllipArc& arc) {
    C3Point p;
    arc.GetStartPoint(p);
    return p;
}

// Wraps the out-parameter getter so end points can be compared inline.
C3Point EndOf(const CEllipArc& arc) {
    C3Point p;
    arc.GetEndPoint(p);
    return p;
}

// The arc passes within tol of q.
bool PassesThrough(const CEllipArc& arc, const C3Point& q, double tol) {
    // Samples 100001 parameters evenly from Start() to Start() + Sweep(). tol must exceed about
    // half the spacing between samples, or a point the arc does pass can be missed.
    for (int i = 0; i <= 100000; ++i) {
        C3Point p;
        arc.Evaluate(arc.Start() + arc.Sweep() * i / 100000.0, p);
        if (p.DistanceTo(q) <= tol) return true;
    }
    return false;
}

// Unit tangent of travel at the start.
C3Point StartDirection(const CEllipArc& arc) {
    C3Point p, d;
    // The tangent from EvaluateTangent need not be unit length; normalizing lets it be compared
    // with a unit direction.
    arc.EvaluateTangent(arc.Start(), p, d);
    d.Normalize();
    return d;
}

// A failed constructor must leave both axes zero and the range 0 to 0, with no tolerance.
void ExpectFailedAndEmpty(const CEllipArc& arc, long status, long expected) {
    EXPECT_EQ(status, expected);
    ExpectNear(arc.MajorAxis(), C3Point(0, 0, 0), 0);
    ExpectNear(arc.MinorAxis(), C3Point(0, 0, 0), 0);
    EXPECT_EQ(arc.Start(), 0.0);
    EXPECT_EQ(arc.End(), 0.0);
}

}  // namespace

TEST(EllipArcConstruct, CentreAxesAndRotation) {
    long status = -9;
    // The major axis has length 3, turned by 30 degrees. The minor axis has length 1 and is a
    // quarter turn ahead of it.
    const CEllipArc arc(C3Point(1, 2, 0), 3.0, 1.0, kPi / 6, status);
    ASSERT_EQ(status, GEO_OK);
    ExpectNear(arc.MajorAxis(), C3Point(3 * std::cos(kPi / 6), 3 * std::sin(kPi / 6), 0), 1e-15);
    ExpectNear(arc.MinorAxis(), C3Point(-std::sin(kPi / 6), std::cos(kPi / 6), 0), 1e-15);
    // A full ellipse ends exactly at kArcTurn and reports Closed.
    EXPECT_EQ(arc.End(), kArcTurn);
    EXPECT_TRUE(arc.Closed());
}

TEST(EllipArcConstruct, ThreePointEllipsePassesThroughAllThree) {
    // Points of the ellipse with semi-axes 4 and 2 rotated by 0.5 about (1, 1).
    const double rot = 0.5, ratio = 2.0;
    // Gives the point at parameter t of the ellipse with semi-axes 4 and 2, turned by rot and
    // moved to (1, 1). rot and ratio are also passed to the constructor as orientation and axis
    // ratio.
    auto onEllipse = [&](double t) {
        const double x = 4 * std::cos(t), y = 2 * std::sin(t);
        return C3Point(1 + x * std::cos(rot) - y * std::sin(rot),
                       1 + x * std::sin(rot) + y * std::cos(rot), 0);
    };
    struct Case {
        double t1, t2, t3;
        double sweep;  // expected, signed by the direction of travel
    };
    // From t1 0.2 to t3 2.0 is 1.8 radians, and reversing the order keeps that size. A middle
    // point at 4.0 lies outside the short span and forces 2π - 1.8.
    const Case cases[] = {
        {0.2, 1.0, 2.0, 1.8},            // counter-clockwise, short way
        {2.0, 1.0, 0.2, 1.8},            // clockwise
        {0.2, 4.0, 2.0, 2 * kPi - 1.8},  // the middle point outside: the long way
    };
    for (const Case& c : cases) {
        long status = -9;
        const C3Point p1 = onEllipse(c.t1), p2 = onEllipse(c.t2), p3 = onEllipse(c.t3);
        const CEllipArc arc(p1, p2, p3, rot, ratio, status);
        ASSERT_EQ(status, GEO_OK);
        // Even the clockwise case keeps Start <= End, and Sweep is compared as a magnitude.
        EXPECT_LE(arc.Start(), arc.End());
        ExpectNear(StartOf(arc), p1, 1e-12);
        ExpectNear(EndOf(arc), p3, 1e-12);
        // The middle point gets a looser 1e-3 because PassesThrough samples the arc at discrete
        // steps.
        EXPECT_TRUE(PassesThrough(arc, p2, 1e-3));
        ExpectNear(arc.Center(), C3Point(1, 1, 0), 1e-12);
        EXPECT_NEAR(arc.MajorAxis().Length(), 4.0, 1e-12);
        EXPECT_NEAR(arc.MinorAxis().Length(), 2.0, 1e-12);
        EXPECT_NEAR(arc.Sweep(), std::fabs(c.sweep), 1e-12);
    }
    long status = -9;
    // Collinear points and a repeated end point give GEO_NO_RESULT.
    const CEllipArc collinear(C3Point(0, 0, 0), C3Point(1, 1, 0), C3Point(2, 2, 0), 0, 1, status);
    ExpectFailedAndEmpty(collinear, status, GEO_NO_RESULT);
    const CEllipArc same(C3Point(1, 1, 0), C3Point(2, 0, 0), C3Point(1, 1, 0), 0, 1, status);
    ExpectFailedAndEmpty(same, status, GEO_NO_RESULT);
    // An axis ratio of 0 gives GEO_NOT_SUPPORTED; a NaN ratio need only fail, with no particular
    // status.
    const CEllipArc flat(C3Point(0, 0, 0), C3Point(1, 1, 0), C3Point(2, 0, 0), 0, 0, status);
    ExpectFailedAndEmpty(flat, status, GEO_NOT_SUPPORTED);
    const CEllipArc nan(C3Point(0, 0, 0), C3Point(1, 1, 0), C3Point(2, 0, 0), 0, std::nan(""),
                        status);
    EXPECT_NE(status, GEO_OK);
}

TEST(EllipArcConstruct, CirclesInPlanesByTheArbitraryAxisRule) {
    struct Case {
        C3Point normal;
        C3Point major;  // expected / r
    };
    // The expected majors follow the rules in the rows. For -z, (N.z, 0, -N.x) = (-1, 0, 0). For
    // (0.01, 0, 1) it gives (1, 0, -0.01). For (1, 2, 2), (-N.y, N.x, 0) = (-2, 1, 0).
    const Case cases[] = {
        {C3Point(0, 0, 1), C3Point(1, 0, 0)},
        {C3Point(0, 0, -1), C3Point(-1, 0, 0)},
        {C3Point(0.01, 0, 1), C3Point(1, 0, -0.01)},  // near z: (N.z, 0, -N.x)
        {C3Point(1, 2, 2), C3Point(-2, 1, 0)},        // otherwise (-N.y, N.x, 0)
    };
    for (const Case& c : cases) {
        long status = -9;
        const CEllipArc arc(C3Point(1, 1, 1), 2.0, C3Vector(c.normal), status);
        ASSERT_EQ(status, GEO_OK);
        // Both vectors are normalized because the table gives directions only; the major axis is
        // then scaled by the radius 2.
        C3Point n = c.normal, x = c.major;
        n.Normalize();
        x.Normalize();
        ExpectNear(arc.MajorAxis(), x * 2.0, 1e-15);
        ExpectNear(arc.Normal(), n, 1e-15);  // counter-clockwise about the normal
        EXPECT_NEAR(arc.MinorAxis().Length(), 2.0, 1e-15);
    }
    long status = -9;
    // A radius of 1e-7 is rejected with GEO_NOT_SUPPORTED, here and in the plain XY form, while a
    // zero normal gives GEO_DEGENERATE.
    const CEllipArc zero(C3Point(0, 0, 0), 1e-7, C3Vector(0, 0, 1), status);
    ExpectFailedAndEmpty(zero, status, GEO_NOT_SUPPORTED);
    const CEllipArc noNormal(C3Point(0, 0, 0), 1.0, C3Vector(0, 0, 0), status);
    ExpectFailedAndEmpty(noNormal, status, GEO_DEGENERATE);
    const CEllipArc xy(C3Point(0, 0, 0), 1e-7, status);
    ExpectFailedAndEmpty(xy, status, GEO_NOT_SUPPORTED);
    const CEllipArc plain(C3Point(0, 0, 0), 2.0, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_TRUE(plain.Closed());
}

TEST(EllipArcConstruct, SagittaArcBulgesBySagitta) {
    const C3Point p1(-1, 0, 0), p3(1, 0, 0), mid(0, 0, 0);
    // The half-chord is 1, so sagittas 0.5, 1 and 3 give a minor arc, a half circle and a major
    // arc, each tried with both signs where shown.
    for (double s : {0.5, -0.5, 1.0, 3.0, -3.0}) {
        long status = -9;
        const CEllipArc arc(p1, s, p3, status);
        ASSERT_EQ(status, GEO_OK);
        EXPECT_LE(arc.Start(), arc.End());
        ExpectNear(StartOf(arc), p1, 1e-12);
        ExpectNear(EndOf(arc), p3, 1e-12);
        // The far point of the arc from the chord lies s from its midpoint,
        // below the chord for a positive sagitta, above for a negative one.
        EXPECT_TRUE(PassesThrough(arc, mid + C3Point(0, -s, 0), 1e-4)) << s;
    }
    long status = -9;
    // Coincident ends and a sagitta of 1e-7 both give GEO_NOT_SUPPORTED.
    const CEllipArc noChord(p1, 1.0, p1, status);
    ExpectFailedAndEmpty(noChord, status, GEO_NOT_SUPPORTED);
    const CEllipArc noSagitta(p1, 1e-7, p3, status);
    ExpectFailedAndEmpty(noSagitta, status, GEO_NOT_SUPPORTED);
}

TEST(EllipArcConstruct, BoxEllipseAndItsTrimmedArc) {
    // The box from (0, 0) to (4, 2) gives centre (2, 1) and semi-axes 2 and 1, with the minor axis
    // pointing in -y, all compared exactly.
    const CEllipArc box(0, 0, 4, 2);
    ExpectNear(box.Center(), C3Point(2, 1, 0), 0);
    ExpectNear(box.MajorAxis(), C3Point(2, 0, 0), 0);
    ExpectNear(box.MinorAxis(), C3Point(0, -1, 0), 0);
    // Points of the ellipse at parameters 1.0 and 2.5 (and wrapped).
    C3Point a, b;
    box.Evaluate(1.0, a);
    box.Evaluate(2.5, b);
    long status = -9;
    // Trimming by two points of the same ellipse must give back those points as the ends.
    const CEllipArc trimmed(0, 0, 4, 2, a, b, status);
    ASSERT_EQ(status, GEO_OK);
    ExpectNear(StartOf(trimmed), a, 1e-12);
    ExpectNear(EndOf(trimmed), b, 1e-12);
    const CEllipArc wrapped(0, 0, 4, 2, b, a, status);
    ASSERT_EQ(status, GEO_OK);
    // Swapping the ends goes the other way round, so the span 2.5 - 1.0 = 1.5 becomes kArcTurn -
    // 1.5.
    EXPECT_NEAR(wrapped.Sweep(), kArcTurn - 1.5, 1e-12);
    ExpectNear(StartOf(wrapped), b, 1e-12);
    // A box height of 1e-6, or an end point at the centre, makes the trim fail with GEO_SINGULAR.
    const CEllipArc thin(0, 0, 4, 1e-6, a, b, status);
    ExpectFailedAndEmpty(thin, status, GEO_SINGULAR);
    const CEllipArc atCentre(0, 0, 4, 2, C3Point(2, 1, 0), b, status);
    ExpectFailedAndEmpty(atCentre, status, GEO_SINGULAR);
}

TEST(EllipArcConstruct, TangentArcStartsAlongTheDirection) {
    struct Case {
        C3Point direction, p3;
        double radius;
    };
    // Each row gives a start direction, a target p3 and a signed radius; the centre must lie at
    // |radius| from p1.
    const Case cases[] = {
        {C3Point(1, 0, 0), C3Point(1, 1, 0), 1.0},   // turns left
        {C3Point(1, 0, 0), C3Point(1, -1, 0), 1.0},  // turns right
        {C3Point(0, 2, 0), C3Point(-3, 1, 0), 2.0},
        {C3Point(1, 0, 0), C3Point(1, 1, 0), -1.0},  // negative radius: centre on the other side
    };
    const C3Point p1(0, 0, 0);
    for (const Case& c : cases) {
        long status = -9;
        const CEllipArc arc(p1, C3Vector(c.direction), c.p3, c.radius, status);
        ASSERT_EQ(status, GEO_OK);
        EXPECT_LE(arc.Start(), arc.End());
        ExpectNear(StartOf(arc), p1, 1e-12);
        C3Point d = c.direction;
        d.Normalize();
        ExpectNear(StartDirection(arc), d, 1e-12);
        // The centre's distance from p1 equals the radius's magnitude, whichever sign the radius
        // has.
        EXPECT_NEAR(arc.Center().DistanceTo(p1), std::fabs(c.radius), 1e-12);
        // The end is where the ray from the centre towards p3 meets the circle.
        C3Point toP3 = c.p3 - arc.Center(), toEnd = EndOf(arc) - arc.Center();
        toP3.Normalize();
        toEnd.Normalize();
        ExpectNear(toEnd, toP3, 1e-12);
    }
    long status = -9;
    // p3 on the direction line and a zero radius both give GEO_NO_RESULT.
    const CEllipArc parallel(p1, C3Vector(1, 0, 0), C3Point(3, 0, 0), 1.0, status);
    ExpectFailedAndEmpty(parallel, status, GEO_NO_RESULT);
    const CEllipArc noRadius(p1, C3Vector(1, 0, 0), C3Point(1, 1, 0), 0.0, status);
    ExpectFailedAndEmpty(noRadius, status, GEO_NO_RESULT);
    // With direction +x and radius 1, p3 = (0, 1, 0) is the centre itself, so there is no ray
    // towards it; this gives GEO_NOT_SUPPORTED.
    const CEllipArc atCentre(p1, C3Vector(1, 0, 0), C3Point(0, 1, 0), 1.0, status);
    ExpectFailedAndEmpty(atCentre, status, GEO_NOT_SUPPORTED);
}

TEST(EllipArcConstruct, StartAngleAndSweep) {
    struct Case {
        double start, sweep;
    };
    // Radius 2 about (1, 1): a positive and a negative sweep from 0.5, and a full turn from -1.
    for (const Case& c : {Case{0.5, 2.0}, Case{0.5, -2.0}, Case{-1.0, kArcTurn}}) {
        long status = -9;
        const CEllipArc arc(2.0, C3Point(1, 1, 0), c.start, c.sweep, status);
        ASSERT_EQ(status, GEO_OK);
        EXPECT_LE(arc.Start(), arc.End());
        EXPECT_NEAR(arc.Sweep(), std::fabs(c.sweep), 1e-15);
        ExpectNear(StartOf(arc), C3Point(1 + 2 * std::cos(c.start), 1 + 2 * std::sin(c.start), 0),
                   1e-14);
        const double e = c.start + c.sweep;
        ExpectNear(EndOf(arc), C3Point(1 + 2 * std::cos(e), 1 + 2 * std::sin(e), 0), 1e-14);
        // A negative sweep shows only as a flipped normal, checked exactly, since Sweep is
        // compared as a magnitude.
        EXPECT_NEAR(arc.Normal().z, c.sweep < 0 ? -1.0 : 1.0, 0);
    }
    // In a tilted plane: the same angles measured from the rule's x axis.
    long status = -9;
    const C3Vector normal(1, 2, 2);
    // Angle 0 in the plane with normal (1, 2, 2) lies along (-2, 1, 0)/√5, and the sweep -1 turns
    // the reported normal to -(1, 2, 2)/3.
    const CEllipArc tilted(1.0, C3Point(0, 0, 0), normal, 0.0, -1.0, status);
    ASSERT_EQ(status, GEO_OK);
    ExpectNear(StartOf(tilted), C3Point(-2, 1, 0) * (1 / std::sqrt(5.0)), 1e-15);
    ExpectNear(tilted.Normal(), C3Point(-1, -2, -2) * (1.0 / 3), 1e-15);  // clockwise
    // Radius 0 in the XY form and 1e-7 in the tilted form both give GEO_SINGULAR.
    const CEllipArc zero(0.0, C3Point(0, 0, 0), 0.0, 1.0, status);
    ExpectFailedAndEmpty(zero, status, GEO_SINGULAR);
    const CEllipArc zeroTilted(1e-7, C3Point(0, 0, 0), normal, 0.0, 1.0, status);
    ExpectFailedAndEmpty(zeroTilted, status, GEO_SINGULAR);
}

TEST(EllipArcConstruct, Quadrants) {
    for (int q = 0; q < 4; ++q) {
        // Quarter q of an ellipse about (1, 1) with semi-axes 2 along x and 1 along y. It starts
        // exactly at q times the quarter-turn literal and sweeps one quarter.
        const CEllipArc arc(q, C3Point(1, 1, 0), 2.0, 1.0);
        EXPECT_EQ(arc.Start(), q * 1.5707963267949);
        EXPECT_NEAR(arc.Sweep(), 1.5707963267949, 1e-15);
        // The first corner repeats at the end so corners[q + 1] exists for q = 3.
        const C3Point corners[5] = {C3Point(3, 1, 0), C3Point(1, 2, 0), C3Point(-1, 1, 0),
                                    C3Point(1, 0, 0), C3Point(3, 1, 0)};
        ExpectNear(StartOf(arc), corners[q], 1e-12);
        ExpectNear(EndOf(arc), corners[q + 1], 1e-12);
    }
}

TEST(EllipArcConstruct, BulgeArcs) {
    struct Case {
        double bulge;
        C3Point through;  // a point the arc passes
    };
    const C3Point p1(1, 0, 0), p2(-1, 0, 0);
    // The chord runs from (1, 0) to (-1, 0). Bulge tan(0.25) gives a sweep of 4·atan = 1, and a
    // radius of 1/sin 0.5, so the far point sits (1 - cos 0.5)/sin 0.5 above the chord.
    const Case cases[] = {
        {1.0, C3Point(0, 1, 0)},    // half circle, counter-clockwise
        {-1.0, C3Point(0, -1, 0)},  // clockwise
        {std::tan(0.25), C3Point(0, (1 - std::cos(0.5)) / std::sin(0.5), 0)},  // sweep 1
    };
    for (const Case& c : cases) {
        long status = -9;
        const CEllipArc arc(p1, p2, c.bulge, status);
        ASSERT_EQ(status, GEO_OK);
        // Every case starts at 0, and Bulge must give back the bulge the arc was built from.
        EXPECT_EQ(arc.Start(), 0.0);
        EXPECT_NEAR(arc.Sweep(), 4 * std::atan(std::fabs(c.bulge)), 1e-15);
        ExpectNear(StartOf(arc), p1, 1e-15);
        ExpectNear(EndOf(arc), p2, 1e-12);
        EXPECT_TRUE(PassesThrough(arc, c.through, 1e-4));
        double b = 0;
        ASSERT_EQ(arc.Bulge(&b), GEO_OK);
        EXPECT_NEAR(b, c.bulge, 1e-12);
    }
    // In a tilted plane the arc turns about the given normal.
    long status = -9;
    const C3Vector normal(0, 0, -1);
    // With normal -z, bulge 1 passes through (0, -1) instead of (0, 1).
    const CEllipArc below(p1, p2, 1.0, status, &normal);
    ASSERT_EQ(status, GEO_OK);
    EXPECT_TRUE(PassesThrough(below, C3Point(0, -1, 0), 1e-4));
    // Zero, 1e-11, NaN and infinite bulges all give GEO_OUT_OF_RANGE.
    for (double bad : {0.0, 1e-11, std::nan(""), HUGE_VAL}) {
        const CEllipArc arc(p1, p2, bad, status);
        ExpectFailedAndEmpty(arc, status, GEO_OUT_OF_RANGE);
    }
}

TEST(EllipArcConstruct, MovingAnEndKeepsTheCircleSide) {
    // Circles of radius 2 from angle 0 with sweeps 1 and 4. Moving the start to angle -0.5 keeps
    // the centre and end and adds 0.5 to the sweep. Moving the end to angle sweep + 1 adds 1 more,
    // for sweep + 1.5.
    for (double sweep : {1.0, 4.0}) {
        long status = -9;
        CEllipArc arc(2.0, C3Point(0, 0, 0), 0.0, sweep, status);
        const C3Point end = EndOf(arc);
        const C3Point moved(2 * std::cos(-0.5), 2 * std::sin(-0.5), 0);
        ASSERT_EQ(arc.SetStartPoint(moved), GEO_OK);
        ExpectNear(StartOf(arc), moved, 1e-12);
        ExpectNear(EndOf(arc), end, 1e-12);
        ExpectNear(arc.Center(), C3Point(0, 0, 0), 1e-12);
        EXPECT_NEAR(arc.Sweep(), sweep + 0.5, 1e-12);
        const C3Point later(2 * std::cos(sweep + 1), 2 * std::sin(sweep + 1), 0);
        ASSERT_EQ(arc.SetEndPoint(later), GEO_OK);
        ExpectNear(EndOf(arc), later, 1e-12);
        EXPECT_NEAR(arc.Sweep(), sweep + 1.5, 1e-12);
    }
    long status = -9;
    CEllipArc circle(2.0, C3Point(0, 0, 0), 0.0, 1.0, status);
    // A start moved onto the end leaves no chord.
    EXPECT_EQ(circle.SetStartPoint(EndOf(circle)), GEO_OUT_OF_RANGE);  // no chord
    CEllipArc ellipse(C3Point(0, 0, 0), C3Point(2, 0, 0), C3Point(0, 1, 0), 0, 1);
    // The arc built as ellipse rejects SetEndPoint with GEO_NOT_SUPPORTED.
    EXPECT_EQ(ellipse.SetEndPoint(C3Point(0, 1, 0)), GEO_NOT_SUPPORTED);
}
