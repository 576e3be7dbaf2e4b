// The picture's frame and the cutting of what it shows.
#include "tools/Frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double area(const DPath& ring) {
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const tagDPoint& a = ring[i];
        const tagDPoint& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

const Box kBox{0, 0, 10, 10};

TEST(BoxClip, LinesLeavingAndComingBackGiveOnePiecePerVisit) {
    // In, out through the right edge, back in through the top edge.
    const auto pieces = clipLineToBox({{5, 5}, {20, 5}, {20, -20}, {5, -20}, {5, 8}}, kBox);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 2u);
    EXPECT_EQ(pieces[0][1].x, 10);
    EXPECT_EQ(pieces[1][0].y, 0);
    EXPECT_EQ(pieces[1].back().y, 8);
    // Passing by outside, and along the border from far out.
    EXPECT_TRUE(clipLineToBox({{-5, -5}, {-5, 50}}, kBox).empty());
    const auto along = clipLineToBox({{-2147483647 - 1, 10}, {2147483647, 10}}, kBox);
    ASSERT_EQ(along.size(), 1u);
    EXPECT_EQ(along[0][0].x, 0);
    EXPECT_EQ(along[0][1].x, 10);
}

TEST(BoxClip, RingsKeepTheirInsideWithinTheBox) {
    struct Case {
        std::vector<tagPOINT> ring;
        double area;
    };
    const Case cases[] = {
        {{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, 100},     // covers the box
        {{{2, 2}, {4, 2}, {4, 4}}, 2},                                   // inside, kept whole
        {{{5, -3}, {13, 5}, {5, 13}, {-3, 5}}, 100 - 4 * 2},             // corners cut off
        {{{20, 20}, {30, 20}, {30, 30}}, 0},                             // outside
        {{{-2147483647 - 1, 5}, {2147483647, 5}, {0, 2147483647}}, 50},  // far out
    };
    for (const Case& c : cases)
        EXPECT_NEAR(area(clipRingToBox(c.ring, kBox)), c.area, 1e-6) << c.ring.size();
}

TEST(FrameFor, FitsRegionAndOutputNotFarInput) {
    Scene scene;
    scene.region = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    scene.calls.push_back({SceneCall::Op::Polyline, {{50, 50}, {2147483647, 50}}, {}, true});
    SceneOutcome outcome;
    outcome.marks.push_back({MarkKind::Polyline, {{50, 50}, {100, 50}}, true, 0});
    const Frame fitted = frameFor(scene, outcome, {});
    EXPECT_LT(fitted.device.x0, 0);
    EXPECT_GT(fitted.device.x1, 100);
    EXPECT_LT(fitted.device.x1, 200);
    EXPECT_NEAR(fitted.scale * (fitted.device.x1 - fitted.device.x0), kPictureWidth, 1e-9);
    EXPECT_NEAR(fitted.scale * (fitted.device.y1 - fitted.device.y0), fitted.height, 1e-9);
    const BeyondFrame beyond = beyondFrame(scene, outcome, fitted.device);
    EXPECT_EQ(beyond.inputCalls, 1u);
    EXPECT_EQ(beyond.regionRings + beyond.marks, 0u);

    // A view is kept as given while its shape fits the drawing area, and
    // widened about its middle past that.
    const Frame square = frameFor(scene, outcome, Box{10, 20, 30, 40});
    EXPECT_EQ(square.device.x0, 10);
    EXPECT_EQ(square.device.y1, 40);
    const Frame flat = frameFor(scene, outcome, Box{0, 0, 1000, 1});
    EXPECT_EQ(flat.height, kMinDrawingHeight);
    EXPECT_NEAR((flat.device.y0 + flat.device.y1) / 2, 0.5, 1e-9);
}

}  // namespace
