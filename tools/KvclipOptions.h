#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/BoxClip.h"

// The kvclip command line.
struct KvclipOptions {
    bool help = false;
    std::string module;       // empty: the module beside the program's build tree
    std::optional<Box> view;  // the device rectangle to show; none: fitted
    std::string scene;        // scene file to read
    std::string picture;      // SVG file to write
};

// The help text, as --help prints it, and its first line, for usage errors.
std::string kvclipUsage();
std::string kvclipSynopsis();

// Reads the arguments after the program's name. False on a usage error, with
// error saying which argument is wrong.
bool parseKvclipOptions(const std::vector<std::string>& args, KvclipOptions& options,
                        std::string& error);
