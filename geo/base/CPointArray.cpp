/*
 * Implements the point array over malloc'd storage managed by the kv_array helpers. m_size counts
 * the points in use, m_capacity the allocated slots, and m_points is null when nothing is
 * allocated. InsertAt is the growth path shared by Add, AddFirst and Append. ReadForm and Write
 * handle the byte form: an int32 count followed by each point's own Read or Write. Failures are
 * returned as status codes and never thrown.
 */
#include "geo/base/CPointArray.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "geo/base/ArrayStorage.h"
#include "geo/base/GeoStatus.h"

CPointArray::CPointArray(int n, long& status) {
    status = GEO_OK;
    if (n < 0) {
        status = GEO_INVALID_DATA;
        return;
    }
    // A zero count keeps null storage and reports GEO_OK.
    if (n == 0) return;
    m_points = kv_array::Allocate<C3Point>(n);
    if (!m_points) {
        status = GEO_NO_MEMORY;
        return;
    }
    m_size = m_capacity = n;
}

CPointArray::CPointArray(const CPointArray& other, long& status) : CGeoArray() {
    status = GEO_OK;
    if (other.m_size < 1) return;
    m_points = kv_array::Allocate<C3Point>(other.m_size);
    if (!m_points) {
        status = GEO_NO_MEMORY;
        return;
    }
    kv_array::Copy(m_points, other.m_points, other.m_size);
    m_size = m_capacity = other.m_size;
}

CPointArray::CPointArray(CPointArray&& other) noexcept
    : CGeoArray(other), m_points(other.m_points) {
    other.m_points = nullptr;
    other.m_size = other.m_capacity = 0;
}

// A null end switches off every bound check in ReadForm.
CPointArray::CPointArray(const char*& cursor, long& status) { status = ReadForm(cursor, nullptr); }

CPointArray::CPointArray(const char*& cursor, const char* end, long& status) {
    if (!end) {
        status = GEO_INVALID_DATA;
        return;
    }
    status = ReadForm(cursor, end);
}

// end == nullptr: the caller vouches for the buffer (legacy cursor-only form).
long CPointArray::ReadForm(const char*& cursor, const char* end) {
    if (!cursor) return GEO_INVALID_DATA;
    // With an end, at least the 4 count bytes must be present before they are read.
    if (end && (end < cursor || end - cursor < 4)) return GEO_INVALID_DATA;
    std::int32_t count;
    std::memcpy(&count, cursor, sizeof count);
    if (count < 0) return GEO_INVALID_DATA;
    // Dividing the remaining bytes avoids overflowing count * 24. For example, 52 bytes left allow
    // (52 - 4) / 24 = 2 points, so a count of 3 is refused.
    if (end && (end - cursor - 4) / 24 < count) return GEO_INVALID_DATA;
    C3Point* points = kv_array::Allocate<C3Point>(count);
    // A count of 0 succeeds whatever Allocate returns for it.
    if (count > 0 && !points) return GEO_NO_MEMORY;
    const char* at = cursor + 4;
    for (std::int32_t i = 0; i < count; ++i) points[i].Read(at);
    m_points = points;
    m_size = m_capacity = count;
    // The cursor and members change only after every point has been read. Early returns leave both
    // untouched.
    cursor = at;
    return GEO_OK;
}

CPointArray& CPointArray::operator=(const CPointArray& other) {
    if (this == &other) return *this;
    // The old storage is freed whether or not the new allocation succeeded.
    C3Point* fresh = kv_array::Allocate<C3Point>(other.m_size);
    std::free(m_points);
    m_points = fresh;
    m_growBy = other.m_growBy;
    if (other.m_size > 0 && !fresh) {
        m_size = m_capacity = 0;
        return *this;
    }
    kv_array::Copy(m_points, other.m_points, other.m_size);
    m_size = m_capacity = other.m_size;
    return *this;
}

CPointArray::~CPointArray() { std::free(m_points); }

long CPointArray::InsertAt(int index, int count) {
    if (count < 0) return GEO_INVALID_DATA;
    if (index < 0 || index > m_size) return GEO_OUT_OF_RANGE;
    // The sum is taken in 64 bits so that size + count cannot overflow int.
    const std::int64_t needed = std::int64_t{m_size} + count;
    if (needed > m_capacity) {
        // For example, capacity 8 and grow-by 4 with 3 more points give 8 + max(4, 16, 3) = 24.
        // When the capacity and grow-by are 0, count alone sets the growth.
        const std::int64_t grown =
            m_capacity + std::max<std::int64_t>(
                             std::max<std::int64_t>(m_growBy, 2 * std::int64_t{m_capacity}), count);
        if (grown > INT32_MAX) return GEO_NO_MEMORY;
        C3Point* fresh = kv_array::Allocate<C3Point>(grown);
        if (!fresh) return GEO_NO_MEMORY;
        // The points before and after the gap are copied into the new block. The old block is
        // freed only after that.
        kv_array::Copy(fresh, m_points, index);
        kv_array::Copy(fresh + index + count, m_points + index, m_size - index);
        std::free(m_points);
        m_points = fresh;
        m_capacity = static_cast<std::int32_t>(grown);
    } else {
        // Move handles the overlapping shift up by count. The opened slots are then zeroed.
        kv_array::Move(m_points + index + count, m_points + index, m_size - index);
        kv_array::Zero(m_points + index, count);
    }
    m_size = static_cast<std::int32_t>(needed);
    return GEO_OK;
}

long CPointArray::Add(const C3Point& p) {
    const C3Point copy = p;  // p may live in this array's storage
    // InsertAt may free the block p points into, so the copy is made first.
    const long status = InsertAt(m_size, 1);
    if (status == GEO_OK) m_points[m_size - 1] = copy;
    return status;
}

long CPointArray::AddFirst(const C3Point& p) {
    const C3Point copy = p;
    const long status = InsertAt(0, 1);
    if (status == GEO_OK) m_points[0] = copy;
    return status;
}

long CPointArray::Append(const CPointArray& other, int first, int count) {
    if (count < 0) return GEO_INVALID_DATA;
    // Comparing count with size - first avoids overflowing first + count.
    if (first < 0 || first > other.m_size || count > other.m_size - first) return GEO_OUT_OF_RANGE;
    const int oldSize = m_size;
    const long status = InsertAt(m_size, count);
    if (status != GEO_OK) return status;
    // When other is this array, its run [first, first + count) lies below the
    // old size and was carried over unchanged.
    kv_array::Copy(m_points + oldSize, other.m_points + first, count);
    return GEO_OK;
}

void CPointArray::RemoveAt(int first, int count) {
    if (first < 0 || first >= m_size || count <= 0) return;
    // For example, size 5 with first 3 and count 10 removes 2 points.
    count = std::min(count, m_size - first);
    kv_array::Move(m_points + first, m_points + first + count, m_size - first - count);
    m_size -= count;
}

void CPointArray::RemoveAll() {
    std::free(m_points);
    m_points = nullptr;
    m_size = m_capacity = 0;
}

long CPointArray::SetSize(int n) {
    if (n < 0) n = 0;
    if (n <= m_capacity) {
        if (n > m_size) kv_array::Zero(m_points + m_size, n - m_size);
        m_size = n;
        return GEO_OK;
    }
    // Growth here discards the old points instead of copying them.
    RemoveAll();
    m_points = kv_array::Allocate<C3Point>(n);
    if (!m_points) return GEO_NO_MEMORY;
    m_size = m_capacity = n;
    return GEO_OK;
}

long CPointArray::Reverse() {
    std::reverse(m_points, m_points + m_size);
    return GEO_OK;
}

long CPointArray::FreeExtra() {
    if (m_size == m_capacity) return GEO_OK;
    // An empty array releases its storage entirely instead of resizing to 0.
    if (m_size < 1) {
        RemoveAll();
        return GEO_OK;
    }
    return kv_array::Resize(m_points, m_size, m_capacity, m_size);
}

// The cursor is not bounds-checked. The buffer must hold GetStreamSize() bytes, which is 76 for 3
// points.
long CPointArray::Write(char*& cursor) const {
    const std::int32_t count = m_size;
    std::memcpy(cursor, &count, sizeof count);
    cursor += sizeof count;
    for (int i = 0; i < m_size; ++i) m_points[i].Write(cursor);
    return GEO_OK;
}
