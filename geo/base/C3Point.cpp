#include "geo/base/C3Point.h"

#include <cmath>
#include <cstring>

#include "geo/base/CNormal.h"
#include "geo/base/FastSqrt.h"
#include "geo/base/GeoStatus.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the byte forms are little-endian and copied as they are in memory");

namespace {

constexpr double kPointTolerance = 1e-9;      // coordinate equality
constexpr double kZeroSquaredLength = 1e-15;  // below this a length is 0
constexpr double kZeroLength = 1e-9;          // direction too short to use

}  // namespace

int C3Point::operator==(const C3Point& o) const {
    return std::fabs(x - o.x) < kPointTolerance && std::fabs(y - o.y) < kPointTolerance &&
           std::fabs(z - o.z) < kPointTolerance;
}

int C3Point::Equal(const C3Point& o, double tolerance) const {
    return std::fabs(x - o.x) < tolerance && std::fabs(y - o.y) < tolerance &&
           std::fabs(z - o.z) < tolerance;
}

double C3Point::Determinant(const C3Point& b, const C3Point& q) const {
    return x * (b.y * q.z - b.z * q.y) + y * (b.z * q.x - b.x * q.z) + z * (b.x * q.y - b.y * q.x);
}

double C3Point::Length() const {
    const double s = x * x + y * y + z * z;
    if (s < kZeroSquaredLength) return 0.0;
    return FastSqrt(s);
}

long C3Point::Normalize() {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length <= kZeroLength) return GEO_DEGENERATE;
    const double r = 1.0 / length;
    x *= r;
    y *= r;
    z *= r;
    return GEO_OK;
}

long C3Point::AngleTo(const C3Point& other, double& angle) const {
    const double sine = CrossZ(other);
    const double cosine = Dot(other);
    if (std::fabs(cosine) <= kZeroLength && std::fabs(sine) <= kZeroLength) {
        angle = 0.0;
        return GEO_DEGENERATE;
    }
    angle = std::atan2(sine, cosine);
    return GEO_OK;
}

long C3Point::CosAngleTo(const C3Point& other, double& cosine) const {
    const double p = Length() * other.Length();
    if (std::fabs(p) <= kZeroLength) return GEO_DEGENERATE;
    cosine = Dot(other) / p;
    return GEO_OK;
}

void C3Point::TurnLeft(const C3Point* normal) { *this = CNormal(normal).AsPoint().Cross(*this); }

void C3Point::RotateXY(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double nx = x * c - y * s;
    const double ny = x * s + y * c;
    x = nx;
    y = ny;
}

void C3Point::Rotate(double angle, const C3Point* normal) {
    if (!normal) {
        RotateXY(angle);
        return;
    }
    // The linear part of the frame transform whose x axis is this vector and
    // whose y axis is n x this (both made unit by Length and a reciprocal),
    // with z = x cross y, applied to (L cos a, L sin a, 0). A zero vector, or
    // one along the normal, has no such frame (its image would be NaN); the
    // rotation about the normal leaves it where it is.
    const double length = Length();
    const C3Point yAxisRaw = CNormal(normal).AsPoint().Cross(*this);
    const double yLength = yAxisRaw.Length();
    if (length == 0.0 || yLength == 0.0) return;
    const C3Point xAxis = *this / length;
    const C3Point yAxis = yAxisRaw / yLength;
    const C3Point zAxis = xAxis.Cross(yAxis);
    const double u = length * std::cos(angle);
    const double v = length * std::sin(angle);
    const double w = 0.0;
    x = xAxis.x * u + yAxis.x * v + zAxis.x * w;
    y = xAxis.y * u + yAxis.y * v + zAxis.y * w;
    z = xAxis.z * u + yAxis.z * v + zAxis.z * w;
}

int C3Point::IsCollinear(const C3Point& b, const C3Point& q, double tolerance) const {
    const C3Point base = b - *this;
    const double d = base.Length();
    if (d <= tolerance) return 1;
    return std::fabs(base.CrossZ(q - *this)) <= 2.0 * d * tolerance ? 1 : 0;
}

long C3Point::Write(char*& cursor) const {
    std::memcpy(cursor, &x, 8);
    std::memcpy(cursor + 8, &y, 8);
    std::memcpy(cursor + 16, &z, 8);
    cursor += 24;
    return GEO_OK;
}

long C3Point::Read(const char*& cursor) {
    std::memcpy(&x, cursor, 8);
    std::memcpy(&y, cursor + 8, 8);
    std::memcpy(&z, cursor + 16, 8);
    cursor += 24;
    return GEO_OK;
}

long C3Point::Read(const char*& cursor, const char* end) {
    if (!cursor || !end || end < cursor || end - cursor < 24) return GEO_INVALID_DATA;
    return Read(cursor);
}
