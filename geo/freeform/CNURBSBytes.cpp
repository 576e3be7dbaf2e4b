#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "geo/base/CControlPoints.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CurveBytes.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"

namespace {

constexpr int kFixedPart = 28;  // type code and three doubles

}  // namespace

using curvebytes::Put;
using curvebytes::Take;

int CNURBS::SerializedSize() const {
    const int points = m_points ? static_cast<int>(m_points->GetStreamSize()) : 4;
    const int knots = m_knots ? m_knots->SerializedSize() : CKnots::kHeaderSize;
    return points + knots + kFixedPart;
}

// The form has no place for weights: writing a rational curve would read back
// as another curve, so it is refused and nothing is written.
long CNURBS::Serialize(unsigned char*& buffer) const {
    if (m_weights) return GEO_NOT_SUPPORTED;
    if (!m_knots || !m_points) return GEO_INVALID_DATA;
    Put<std::uint32_t>(buffer, static_cast<std::uint32_t>(TYPE_NURBS));
    Put<double>(buffer, m_start);
    Put<double>(buffer, m_end);
    Put<double>(buffer, m_period);
    m_knots->Serialize(buffer);
    char* at = reinterpret_cast<char*>(buffer);
    m_points->Write(at);
    buffer = reinterpret_cast<unsigned char*>(at);
    return GEO_OK;
}

CNURBS::CNURBS(const unsigned char*& cursor, const unsigned char* end, long& status) {
    status = ReadForm(cursor, end);
    if (status != GEO_OK) Release();
}

// Reads into fresh parts, validates them, and only then moves the cursor. The
// domain written with the curve is kept when it is a finite, non-empty range
// (a curve trimmed by TrimStart / TrimEnd keeps its trim); the period always
// follows the knots.
long CNURBS::ReadForm(const unsigned char*& cursor, const unsigned char* end) {
    if (!curvebytes::HasRoom(cursor, end, kFixedPart)) return GEO_INVALID_DATA;
    const unsigned char* at = cursor;
    const std::int32_t userData = Take<std::int32_t>(at);
    const double start = Take<double>(at);
    const double finish = Take<double>(at);
    Take<double>(at);  // the period is implied by the knots
    m_knots = new (std::nothrow) CKnots();
    if (!m_knots) return GEO_NO_MEMORY;
    long status = m_knots->Read(at, end);
    if (status != GEO_OK) return status;
    const char* pointsAt = reinterpret_cast<const char*>(at);
    CPointArray points = end ? CPointArray(pointsAt, reinterpret_cast<const char*>(end), status)
                             : CPointArray(pointsAt, status);
    if (status != GEO_OK) return status == GEO_NO_MEMORY ? status : GEO_INVALID_DATA;
    m_points = new (std::nothrow) CControlPoints(points, status);
    if (!m_points) return GEO_NO_MEMORY;
    if (status != GEO_OK) return status;
    status = Validate();
    if (status != GEO_OK) return status == GEO_NO_MEMORY ? status : GEO_INVALID_DATA;
    if (std::isfinite(start) && std::isfinite(finish) && start < finish) {
        m_start = start;
        m_end = finish;
    }
    SetUserData(userData);
    cursor = reinterpret_cast<const unsigned char*>(pointsAt);
    return GEO_OK;
}
