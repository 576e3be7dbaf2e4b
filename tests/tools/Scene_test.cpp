/*
 * Checks parseScene three ways: on a scene using every operation together with capabilities, on
 * bad texts whose error message must name the place of the mistake, and on the extreme 32-bit
 * coordinates. Each bad text must leave the scene without calls.
 */
#include "tools/Scene.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneParse, ReadsEveryOperation) {
    const std::string text = R"({
      "region": [[[0,0],[10,0],[10,10]]],
      "caps": {"32": [true, 1], "1003": [false, 0]},
      "calls": [
        {"op": "point", "at": [1, 2]},
        {"op": "polyline", "points": [[0,0],[5,5]]},
        {"op": "polygon", "points": [[0,0],[5,0],[5,5]], "flag": false},
        {"op": "region", "rings": null},
        {"op": "beginPath"}, {"op": "endPath"}, {"op": "fillPath"},
        {"op": "fillPathUnflagged"}, {"op": "strokePath"}
      ]})";
    Scene s;
    std::string error;
    ASSERT_TRUE(parseScene(text, s, error)) << error;
    ASSERT_EQ(s.region.size(), 1u);
    EXPECT_EQ(s.region[0].size(), 3u);
    // Capability keys are JSON strings read as integers, each mapped to the pair of bool and int
    // given in its array.
    EXPECT_EQ(s.caps.at(32), std::make_pair(true, 1));
    EXPECT_EQ(s.caps.at(1003), std::make_pair(false, 0));
    ASSERT_EQ(s.calls.size(), 9u);
    // A point call keeps its at coordinates as its single entry in points.
    EXPECT_EQ(s.calls[0].points[0].y, 2);
    EXPECT_FALSE(s.calls[2].flag);
    // A region call with rings set to null parses to no rings.
    EXPECT_TRUE(s.calls[3].rings.empty());
    EXPECT_EQ(s.calls[8].op, SceneCall::Op::StrokePath);
}

TEST(SceneParse, BadScenesNameThePlace) {
    struct Case {
        const char* text;
        const char* where;  // must appear in the message
    };
    // 2147483648 is one above the largest int and -2147483649 one below the smallest, so both must
    // be refused, and so must the capability key 99999999999.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"[]", "top level"},
        {"{}", "missing field \"calls\""},
        {R"({"calls": 3})", "calls: expected an array"},
        {R"({"calls": [{"op": "jump"}]})", "calls[0].op: unknown operation"},
        {R"({"calls": [{"op": 7}]})", "calls[0].op"},
        {R"({"calls": [{"at": [1,2]}]})", "calls[0]: missing field \"op\""},
        {R"({"calls": [{"op": "point"}]})", "missing field \"at\""},
        {R"({"calls": [{"op": "point", "at": [1]}]})", "calls[0].at: expected a point"},
        {R"({"calls": [{"op": "point", "at": [1.5, 2]}]})", "calls[0].at[0]: expected an integer"},
        {R"({"calls": [{"op": "point", "at": [2147483648, 0]}]})", "outside the 32-bit"},
        {R"({"calls": [{"op": "point", "at": [0, -2147483649]}]})", "calls[0].at[1]"},
        {R"({"calls": [{"op": "polyline", "points": [[0,0],"x"]}]})", "calls[0].points[1]"},
        {R"({"calls": [{"op": "polygon", "points": [], "flag": 1}]})", "calls[0].flag"},
        {R"({"region": [[[0,0]], 5], "calls": []})", "region[1]"},
        {R"({"caps": {"x": [true, 1]}, "calls": []})", "caps.x"},
        {R"({"caps": {"32": true}, "calls": []})", "caps.32"},
        {R"({"caps": {"99999999999": [true, 1]}, "calls": []})", "not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        Scene s;
        std::string error;
        EXPECT_FALSE(parseScene(c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        // A failed parse leaves no calls behind in the scene.
        EXPECT_TRUE(s.calls.empty());
    }
}

TEST(SceneParse, BoundaryCoordinatesAreAccepted) {
    Scene s;
    std::string error;
    ASSERT_TRUE(
        parseScene(R"({"calls": [{"op": "point", "at": [2147483647, -2147483648]}]})", s, error))
        << error;
    EXPECT_EQ(s.calls[0].points[0].x, 2147483647);
    // The smallest int is written as -2147483647 - 1, since the literal 2147483648 does not fit in
    // an int.
    EXPECT_EQ(s.calls[0].points[0].y, -2147483647 - 1);
}

}  // namespace
