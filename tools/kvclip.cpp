// kvclip: a small drawing host. It loads the clip module the way a host
// does (dlopen, CreateRender around its own next renderer, setClipRgn,
// drawing calls, ReleaseRender), plays a scene file through it and writes
// what reached the next renderer as an SVG picture.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "host/RecordingRenderer.h"
#include "render/CreateRender.h"
#include "tools/Scene.h"
#include "tools/SvgPicture.h"

namespace {

constexpr std::size_t kMaxSceneBytes = 256u << 20;  // a scene file larger than this is refused

int usage() {
    std::cerr << "usage: kvclip [--module PATH] SCENE.json OUT.svg\n";
    return 2;
}

// The module next to this program's build tree: <dir>/../libKvClipRender.so.
std::string defaultModulePath() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "libKvClipRender.so";
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    return dir + "/../libKvClipRender.so";
}

bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
    if (text.size() > kMaxSceneBytes) {
        error = path + ": larger than the 256 MiB a scene may have";
        return false;
    }
    return true;
}

struct Module {
    void* handle = nullptr;
    CreateRenderFunction create = nullptr;
    ReleaseRenderFunction release = nullptr;
    ~Module() {
        if (handle) dlclose(handle);
    }
};

bool loadModule(const std::string& path, Module& m, std::string& error) {
    m.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) {
        error = std::string("cannot load the module: ") + dlerror();
        return false;
    }
    m.create = reinterpret_cast<CreateRenderFunction>(dlsym(m.handle, "CreateRender"));
    m.release = reinterpret_cast<ReleaseRenderFunction>(dlsym(m.handle, "ReleaseRender"));
    if (!m.create || !m.release) {
        error = path + ": does not export CreateRender and ReleaseRender";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string modulePath = defaultModulePath();
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--module") == 0) {
        if (arg + 1 >= argc) return usage();
        modulePath = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg != 2) return usage();
    const std::string scenePath = argv[arg], svgPath = argv[arg + 1];

    std::string text, error;
    Scene scene;
    if (!readFile(scenePath, text, error)) {
        std::cerr << "kvclip: " << error << '\n';
        return 1;
    }
    if (!parseScene(text, scene, error)) {
        std::cerr << "kvclip: " << scenePath << ": " << error << '\n';
        return 1;
    }
    Module module;
    if (!loadModule(modulePath, module, error)) {
        std::cerr << "kvclip: " << error << '\n';
        return 1;
    }

    RecordingRenderer next;
    for (const auto& [code, answer] : scene.caps) next.setCaps(code, answer.first, answer.second);
    KvGrRenderer* clip = nullptr;
    module.create(&clip, &next);
    if (!clip) {
        std::cerr << "kvclip: CreateRender gave no renderer\n";
        return 1;
    }
    playScene(scene, *clip);
    module.release(clip);

    std::ofstream out(svgPath, std::ios::binary);
    out << svgPicture(scene, next.calls());
    if (!out.flush()) {
        std::cerr << "kvclip: " << svgPath << ": cannot write\n";
        return 1;
    }
    std::size_t points = 0, polylines = 0, polygons = 0;
    for (const RecordedCall& c : next.calls()) {
        points += c.signature == RecordingRenderer::kPointOut;
        polylines += c.signature == RecordingRenderer::kPolylineOut;
        polygons += c.signature == RecordingRenderer::kPolygonOut;
    }
    std::cout << "kvclip: " << scene.calls.size() << " calls in; " << points << " points, "
              << polylines << " polylines, " << polygons << " polygons reached the next renderer\n";
    return 0;
}
