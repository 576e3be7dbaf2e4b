#pragma once

#include <cstdint>

#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

// Bookkeeping shared by the library's growable arrays: element count,
// allocated capacity and the minimum growth step. The storage belongs to the
// subclass.
// Promises: 0 <= size <= capacity; copy and assignment copy the three
// integers only (subclasses copy their storage themselves).
class KV_API CGeoArray : public CGeoObject {
  public:
    static constexpr std::int32_t kDefaultGrowBy = 10;

    CGeoArray() = default;
    CGeoArray(const CGeoArray&) = default;
    CGeoArray& operator=(const CGeoArray&) = default;
    ~CGeoArray() override;

    int Size() const { return m_size; }
    int Capacity() const { return m_capacity; }
    int GrowBy() const { return m_growBy; }
    void SetGrowBy(int growBy) { m_growBy = growBy; }

  protected:
    std::int32_t m_size = 0;                 // elements in use
    std::int32_t m_capacity = 0;             // elements allocated
    std::int32_t m_growBy = kDefaultGrowBy;  // minimum growth step
};
