/*
 * Turns a played scene's outcome into the counted phrases of the closing report. KindCounts
 * tallies drawings by kind and words only the nonzero tallies. inputText feeds it every drawing,
 * droppedText only those with zero marks, and outputText tallies marks in an array indexed by
 * MarkKind. summaryText stacks these lines and adds the frame-cut line only when beyondText is
 * nonempty. outcomeWarnings reads the outcome's own count of polygons drawn with no region.
 */
#include "tools/Summary.h"

#include "tools/Text.h"

namespace {

// Counts start at zero and text() skips any that stay zero: 1 polygon and 3 points gives "1
// polygon, 3 points", and all zeros gives kNothing.
struct KindCounts {
    std::size_t polygons = 0, paths = 0, polylines = 0, points = 0;

    // The switch has no default, so a kind outside these four changes no count.
    void add(DrawingKind kind) {
        switch (kind) {
            case DrawingKind::Polygon:
                ++polygons;
                break;
            case DrawingKind::Path:
                ++paths;
                break;
            case DrawingKind::Polyline:
                ++polylines;
                break;
            case DrawingKind::Point:
                ++points;
                break;
        }
    }
    std::string text() const {
        std::vector<std::string> parts;
        if (polygons) parts.push_back(countOf(polygons, "polygon", "polygons"));
        if (paths) parts.push_back(countOf(paths, "path", "paths"));
        if (polylines) parts.push_back(countOf(polylines, "polyline", "polylines"));
        if (points) parts.push_back(countOf(points, "point", "points"));
        return listOrNothing(parts);
    }
};

}  // namespace

std::string inputText(const SceneOutcome& outcome) {
    KindCounts counts;
    for (const Drawing& d : outcome.drawings) counts.add(d.kind);
    return counts.text();
}

std::string droppedText(const SceneOutcome& outcome) {
    KindCounts counts;
    for (const Drawing& d : outcome.drawings)
        if (d.marks == 0) counts.add(d.kind);
    return counts.text();
}

std::string outputText(const SceneOutcome& outcome) {
    std::size_t n[4] = {};
    // Each MarkKind's integer value indexes n, so the kinds must convert to 0 through 3.
    for (const Mark& m : outcome.marks) ++n[static_cast<int>(m.kind)];
    std::vector<std::string> parts;
    const auto add = [&](MarkKind kind, const char* one, const char* many) {
        const std::size_t count = n[static_cast<int>(kind)];
        if (count) parts.push_back(countOf(count, one, many));
    };
    // The order of these calls, not the enum's order, fixes the order of the phrases.
    add(MarkKind::Contour, "contour", "contours");
    add(MarkKind::Triangle, "triangle", "triangles");
    add(MarkKind::Polyline, "polyline", "polylines");
    add(MarkKind::Point, "point", "points");
    return listOrNothing(parts);
}

std::string beyondText(const BeyondFrame& beyond) {
    std::vector<std::string> parts;
    if (beyond.inputCalls) parts.push_back(countOf(beyond.inputCalls, "input call", "input calls"));
    if (beyond.regionRings)
        parts.push_back(countOf(beyond.regionRings, "region ring", "region rings"));
    if (beyond.marks) parts.push_back(countOf(beyond.marks, "output mark", "output marks"));
    // listOrNothing would answer "nothing" for an empty list; returning an empty string instead
    // lets summaryText leave the cut line out.
    return parts.empty() ? std::string() : listOrNothing(parts);
}

std::string summaryText(const std::string& sceneName, const std::string& pictureName,
                        const SceneOutcome& outcome, const BeyondFrame& beyond) {
    std::string text = "kvclip: " + sceneName + " -> " + pictureName + "\n";
    text += "  in:      " + inputText(outcome) + "\n";
    text += "  out:     " + outputText(outcome) + "\n";
    // This line is always written; with nothing dropped it reads "nothing (sent nothing to the
    // next renderer)".
    text += "  dropped: " + droppedText(outcome) + " (sent nothing to the next renderer)\n";
    const std::string cut = beyondText(beyond);
    if (!cut.empty()) text += "  cut at the frame's edge: " + cut + "\n";
    return text;
}

std::vector<std::string> outcomeWarnings(const SceneOutcome& outcome) {
    std::vector<std::string> warnings;
    // With a zero count, no warning is added and the list comes back empty.
    if (outcome.polygonsWithoutRegion > 0)
        warnings.push_back(
            countOf(outcome.polygonsWithoutRegion, "polygon", "polygons") +
            " drawn with no region set; without a region the module draws no polygon");
    return warnings;
}
