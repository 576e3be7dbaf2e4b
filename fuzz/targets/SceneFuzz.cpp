// The kvclip scene loader under arbitrary text, and every scene it accepts
// played through the clip renderer, as the kvclip host does it, into a next
// renderer that checks what arrives (see CheckingRenderer), then once more
// into a recording one and drawn as the host's picture.
//
// Invariants: a refused scene comes with a message and leaves nothing
// behind; an accepted one has exactly one point per point call; playing it
// never faults and sends only what lies inside the region; its picture is
// complete and every number in it finite, however far out the scene
// reaches.
#include <algorithm>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/CheckingRenderer.h"
#include "host/RecordingRenderer.h"
#include "render/KvGrClipRenderer.h"
#include "tools/Scene.h"
#include "tools/SceneOutcome.h"
#include "tools/SvgPicture.h"

namespace fuzz_scene {

namespace {

void checkPicture(const Scene& scene) {
    RecordingRenderer next;
    for (const auto& [code, answer] : scene.caps) next.setCaps(code, answer.first, answer.second);
    KvGrClipRenderer clip(&next);
    const SceneOutcome outcome = playAndCollect(scene, clip, next);
    const std::string picture = svgPicture(scene, outcome, frameFor(scene, outcome, {}), "fuzz");
    const std::string end = "</svg>\n";
    FUZZ_CHECK(picture.size() > end.size() &&
               picture.compare(picture.size() - end.size(), end.size(), end) == 0);
    // The picture's own words contain neither.
    FUZZ_CHECK(picture.find("nan") == std::string::npos &&
               picture.find("inf") == std::string::npos);
}

}  // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Scene scene;
    std::string error;
    if (!parseScene(text, scene, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(scene.calls.empty() && scene.region.empty() && scene.caps.empty() &&
                   scene.warnings.empty());
        return 0;
    }
    for (const SceneCall& c : scene.calls)
        if (c.op == SceneCall::Op::Point) FUZZ_CHECK(c.points.size() == 1);

    CheckingRenderer next;
    for (const SceneCall& c : scene.calls)
        next.lineSlack = std::max(
            next.lineSlack,
            CheckingRenderer::slackFor(c.points.data(), static_cast<long>(c.points.size())));
    for (const auto& [code, answer] : scene.caps) next.setCaps(code, answer.first, answer.second);
    KvGrClipRenderer clip(&next);
    playScene(scene, clip);
    checkPicture(scene);
    return 0;
}

}  // namespace fuzz_scene
