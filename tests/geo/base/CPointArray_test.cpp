/*
 * Tests a growable array of 3D points. It covers the capacities reached as the array fills,
 * inserting and removing ranges, adding points taken from the array itself, resizing and copying.
 * It also checks a byte form made of a 32-bit count followed by three doubles per point, read back
 * with and without an end pointer.
 */
#include "geo/base/CPointArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "geo/base/GeoStatus.h"

namespace {

// Builds n points (i, 10 i, 100 i), so x gives each point's original index and y, z confirm the
// rest of the point moved with it.
CPointArray Line(int n) {
    CPointArray a;
    for (int i = 0; i < n; ++i) EXPECT_EQ(a.Add(C3Point(i, 10 * i, 100 * i)), GEO_OK);
    return a;
}

std::vector<double> Xs(const CPointArray& a) {
    std::vector<double> xs;
    for (int i = 0; i < a.Size(); ++i) xs.push_back(a[i].x);
    return xs;
}

TEST(CPointArray, GrowthAndCapacities) {
    CPointArray a;
    const struct {
        int size;
        int capacity;
    } steps[] = {{1, 10}, {10, 10}, {11, 30}, {31, 90}};
    int added = 0;
    // Capacity is checked once the size reaches each step: 10 after 1 and after 10 points, 30
    // after 11, and 90 after 31.
    for (const auto& s : steps) {
        while (added < s.size) ASSERT_EQ(a.Add(C3Point(added++, 0, 0)), GEO_OK);
        EXPECT_EQ(a.Capacity(), s.capacity);
    }
    CPointArray b;
    ASSERT_EQ(b.InsertAt(0, 25), GEO_OK);  // the count dominates the step
    EXPECT_EQ(b.Capacity(), 25);
    // A valid index runs up to the size, 25 here; 26 is one past that.
    EXPECT_EQ(b.InsertAt(26, 1), GEO_OUT_OF_RANGE);
    EXPECT_EQ(b.InsertAt(-1, 1), GEO_OUT_OF_RANGE);
    EXPECT_EQ(b.InsertAt(0, -1), GEO_INVALID_DATA);
    b.SetGrowBy(INT32_MAX);
    EXPECT_EQ(b.InsertAt(0, 1), GEO_NO_MEMORY);  // 25 + INT32_MAX does not fit an int
    // A failed growth leaves the existing points and the size as they were.
    EXPECT_EQ(b.Size(), 25);
}

TEST(CPointArray, InsertOpensZeroSlotsInPlaceAndOnGrowth) {
    CPointArray a = Line(4);
    ASSERT_EQ(a.InsertAt(1, 2), GEO_OK);  // in place (capacity 10)
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 0, 0, 1, 2, 3}));
    EXPECT_TRUE(a[1] == C3Point() && a[2] == C3Point());
    EXPECT_EQ(a[5].z, 300);
    // Inserting 7 points at the end, index 6, takes the size to 13, past capacity 10, so new
    // storage is taken and the added slots are zero.
    ASSERT_EQ(a.InsertAt(6, 7), GEO_OK);  // grows
    EXPECT_EQ(a.Size(), 13);
    EXPECT_TRUE(a[12] == C3Point());
    ASSERT_EQ(a.AddFirst(C3Point(-1, 0, 0)), GEO_OK);
    EXPECT_EQ(a.First().x, -1);
}

TEST(CPointArray, AddOfItsOwnPointSurvivesGrowth) {
    CPointArray a = Line(10);  // full: the next Add reallocates
    // a[3] refers into storage that this Add replaces; the test expects the copied value to come
    // out intact.
    ASSERT_EQ(a.Add(a[3]), GEO_OK);
    EXPECT_TRUE(a.Last() == C3Point(3, 30, 300));
    // Appending 3 points from index 8 of itself at size 11 reads 8, 9 and the just-added 3, which
    // gives 14 points.
    ASSERT_EQ(a.Append(a, 8, 3), GEO_OK);
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 8, 9, 3}));
    // At size 14, start 12 with count 3 runs past the end, so the range is refused.
    EXPECT_EQ(a.Append(a, 12, 3), GEO_OUT_OF_RANGE);
    EXPECT_EQ(a.Append(a, -1, 1), GEO_OUT_OF_RANGE);
}

TEST(CPointArray, RemoveReverseAndSize) {
    CPointArray a = Line(6);
    a.RemoveAt(1, 2);
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 3, 4, 5}));
    a.RemoveAt(2, 100);  // clamped
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 3}));
    // A negative start removes nothing.
    a.RemoveAt(-1, 1);
    EXPECT_EQ(a.Size(), 2);
    EXPECT_EQ(a.Capacity(), 10);
    EXPECT_EQ(a.Reverse(), GEO_OK);
    EXPECT_EQ(Xs(a), (std::vector<double>{3, 0}));
    // Pop returns the last point and leaves size 1, and FreeExtra then fits the capacity to that
    // size.
    EXPECT_EQ(a.Pop().x, 0);
    EXPECT_EQ(a.FreeExtra(), GEO_OK);
    EXPECT_EQ(a.Capacity(), 1);

    CPointArray b = Line(3);
    EXPECT_EQ(b.SetSize(5), GEO_OK);  // within capacity: points kept, new ones zero
    EXPECT_EQ(Xs(b), (std::vector<double>{0, 1, 2, 0, 0}));
    EXPECT_EQ(b.SetSize(11), GEO_OK);  // beyond capacity: old points are lost
    EXPECT_EQ(b.Capacity(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(b[i] == C3Point());
    // A negative size is taken as 0.
    EXPECT_EQ(b.SetSize(-4), GEO_OK);
    EXPECT_EQ(b.Size(), 0);
    b.RemoveAll();
    EXPECT_EQ(b.Capacity(), 0);
}

TEST(CPointArray, ConstructionAndCopy) {
    long status = -7;
    // A negative count is refused with GEO_INVALID_DATA and gives an empty array.
    CPointArray negative(-1, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
    EXPECT_EQ(negative.Size(), 0);
    CPointArray zeros(3, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_TRUE(zeros[2] == C3Point());

    const CPointArray a = Line(4);
    CPointArray copy(a, status);
    EXPECT_EQ(status, GEO_OK);
    // The copy's capacity matches the source's 4 points, not the source's capacity of 10.
    EXPECT_EQ(copy.Capacity(), 4);
    EXPECT_EQ(Xs(copy), Xs(a));
    CPointArray assigned;
    assigned = a;
    // Self-assignment must keep the points.
    assigned = assigned;
    EXPECT_EQ(Xs(assigned), Xs(a));
    EXPECT_EQ(assigned[3].z, 300);
}

// Builds a byte form by hand: a 4-byte count, then pointsPresent points (i, 2i, 3i) of 24 bytes
// each, so the count and the bytes present can disagree.
std::vector<char> Form(std::int32_t count, int pointsPresent) {
    std::vector<char> bytes(4 + 24 * pointsPresent);
    std::memcpy(bytes.data(), &count, 4);
    for (int i = 0; i < pointsPresent; ++i) {
        const double xyz[3] = {1.0 * i, 2.0 * i, 3.0 * i};
        std::memcpy(bytes.data() + 4 + 24 * i, xyz, 24);
    }
    return bytes;
}

TEST(CPointArray, ByteFormRoundTrips) {
    CPointArray a;
    a.Add(C3Point(1, 2, 3));
    a.Add(C3Point(-4.5, 1e-300, 6));
    // Two points take 4 + 2 * 24 = 52 bytes.
    EXPECT_EQ(a.GetStreamSize(), 52);
    std::vector<char> bytes(52);
    char* w = bytes.data();
    EXPECT_EQ(a.Write(w), GEO_OK);
    EXPECT_EQ(w, bytes.data() + 52);
    // The first 4 bytes hold the count 2.
    const unsigned char head[4] = {2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, 4), 0);
    double y1;
    // Point 1's y starts after the count (4 bytes), point 0 (24) and its own x (8), and 1e-300
    // must come back exactly.
    std::memcpy(&y1, bytes.data() + 4 + 24 + 8, 8);
    EXPECT_EQ(y1, 1e-300);

    for (bool bounded : {true, false}) {
        const char* r = bytes.data();
        long status = -7;
        // Both readers advance r past all 52 bytes; the one given an end pointer also checks the
        // count against it.
        CPointArray back =
            bounded ? CPointArray(r, bytes.data() + bytes.size(), status) : CPointArray(r, status);
        EXPECT_EQ(status, GEO_OK);
        EXPECT_EQ(r, bytes.data() + 52);
        ASSERT_EQ(back.Size(), 2);
        EXPECT_EQ(back.Capacity(), 2);
        // A read array gets the default step 10 and a capacity equal to its count.
        EXPECT_EQ(back.GrowBy(), 10);
        EXPECT_TRUE(back[1].x == -4.5 && back[1].y == 1e-300 && back[1].z == 6);
    }
    CPointArray empty;
    EXPECT_EQ(empty.GetStreamSize(), 4);
}

TEST(CPointArray, CorruptedCountsGiveStatusAndEmptyArray) {
    struct Case {
        std::int32_t count;
        int present;
        int cut;  // bytes dropped from the end
        long status;
    };
    // A count the bytes cannot back gives an empty array with capacity 0 and leaves r where it
    // was. For example, count 3 with 2 points present needs 4 + 72 = 76 bytes, but only 52 exist.
    const Case cases[] = {
        {-1, 0, 0, GEO_INVALID_DATA},
        {INT32_MIN, 2, 0, GEO_INVALID_DATA},
        {3, 2, 0, GEO_INVALID_DATA},  // announces more points than the buffer holds
        {INT32_MAX, 1, 0, GEO_INVALID_DATA},
        {2, 2, 1, GEO_INVALID_DATA},
        {0, 0, 1, GEO_INVALID_DATA},  // not even the count fits
        {0, 0, 0, GEO_OK},
    };
    for (const Case& c : cases) {
        const std::vector<char> bytes = Form(c.count, c.present);
        const char* r = bytes.data();
        long status = -7;
        CPointArray a(r, bytes.data() + bytes.size() - c.cut, status);
        EXPECT_EQ(status, c.status) << c.count;
        EXPECT_EQ(a.Size(), 0);
        EXPECT_EQ(a.Capacity(), 0);
        if (c.status != GEO_OK) {
            EXPECT_EQ(r, bytes.data());
        }
    }
    // The trusted form still refuses a negative count before allocating.
    const std::vector<char> bytes = Form(-5, 1);
    const char* r = bytes.data();
    long status = 0;
    CPointArray a(r, status);
    EXPECT_EQ(status, GEO_INVALID_DATA);
    EXPECT_EQ(r, bytes.data());
    EXPECT_EQ(a.Size(), 0);
}

}  // namespace
