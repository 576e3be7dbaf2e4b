/*
 * Turns kvclip's arguments into KvclipOptions and holds its help text. One pass takes options
 * anywhere among the file names. --module and --view consume the next argument, and a lone "-"
 * counts as a file. --help skips the check for two files, but only when every argument before and
 * after it parses. The view must be four 32-bit integers with X0 < X1 and Y0 < Y1.
 */
#include "tools/KvclipOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "tools/Text.h"

namespace {

// One 32-bit integer, all of text.
bool deviceCoordinate(const std::string& text, double& value) {
    // Without this check, strtoll on "" would stop at the terminator and the text would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // errno is cleared first, so any ERANGE seen belongs to this call alone.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Trailing text fails ("12x"). strtoll still accepts leading spaces and a sign. Example:
    // 2147483648 fits a long long but is refused by the int32 bounds.
    if (*end != '\0' || errno != 0 || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<double>(v);
    return true;
}

// "X0,Y0,X1,Y1" with X0 < X1 and Y0 < Y1.
bool parseView(const std::string& text, Box& box) {
    double v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth field runs to the end of the text, so any extra comma lands in it and fails.
        // Example: "1,2,3,4,5" gives the field "4,5".
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !deviceCoordinate(text.substr(start, comma - start), v[i]))
            return false;
        start = comma + 1;
    }
    box = Box{v[0], v[1], v[2], v[3]};
    // The box is written even when the order check fails; the caller drops it on false. Because
    // equal coordinates are refused, width and height are never zero, and frameFor divides by the
    // width.
    return box.x0 < box.x1 && box.y0 < box.y1;
}

}  // namespace

std::string kvclipSynopsis() {
    return "usage: kvclip [--module PATH] [--view X0,Y0,X1,Y1] SCENE.json OUT.svg\n";
}

std::string kvclipUsage() {
    return kvclipSynopsis() +
           "       kvclip --help\n"
           "\n"
           "Loads the clip module as a drawing host does, plays the scene file through it\n"
           "and draws what reached the next renderer as an SVG picture with a legend.\n"
           "\n"
           "  --module PATH        the module to load (default: the libKvClipRender.so of\n"
           "                       this program's build tree)\n"
           "  --view X0,Y0,X1,Y1   show this device rectangle (integers, X0 < X1, Y0 < Y1);\n"
           "                       by default the frame fits the region and the output\n"
           "  --help               print this text\n"
           "\n"
           "Exit status: 0 the picture was written (warnings go to standard error),\n"
           "1 the scene, the module or the picture failed, 2 wrong arguments.\n";
}

bool parseKvclipOptions(const std::vector<std::string>& args, KvclipOptions& options,
                        std::string& error) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Checked before args[++i] below, which would otherwise read past the end.
        const bool takesValue = a == "--module" || a == "--view";
        if (takesValue && i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--module") {
            options.module = args[++i];
        } else if (a == "--view") {
            Box box;
            if (!parseView(args[++i], box)) {
                error = "--view " + printable(args[i]) +
                        ": expected X0,Y0,X1,Y1, 32-bit integers with X0 < X1 and Y0 < Y1";
                return false;
            }
            options.view = box;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + printable(a);
            return false;
        } else {
            files.push_back(a);
        }
    }
    // With --help, the file count is not checked.
    if (options.help) return true;
    if (files.size() != 2) {
        error = "expected a scene file and a picture file, got " +
                countOf(files.size(), "file", "files");
        return false;
    }
    options.scene = files[0];
    options.picture = files[1];
    return true;
}
