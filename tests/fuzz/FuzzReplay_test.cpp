// Replays every fuzz target's seed corpus (fuzz/corpus/<target>) and
// regression corpus (fuzz/regressions/<target>: each file an input that once
// crashed or broke an invariant) through the same entry functions that
// libFuzzer drives, built here without libFuzzer. A broken invariant aborts
// with the file's name; the sanitizer build watches for memory faults,
// undefined behaviour and leaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

#ifndef KV_FUZZ_DIR
#error "KV_FUZZ_DIR must name the fuzz directory"
#endif

// Names a target in gtest's messages.
void PrintTo(const FuzzTargetEntry& target, std::ostream* os) { *os << target.name; }

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.')
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public testing::TestWithParam<FuzzTargetEntry> {};

TEST_P(FuzzReplay, SeedAndRegressionCorporaPass) {
    const FuzzTargetEntry target = GetParam();
    const fs::path root(KV_FUZZ_DIR);
    std::size_t replayed = 0;
    for (const char* corpus : {"corpus", "regressions"}) {
        for (const fs::path& file : inputsIn(root / corpus / target.name)) {
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in) << file;
            // Never an empty vector's null data: libFuzzer always passes a buffer.
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            bytes.reserve(1);
            const std::string name = file.string();
            fuzzCurrentInput() = name.c_str();
            EXPECT_EQ(target.fuzzOne(bytes.data(), bytes.size()), 0) << file;
            fuzzCurrentInput() = nullptr;
            ++replayed;
        }
    }
    // Every target keeps a seed corpus in the repository.
    EXPECT_GT(replayed, 0u) << "no input found for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kFuzzTargets),
                         [](const testing::TestParamInfo<FuzzTargetEntry>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
