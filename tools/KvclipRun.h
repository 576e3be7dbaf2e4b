#pragma once

#include <ostream>
#include <string>
#include <vector>

// The kvclip host program: reads a scene, loads the clip module with dlopen
// as a drawing host does (CreateRender around a recording next renderer,
// the scene's calls, ReleaseRender) and writes the SVG picture of what
// reached the next renderer. The summary goes to out; warnings and errors,
// each naming the file and place, go to err.

// Exit statuses.
constexpr int kExitDone = 0;    // picture written (warnings or not)
constexpr int kExitFailed = 1;  // the scene, the module or the picture failed
constexpr int kExitUsage = 2;   // wrong arguments

// Runs kvclip on the arguments after the program's name; answers the exit
// status.
int runKvclip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
