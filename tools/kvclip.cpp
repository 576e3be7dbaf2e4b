// kvclip: a small drawing host. It loads the clip module the way a host
// does (dlopen, CreateRender around its own next renderer, setClipRgn,
// drawing calls, ReleaseRender), plays a scene file through it and writes
// what reached the next renderer as an SVG picture. See KvclipRun.h.
#include <iostream>
#include <string>
#include <vector>

#include "tools/KvclipRun.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return runKvclip(args, std::cout, std::cerr);
}
