/*
 * Manages an owning array of object pointers on storage handled by the array helpers. OpenSlots
 * grows the block and opens room at a position, Move and Copy shift pointers, and Resize trims.
 * Only RemoveAll, SetAt, DeleteAt and the destructor delete objects; RemoveAt, DetachAll and
 * Append move or copy pointers alone. DetachAll frees the block with std::free and ends RemoveAll,
 * a total RemoveAt and an empty FreeExtra.
 */
#include "geo/base/CGeoObjectArray.h"

#include <algorithm>
#include <cstdlib>

#include "geo/base/ArrayStorage.h"
#include "geo/base/GeoStatus.h"

CGeoObjectArray::CGeoObjectArray(int capacity) {
    if (capacity < 1) return;
    m_objects = kv_array::Allocate<CGeoObject*>(capacity);
    if (m_objects) m_capacity = capacity;
}

// The qualified call runs this class's RemoveAll without virtual dispatch.
CGeoObjectArray::~CGeoObjectArray() { CGeoObjectArray::RemoveAll(); }

CGeoObject* CGeoObjectArray::GetAt(int i) const {
    return i >= 0 && i < m_size ? m_objects[i] : nullptr;
}

void CGeoObjectArray::RemoveAll() {
    for (int i = 0; i < m_size; ++i) delete m_objects[i];
    DetachAll();
}

long CGeoObjectArray::Add(CGeoObject* p) {
    const long status = kv_array::OpenSlots(m_objects, m_size, m_capacity, m_growBy, m_size, 1);
    // Opening one slot at the current size grows the size by one, so the new slot is the last.
    if (status == GEO_OK) m_objects[m_size - 1] = p;
    return status;
}

long CGeoObjectArray::InsertAt(CGeoObject* p, int index) {
    if (index < 0) return GEO_NOT_SUPPORTED;
    const long status = kv_array::OpenSlots(m_objects, m_size, m_capacity, m_growBy, index, 1);
    if (status == GEO_OK) m_objects[index] = p;
    return status;
}

long CGeoObjectArray::SetAt(CGeoObject* p, int index) {
    if (index < 0) return GEO_NOT_SUPPORTED;
    if (index >= m_size) return Add(p);
    // Storing the pointer already held must not delete it, or the slot would keep a deleted
    // object.
    if (m_objects[index] != p) {
        delete m_objects[index];
        m_objects[index] = p;
    }
    return GEO_OK;
}

long CGeoObjectArray::DeleteAt(int index) {
    if (index < 0 || index >= m_size) return GEO_NOT_SUPPORTED;
    delete m_objects[index];
    m_objects[index] = nullptr;
    return GEO_OK;
}

int CGeoObjectArray::RemoveAt(int first, int count) {
    // Releasing is only right when nothing before first would be kept.
    if (count >= m_size && first <= 0) {
        DetachAll();
        return 0;
    }
    if (first < 0 || first >= m_size || count <= 0) return m_size;
    // Example: size 5, first 3, count 10: count becomes 2 and the size drops to 3.
    count = std::min(count, m_size - first);
    // The pointers after the run move down to first.
    kv_array::Move(m_objects + first, m_objects + first + count, m_size - first - count);
    m_size -= count;
    return m_size;
}

void CGeoObjectArray::DetachAll() {
    std::free(m_objects);
    m_objects = nullptr;
    m_size = m_capacity = 0;
}

long CGeoObjectArray::Append(const CGeoObjectArray& other, int first, int count) {
    if (count < 0) return GEO_INVALID_DATA;
    // Comparing count with size − first never forms first + count, so the check cannot overflow.
    if (first < 0 || first > other.m_size || count > other.m_size - first) return GEO_OUT_OF_RANGE;
    const int oldSize = m_size;
    const long status = kv_array::OpenSlots(m_objects, m_size, m_capacity, m_growBy, m_size, count);
    if (status != GEO_OK) return status;
    // oldSize marks where the opened slots begin, since OpenSlots has already raised m_size.
    kv_array::Copy(m_objects + oldSize, other.m_objects + first, count);
    return GEO_OK;
}

void CGeoObjectArray::Reverse() { std::reverse(m_objects, m_objects + m_size); }

long CGeoObjectArray::FreeExtra() {
    if (m_size == m_capacity) return GEO_OK;
    if (m_size < 1) {
        DetachAll();
        return GEO_OK;
    }
    // Capacity is trimmed to the size; an empty array releases its storage instead.
    return kv_array::Resize(m_objects, m_size, m_capacity, m_size);
}
