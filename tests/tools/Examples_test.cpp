/*
 * Reads every .json scene in the examples directory and plays each through a KvGrClipRenderer
 * placed in front of a RecordingRenderer. It then draws the outcome as an SVG picture and reads
 * that back as XML, and at the end it requires that at least six scenes were played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/RecordingRenderer.h"
#include "render/KvGrClipRenderer.h"
#include "tools/Scene.h"
#include "tools/SceneOutcome.h"
#include "tools/SvgPicture.h"
#include "tools/XmlTree.h"

namespace {

// Every bundled scene reads without a warning and plays through the clip
// renderer, something of it reaches the next renderer, and its picture is
// well-formed.
TEST(BundledExamples, ReadAndPlay) {
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KV_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        Scene scene;
        std::string error;
        ASSERT_TRUE(parseScene(text.str(), scene, error)) << entry.path() << ": " << error;
        // The streamed message is evaluated only when the expectation fails, so warnings[0] is
        // read only when at least one warning exists.
        EXPECT_TRUE(scene.warnings.empty()) << entry.path() << ": " << scene.warnings[0];

        RecordingRenderer next;
        // The capability answers are set on the recording renderer before the clip renderer is
        // built on it, so they are in place before any call is played.
        for (const auto& [code, answer] : scene.caps)
            next.setCaps(code, answer.first, answer.second);
        KvGrClipRenderer clip(&next);
        const SceneOutcome outcome = playAndCollect(scene, clip, next);
        EXPECT_FALSE(outcome.marks.empty()) << entry.path();
        const std::string picture = svgPicture(scene, outcome, frameFor(scene, outcome, {}), "x");
        EXPECT_NO_THROW(XmlReader(picture).document()) << entry.path();
        ++played;
    }
    // Keeps the test from passing with nothing checked when the directory holds fewer scenes than
    // expected, for example when KV_EXAMPLES_DIR names the wrong place.
    EXPECT_GE(played, 6);
}

}  // namespace
