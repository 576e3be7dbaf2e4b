#pragma once

#include <string>
#include <vector>

#include "tools/Frame.h"
#include "tools/SceneOutcome.h"

// What a run of kvclip tells in words, for the terminal and the legend.
// Counts name their kind with the right plural; an empty list is "nothing".

// The input by kind: "1 polygon, 1 path, 2 polylines, 3 points".
std::string inputText(const SceneOutcome& outcome);
// What reached the next renderer by kind: "4 contours, 12 triangles, ...".
std::string outputText(const SceneOutcome& outcome);
// The input that sent nothing on, by kind.
std::string droppedText(const SceneOutcome& outcome);
// What the frame cut: "1 input call, 2 region rings"; empty when nothing.
std::string beyondText(const BeyondFrame& beyond);

// The closing report, one line of counts each.
std::string summaryText(const std::string& sceneName, const std::string& pictureName,
                        const SceneOutcome& outcome, const BeyondFrame& beyond);

// What the playing showed that is rarely meant (polygons drawn with no region).
std::vector<std::string> outcomeWarnings(const SceneOutcome& outcome);
