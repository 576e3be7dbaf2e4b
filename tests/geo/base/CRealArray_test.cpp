/*
 * Checks CRealArray, a growable array of doubles that keeps a sorted flag beside its data. Add,
 * InsertAt and Append update that flag from neighbouring values rather than rescanning, Sort
 * trusts it, and Search and AddSort sort an unsorted array first. Growth, removal and resizing are
 * observed through Size, Capacity and GetData.
 */
#include "geo/base/CRealArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geo/base/GeoStatus.h"

namespace {

// The flag is set as given, not checked against the values, so a test can build an array whose
// flag is wrong.
CRealArray Make(std::initializer_list<double> values, bool sorted) {
    CRealArray a;
    for (double v : values) EXPECT_EQ(a.Add(v), GEO_OK);
    a.SetSorted(sorted);
    return a;
}

std::vector<double> Values(const CRealArray& a) {
    return std::vector<double>(a.GetData(), a.GetData() + a.Size());
}

TEST(CRealArray, CapacityTriplesWhenAppendingOneAtATime) {
    struct Step {
        int size;
        int capacity;
    };
    // The first Add allocates 10, and each later overflow triples the capacity, so 11 elements
    // need 30, 31 need 90 and 91 need 270.
    const Step steps[] = {{1, 10}, {10, 10}, {11, 30}, {30, 30}, {31, 90}, {91, 270}};
    CRealArray a;
    int added = 0;
    for (const Step& s : steps) {
        while (added < s.size) ASSERT_EQ(a.Add(added++), GEO_OK);
        EXPECT_EQ(a.Capacity(), s.capacity) << "size " << s.size;
    }
    for (int i = 0; i < a.Size(); ++i) ASSERT_EQ(a[i], i);
}

TEST(CRealArray, GrowthTakesAtLeastWhatIsNeeded) {
    struct Case {
        int growBy;
        int index;  // insertion index on an empty array
        int capacity;
    };
    // Capacity is the larger of the grow-by and index + 1: a grow-by of 10 at index 24 needs 25
    // slots, so 25 wins.
    const Case cases[] = {
        {10, 0, 10},   // grow-by dominates
        {10, 24, 25},  // the gap up to the index dominates
        {1, 0, 1},
        {100, 5, 100},
    };
    for (const Case& c : cases) {
        CRealArray a;
        a.SetGrowBy(c.growBy);
        ASSERT_EQ(a.InsertAt(7.0, c.index), GEO_OK);
        EXPECT_EQ(a.Capacity(), c.capacity) << c.growBy << " " << c.index;
        EXPECT_EQ(a.Size(), c.index + 1);
        for (int i = 0; i < c.index; ++i) EXPECT_EQ(a[i], 0.0) << "gap slots read zero";
        EXPECT_EQ(a[c.index], 7.0);
    }
}

TEST(CRealArray, CapacityBeyondIntIsOutOfMemory) {
    CRealArray a;
    ASSERT_EQ(a.Add(1.0), GEO_OK);
    // Index INT_MAX needs INT_MAX + 1 slots, which an int cannot hold, so this must fail with
    // GEO_NO_MEMORY.
    EXPECT_EQ(a.InsertAt(2.0, std::numeric_limits<int>::max()), GEO_NO_MEMORY);
    a.SetGrowBy(std::numeric_limits<int>::max());
    ASSERT_EQ(a.Add(2.0), GEO_OK);                  // capacity 10 still has room
    EXPECT_EQ(a.InsertAt(3.0, 20), GEO_NO_MEMORY);  // 10 + INT_MAX does not fit
    // A failed growth leaves the contents and the capacity as they were.
    EXPECT_EQ(Values(a), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(a.Capacity(), 10);
    EXPECT_EQ(a.InsertAt(3.0, -1), GEO_OUT_OF_RANGE);
}

TEST(CRealArray, InsertAtPastSizeInPlaceZeroesTheGap) {
    CRealArray a = Make({1, 2, 3, 4}, false);
    a.RemoveAt(1, 3);  // stale 2, 3, 4 stay behind in the storage
    // With size 1, index 3 leaves slots 1 and 2 as a gap that must read 0, not the stale 2 and 3.
    ASSERT_EQ(a.InsertAt(9.0, 3), GEO_OK);
    EXPECT_EQ(Values(a), (std::vector<double>{1, 0, 0, 9}));
    ASSERT_EQ(a.SetSize(6), GEO_OK);
    EXPECT_EQ(Values(a), (std::vector<double>{1, 0, 0, 9, 0, 0}));
}

TEST(CRealArray, SortMatchesStdSortInEverySizeClass) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    for (int n : {0, 1, 2, 3, 10, 11, 12, 39, 40, 41, 42, 100, 1000}) {
        for (int round = 0; round < 5; ++round) {
            CRealArray a;
            std::vector<double> expected;
            // In round 4 each draw in [-100, 100) is divided by 20 and floored to one of the ten
            // integers -5 to 4, so the larger sizes must repeat keys.
            for (int i = 0; i < n; ++i) {
                // Repeated values as well, to exercise equal keys.
                const double v = round == 4 ? std::floor(value(rng) / 20) : value(rng);
                a.Add(v);
                expected.push_back(v);
            }
            // A set flag would make Sort a no-op, so it is cleared.
            a.SetSorted(false);
            a.Sort();
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Values(a), expected) << "size " << n;
            EXPECT_TRUE(a.IsSorted());
        }
    }
}

TEST(CRealArray, SortToleratesNanAndSignedZero) {
    for (int n : {5, 20, 60}) {
        CRealArray a;
        for (int i = 0; i < n; ++i) {
            // NaN, -0.0 and n - i come in turn, so the values have no total order; the test checks
            // only that nothing is lost and that the calls succeed.
            const double v = i % 3 == 0 ? std::nan("") : i % 3 == 1 ? -0.0 : n - i;
            a.Add(v);
        }
        a.SetSorted(false);
        a.Sort();
        EXPECT_EQ(a.Size(), n);
        EXPECT_GE(a.Search(1.0), -1);
        EXPECT_GE(a.AddSort(std::nan("")), GEO_OK);
    }
}

TEST(CRealArray, SortTrustsTheFlag) {
    CRealArray a = Make({3, 1, 2}, true);
    a.Sort();
    EXPECT_EQ(Values(a), (std::vector<double>{3, 1, 2}));
}

TEST(CRealArray, SearchFindsLastNotGreater) {
    CRealArray a = Make({0.5, 1.0}, true);
    struct Case {
        double v;
        int index;
    };
    // Search gives the last index whose value is not above v, or -1: 0.75 lies between 0.5 and 1.0
    // and gives 0.
    const Case cases[] = {{0.25, -1}, {0.5, 0}, {0.75, 0}, {1.0, 1}, {7.0, 1}};
    for (const Case& c : cases) EXPECT_EQ(a.Search(c.v), c.index) << c.v;

    CRealArray empty;
    EXPECT_EQ(empty.Search(1.0), -1);

    // Against a linear oracle on a longer array with duplicates.
    CRealArray b = Make({0, 1, 1, 1, 2, 3, 5, 8, 8, 13, 21, 34}, true);
    // For v = 1 the three 1s give index 3, the last of them, not the first.
    for (double v = -1.0; v <= 35.0; v += 0.5) {
        int expected = -1;
        for (int i = 0; i < b.Size(); ++i)
            if (b[i] <= v) expected = i;
        EXPECT_EQ(b.Search(v), expected) << v;
    }
}

TEST(CRealArray, SearchSortsAnUnsortedArrayFirst) {
    CRealArray a = Make({3, 1, 2}, false);
    EXPECT_EQ(a.Search(2.5), 1);
    EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(a.IsSorted());
}

TEST(CRealArray, AddSortMergesWithinOneMillionth) {
    CRealArray a;
    const struct {
        double v;
        std::vector<double> after;
    } steps[] = {
        {1.0, {1.0}},
        {1.0000005, {1.0}},
        {0.5, {0.5, 1.0}},
        {1.000002, {0.5, 1.0, 1.000002}},
        {0.4999995, {0.5, 1.0, 1.000002}},
        {0.75, {0.5, 0.75, 1.0, 1.000002}},
        {2.0, {0.5, 0.75, 1.0, 1.000002, 2.0}},
        {0.0, {0.0, 0.5, 0.75, 1.0, 1.000002, 2.0}},
    };
    // Values within 1e-6 of an element are dropped: 1.0000005 is 5e-7 from 1.0 and merges,
    // 1.000002 is 2e-6 away and goes in, and 0.4999995 merges with the 0.5 above it.
    for (const auto& s : steps) {
        ASSERT_EQ(a.AddSort(s.v), GEO_OK);
        EXPECT_EQ(Values(a), s.after) << s.v;
    }
    EXPECT_TRUE(a.IsSorted());
}

TEST(CRealArray, AddSortSortsFirst) {
    CRealArray a = Make({3, 1}, false);
    ASSERT_EQ(a.AddSort(2), GEO_OK);
    EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));
}

TEST(CRealArray, AddAndInsertClearTheFlagOnlyOnAnOutOfOrderNeighbour) {
    CRealArray a = Make({1, 5}, true);
    a.Add(5);
    EXPECT_TRUE(a.IsSorted());
    a.Add(3);
    EXPECT_FALSE(a.IsSorted());

    CRealArray b = Make({1, 5}, true);
    b.InsertAt(0.0, 0);  // no left neighbour
    EXPECT_TRUE(b.IsSorted());
    b.InsertAt(9.0, 1);  // only the left neighbour is examined
    // The values are now 0, 9, 1, 5, yet the flag stays set because the right neighbour 1 is never
    // compared.
    EXPECT_TRUE(b.IsSorted());
    b.InsertAt(-1.0, 1);
    EXPECT_FALSE(b.IsSorted());
}

TEST(CRealArray, AppendKeepsTheFlagOnlyWhenTheResultIsSorted) {
    struct Case {
        std::initializer_list<double> head;
        bool headSorted;
        std::initializer_list<double> tail;
        bool tailSorted;
        int count;
        bool sorted;
    };
    // The flag survives only when both inputs are flagged sorted and the last head value is not
    // above the first appended one; with a count of 0 the head keeps its flag whatever the tail
    // holds.
    const Case cases[] = {
        {{}, false, {1, 2}, true, 2, true},      {{1, 2}, true, {2, 3}, true, 2, true},
        {{1, 5}, true, {2, 3}, true, 2, false},  // a plain copy of other's flag would say true
        {{5, 1}, false, {7, 8}, true, 2, false}, {{1, 2}, true, {3, 4}, false, 2, false},
        {{5, 1}, false, {1}, true, 0, false},  // nothing appended, still unsorted
        {{1, 2}, true, {0, 9}, true, 0, true},
    };
    for (const Case& c : cases) {
        CRealArray a = Make(c.head, c.headSorted);
        CRealArray b = Make(c.tail, c.tailSorted);
        ASSERT_EQ(a.Append(b, c.count), GEO_OK);
        EXPECT_EQ(a.Size(), static_cast<int>(c.head.size()) + c.count);
        EXPECT_EQ(a.IsSorted(), c.sorted) << a.Size();
    }
    // With the flag honest, Search is right after an out-of-order append.
    CRealArray a = Make({1, 5}, true);
    CRealArray b = Make({2, 3}, true);
    a.Append(b, 2);
    // Search sorts 1, 5, 2, 3 first, so the last value not above 4 is 3, at index 2.
    EXPECT_EQ(a.Search(4.0), 2);

    // Counts beyond other are clamped; appending to itself copies the old run.
    CRealArray c = Make({1, 2, 3}, true);
    // The count of 100 clamps to 3, and the copy reads the three original values; 3 followed by 1
    // clears the flag.
    ASSERT_EQ(c.Append(c, 100), GEO_OK);
    EXPECT_EQ(Values(c), (std::vector<double>{1, 2, 3, 1, 2, 3}));
    EXPECT_FALSE(c.IsSorted());
}

TEST(CRealArray, ContainsAndFindInterval) {
    CRealArray unsorted = Make({3, 1, 2}, false);
    // Contains yields 1 or 0 and works without sorting, unlike Search.
    EXPECT_EQ(unsorted.Contains(1.05, 0.1), 1);
    EXPECT_EQ(unsorted.Contains(1.5, 0.1), 0);
    EXPECT_FALSE(unsorted.IsSorted());  // no sort as a side effect

    CRealArray sorted = Make({1, 2, 3}, true);
    struct Case {
        double v;
        double tolerance;
        int expected;
    };
    // 0.95 and 3.09 lie within 0.1 of the ends 1 and 3, while 0.8 and 3.2 do not; an exact match
    // counts at a tolerance of 0.
    const Case cases[] = {{0.95, 0.1, 1}, {0.8, 0.1, 0}, {2.05, 0.1, 1}, {2.5, 0.1, 0},
                          {3.09, 0.1, 1}, {3.2, 0.1, 0}, {2.0, 0.0, 1}};
    for (const Case& c : cases) EXPECT_EQ(sorted.Contains(c.v, c.tolerance), c.expected) << c.v;
    CRealArray empty;
    EXPECT_EQ(empty.Contains(0.0, 1.0), 0);

    CRealArray knots = Make({0, 0, 1, 2, 2, 3, 4}, true);
    const struct {
        double v;
        int index;
    } spans[] = {{0.0, 1}, {0.5, 1}, {1.0, 2}, {2.5, 4}, {3.999, 5}};
    // FindInterval gives the last index in the range whose knot is not above v, so 0.0 gives 1,
    // the second 0, and 2.5 gives 4, the second 2.
    for (const auto& s : spans) EXPECT_EQ(knots.FindInterval(s.v, 1, 6), s.index) << s.v;
    // A range outside the array is clamped instead of read.
    EXPECT_EQ(knots.FindInterval(3.5, -5, 1000), 5);
    // A start past the end comes back unchanged, even though 9 lies past the seven knots.
    EXPECT_EQ(knots.FindInterval(3.5, 9, 3), 9);
}

TEST(CRealArray, WrapIndexCountsTurns) {
    long status = 0;
    CRealArray a(3, status);
    ASSERT_EQ(status, GEO_OK);
    struct Case {
        int in;
        int out;
        int turns;
    };
    // The index moves into [0, 3), and the return is the floor of index / 3, so -4 gives 2 with -2
    // turns. For INT_MIN, 3 × -715827883 is -2147483649, outside int, yet the remainder must still
    // be 1.
    const Case cases[] = {{0, 0, 0},
                          {2, 2, 0},
                          {3, 0, 1},
                          {7, 1, 2},
                          {-1, 2, -1},
                          {-3, 0, -1},
                          {-4, 2, -2},
                          {std::numeric_limits<int>::max(), 1, 715827882},
                          {std::numeric_limits<int>::min(), 1, -715827883}};
    for (const Case& c : cases) {
        int index = c.in;
        EXPECT_EQ(a.WrapIndex(index), c.turns) << c.in;
        EXPECT_EQ(index, c.out) << c.in;
    }
    CRealArray empty;
    int index = 5;
    EXPECT_EQ(empty.WrapIndex(index), 0);
    EXPECT_EQ(index, 5);
}

TEST(CRealArray, RemoveAtClampsAndReleasesOnWholeCount) {
    CRealArray a = Make({1, 2, 3, 4, 5}, true);
    EXPECT_EQ(a.RemoveAt(1, 2), 3);
    EXPECT_EQ(Values(a), (std::vector<double>{1, 4, 5}));
    EXPECT_EQ(a.RemoveAt(2, 2), 2);  // runs past the end: clamped
    EXPECT_EQ(Values(a), (std::vector<double>{1, 4}));
    EXPECT_EQ(a.RemoveAt(-1, 1), 2);
    // Removing everything from index 0 releases the storage, leaving a capacity of 0 and a null
    // data pointer.
    EXPECT_EQ(a.RemoveAt(0, a.Size()), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

// A whole-size count from a later index removes from there to the end; the
// elements before it stay.
TEST(CRealArray, RemoveAtFromLaterIndexKeepsTheHead) {
    struct Case {
        int first;
        int count;
        std::vector<double> left;
    };
    const Case cases[] = {
        {1, 5, {1}},
        {3, 100, {1, 2, 3}},
        {4, 5, {1, 2, 3, 4}},
        {5, 5, {1, 2, 3, 4, 5}},  // nothing from the end on
    };
    for (const Case& c : cases) {
        CRealArray a = Make({1, 2, 3, 4, 5}, true);
        EXPECT_EQ(a.RemoveAt(c.first, c.count), static_cast<int>(c.left.size())) << c.first;
        EXPECT_EQ(Values(a), c.left) << c.first;
    }
}

TEST(CRealArray, SizeCopyAndFreeExtra) {
    long status = -7;
    // A negative size yields an empty array and overwrites the -7 with GEO_OK.
    CRealArray a(-3, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_EQ(a.Size(), 0);

    CRealArray b = Make({1, 2, 3}, true);
    EXPECT_EQ(b.SetSize(-1), GEO_OK);  // counts as 0
    EXPECT_EQ(b.Capacity(), 0);

    CRealArray c = Make({1, 2, 3}, true);
    c.SetGrowBy(4);
    // The copy gets storage for exactly 3 values and the sorted flag, but the default grow-by of
    // 10, not c's 4.
    CRealArray copy(c, status);
    EXPECT_EQ(status, GEO_OK);
    EXPECT_EQ(Values(copy), Values(c));
    EXPECT_EQ(copy.Capacity(), 3);
    EXPECT_EQ(copy.GrowBy(), 10);
    EXPECT_TRUE(copy.IsSorted());

    CRealArray assigned;
    // Assignment does copy the grow-by; the self-assignment that follows must keep the values.
    assigned = c;
    assigned = assigned;
    EXPECT_EQ(Values(assigned), Values(c));
    EXPECT_EQ(assigned.GrowBy(), 4);
    EXPECT_EQ(assigned.Capacity(), 3);

    // Capacity 10 came from the first Add, before the grow-by changed; FreeExtra trims it to the
    // size.
    EXPECT_EQ(c.Capacity(), 10);
    EXPECT_EQ(c.FreeExtra(), GEO_OK);
    EXPECT_EQ(c.Capacity(), 3);
    EXPECT_EQ(Values(c), (std::vector<double>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(c.Pop(), 3);
    c.Reverse();
    EXPECT_EQ(Values(c), (std::vector<double>{2, 1}));
    EXPECT_FALSE(c.IsSorted());
    c.Reset();
    EXPECT_EQ(c.Size(), 0);
    EXPECT_EQ(c.FreeExtra(), GEO_OK);
    EXPECT_EQ(c.Capacity(), 0);
}

}  // namespace
