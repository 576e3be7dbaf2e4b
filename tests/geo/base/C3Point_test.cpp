/*
 * Tests C3Point's conversions, tolerance-based equality, length and arithmetic rounding,
 * normalization, planar angles, rotation, collinearity and byte stream form. Most checks compare
 * exact doubles, so they pin the rounding each operation uses, not just the mathematical result.
 * Rotation is checked against RotateAbout, a long double Rodrigues oracle, to within 1e-14. The
 * stream checks write a point into a 24-byte buffer and read it back, including a read from a
 * buffer that is too short.
 */
#include "geo/base/C3Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geo/base/GeoStatus.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(C3Point, ConvertsDevicePointsWithZeroZ) {
    const tagPOINT device{-3, 7};
    const C3Point p = device;
    EXPECT_EQ(p.x, -3.0);
    EXPECT_EQ(p.y, 7.0);
    EXPECT_EQ(p.z, 0.0);
    C3Point q(1, 2, 3);
    q = tagWCPoint{0.5, -0.25};
    EXPECT_EQ(q.x, 0.5);
    EXPECT_EQ(q.y, -0.25);
    EXPECT_EQ(q.z, 0.0);
    // Assigning a double sets the coordinates to it, seen here through both the pointer conversion
    // at index 2 and Coordinate(1).
    q = 4.0;
    EXPECT_EQ(static_cast<const double*>(q)[2], 4.0);
    EXPECT_EQ(q.Coordinate(1), 4.0);
}

TEST(C3Point, EqualityIsStrictlyWithinTolerance) {
    const C3Point a(1, 2, 3);
    struct Case {
        C3Point b;
        int equal;
    };
    // The first case is 0.9e-9 off on every axis, a Euclidean distance of about 1.56e-9, yet it is
    // equal, so the tolerance is applied per coordinate.
    const Case cases[] = {
        {C3Point(1 + 0.9e-9, 2 - 0.9e-9, 3 + 0.9e-9), 1},
        {C3Point(1, 2, 3 + 1.1e-9), 0},
        {C3Point(1, 2 - 1.1e-9, 3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(a != c.b, 1 - c.equal);
    }
    // Exactly 1e-9 apart is not equal: use an exactly representable offset.
    const C3Point zero;
    EXPECT_EQ(zero == C3Point(1e-9, 0, 0), 0);
    EXPECT_EQ(zero == C3Point(0, 0, -1e-9), 0);
    // The tolerance comparison is strict: zero tolerance rejects the point itself, and a 0.5
    // difference fails against tolerance 0.5 while 0.4 passes.
    EXPECT_EQ(a.Equal(a, 0.0), 0);
    EXPECT_EQ(a.Equal(C3Point(1.5, 2, 3), 0.5), 0);
    EXPECT_EQ(a.Equal(C3Point(1.4, 2, 3), 0.5), 1);
}

TEST(C3Point, LengthCutsOffTinySquaresAndUsesFastSqrt) {
    // The squared length of 1e-8 is 1e-16 and gives 0, while 1e-14 from 1e-7 does not, so the
    // cutoff lies between them.
    EXPECT_EQ(C3Point(1e-8, 0, 0).Length(), 0.0);
    EXPECT_NEAR(C3Point(1e-7, 0, 0).Length(), 1e-7, 1e-20);
    EXPECT_EQ(C3Point(0, 2, 0).Length(), 2.0);
    EXPECT_EQ(C3Point(1, 1, 0).Length(), 1.4142135623730949);  // FastSqrt(2), not sqrt(2)
    EXPECT_EQ(C3Point(1, 1, 0).DistanceTo(C3Point(2, 2, 0)), 1.4142135623730949);
}

TEST(C3Point, ArithmeticFollowsItsRounding) {
    const C3Point p(5, 7, 11);
    // Division takes 1/s once and multiplies each coordinate by it, so the expected values are
    // built the same way.
    for (double s : {3.0, 7.0, 10.0, 49.0}) {
        const C3Point q = p / s;
        const double r = 1.0 / s;
        EXPECT_EQ(q.x, 5 * r);
        EXPECT_EQ(q.y, 7 * r);
        EXPECT_EQ(q.z, 11 * r);
    }
    EXPECT_NE((p / 49.0).x, 5.0 / 49.0);  // the reciprocal form is observable
    const C3Point a(1, 2, 3), b(-4, 5, 0.5);
    const C3Point c = a.Cross(b);
    // With these small integer inputs the cross product's dot products cancel exactly to zero.
    EXPECT_EQ(c.Dot(a), 0.0);
    EXPECT_EQ(c.Dot(b), 0.0);
    EXPECT_EQ(a.CrossZ(b), c.z);
    const C3Point q(2, -1, 7);
    // The determinant equals the scalar triple product a·(b×q) bit for bit.
    EXPECT_EQ(a.Determinant(b, q), a.Dot(b.Cross(q)));
    EXPECT_EQ(C3Point(1, 0, 0).Determinant(C3Point(0, 1, 0), C3Point(0, 0, 1)), 1.0);
    EXPECT_TRUE(2.0 * a == a * 2.0 && a + b - b == a && -a + a == C3Point());
}

// On GEO_DEGENERATE the vector is left unchanged; a length of 1e-9 is refused just like zero.
TEST(C3Point, NormalizeRefusesShortVectors) {
    C3Point zero;
    EXPECT_EQ(zero.Normalize(), GEO_DEGENERATE);
    EXPECT_EQ(zero.x, 0.0);
    C3Point tiny(1e-9, 0, 0);
    EXPECT_EQ(tiny.Normalize(), GEO_DEGENERATE);
    EXPECT_EQ(tiny.x, 1e-9);
    C3Point p(3, 4, 0);
    EXPECT_EQ(p.Normalize(), GEO_OK);
    EXPECT_DOUBLE_EQ(p.x, 0.6);
    EXPECT_DOUBLE_EQ(p.y, 0.8);
    EXPECT_EQ(p.z, 0.0);
}

TEST(C3Point, AngleToIsSignedPlanar) {
    const C3Point e1(1, 0, 0);
    struct Case {
        C3Point other;
        double angle;
    };
    // The last case has z = 5 and still gives pi/4, so the angle is measured in the xy-plane only.
    const Case cases[] = {{C3Point(0, 1, 0), kPi / 2},
                          {C3Point(0, -1, 0), -kPi / 2},
                          {C3Point(-1, 0, 0), kPi},
                          {C3Point(1, 1, 5), kPi / 4}};
    for (const Case& c : cases) {
        double angle = 99;
        EXPECT_EQ(e1.AngleTo(c.other, angle), GEO_OK);
        EXPECT_NEAR(angle, c.angle, 1e-15);
    }
    double angle = 99;
    // A vector along z has no planar direction: the call reports GEO_DEGENERATE and sets the angle
    // to 0.
    EXPECT_EQ(e1.AngleTo(C3Point(0, 0, 1), angle), GEO_DEGENERATE);
    EXPECT_EQ(angle, 0.0);

    double cosine = 99;
    EXPECT_EQ(e1.CosAngleTo(C3Point(), cosine), GEO_DEGENERATE);
    // Unlike AngleTo, CosAngleTo leaves its output untouched when it fails.
    EXPECT_EQ(cosine, 99);
    EXPECT_EQ(C3Point(2, 0, 0).CosAngleTo(C3Point(-4, 0, 0), cosine), GEO_OK);
    EXPECT_EQ(cosine, -1.0);
}

// Rodrigues' rotation in long double, the oracle for Rotate.
C3Point RotateAbout(const C3Point& v, const C3Point& axis, double angle) {
    // The axis is divided by its length, so a normal such as (0,0,3) acts like a unit axis.
    const long double n = std::sqrt((long double)axis.x * axis.x + (long double)axis.y * axis.y +
                                    (long double)axis.z * axis.z);
    const long double k[3] = {axis.x / n, axis.y / n, axis.z / n};
    const long double w[3] = {v.x, v.y, v.z};
    const long double c = std::cos((long double)angle), s = std::sin((long double)angle);
    const long double kw[3] = {k[1] * w[2] - k[2] * w[1], k[2] * w[0] - k[0] * w[2],
                               k[0] * w[1] - k[1] * w[0]};
    const long double kd = k[0] * w[0] + k[1] * w[1] + k[2] * w[2];
    long double r[3];
    // Rodrigues' formula: v cos θ + (k×v) sin θ + k (k·v)(1 − cos θ).
    for (int i = 0; i < 3; ++i) r[i] = w[i] * c + kw[i] * s + k[i] * kd * (1 - c);
    return C3Point((double)r[0], (double)r[1], (double)r[2]);
}

TEST(C3Point, RotateTurnsAboutTheNormal) {
    struct Case {
        C3Point v;
        C3Point normal;
        double angle;
    };
    const Case cases[] = {
        {C3Point(2, 0, 0), C3Point(0, 0, 1), kPi / 2}, {C3Point(1, 2, 0), C3Point(0, 0, 3), 0.3},
        {C3Point(0, 1, 0), C3Point(1, 0, 0), kPi / 2}, {C3Point(1, -1, 2), C3Point(1, 1, 0), -2.0},
        {C3Point(0, 0, 5), C3Point(0, 1, 0), 1.0},
    };
    for (const Case& c : cases) {
        C3Point p = c.v;
        p.Rotate(c.angle, &c.normal);
        const C3Point expected = RotateAbout(c.v, c.normal, c.angle);
        EXPECT_NEAR(p.x, expected.x, 1e-14);
        EXPECT_NEAR(p.y, expected.y, 1e-14);
        EXPECT_NEAR(p.z, expected.z, 1e-14);
    }
    C3Point planar(1, 2, 3);
    // A null normal turns about z: (1,2) goes to (-2,1) and z stays 3.
    planar.Rotate(kPi / 2, nullptr);
    EXPECT_NEAR(planar.x, -2, 1e-15);
    EXPECT_NEAR(planar.y, 1, 1e-15);
    EXPECT_EQ(planar.z, 3);

    // No frame exists for a zero vector or one along the normal: it stays.
    const C3Point up(0, 0, 1);
    C3Point along(0, 0, 4);
    along.Rotate(1.0, &up);
    EXPECT_EQ(along.z, 4.0);
    EXPECT_EQ(along.x, 0.0);
    C3Point zero;
    zero.Rotate(1.0, &up);
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_FALSE(std::isnan(zero.y));
}

TEST(C3Point, TurnLeftAndCollinear) {
    C3Point p(1, 2, 3);
    // With a null axis TurnLeft maps (1,2,3) to (-2,1,0), so unlike Rotate it clears z.
    p.TurnLeft(nullptr);
    EXPECT_EQ(p.x, -2);
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.z, 0);
    const C3Point xAxis(1, 0, 0);
    C3Point q(0, 1, 0);
    // Turning (0,1,0) left about the x axis gives (0,0,1).
    q.TurnLeft(&xAxis);
    EXPECT_EQ(q.z, 1);

    const C3Point a(0, 0, 0), b(10, 0, 0);
    struct Case {
        C3Point q;
        double tolerance;
        int expected;
    };
    const Case cases[] = {
        {C3Point(5, 0.001, 0), 0.001, 1},  // within 2 * tolerance of the line
        {C3Point(5, 0.0021, 0), 0.001, 0},
        {C3Point(50, 0.0019, 9), 0.001, 1},  // z is ignored
        {C3Point(5, 0.5, 0), 0.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(a.IsCollinear(b, c.q, c.tolerance), c.expected);
    EXPECT_EQ(a.IsCollinear(C3Point(0.5, 0, 0), C3Point(0, 100, 0), 0.5), 1);  // short base
}

TEST(C3Point, ByteFormIsThreeLittleEndianDoubles) {
    const C3Point p(1.0, -2.5, 1e300);
    char buffer[24];
    char* w = buffer;
    // Write advances the pointer past exactly 24 bytes, the three doubles in x, y, z order.
    EXPECT_EQ(p.Write(w), GEO_OK);
    EXPECT_EQ(w, buffer + 24);
    EXPECT_EQ(C3Point::GetStreamSize(), 24);
    const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(std::memcmp(buffer, one, 8), 0);

    C3Point back;
    const char* r = buffer;
    EXPECT_EQ(back.Read(r, buffer + 24), GEO_OK);
    EXPECT_EQ(r, buffer + 24);
    EXPECT_EQ(back.x, p.x);
    EXPECT_EQ(back.y, p.y);
    EXPECT_EQ(back.z, p.z);

    C3Point untouched(7, 7, 7);
    r = buffer;
    // A buffer one byte short fails with GEO_INVALID_DATA and leaves both the read pointer and the
    // point unchanged.
    EXPECT_EQ(untouched.Read(r, buffer + 23), GEO_INVALID_DATA);
    EXPECT_EQ(r, buffer);
    EXPECT_EQ(untouched.x, 7);
}

}  // namespace
