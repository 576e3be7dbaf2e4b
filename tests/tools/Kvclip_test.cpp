// The kvclip host program as a user meets it: arguments, files, scene
// mistakes and the summary, each row a run with its exit status and the
// message it must print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/KvclipRun.h"

#ifndef KV_MODULE_PATH
#error "KV_MODULE_PATH must name the built module"
#endif

namespace {

namespace fs = std::filesystem;

// Which captured stream of a run a case's message is searched in.
enum class Stream { Out, Err };

// One run of the program: the scene text to write, the arguments with placeholders, and the exit
// status and message the run must produce.
struct Case {
    const char* what;
    std::string scene;              // written to {scene}
    std::vector<std::string> args;  // {scene}, {out}, {dir} and {missing} are filled in
    // Compared with runKvclip's return value; kExitDone also makes expectAll require a picture
    // when {out} is among the arguments.
    int status;
    Stream stream;
    const char* message;  // must appear in that stream
};

// The common arguments: play the written scene and draw it to out.svg.
const std::vector<std::string> kPlay = {"{scene}", "{out}"};

// A square region with a square hole, a polygon over all of it, a line
// through it, a point in the hole and one far outside.
const char* kHoledScene = R"({
  "region": [[[0,0],[100,0],[100,100],[0,100]], [[40,40],[60,40],[60,60],[40,60]]],
  "calls": [
    {"op": "polygon", "points": [[-10,-10],[110,-10],[110,110],[-10,110]]},
    {"op": "polyline", "points": [[-10,50],[110,50]]},
    {"op": "point", "at": [50, 50]},
    {"op": "point", "at": [200, 200]}
  ]})";

// A bare region member without braces, meant to be joined with a calls member and wrapped by
// sceneWith.
const char* kSquare = R"("region": [[[0,0],[100,0],[100,100],[0,100]]])";

// Wraps comma-separated members into a JSON object, so sceneWith(kSquare) gives an object whose
// only key is region.
std::string sceneWith(const std::string& members) { return "{" + members + "}"; }

class KvclipRun : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the buffer must be writable, and the new
        // directory's name is read back from it.
        char pattern[] = "/tmp/kvclip-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Removes the directory with everything the cases wrote into it, scene.json and any picture
    // included.
    void TearDown() override { fs::remove_all(dir); }

    // {missing} points into a subdirectory that is never created, so both reading and writing
    // there fail with No such file or directory. Other arguments, such as --view values or
    // /dev/full, pass through unchanged.
    std::string fill(const std::string& arg) const {
        if (arg == "{scene}") return (dir / "scene.json").string();
        if (arg == "{out}") return (dir / "out.svg").string();
        if (arg == "{dir}") return dir.string();
        if (arg == "{missing}") return (dir / "missing" / "scene.json").string();
        return arg;
    }

    int run(const Case& c, std::string& out, std::string& err) const {
        // The scene file is written for every case, even one whose arguments never name it; an
        // empty scene gives an empty file. The temporary stream is closed at the end of the
        // statement, before runKvclip reads the file.
        std::ofstream(dir / "scene.json") << c.scene;
        // The built module comes first; the module missing case adds a second --module after these
        // and expects the load to fail.
        std::vector<std::string> args = {"--module", KV_MODULE_PATH};
        for (const std::string& a : c.args) args.push_back(fill(a));
        std::ostringstream o, e;
        // Output and errors go into these string streams, so each case's message can be searched
        // afterwards.
        const int status = runKvclip(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    }

    // Each case's status and message; a picture is written exactly when the
    // run succeeds and names one.
    void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string out, err;
            EXPECT_EQ(run(c, out, err), c.status) << c.what << "\n" << err;
            // Picks the captured text the case's message must appear in.
            const std::string& stream = c.stream == Stream::Out ? out : err;
            EXPECT_NE(stream.find(c.message), std::string::npos)
                << c.what << ": wanted \"" << c.message << "\" in:\n"
                << stream;
            // A picture is expected only when the run succeeds and its arguments include {out}.
            // For example, help succeeds but names no {out}, and the /dev/full case fails, so
            // neither may leave out.svg behind.
            const bool drawn = c.status == kExitDone &&
                               std::find(c.args.begin(), c.args.end(), "{out}") != c.args.end();
            EXPECT_EQ(fs::exists(dir / "out.svg"), drawn) << c.what;
            // Removing the picture after each case keeps one case's file from satisfying the next
            // case's check.
            fs::remove(dir / "out.svg");
        }
    }

    // Temporary directory for this test, created in SetUp and removed in TearDown.
    fs::path dir;
};

TEST_F(KvclipRun, EachMistakeHasItsOwnMessageAndStatus) {
    // A polygon call whose flag key is misspelt as flg, placed into a scene by the misspelt flag
    // case.
    const std::string polygon = R"({"op": "polygon", "points": [[0,0],[50,0],[50,50]], "flg": 0})";
    const std::vector<Case> cases = {
        {"help", "", {"--help"}, kExitDone, Stream::Out, "usage: kvclip"},
        {"no files", "", {}, kExitUsage, Stream::Err, "got 0 files"},
        {"one file", "", {"{scene}"}, kExitUsage, Stream::Err, "got 1 file\n"},
        {"unknown option",
         "",
         {"--frame", "{scene}", "{out}"},
         kExitUsage,
         Stream::Err,
         "unknown option --frame"},
        {"short view",
         "",
         {"--view", "1,2,3", "{scene}", "{out}"},
         kExitUsage,
         Stream::Err,
         "--view 1,2,3: expected X0,Y0,X1,Y1"},
        {"empty view",
         "",
         {"--view", "5,0,5,10", "{scene}", "{out}"},
         kExitUsage,
         Stream::Err,
         "--view 5,0,5,10: expected"},
        {"misspelt region", R"({"regoin": [[[0,0],[10,0],[10,10]]], "calls": []})", kPlay,
         kExitFailed, Stream::Err, "regoin: unknown key; the nearest known key is \"region\""},
        {"misspelt flag", sceneWith(R"("calls": [)" + polygon + "]"), kPlay, kExitFailed,
         Stream::Err, "calls[0].flg: unknown key; the nearest known key is \"flag\""},
        {"misspelt operation", R"({"calls": [{"op": "polgon"}]})", kPlay, kExitFailed, Stream::Err,
         "calls[0].op: unknown operation \"polgon\"; the nearest known operation is \"polygon\""},
        {"repeated key",
         R"({"calls": [{"op": "polygon", "flag": true, "points": [], "flag": false}]})", kPlay,
         kExitFailed, Stream::Err, "calls[0].flag: key given twice"},
        {"JSON syntax", "{\n  \"calls\": [\n    {\"op\": \"point\",, \"at\": [1, 2]}\n  ]\n}",
         kPlay, kExitFailed, Stream::Err,
         "scene.json: line 3, column 20: not valid JSON: unexpected ','"},
        {"JSON number overflow", "{\"calls\": [\n{\"op\": \"point\", \"at\": [1e400, 0]}]}", kPlay,
         kExitFailed, Stream::Err, "line 2, column 28: not valid JSON: number overflow"},
        {"empty scene file", "", kPlay, kExitFailed, Stream::Err,
         "line 1, column 1: not valid JSON: unexpected end of input"},
        {"scene is a directory",
         "",
         {"{dir}", "{out}"},
         kExitFailed,
         Stream::Err,
         "cannot read the scene: Is a directory"},
        {"scene missing",
         "",
         {"{missing}", "{out}"},
         kExitFailed,
         Stream::Err,
         "cannot open the scene: No such file or directory"},
        {"picture in a missing directory",
         R"({"calls": []})",
         {"{scene}", "{missing}"},
         kExitFailed,
         Stream::Err,
         "cannot write the picture: No such file or directory"},
        {"picture on a full disk",
         R"({"calls": []})",
         {"{scene}", "/dev/full"},
         kExitFailed,
         Stream::Err,
         "cannot write the picture: No space left on device"},
        {"module missing",
         R"({"calls": []})",
         {"--module", "{missing}", "{scene}", "{out}"},
         kExitFailed,
         Stream::Err,
         "cannot load the module"},
    };
    // Every case shares the same directory; the scene file is overwritten and out.svg removed
    // between cases.
    expectAll(cases);
}

// Each case exits with kExitDone, so expectAll also requires out.svg to be written even though a
// warning goes to stderr.
TEST_F(KvclipRun, WarningsNameTheCallAndThePictureIsStillDrawn) {
    // Warnings name the place in the scene, such as region[1] or calls[0].rings[1], and the first
    // one is also prefixed with the scene file's name.
    const std::vector<Case> cases = {
        {"ring of one point", R"({"region": [[[0,0],[10,0],[10,10]], [[5,5]]], "calls": []})",
         kPlay, kExitDone, Stream::Err,
         "scene.json: warning: region[1]: a ring of 1 point encloses no area"},
        {"empty first ring", R"({"region": [[], [[0,0],[10,0],[10,10]]], "calls": []})", kPlay,
         kExitDone, Stream::Err, "region[0]: an empty first ring: points and lines pass unclipped"},
        {"second ring of two points",
         R"({"calls": [{"op": "region", "rings": [[[0,0],[9,0],[9,9]], [[1,1],[2,2]]]}]})", kPlay,
         kExitDone, Stream::Err, "calls[0].rings[1]: a ring of 2 points encloses no area"},
        {"polygon of two points",
         sceneWith(std::string(kSquare) +
                   R"(, "calls": [{"op": "polygon", "points": [[0,0],[5,5]]}])"),
         kPlay, kExitDone, Stream::Err, "calls[0] (polygon): 2 points; a polygon needs at least 3"},
        {"polyline of none", R"({"calls": [{"op": "polyline", "points": []}]})", kPlay, kExitDone,
         Stream::Err, "calls[0] (polyline): no points; the module refuses it"},
        {"polygon with no region",
         R"({"calls": [{"op": "polygon", "points": [[0,0],[50,0],[50,50]]}]})", kPlay, kExitDone,
         Stream::Err, "1 polygon drawn with no region set"},
        {"polygon after the region is cleared",
         sceneWith(std::string(kSquare) + R"(, "calls": [{"op": "region", "rings": null},
            {"op": "polygon", "points": [[0,0],[50,0],[50,50]]},
            {"op": "polygon", "points": [[0,0],[50,0],[50,50]]}])"),
         kPlay, kExitDone, Stream::Err, "2 polygons drawn with no region set"},
    };
    // Both polygon cases count the polygons drawn while no region is set, whether none was ever
    // given or it was cleared with null rings.
    expectAll(cases);
}

// Checks the summary lines on stdout, which count the scene's calls and the module's output by
// kind.
TEST_F(KvclipRun, SummarySplitsByKindAndSaysWhatWasDroppedAndCut) {
    // Capability 32 answered true, and a path opened and ended but never filled or stroked: the
    // summary expects nothing to reach the next renderer, and the path is counted as dropped.
    const std::string path =
        R"("caps": {"32": [true, 1]}, "region": [[[0,0],[100,0],[100,100]]],
        "calls": [{"op": "beginPath"}, {"op": "polyline", "points": [[10,10],[50,10],[50,50]]},
                  {"op": "endPath"}])";
    // In the holed result, the outer ring and the hole come out as two contours, and the point at
    // 50,50 in the hole is still sent. The point at 200,200 is dropped. With the view -5,-5,45,45,
    // all four input calls and both region rings reach past the view.
    const std::vector<Case> cases = {
        {"holed result", kHoledScene, kPlay, kExitDone, Stream::Out,
         "  in:      1 polygon, 1 polyline, 2 points\n"
         "  out:     2 contours, 1 polyline, 1 point\n"
         "  dropped: 1 point (sent nothing to the next renderer)\n"},
        {"path never filled", sceneWith(path), kPlay, kExitDone, Stream::Out,
         "  in:      1 path\n  out:     nothing\n  dropped: 1 path"},
        {"far input cut",
         sceneWith(std::string(kSquare) +
                   R"(, "calls": [{"op": "polyline", "points": [[50,50],[2147483647,50]]}])"),
         kPlay, kExitDone, Stream::Out, "cut at the frame's edge: 1 input call\n"},
        {"view cuts region and output",
         kHoledScene,
         {"--view", "-5,-5,45,45", "{scene}", "{out}"},
         kExitDone,
         Stream::Out,
         "cut at the frame's edge: 4 input calls, 2 region rings, 4 output marks\n"},
    };
    // All of these runs succeed, so each one must also leave a picture.
    expectAll(cases);
}

}  // namespace
