#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CGeoArray.h"
#include "geo/base/KvExport.h"

// A growable array of points, stored as contiguous 24-byte C3Point records
// so that polyline code can walk them by index.
//
// Promises: every allocated slot starts at (0, 0, 0); growth by
// max(grow-by, 2 * capacity, count); a failed allocation is status GEO_NO_MEMORY and
// leaves the array as it was (SetSize beyond the capacity leaves it empty, as
// it discards the old points first). Byte form: a little-endian int32 count
// n, then n points of 24 bytes; 4 + 24 n bytes in all.
// Refuses: operator[], First, Last and Pop are not range-checked (callers'
// error). Negative counts give GEO_INVALID_DATA, indices outside the array GEO_OUT_OF_RANGE, and
// nothing reads or writes outside the storage. The reading constructor that
// takes a bare cursor trusts the buffer to hold the whole form; bytes of
// unknown origin must go through the bounded (cursor, end) form. The copy
// constructor without a status is not available.
class KV_API CPointArray : public CGeoArray {
  public:
    CPointArray() = default;
    // n points (0, 0, 0). n < 0: GEO_INVALID_DATA and empty; GEO_NO_MEMORY (empty) when the storage
    // cannot be allocated.
    CPointArray(int n, long& status);
    // Deep copy with capacity = other's size; GEO_NO_MEMORY (empty) on failure.
    CPointArray(const CPointArray& other, long& status);
    CPointArray(const CPointArray&) = delete;
    // Takes other's storage; other is left empty.
    CPointArray(CPointArray&& other) noexcept;
    // Reads the byte form and advances the cursor past it. Trusted input
    // only: the buffer must hold the count and every point it announces. A
    // negative count gives GEO_INVALID_DATA, a failed allocation GEO_NO_MEMORY; both leave the
    // array empty and the cursor where it was.
    CPointArray(const char*& cursor, long& status);
    // As above, but never reads at or past end: a form that does not fit
    // (including a count larger than the bytes left) gives GEO_INVALID_DATA.
    CPointArray(const char*& cursor, const char* end, long& status);
    // Deep copy; old storage released. When the storage cannot be allocated
    // the array is left empty (there is no status to report it).
    CPointArray& operator=(const CPointArray& other);
    ~CPointArray() override;

    C3Point& operator[](int i) { return m_points[i]; }
    const C3Point& operator[](int i) const { return m_points[i]; }
    C3Point& First() { return m_points[0]; }
    const C3Point& First() const { return m_points[0]; }
    C3Point& Last() { return m_points[m_size - 1]; }
    const C3Point& Last() const { return m_points[m_size - 1]; }
    const C3Point* GetData() const { return m_points; }
    C3Point* GetData() { return m_points; }

    void Set(int i, const C3Point& p) { m_points[i] = p; }
    void SetX(int i, double x) { m_points[i].x = x; }
    void SetY(int i, double y) { m_points[i].y = y; }
    C3Point Pop() { return m_points[--m_size]; }

    // Opens count slots (0, 0, 0) at index, 0 <= index <= size; status GEO_OK, GEO_NO_MEMORY,
    // GEO_OUT_OF_RANGE (index outside) or GEO_INVALID_DATA (count < 0).
    long InsertAt(int index, int count);
    long Add(const C3Point& p);
    long AddFirst(const C3Point& p);
    // Appends other's points [first, first + count); GEO_OUT_OF_RANGE when that run is not
    // inside other. other may be this array.
    long Append(const CPointArray& other, int first, int count);
    // Removes [first, first + count), clamped to the array; storage kept.
    void RemoveAt(int first, int count);
    void RemoveAll();
    // n <= capacity: size = n (slots past the old size read (0, 0, 0)).
    // Otherwise the old points are discarded for n fresh (0, 0, 0) points; on
    // failure the array is empty and the status GEO_NO_MEMORY. n < 0 counts as 0.
    long SetSize(int n);
    long Reverse();
    virtual long FreeExtra();

    long Write(char*& cursor) const;
    long GetStreamSize() const { return 4 + 24L * m_size; }

  protected:
    C3Point* m_points = nullptr;  // storage; null when nothing is allocated

  private:
    long ReadForm(const char*& cursor, const char* end);
};
