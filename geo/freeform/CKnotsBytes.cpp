/*
 * Writes and reads the byte form of a knot vector: a uint32 count, a uint32 degree, a double span,
 * then count raw 8-byte knot values. Read wraps ReadForm so that any failure leaves this object
 * emptied, with span and cursor zeroed. ReadForm moves the caller's cursor only after every check
 * has passed.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geo/base/GeoStatus.h"
#include "geo/curves/CurveBytes.h"
#include "geo/freeform/CKnots.h"

using curvebytes::Put;
using curvebytes::Take;

long CKnots::Serialize(unsigned char*& cursor) const {
    Put<std::uint32_t>(cursor, static_cast<std::uint32_t>(m_size));
    Put<std::uint32_t>(cursor, static_cast<std::uint32_t>(m_degree));
    Put<double>(cursor, m_span);
    if (m_size > 0) std::memcpy(cursor, m_data, 8u * static_cast<unsigned>(m_size));
    cursor += 8 * m_size;
    return GEO_OK;
}

long CKnots::Read(const unsigned char*& cursor, const unsigned char* end) {
    const long status = ReadForm(cursor, end);
    if (status != GEO_OK) {
        Reset();
        m_span = 0.0;
        m_cursor = 0;
    }
    return status;
}

long CKnots::ReadForm(const unsigned char*& cursor, const unsigned char* end) {
    if (!curvebytes::HasRoom(cursor, end, kHeaderSize)) return GEO_INVALID_DATA;
    const unsigned char* at = cursor;
    const std::uint32_t count = Take<std::uint32_t>(at);
    const std::uint32_t degree = Take<std::uint32_t>(at);
    const double span = Take<double>(at);
    if (count > kMaxKnots || degree < 1 || degree > kMaxDegree) return GEO_INVALID_DATA;
    // With a non-null end, the bytes after the header must hold count doubles. The division rounds
    // down, so a trailing partial value does not count.
    if (end != nullptr && static_cast<std::uint32_t>((end - at) / 8) < count)
        return GEO_INVALID_DATA;
    CRealArray values;
    long status = values.SetSize(static_cast<int>(count));
    if (status != GEO_OK) return status;
    if (count > 0) std::memcpy(values.GetData(), at, 8u * count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The knots must be finite and non-decreasing; equal neighbours are allowed, since
        // repeated knots are legal.
        const bool ordered = i == 0 || values[i] >= values[i - 1];
        if (!std::isfinite(values[i]) || !ordered) return GEO_INVALID_DATA;
    }
    // The values are assigned only after all of them pass, so a rejected form never reaches this
    // object's knots. A size that differs afterwards is reported as an allocation failure.
    CRealArray::operator=(values);
    if (m_size != static_cast<int>(count)) return GEO_NO_MEMORY;
    m_degree = static_cast<std::int32_t>(degree);
    m_span = span;
    // The remembered span starts at the last knot index, or 0 when there are no knots.
    m_cursor = count > 0 ? static_cast<std::int32_t>(count) - 1 : 0;
    cursor = at + 8 * count;
    return GEO_OK;
}
