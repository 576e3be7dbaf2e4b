#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/RecordingRenderer.h"
#include "render/KvGrClipRenderer.h"
#include "tools/Scene.h"

namespace {

// Every bundled scene reads and plays through the clip renderer, and
// something of it reaches the next renderer.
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

        RecordingRenderer next;
        for (const auto& [code, answer] : scene.caps)
            next.setCaps(code, answer.first, answer.second);
        KvGrClipRenderer clip(&next);
        playScene(scene, clip);
        std::size_t drawn = 0;
        for (const char* signature : {RecordingRenderer::kPointOut, RecordingRenderer::kPolylineOut,
                                      RecordingRenderer::kPolygonOut})
            drawn += next.callsWith(signature).size();
        EXPECT_GT(drawn, 0u) << entry.path();
        ++played;
    }
    EXPECT_GE(played, 6);
}

}  // namespace
