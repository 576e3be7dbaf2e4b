#include "render/GrowArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/GrTypes.h"

namespace {

// The capacities an array passes through while n elements are appended.
template <typename T>
std::vector<std::int32_t> capacities(GrowArray<T>& array, int n) {
    std::vector<std::int32_t> seen;
    for (int i = 0; i < n; ++i) {
        T v{};
        std::memcpy(&v, &i, sizeof i < sizeof v ? sizeof i : sizeof v);
        array.append(v);
        if (seen.empty() || seen.back() != array.capacity()) seen.push_back(array.capacity());
    }
    return seen;
}

// Doubling (at least the step of 8) while the elements take under 64 KiB,
// then steps of 64 KiB: 8192 points, 16384 counts.
TEST(GrowArray, GrowthRule) {
    GrowArray<tagPOINT> points(8);
    EXPECT_EQ(points.capacity(), 0);
    EXPECT_EQ(points.data(), nullptr);
    EXPECT_EQ(capacities(points, 30000),
              (std::vector<std::int32_t>{8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                         16384, 24576, 32768}));
    for (int i = 0; i < 30000; i += 997) EXPECT_EQ(points[i].x, i);  // kept across growth

    GrowArray<std::int32_t> counts(8);
    EXPECT_EQ(capacities(counts, 50000),
              (std::vector<std::int32_t>{8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                         16384, 32768, 49152, 65536}));

    counts.clear();  // keeps the block
    EXPECT_EQ(counts.size(), 0);
    EXPECT_EQ(counts.capacity(), 65536);
    counts.append(7);
    EXPECT_EQ(counts[0], 7);
}

TEST(GrowArray, TruncateUndoesAppends) {
    GrowArray<std::int32_t> a(8);
    for (int i = 0; i < 5; ++i) a.append(i);
    a.truncate(2);
    EXPECT_EQ(a.size(), 2);
    a.truncate(9);  // never grows
    a.truncate(-1);
    EXPECT_EQ(a.size(), 2);
}

}  // namespace
