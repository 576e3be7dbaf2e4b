#pragma once

#include "geo/base/CGeoArray.h"
#include "geo/base/KvExport.h"

// A growable array of doubles with a sorted-array protocol, used for
// parameter lists (intersection parameters, knots).
//
// Promises: growth by the tripling rule (capacities 10, 30, 90, ... when
// appending one at a time with the default grow-by); every growing or copying
// operation reports a failed allocation as status GEO_NO_MEMORY and leaves the array as
// it was; slots opened by growth read 0.0. The sorted flag is a promise that
// Search, AddSort, Contains and FindInterval trust: it is set by Sort,
// SetSorted, copying and Append from a sorted array, cleared by Reverse and
// by Add/InsertAt when the new element is smaller than its left neighbour.
// Sort is insertion sort up to 10 elements, shell sort up to 40 and heap
// sort beyond.
// Refuses: operator[], Last and Pop are not range-checked (callers' error).
// A negative insertion index gives GEO_OUT_OF_RANGE; ranges outside the array are
// clamped (RemoveAt, Append, FindInterval) rather than read or written out
// of bounds. The copy constructor without a status is not available: copy
// with the status form or operator=.
class KV_API CRealArray : public CGeoArray {
  public:
    CRealArray() = default;
    // n < 1: empty. Otherwise n zeros; status GEO_NO_MEMORY (and empty) when the storage
    // cannot be allocated.
    CRealArray(int n, long& status);
    // Deep copy with capacity = other's size, grow-by 10; status GEO_NO_MEMORY (and empty)
    // on allocation failure.
    CRealArray(const CRealArray& other, long& status);
    CRealArray(const CRealArray&) = delete;
    // Takes other's storage; other is left empty.
    CRealArray(CRealArray&& other) noexcept;
    // Deep copy (grow-by and sorted flag included). There is no status: when
    // the storage cannot be allocated the array is left empty.
    CRealArray& operator=(const CRealArray& other);
    ~CRealArray() override;

    double& operator[](int i) { return m_data[i]; }
    double operator[](int i) const { return m_data[i]; }
    double& Last() { return m_data[m_size - 1]; }
    double Last() const { return m_data[m_size - 1]; }
    double Pop() { return m_data[--m_size]; }
    const double* GetData() const { return m_data; }
    double* GetData() { return m_data; }

    // Size 0, grow-by 10; the storage stays.
    void Reset();
    void SetSorted(bool sorted) { m_sorted = sorted; }
    bool IsSorted() const { return m_sorted; }
    // n <= 0 frees the storage; growth reallocates to exactly n. New slots
    // read 0.0. Status 0 or 2 (array unchanged).
    long SetSize(int n);

    long Add(double v);
    // Index past the size leaves zeros in between; a negative index gives
    // GEO_OUT_OF_RANGE and changes nothing.
    long InsertAt(double v, int index);
    // Appends the first count elements of other (clamped to 0..other's
    // size). The result is flagged sorted only when it really is, as far as
    // the flags tell: other sorted, and this empty or sorted with its last
    // element not above other's first.
    long Append(const CRealArray& other, int count);
    // first <= 0 with count >= size releases the storage. Otherwise removes
    // [first, first + count), clamped to the array, so the elements before
    // first stay. Returns the new size.
    virtual int RemoveAt(int first, int count);
    virtual void Sort();
    // Shrinks the capacity to the size; status GEO_OK or GEO_NO_MEMORY.
    virtual long FreeExtra();

    // Index of the last element not greater than v (exact comparison), -1
    // when every element is greater or the array is empty. Sorts first.
    int Search(double v);
    // Inserts v in order unless an element within 1e-6 is present (status GEO_OK,
    // nothing inserted). Status 0 or 2.
    long AddSort(double v);
    // 1 when an element lies within tolerance of v (linear scan when not
    // flagged sorted, bisection otherwise).
    int Contains(double v, double tolerance) const;
    // With element[low] <= v < element[high] returns i with element[i] <= v <
    // element[i + 1]. Sorts first. low and high are clamped to the array;
    // low > high returns low without reading.
    int FindInterval(double v, int low, int high);
    // Brings index into 0..size-1 and returns the signed number of whole
    // turns. On an empty array the index stays and the result is 0.
    int WrapIndex(int& index) const;
    void Reverse();

  protected:
    // Bisection shared by Search, AddSort and Contains over a sorted array:
    // the last index whose element minus tolerance does not exceed v, or -1;
    // match tells whether that element lies within tolerance of v.
    int SearchSorted(double v, double tolerance, bool* match) const;

    double* m_data = nullptr;  // storage; null when nothing is allocated
    bool m_sorted = false;     // promise that the elements ascend
};
