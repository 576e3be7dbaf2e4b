#include "geo/base/CAffine.h"

#include <cmath>
#include <cstring>

#include "geo/base/CVector.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/VectorRules.h"

namespace {

// Determinants below this are rescaled before the singularity test.
constexpr double kSmallDeterminant = 1e-9;
// pow(1.7e308, 1.0 / 3.0), bit for bit (cbrt differs in the last place): the
// largest factor that keeps scale * cofactor finite for unit-sized entries.
constexpr double kDeterminantScale = 0x1.3c9685a8b2c76p+341;

// Plane-axis rule: a normal this close to +z keeps the world x and y axes.
constexpr double kNormalNearZ = 5e-6;
// A normal with both x and y components at most 1/64 takes its in-plane x axis
// from the world y axis, any other from the world z axis.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
// An in-plane axis this short gives no frame.
constexpr double kShortAxis = 1e-6;

// Inverse of the row-major 3 by 3 matrix m by cofactors. A determinant below
// 1e-9 is rescaled so that only an extremely small one counts as singular;
// a NaN or infinite one is singular as well.
long Invert3x3(const double m[9], double inverse[9]) {
    double c[9];  // cofactors, c[i * 3 + j] = (-1)^(i+j) * minor(i, j)
    c[0] = m[4] * m[8] - m[5] * m[7];
    c[1] = -(m[3] * m[8] - m[5] * m[6]);
    c[2] = m[3] * m[7] - m[4] * m[6];
    c[3] = -(m[1] * m[8] - m[2] * m[7]);
    c[4] = m[0] * m[8] - m[2] * m[6];
    c[5] = -(m[0] * m[7] - m[1] * m[6]);
    c[6] = m[1] * m[5] - m[2] * m[4];
    c[7] = -(m[0] * m[5] - m[2] * m[3]);
    c[8] = m[0] * m[4] - m[1] * m[3];
    const double det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
    double scale = 1.0;
    if (std::fabs(det) < kSmallDeterminant) {
        scale = kDeterminantScale;
    }
    // Written so that a NaN determinant (a NaN entry reaches it, whatever its
    // place) fails the test too; an infinite one gives no usable inverse
    // either (cofactor / det is 0 or NaN).
    if (!(std::fabs(scale * det) >= kSmallDeterminant) || std::isinf(det)) {
        return GEO_SINGULAR;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            inverse[i * 3 + j] = (c[j * 3 + i] * scale) / (scale * det);
        }
    }
    return GEO_OK;
}

// out = m * v for a row-major 3 by 3 m.
void MultiplyVector(const double m[9], const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = m[i * 3] * v[0] + m[i * 3 + 1] * v[1] + m[i * 3 + 2] * v[2];
    }
}

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

CAffine::CAffine() {
    std::memcpy(m_m, kIdentity, sizeof m_m);
    m_t[0] = m_t[1] = m_t[2] = 0.0;
}

CAffine::CAffine(const CVector& normal) : CAffine() {
    const C3Point n = geo_detail::NormalizedAsVector(normal);
    C3Point x;
    C3Point y;
    if (std::fabs(n.z - 1.0) <= kNormalNearZ) {
        x = C3Point(1.0, 0.0, 0.0);
        y = C3Point(0.0, 1.0, 0.0);
    } else {
        if (std::fabs(n.x) <= kArbitraryAxisLimit && std::fabs(n.y) <= kArbitraryAxisLimit) {
            x = C3Point(n.z, 0.0, -n.x);  // (0, 1, 0) x n
        } else {
            x = C3Point(-n.y, n.x, 0.0);  // (0, 0, 1) x n
        }
        const double length = x.Length();
        if (length <= kShortAxis) {
            return;
        }
        x = x / length;
        y = n.Cross(x);
    }
    *this = CAffine(C3Point(0.0, 0.0, 0.0), x, y, &n);
}

CAffine::CAffine(const C3Point& origin, const C3Point& xAxis, const C3Point& yAxis,
                 const C3Point* zAxis) {
    const C3Point x = xAxis / xAxis.Length();
    const C3Point y = yAxis / yAxis.Length();
    C3Point z;
    if (zAxis != nullptr) {
        z = *zAxis;
        geo_detail::NormalizeAsVector(z);
    } else {
        z = x.Cross(y);
    }
    // The axes are the columns of the linear part.
    m_m[0] = x.x;
    m_m[3] = x.y;
    m_m[6] = x.z;
    m_m[1] = y.x;
    m_m[4] = y.y;
    m_m[7] = y.z;
    m_m[2] = z.x;
    m_m[5] = z.y;
    m_m[8] = z.z;
    m_t[0] = origin.x;
    m_t[1] = origin.y;
    m_t[2] = origin.z;
}

CAffine::CAffine(const double linear[9], const C3Point& translation) {
    std::memcpy(m_m, linear, sizeof m_m);
    m_t[0] = translation.x;
    m_t[1] = translation.y;
    m_t[2] = translation.z;
}

CAffine::CAffine(const CAffine& other) : CTransform(other) {
    std::memcpy(m_m, other.m_m, sizeof m_m);
    std::memcpy(m_t, other.m_t, sizeof m_t);
}

CAffine& CAffine::operator=(const CAffine& other) {
    std::memmove(m_m, other.m_m, sizeof m_m);
    std::memmove(m_t, other.m_t, sizeof m_t);
    return *this;
}

CAffine::~CAffine() = default;

int CAffine::Affine() const { return 1; }

long CAffine::ApplyToPoint(const C3Point& in, C3Point& out) const {
    const double p[3] = {in.x, in.y, in.z};
    double mp[3];
    MultiplyVector(m_m, p, mp);
    out = C3Point(mp[0] + m_t[0], mp[1] + m_t[1], mp[2] + m_t[2]);
    return GEO_OK;
}

long CAffine::ApplyToVector(const C3Point& in, C3Point& out) const {
    const double v[3] = {in.x, in.y, in.z};
    double mv[3];
    MultiplyVector(m_m, v, mv);
    out = C3Point(mv[0], mv[1], mv[2]);
    return GEO_OK;
}

void CAffine::SetIdentity() { std::memcpy(m_m, kIdentity, sizeof m_m); }

long CAffine::SetInverse(const CAffine& source, bool orthonormal) {
    double m[9];
    if (orthonormal) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m[i * 3 + j] = source.m_m[j * 3 + i];
            }
        }
    } else {
        const long status = Invert3x3(source.m_m, m);
        if (status != GEO_OK) {
            return status;
        }
    }
    double mt[3];
    MultiplyVector(m, source.m_t, mt);
    std::memcpy(m_m, m, sizeof m_m);
    m_t[0] = -mt[0];
    m_t[1] = -mt[1];
    m_t[2] = -mt[2];
    return GEO_OK;
}

void CAffine::Combine(const CAffine& other) {
    double m[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i * 3 + j] = other.m_m[i * 3] * m_m[j] + other.m_m[i * 3 + 1] * m_m[3 + j] +
                           other.m_m[i * 3 + 2] * m_m[6 + j];
        }
    }
    double t[3];
    MultiplyVector(other.m_m, m_t, t);
    std::memcpy(m_m, m, sizeof m_m);
    m_t[0] = t[0] + other.m_t[0];
    m_t[1] = t[1] + other.m_t[1];
    m_t[2] = t[2] + other.m_t[2];
}

C3Point CAffine::GetTranslation() const { return C3Point(m_t[0], m_t[1], m_t[2]); }

void CAffine::InverseApplyToPoint(const C3Point& in, C3Point& out) const {
    double inverse[9];
    if (Invert3x3(m_m, inverse) != GEO_OK) {
        return;
    }
    const double d[3] = {in.x - m_t[0], in.y - m_t[1], in.z - m_t[2]};
    double r[3];
    MultiplyVector(inverse, d, r);
    out = C3Point(r[0], r[1], r[2]);
}

bool CAffine::operator==(const CAffine& other) const {
    for (int i = 0; i < 9; ++i) {
        if (!(m_m[i] == other.m_m[i])) {
            return false;
        }
    }
    return GetTranslation() == other.GetTranslation();
}

bool CAffine::operator!=(const CAffine& other) const { return !(*this == other); }
