// The kvclip picture read back as XML: what a user sees must say what the
// module sent.
#include "tools/SvgPicture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/RecordingRenderer.h"
#include "render/KvGrClipRenderer.h"
#include "tools/SvgStyle.h"
#include "tools/XmlTree.h"

namespace {

// A square region with a square hole and a polygon over all of it: in
// contour form the module sends the outer contour and the hole as two
// polygons.
std::string holedScene(const std::string& caps, const std::string& moreCalls = "") {
    // caps is spliced in directly before "calls", so it must be empty or end with a comma;
    // moreCalls is appended after the point call, so it must start with a comma.
    return R"({"region": [[[0,0],[100,0],[100,100],[0,100]], [[40,40],[60,40],[60,60],[40,60]]],)" +
           caps +
           R"("calls": [{"op": "polygon", "points": [[-10,-10],[110,-10],[110,110],[-10,110]]},
                      {"op": "point", "at": [50, 50]})" +
           moreCalls + "]}";
}

// What draw returns: the marks the module sent on to the next renderer, and the picture's root
// element as read back.
struct Drawn {
    SceneOutcome outcome;
    XmlElement svg;
};

Drawn draw(const std::string& text, const std::string& name) {
    Scene scene;
    std::string error;
    EXPECT_TRUE(parseScene(text, scene, error)) << error;
    RecordingRenderer next;
    for (const auto& [code, answer] : scene.caps) next.setCaps(code, answer.first, answer.second);
    KvGrClipRenderer clip(&next);
    Drawn d;
    d.outcome = playAndCollect(scene, clip, next);
    const std::string picture = svgPicture(scene, d.outcome, frameFor(scene, d.outcome, {}), name);
    // XmlReader throws std::runtime_error on a picture that is not well-formed, which fails the
    // calling test.
    d.svg = XmlReader(picture).document();
    return d;
}

// The elements below root drawn in the given style (all its attributes).
std::vector<const XmlElement*> inStyle(const XmlElement& root, const std::string& element,
                                       const std::string& style) {
    // The style text is a run of attributes; reading it as an empty probe element turns it into a
    // map of keys and values to compare against.
    const std::string probeText = "<probe " + style + "/>";
    const XmlElement probe = XmlReader(probeText).document();
    std::vector<const XmlElement*> all, matching;
    root.collect(element, all);
    for (const XmlElement* e : all) {
        bool same = true;
        // An element matches only when every probed attribute has the same value on it. An
        // attribute it lacks reads as empty, and attributes beyond the probed ones are ignored.
        for (const auto& [key, value] : probe.attributes) same = same && e->attribute(key) == value;
        if (same) matching.push_back(e);
    }
    return matching;
}

std::size_t subpaths(const XmlElement& path) {
    const std::string d = path.attribute("d");
    // Counts the move commands in the path data, one per subpath, so an outer contour and its hole
    // written as one path give 2.
    return static_cast<std::size_t>(std::count(d.begin(), d.end(), 'M'));
}

std::string allText(const XmlElement& root) {
    std::vector<const XmlElement*> texts;
    root.collect("text", texts);
    std::string out;
    // Joins the direct character data of every text element, one per line, with entities already
    // resolved.
    for (const XmlElement* t : texts) out += t->text + "\n";
    return out;
}

TEST(SvgPicture, HoledResultIsOneEvenOddPathAndTheLegendSaysSo) {
    // The name holds < and &, so the picture must still read as XML, and the title must show the
    // name as given.
    const Drawn d = draw(holedScene(""), "holed <1> & co.json");
    ASSERT_EQ(d.outcome.marks.size(), 3u);  // outer contour, hole, the point in the hole
    const XmlElement* frame = d.svg.byId("frame");
    ASSERT_NE(frame, nullptr);
    // The module's two contour polygons must be drawn as a single path element in contour style.
    const auto contours = inStyle(*frame, "path", svgstyle::markStyle(MarkKind::Contour, true));
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0]->attribute("fill-rule"), "evenodd");
    EXPECT_EQ(subpaths(*contours[0]), 2u);

    const XmlElement* legend = d.svg.byId("legend");
    ASSERT_NE(legend, nullptr);
    const std::string words = allText(*legend);
    EXPECT_NE(words.find("as one even-odd path"), std::string::npos) << words;
    EXPECT_NE(words.find("clipped against the region's first ring only"), std::string::npos);
    EXPECT_EQ(inStyle(*legend, "path", svgstyle::markStyle(MarkKind::Contour, true)).size(), 1u);

    const XmlElement* title = d.svg.byId("title");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(allText(*title).find("holed <1> & co.json"), std::string::npos);
    EXPECT_NE(allText(*title).find("capabilities: none answered"), std::string::npos);
}

TEST(SvgPicture, TrianglesAreOutlinedOneByOne) {
    // Answering capability 32 with true and 1 changes the output to triangles, and the title must
    // list that answer.
    const Drawn d = draw(holedScene(R"("caps": {"32": [true, 1]},)"), "triangles.json");
    std::size_t triangles = 0;
    for (const Mark& m : d.outcome.marks) triangles += m.kind == MarkKind::Triangle;
    ASSERT_GT(triangles, 2u);
    const auto drawn =
        inStyle(*d.svg.byId("frame"), "path", svgstyle::markStyle(MarkKind::Triangle, true));
    EXPECT_EQ(drawn.size(), triangles);
    // Each triangle is its own path holding exactly one subpath.
    for (const XmlElement* p : drawn) EXPECT_EQ(subpaths(*p), 1u);
    EXPECT_NE(allText(*d.svg.byId("title")).find("32 = true, 1"), std::string::npos);
}

// Every coordinate written lies in the picture, however far out the input
// reaches: the frame cuts it.
TEST(SvgPicture, FarInputIsCutAtTheFrame) {
    const Drawn d =
        draw(holedScene("", R"(, {"op": "polyline", "points": [[50,50],[2147483647,-2147483648]]},
        {"op": "point", "at": [-2147483648, 7]})"),
             "far.json");
    // The picture's size bounds every coordinate checked below.
    const double width = std::stod(d.svg.attribute("width"));
    const double height = std::stod(d.svg.attribute("height"));
    std::vector<const XmlElement*> paths;
    d.svg.collect("path", paths);
    for (const XmlElement* p : paths) {
        std::istringstream in(p->attribute("d"));
        std::string token;
        // i counts only coordinates, so even positions are x values checked against the width and
        // odd ones are y values checked against the height, each with 10 units of slack. The M or
        // L command letter is stripped before parsing, and Z carries no coordinate.
        for (int i = 0; in >> token;) {
            if (token == "Z") continue;
            const double v =
                std::stod(token[0] == 'M' || token[0] == 'L' ? token.substr(1) : token);
            EXPECT_GE(v, -10) << p->attribute("d");
            EXPECT_LE(v, (i++ % 2 == 0 ? width : height) + 10) << p->attribute("d");
        }
    }
    std::vector<const XmlElement*> circles;
    d.svg.collect("circle", circles);
    // Circles are checked only on their x centre, against the picture width.
    for (const XmlElement* c : circles) EXPECT_LE(std::stod(c->attribute("cx")), width);
}

}  // namespace
