/*
 * Implements the double array on top of the kv_array storage helpers and keeps m_sorted beside the
 * data so the lookup methods can trust it. Add, InsertAt and Append adjust the flag as they write,
 * and Sort picks an algorithm by size and then sets it. SearchSorted is the bisection under
 * Search, AddSort and Contains, while FindInterval bisects its own clamped range. Search, AddSort
 * and FindInterval call Sort first, so calling them may reorder the elements.
 */
#include "geo/base/CRealArray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geo/base/ArrayStorage.h"
#include "geo/base/GeoStatus.h"

namespace {

constexpr double kMergeTolerance = 1e-6;  // AddSort keeps values at least this far apart

void InsertionSort(double* a, int n) {
    for (int i = 1; i < n; ++i) {
        const double v = a[i];
        int j = i;
        while (j > 0 && a[j - 1] > v) {
            a[j] = a[j - 1];
            --j;
        }
        a[j] = v;
    }
}

void ShellSort(double* a, int n) {
    int h = 1;
    while (h < n) h = 3 * h + 1;
    do {
        h /= 3;
        for (int i = h; i < n; ++i) {
            const double v = a[i];
            int j = i;
            while (j >= h && a[j - h] > v) {
                a[j] = a[j - h];
                j -= h;
            }
            a[j] = v;
        }
    } while (h > 1);
}

void SiftDown(double* a, int root, int n) {
    for (;;) {
        int child = 2 * root + 1;
        if (child >= n) return;
        if (child + 1 < n && a[child] < a[child + 1]) ++child;
        if (!(a[root] < a[child])) return;
        std::swap(a[root], a[child]);
        root = child;
    }
}

void HeapSort(double* a, int n) {
    // Builds a max-heap from the last parent upward, then swaps the maximum to the end and
    // restores the heap over the shorter prefix, giving ascending order.
    for (int i = n / 2 - 1; i >= 0; --i) SiftDown(a, i, n);
    for (int end = n - 1; end > 0; --end) {
        std::swap(a[0], a[end]);
        SiftDown(a, 0, end);
    }
}

}  // namespace

CRealArray::CRealArray(int n, long& status) {
    status = GEO_OK;
    if (n < 1) return;
    m_data = kv_array::Allocate<double>(n);
    if (!m_data) {
        status = GEO_NO_MEMORY;
        return;
    }
    m_size = m_capacity = n;
}

// Capacity is set to the source's size, not its capacity, and the sorted flag is copied even from
// an empty source.
CRealArray::CRealArray(const CRealArray& other, long& status) : CGeoArray() {
    status = GEO_OK;
    if (other.m_size > 0) {
        m_data = kv_array::Allocate<double>(other.m_size);
        if (!m_data) {
            status = GEO_NO_MEMORY;
            return;
        }
        kv_array::Copy(m_data, other.m_data, other.m_size);
        m_size = m_capacity = other.m_size;
    }
    m_sorted = other.m_sorted;
}

CRealArray::CRealArray(CRealArray&& other) noexcept
    : CGeoArray(other), m_data(other.m_data), m_sorted(other.m_sorted) {
    // other keeps no pointer and reads as empty, so its destructor frees nothing.
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
}

CRealArray& CRealArray::operator=(const CRealArray& other) {
    if (this == &other) return *this;
    double* fresh = kv_array::Allocate<double>(other.m_size);
    // The old buffer is freed whether or not the new one was obtained, so a failed allocation
    // leaves this array empty.
    std::free(m_data);
    m_data = fresh;
    m_growBy = other.m_growBy;
    // Only a nonempty source can fail here; size and capacity drop to 0 to match the null storage.
    if (other.m_size > 0 && !fresh) {
        m_size = m_capacity = 0;
        m_sorted = false;
        return *this;
    }
    kv_array::Copy(m_data, other.m_data, other.m_size);
    m_size = m_capacity = other.m_size;
    m_sorted = other.m_sorted;
    return *this;
}

CRealArray::~CRealArray() { std::free(m_data); }

void CRealArray::Reset() {
    m_size = 0;
    m_growBy = kDefaultGrowBy;
}

long CRealArray::SetSize(int n) {
    if (n < 0) n = 0;
    if (n == m_size) return GEO_OK;
    if (n == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
        return GEO_OK;
    }
    // Above capacity, Resize reallocates to exactly n; within capacity only the slots between the
    // old and new size are zeroed, since they may still hold values left by an earlier shrink or
    // RemoveAt.
    if (n > m_capacity) {
        const long status = kv_array::Resize(m_data, m_size, m_capacity, n);
        if (status != GEO_OK) return status;
    } else if (n > m_size) {
        kv_array::Zero(m_data + m_size, n - m_size);
    }
    m_size = n;
    return GEO_OK;
}

long CRealArray::Add(double v) {
    const long status = kv_array::OpenSlots(m_data, m_size, m_capacity, m_growBy, m_size, 1);
    if (status != GEO_OK) return status;
    // This write relies on OpenSlots having raised m_size by one.
    m_data[m_size - 1] = v;
    // Only the left neighbour is compared: adding 3 after 1, 2 keeps the flag, adding 1 after 2
    // clears it.
    if (m_sorted && m_size >= 2 && m_data[m_size - 2] > v) m_sorted = false;
    return GEO_OK;
}

long CRealArray::InsertAt(double v, int index) {
    if (index < 0) return GEO_OUT_OF_RANGE;
    const long status = kv_array::OpenSlots(m_data, m_size, m_capacity, m_growBy, index, 1);
    if (status != GEO_OK) return status;
    m_data[index] = v;
    if (m_sorted && index >= 1 && m_data[index - 1] > v) m_sorted = false;
    return GEO_OK;
}

long CRealArray::Append(const CRealArray& other, int count) {
    count = std::max(0, std::min(count, other.m_size));
    const bool wasEmpty = m_size == 0;
    // Evaluated before OpenSlots changes m_size or the storage; count > 0 implies other has an
    // element 0 to read.
    const bool joinsInOrder =
        wasEmpty || (m_sorted && (count == 0 || m_data[m_size - 1] <= other.m_data[0]));
    const int oldSize = m_size;
    const long status = kv_array::OpenSlots(m_data, m_size, m_capacity, m_growBy, m_size, count);
    if (status != GEO_OK) return status;
    // other may be this array; its first count elements are still in place.
    kv_array::Copy(m_data + oldSize, other.m_data, count);
    m_sorted = other.m_sorted && joinsInOrder;
    return GEO_OK;
}

int CRealArray::RemoveAt(int first, int count) {
    // Releasing is only right when nothing before first would be kept.
    if (count >= m_size && first <= 0) {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
        return 0;
    }
    // Example: size 5, RemoveAt(3, 10) clamps count to 2 and leaves size 3; a negative first with
    // count below the size removes nothing.
    if (first < 0 || first >= m_size || count <= 0) return m_size;
    count = std::min(count, m_size - first);
    kv_array::Move(m_data + first, m_data + first + count, m_size - first - count);
    m_size -= count;
    return m_size;
}

void CRealArray::Sort() {
    if (m_sorted) return;
    // Zero or one element is already in order; only the flag is set.
    if (m_size <= 1) {
    } else if (m_size <= 10) {
        InsertionSort(m_data, m_size);
    } else if (m_size <= 40) {
        ShellSort(m_data, m_size);
    } else {
        HeapSort(m_data, m_size);
    }
    m_sorted = true;
}

long CRealArray::FreeExtra() {
    if (m_size == m_capacity) return GEO_OK;
    if (m_size < 1) {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        return GEO_OK;
    }
    return kv_array::Resize(m_data, m_size, m_capacity, m_size);
}

int CRealArray::SearchSorted(double v, double tolerance, bool* match) const {
    if (match) *match = false;
    // This exit covers v below every element by more than tolerance; past it index 0 qualifies, so
    // the result is at least 0.
    if (m_size == 0 || m_data[0] - tolerance > v) return -1;
    int low = 0;
    int high = m_size;
    int probe = m_size - 1;
    // low moves only to probes whose element minus tolerance is at most v, high to the others.
    // Example: 1, 2, 3 with v = 2.5 and tolerance 0: probe 2 sets high 2, probe 1 sets low 1, the
    // probe stays 1, result 1, no match.
    while (probe > low) {
        if (v >= m_data[probe] - tolerance)
            low = probe;
        else
            high = probe;
        probe = (low + high) / 2;
    }
    const int index = high - 1;
    if (match) *match = std::fabs(v - m_data[index]) <= tolerance;
    return index;
}

int CRealArray::Search(double v) {
    if (m_size == 0) return -1;
    Sort();
    return SearchSorted(v, 0.0, nullptr);
}

long CRealArray::AddSort(double v) {
    if (m_size == 0) return Add(v);
    Sort();
    bool match = false;
    const int index = SearchSorted(v, kMergeTolerance, &match);
    // A near-duplicate counts as success, so values within 1e-6 of a stored one are dropped.
    if (match) return GEO_OK;
    // With no match the found element lies below v, so index + 1 keeps ascending order; index -1
    // inserts at the front.
    return InsertAt(v, index + 1);
}

int CRealArray::Contains(double v, double tolerance) const {
    if (m_size == 0) return 0;
    // Bisection needs the ascending promise, so without it every element is compared.
    if (!m_sorted) {
        for (int i = 0; i < m_size; ++i)
            if (std::fabs(v - m_data[i]) <= tolerance) return 1;
        return 0;
    }
    bool match = false;
    return SearchSorted(v, tolerance, &match) >= 0 && match ? 1 : 0;
}

int CRealArray::FindInterval(double v, int low, int high) {
    Sort();
    // The probes lie strictly between low and high, so these bounds keep
    // every read inside the array.
    low = std::max(low, 0);
    high = std::min(high, m_size);
    if (low > high) return low;
    // Example: 0, 1, 2, 3 with v = 2.5, low 0, high 4: mid 2 sets low 2, mid 3 sets high 3, mid 2
    // equals low, result 2.
    int mid = (low + high) / 2;
    while (mid != low) {
        if (v >= m_data[mid])
            low = mid;
        else
            high = mid;
        mid = (low + high) / 2;
    }
    return low;
}

int CRealArray::WrapIndex(int& index) const {
    if (m_size <= 0) return 0;
    // Division truncates toward zero, so a negative remainder is shifted up with one turn fewer:
    // size 4, index -5 gives -1 and -1, then index 3 and -2 turns.
    int turns = index / m_size;
    int rest = index % m_size;
    if (rest < 0) {
        rest += m_size;
        --turns;
    }
    index = rest;
    return turns;
}

void CRealArray::Reverse() {
    std::reverse(m_data, m_data + m_size);
    // The flag is cleared even for zero or one element.
    m_sorted = false;
}
