/*
 * Checks CTransform's shared behaviour with a non-affine Swirl and a CAffine. A general transform
 * reports Affine() as 0 and refuses vectors without touching the output. TransformPoints maps an
 * array in place or into another array at least as long. CExtents::AddPoint grows the box by the
 * transformed point, or by the raw point when no transform is given.
 */
#include "geo/base/CTransform.h"

#include <gtest/gtest.h>

#include "geo/base/CAffine.h"
#include "geo/base/CExtents.h"
#include "geo/base/CPointArray.h"
#include "geo/base/GeoStatus.h"

namespace {

// A non-affine map that reads its input after writing part of its output,
// so it is wrong unless the caller hands it a copy of the input.
class Swirl : public CTransform {
  public:
    // If out aliased in, the point (1, 2, 0) would become x = 2, y = 2 + 2 = 4 and z = 8, instead
    // of the expected (2, 3, 2).
    long ApplyToPoint(const C3Point& in, C3Point& out) const override {
        out.x = in.y;
        out.y = in.x + in.y;
        out.z = in.x * in.y;
        return GEO_OK;
    }
};

void Fill(CPointArray& points, std::initializer_list<C3Point> list) {
    for (const C3Point& p : list) ASSERT_EQ(points.Add(p), GEO_OK);
}

TEST(CTransform, GeneralTransformHasNoVectorMapping) {
    const Swirl swirl;
    EXPECT_EQ(swirl.Affine(), 0);
    C3Point out(1, 1, 1);
    EXPECT_EQ(swirl.ApplyToVector(C3Point(2, 3, 4), out), GEO_NOT_SUPPORTED);
    EXPECT_TRUE(out == C3Point(1, 1, 1));
}

TEST(CTransform, TransformPointsInPlaceUsesACopyOfEachPoint) {
    CPointArray points;
    Fill(points, {{1, 2, 0}, {3, 4, 0}});
    const Swirl swirl;
    EXPECT_EQ(swirl.TransformPoints(points), GEO_OK);
    EXPECT_TRUE(points[0] == C3Point(2, 3, 2));
    EXPECT_TRUE(points[1] == C3Point(4, 7, 12));
}

TEST(CTransform, TransformPointsIntoAnotherArray) {
    CPointArray from;
    Fill(from, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    // The expected images show x mapped to (0, 1, 0), y to (-1, 0, 0) and z kept, all offset by
    // (5, 0, 0).
    const CAffine turn(C3Point(5, 0, 0), C3Point(0, 1, 0), C3Point(-1, 0, 0));
    CPointArray to;
    Fill(to, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {7, 7, 7}});
    EXPECT_EQ(turn.TransformPoints(from, to), GEO_OK);
    EXPECT_TRUE(to[0] == C3Point(5, 1, 0));
    EXPECT_TRUE(to[1] == C3Point(4, 0, 0));
    EXPECT_TRUE(to[2] == C3Point(5, 0, 1));
    EXPECT_TRUE(to[3] == C3Point(7, 7, 7)) << "points beyond from are left alone";

    CPointArray shorter;
    Fill(shorter, {{9, 9, 9}, {9, 9, 9}});
    // A target shorter than the source fails before any point is written.
    EXPECT_EQ(turn.TransformPoints(from, shorter), GEO_OUT_OF_RANGE);
    EXPECT_TRUE(shorter[0] == C3Point(9, 9, 9)) << "nothing written";
}

TEST(CTransform, ExtentsGrowByTheImage) {
    const CAffine shift(C3Point(10, 20, 30), C3Point(1, 0, 0), C3Point(0, 1, 0));
    CExtents box;
    box.AddPoint(C3Point(1, 2, 3), &shift);
    EXPECT_EQ(box.MinX(), 11.0);
    EXPECT_EQ(box.MaxY(), 22.0);
    EXPECT_EQ(box.MaxZ(), 33.0);
    box.AddPoint(C3Point(0, 0, 0), nullptr);
    EXPECT_EQ(box.MinX(), 0.0);
    EXPECT_EQ(box.MaxX(), 11.0);
}

}  // namespace
