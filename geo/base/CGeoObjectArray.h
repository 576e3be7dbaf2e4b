#pragma once

#include "geo/base/CGeoArray.h"
#include "geo/base/CGeoObject.h"
#include "geo/base/KvExport.h"

// A growable array of geometry objects that owns what it holds: RemoveAll
// and the destructor delete every non-null object through its virtual
// destructor.
//
// Promises: growth by the tripling rule; spare slots read null; a failed
// allocation is status GEO_NO_MEMORY and leaves the array as it was (ownership of the
// object offered stays with the caller then). Pop, RemoveAt and DetachAll
// hand the objects back without deleting them.
// Refuses: copying and assignment. Last and Pop are not range-checked.
// Append shares objects between two arrays; the caller decides which one
// keeps ownership (otherwise both would delete them).
class KV_API CGeoObjectArray : public CGeoArray {
  public:
    CGeoObjectArray() = default;
    // Size 0 with room for capacity pointers (none when capacity < 1 or the
    // storage cannot be allocated).
    explicit CGeoObjectArray(int capacity);
    CGeoObjectArray(const CGeoObjectArray&) = delete;
    CGeoObjectArray& operator=(const CGeoObjectArray&) = delete;
    ~CGeoObjectArray() override;

    // Null when i is outside 0..size-1.
    CGeoObject* GetAt(int i) const;
    CGeoObject* Last() const { return m_objects[m_size - 1]; }
    // Ownership of the returned object passes to the caller.
    CGeoObject* Pop() { return m_objects[--m_size]; }

    virtual void RemoveAll();
    // Takes ownership of p on success; status GEO_OK or GEO_NO_MEMORY.
    virtual long Add(CGeoObject* p);
    // index < 0: -1 and nothing happens. Index past the size leaves null
    // slots in between. Status 0 or 2.
    virtual long InsertAt(CGeoObject* p, int index);
    // index >= size: Add(p). Otherwise the object held at index is deleted
    // and replaced by p (storing the object already held there changes
    // nothing). index < 0: -1 and nothing happens.
    long SetAt(CGeoObject* p, int index);
    // Deletes the object at index and leaves null there; -1 for an index
    // outside the array.
    long DeleteAt(int index);
    // Removes pointers without deleting the objects; first <= 0 with count
    // >= size releases the storage. Otherwise clamped to the array, so the
    // pointers before first stay. Returns the new size.
    int RemoveAt(int first, int count);
    // Releases the storage without deleting the objects.
    void DetachAll();
    // Copies other's pointers [first, first + count) (shared objects); GEO_OUT_OF_RANGE
    // when that run is not inside other.
    long Append(const CGeoObjectArray& other, int first, int count);
    void Reverse();
    virtual long FreeExtra();

  protected:
    CGeoObject** m_objects = nullptr;  // storage; null when nothing is allocated
};
