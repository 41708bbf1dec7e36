// Every input a fuzz target failed on, kept in tests/data/fuzz/<target>/, and every seed of
// the targets' corpora, fuzz/corpus/<target>/, run through the target's function: each must
// pass every property its target checks. A crash ends the program, which fails the run too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"

namespace quillon::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = QUILLON_SOURCE_DIR;

struct TReplayCase {
    const TFuzzTarget* Target;
    std::string Kind; // "kept" or "seed"
    fs::path File;
};

// The files of the folder, in name order; none for a folder that does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

fs::path KeptFolder(const TFuzzTarget& target)
{
    return SourceDir / "tests" / "data" / "fuzz" / target.Name;
}

fs::path SeedFolder(const TFuzzTarget& target)
{
    return SourceDir / "fuzz" / "corpus" / target.Name;
}

std::vector<TReplayCase> ReplayCases()
{
    std::vector<TReplayCase> cases;
    for (const TFuzzTarget& target : FuzzTargets) {
        for (const fs::path& file : FilesIn(KeptFolder(target)))
            cases.push_back({&target, "kept", file});
        for (const fs::path& file : FilesIn(SeedFolder(target)))
            if (file.filename().string().starts_with("seed-"))
                cases.push_back({&target, "seed", file});
    }
    return cases;
}

void PrintTo(const TReplayCase& c, std::ostream* os)
{
    *os << c.File.string();
}

std::string CaseName(const ::testing::TestParamInfo<TReplayCase>& info)
{
    std::string name = std::string(info.param.Target->Name).append("_").append(info.param.Kind).append("_");
    std::string file = info.param.File.filename().string();
    if (file.starts_with("seed-"))
        file.erase(0, 5);
    for (const char c : file)
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}

class Replay : public ::testing::TestWithParam<TReplayCase> {};

TEST_P(Replay, PassesEveryPropertyOfItsTarget)
{
    const std::string bytes = ReadFileBytes(GetParam().File.string());
    try {
        GetParam().Target->Run(bytes);
    } catch (const std::exception& error) {
        FAIL() << GetParam().File << ": " << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(FuzzInputs, Replay, ::testing::ValuesIn(ReplayCases()), CaseName);

// An empty or missing folder would let the replay pass on nothing.
TEST(ReplayInputs, EveryTargetHasSeeds)
{
    for (const TFuzzTarget& target : FuzzTargets) {
        const auto files = FilesIn(SeedFolder(target));
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                [](const fs::path& file) { return file.filename().string().starts_with("seed-"); }))
            << target.Name;
    }
}

// Every folder of inputs belongs to a target: one named otherwise would never be replayed.
TEST(ReplayInputs, EveryFolderIsATarget)
{
    for (const fs::path& folder : {SourceDir / "tests" / "data" / "fuzz", SourceDir / "fuzz" / "corpus"}) {
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_directory())
                continue;
            EXPECT_NE(FindFuzzTarget(entry.path().filename().string()), nullptr) << entry.path();
        }
    }
}

} // namespace
} // namespace quillon::fuzz
