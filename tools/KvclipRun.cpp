/*
 * Runs kvclip end to end. runKvclip parses the options. drawScene then reads and parses the scene,
 * loads the module, plays the scene through the renderer that the module builds around a
 * RecordingRenderer, fits the frame, writes the SVG and prints the summary, in that order. Each
 * failure prints one "kvclip:" line to err and returns kExitFailed. Warnings from the scene and
 * from the outcome go to err without stopping the run. Module's destructor unloads the library on
 * every return, after playThrough has already released the renderer.
 */
#include "tools/KvclipRun.h"

#include <dlfcn.h>
#include <unistd.h>

#include <exception>

#include "host/RecordingRenderer.h"
#include "render/CreateRender.h"
#include "tools/Frame.h"
#include "tools/KvclipFiles.h"
#include "tools/KvclipOptions.h"
#include "tools/Scene.h"
#include "tools/SceneOutcome.h"
#include "tools/Summary.h"
#include "tools/SvgPicture.h"
#include "tools/Text.h"

namespace {

// The module next to this program's build tree: <dir>/../libKvClipRender.so.
std::string defaultModulePath() {
    char self[4096];
    // readlink writes no terminator, so one byte is kept for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // A bare name leaves the search to dlopen's own library path lookup.
    if (n <= 0) return "libKvClipRender.so";
    self[n] = '\0';
    std::string dir(self);
    // /proc/self/exe names an absolute path, so a slash is there. Example: /b/bin/kvclip gives
    // /b/bin/../libKvClipRender.so.
    dir.erase(dir.rfind('/'));
    return dir + "/../libKvClipRender.so";
}

struct Module {
    void* handle = nullptr;
    CreateRenderFunction create = nullptr;
    ReleaseRenderFunction release = nullptr;
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module() {
        if (handle) dlclose(handle);
    }
};

bool loadModule(const std::string& path, Module& m, std::string& error) {
    // RTLD_NOW resolves all symbols at load, so unresolved ones fail here rather than during play.
    // RTLD_LOCAL keeps the module's symbols out of the global scope.
    m.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) {
        error = std::string("cannot load the module: ") + dlerror();
        return false;
    }
    // Both names are looked up before the check, so one message covers either being absent.
    m.create = reinterpret_cast<CreateRenderFunction>(dlsym(m.handle, "CreateRender"));
    m.release = reinterpret_cast<ReleaseRenderFunction>(dlsym(m.handle, "ReleaseRender"));
    if (!m.create || !m.release) {
        error = printable(path) + ": does not export CreateRender and ReleaseRender";
        return false;
    }
    return true;
}

// Plays the scene through the module's renderer, around a recording next
// renderer that answers the scene's capabilities.
bool playThrough(const Module& module, const Scene& scene, SceneOutcome& outcome,
                 std::string& error) {
    RecordingRenderer next;
    // The answers are set before create, so they are in place for any query the clip renderer
    // makes.
    for (const auto& [code, answer] : scene.caps) next.setCaps(code, answer.first, answer.second);
    KvGrRenderer* clip = nullptr;
    // clip starts as nullptr, so the check below catches a create that set nothing.
    module.create(&clip, &next);
    if (!clip) {
        error = "CreateRender gave no renderer";
        return false;
    }
    // The renderer is released on both paths. outcome is assigned only when playAndCollect returns
    // normally.
    try {
        outcome = playAndCollect(scene, *clip, next);
    } catch (const std::exception& e) {
        module.release(clip);
        error = std::string("the module failed: ") + e.what();
        return false;
    }
    module.release(clip);
    return true;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return printable(slash == std::string::npos ? path : path.substr(slash + 1));
}

int failed(std::ostream& err, const std::string& message) {
    err << "kvclip: " << message << '\n';
    return kExitFailed;
}

int drawScene(const KvclipOptions& options, std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!readSceneFile(options.scene, text, error)) return failed(err, error);
    const std::string scenePath = printable(options.scene);
    Scene scene;
    if (!parseScene(text, scene, error)) return failed(err, scenePath + ": " + error);
    for (const std::string& w : scene.warnings)
        err << "kvclip: " << scenePath << ": warning: " << w << '\n';

    Module module;
    if (!loadModule(options.module.empty() ? defaultModulePath() : options.module, module, error))
        return failed(err, error);
    SceneOutcome outcome;
    if (!playThrough(module, scene, outcome, error)) return failed(err, error);
    for (const std::string& w : outcomeWarnings(outcome))
        err << "kvclip: " << scenePath << ": warning: " << w << '\n';

    // The frame is fitted only after playing, because the fitted box uses the outcome's marks.
    const Frame frame = frameFor(scene, outcome, options.view);
    const std::string sceneName = baseName(options.scene);
    if (!writePictureFile(options.picture, svgPicture(scene, outcome, frame, sceneName), error))
        return failed(err, error);
    // The summary is printed only once the picture has been written.
    out << summaryText(sceneName, printable(options.picture), outcome,
                       beyondFrame(scene, outcome, frame.device));
    return kExitDone;
}

}  // namespace

int runKvclip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    KvclipOptions options;
    std::string error;
    if (!parseKvclipOptions(args, options, error)) {
        // A usage error prints the reason, the synopsis and a pointer to --help, and answers 2.
        err << "kvclip: " << error << "\n" << kvclipSynopsis() << "(kvclip --help tells more)\n";
        return kExitUsage;
    }
    if (options.help) {
        out << kvclipUsage();
        return kExitDone;
    }
    return drawScene(options, out, err);
}
