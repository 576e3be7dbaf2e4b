#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// A growable buffer of plain elements for recording paths.
//
// Promises: elements stay contiguous from data(); an append that finds the
// buffer full grows the capacity to count + max(growStep, g), where g is
// count while count elements take fewer than 65536 bytes and 65536 / element
// size beyond that, so small buffers double and large ones grow by 64 KiB.
// clear() keeps the block; destruction releases it. A growth that fails
// leaves the buffer as it was.
// Refuses: a capacity beyond INT32_MAX elements (std::bad_alloc, like a
// failed allocation, which also surfaces as std::bad_alloc). Indices are not
// range-checked.
template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable<T>::value, "GrowArray holds plain elements");

  public:
    explicit GrowArray(std::int32_t growStep) : growStep_(growStep) {}
    ~GrowArray() { delete[] data_; }
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;

    void append(const T& value) {
        if (count_ == capacity_) grow();
        data_[count_] = value;
        ++count_;
    }
    void clear() { count_ = 0; }
    // Drops the elements from count on (count <= size()): undoes appends.
    void truncate(std::int32_t count) {
        if (count >= 0 && count < count_) count_ = count;
    }

    const T* data() const { return data_; }
    std::int32_t size() const { return count_; }
    std::int32_t capacity() const { return capacity_; }
    const T& operator[](std::int32_t i) const { return data_[i]; }

  private:
    // Bytes up to which a full buffer doubles; beyond, it grows by this much.
    static constexpr std::int64_t kDoublingBytes = 65536;

    void grow() {
        const std::int64_t count = count_;
        const std::int64_t size = static_cast<std::int64_t>(sizeof(T));
        const std::int64_t g = count * size < kDoublingBytes ? count : kDoublingBytes / size;
        // At least one slot, whatever step the owner chose.
        const std::int64_t capacity = count + std::max<std::int64_t>({growStep_, g, 1});
        if (capacity > INT32_MAX) throw std::bad_alloc();
        T* block = new T[static_cast<std::size_t>(capacity)];
        if (count_ > 0) std::memcpy(block, data_, static_cast<std::size_t>(count) * sizeof(T));
        delete[] data_;
        data_ = block;
        capacity_ = static_cast<std::int32_t>(capacity);
    }

    T* data_ = nullptr;          // the block; null while the capacity is 0
    std::int32_t capacity_ = 0;  // allocated elements
    std::int32_t count_ = 0;     // used elements, from the start
    std::int32_t growStep_;      // minimum growth
};
