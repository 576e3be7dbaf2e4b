#include "geo/base/CGeoObjectArray.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "geo/base/GeoStatus.h"

namespace {

static_assert(!std::is_copy_constructible<CGeoObjectArray>::value, "owning array is not copied");
static_assert(!std::is_copy_assignable<CGeoObjectArray>::value, "owning array is not assigned");

// Counts live instances so that ownership mistakes show up as numbers.
struct Tracked : CGeoObject {
    explicit Tracked(int* live) : live(live) { ++*live; }
    ~Tracked() override { --*live; }
    int* live;
};

class CGeoObjectArrayTest : public ::testing::Test {
  protected:
    CGeoObject* New() { return new Tracked(&live); }
    int live = 0;
};

TEST_F(CGeoObjectArrayTest, OwnsItsObjects) {
    CGeoObject* refused = New();
    {
        CGeoObjectArray a;
        for (int i = 0; i < 31; ++i) ASSERT_EQ(a.Add(New()), GEO_OK);
        EXPECT_EQ(a.Capacity(), 90);
        EXPECT_EQ(live, 32);  // the 31 held and the one to be refused
        ASSERT_EQ(a.InsertAt(nullptr, 3), GEO_OK);
        EXPECT_EQ(a.InsertAt(refused, -1), GEO_NOT_SUPPORTED);
    }
    EXPECT_EQ(live, 1);  // only the refused object is left, owned by the caller
    delete refused;
}

TEST_F(CGeoObjectArrayTest, SetAtReplacesOrAppends) {
    CGeoObjectArray a;
    a.Add(New());
    a.Add(New());
    CGeoObject* p = New();
    ASSERT_EQ(a.SetAt(p, 2), GEO_OK);
    EXPECT_EQ(a.Size(), 3);
    EXPECT_EQ(a.Last(), p);
    ASSERT_EQ(a.SetAt(New(), 0), GEO_OK);
    EXPECT_EQ(live, 3);                // the object at 0 was deleted
    ASSERT_EQ(a.SetAt(p, 2), GEO_OK);  // storing what is already there deletes nothing
    EXPECT_EQ(live, 3);
    EXPECT_EQ(a.SetAt(p, -1), GEO_NOT_SUPPORTED);
    EXPECT_EQ(a.DeleteAt(1), GEO_OK);
    EXPECT_EQ(a.GetAt(1), nullptr);
    EXPECT_EQ(a.Size(), 3);
    EXPECT_EQ(live, 2);
    EXPECT_EQ(a.DeleteAt(3), GEO_NOT_SUPPORTED);
    EXPECT_EQ(a.GetAt(-1), nullptr);
    EXPECT_EQ(a.GetAt(3), nullptr);
    a.RemoveAll();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(a.Capacity(), 0);
}

TEST_F(CGeoObjectArrayTest, DetachingOperationsHandObjectsBack) {
    CGeoObjectArray a(4);
    EXPECT_EQ(a.Capacity(), 4);
    CGeoObject* held[4];
    for (CGeoObject*& p : held) {
        p = New();
        a.Add(p);
    }
    CGeoObject* last = a.Pop();
    EXPECT_EQ(last, held[3]);
    EXPECT_EQ(a.RemoveAt(0, 1), 2);
    EXPECT_EQ(a.GetAt(0), held[1]);
    a.Reverse();
    EXPECT_EQ(a.GetAt(0), held[2]);

    CGeoObjectArray b;
    ASSERT_EQ(b.Append(a, 0, 2), GEO_OK);  // shared: b gives them up below
    EXPECT_EQ(b.Append(a, 1, 2), GEO_OUT_OF_RANGE);
    EXPECT_EQ(b.GetAt(1), held[1]);
    b.DetachAll();
    EXPECT_EQ(a.RemoveAt(1, 5), 1);  // from 1 to the end: the head stays
    EXPECT_EQ(a.GetAt(0), held[2]);
    EXPECT_EQ(a.RemoveAt(0, 5), 0);  // count >= size releases the storage
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(live, 4);
    for (CGeoObject* p : held) delete p;
    EXPECT_EQ(live, 0);
}

TEST_F(CGeoObjectArrayTest, FreeExtraKeepsObjects) {
    CGeoObjectArray a;
    a.Add(New());
    a.Add(New());
    EXPECT_EQ(a.FreeExtra(), GEO_OK);
    EXPECT_EQ(a.Capacity(), 2);
    EXPECT_NE(a.GetAt(1), nullptr);
    EXPECT_EQ(live, 2);
}

}  // namespace
