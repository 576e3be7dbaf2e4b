/*
 * Tests CExtents, an axis-aligned box grown point by point, optionally through a CTransform. The
 * cases cover a point the transform cannot map, the first point setting both bounds, and Inflate
 * and Reset. They also cover the empty state, where the minimum exceeds the maximum, and the XY
 * overlap test with its small tolerance.
 */
#include "geo/base/CExtents.h"

#include <gtest/gtest.h>

#include "geo/base/CTransform.h"
#include "geo/base/GeoStatus.h"

namespace {

// Maps points with x >= 0 by doubling them; cannot map the others.
class HalfPlaneMap : public CTransform {
  public:
    long ApplyToPoint(const C3Point& in, C3Point& out) const override {
        // For negative x this returns GEO_OUT_OF_RANGE and leaves out unchanged.
        if (in.x < 0) return GEO_OUT_OF_RANGE;
        out = C3Point(2 * in.x, 2 * in.y, 2 * in.z);
        return GEO_OK;
    }
};

// A point the transform cannot map still reaches the box, at its own
// position: the box never silently misses a point the caller added.
TEST(CExtents, PointTheTransformCannotMapIsAddedAsItIs) {
    const HalfPlaneMap map;
    CExtents box;
    box.AddPoint(C3Point(1, 1, 1), &map);
    box.AddPoint(C3Point(-3, 5, 0), &map);
    // (1,1,1) maps to (2,2,2), while (−3,5,0) is refused and added unmapped, so the bounds mix
    // both points.
    EXPECT_EQ(box.MinX(), -3);
    EXPECT_EQ(box.MaxX(), 2);
    EXPECT_EQ(box.MaxY(), 5);
    EXPECT_EQ(box.MinZ(), 0);
    EXPECT_EQ(box.MaxZ(), 2);
}

TEST(CExtents, FirstPointSetsBothBoundsAndInflateWidens) {
    CExtents box;
    box.AddPoint(C3Point(1, 2, 3));
    EXPECT_EQ(box.MinX(), 1);
    EXPECT_EQ(box.MaxX(), 1);
    EXPECT_EQ(box.MinY(), 2);
    EXPECT_EQ(box.MaxY(), 2);
    EXPECT_EQ(box.MinZ(), 3);
    EXPECT_EQ(box.MaxZ(), 3);
    // Inflate moves each minimum down and each maximum up by 0.5.
    box.Inflate(0.5);
    EXPECT_EQ(box.MinX(), 0.5);
    EXPECT_EQ(box.MaxX(), 1.5);
    EXPECT_EQ(box.MinY(), 1.5);
    EXPECT_EQ(box.MaxY(), 2.5);
    EXPECT_EQ(box.MinZ(), 2.5);
    EXPECT_EQ(box.MaxZ(), 3.5);

    box.AddPoint(C3Point(-1, 10, 3));
    EXPECT_EQ(box.MinX(), -1);
    EXPECT_EQ(box.MaxY(), 10);
    box.Reset();
    // Reset returns the box to the empty state, which shows as a minimum above the maximum.
    EXPECT_GT(box.MinX(), box.MaxX());
}

TEST(CExtents, EmptyBoxStaysEmptyAndOverlapsNothing) {
    CExtents empty;
    empty.Inflate(1.0);
    // Inflating an empty box does not make it non-empty.
    EXPECT_GT(empty.MinX(), empty.MaxX());
    const CExtents everything(-1e300, 1e300, -1e300, 1e300, -1e300, 1e300);
    EXPECT_EQ(empty.OverlapsXY(everything), 0);
    EXPECT_EQ(everything.OverlapsXY(empty), 0);
}

TEST(CExtents, OverlapsXYToleratesOneMillionth) {
    const CExtents unit(0, 1, 0, 1, 0, 1);
    struct Case {
        CExtents other;
        int expected;
    };
    // A gap of 5e-7 still counts as overlap, while a gap of 2e-6 does not.
    const Case cases[] = {
        {CExtents(1.0000005, 2, 0, 1, 0, 1), 1},
        {CExtents(1.000002, 2, 0, 1, 0, 1), 0},
        {CExtents(-2, -1.000002, 0, 1, 0, 1), 0},
        {CExtents(0, 1, 1.0000005, 2, 0, 1), 1},
        {CExtents(0, 1, -2, -1.000002, 0, 1), 0},
        {CExtents(0.2, 0.8, 0.2, 0.8, 5, 6), 1},  // z is not looked at
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.OverlapsXY(c.other), c.expected) << c.other.MinX() << " " << c.other.MinY();
        // Swapping the operands must give the same answer.
        EXPECT_EQ(c.other.OverlapsXY(unit), c.expected);
    }
}

}  // namespace
