// A save leaves nothing beside its target at any moment: the new file has no name while it is
// written (O_TMPFILE), and only the complete file gets one, for the rename over the target.
// Where the folder takes no nameless file (forced here through csv::TFileFaults), the new file
// is named from the start and locked while it lives, and a save into the folder removes the
// files that saves killed before left there, but none that a live program holds.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "io/FileFaults.h"
#include "io/Progress.h"
#include "io/StaleTemporaryFiles.h"
#include "io/StreamErrors.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {
namespace {

namespace fs = std::filesystem;
using testing_support::Fill;
using testing_support::ReadWholeFile;
using testing_support::Table;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Calls `look` at every report of the save, while the new file is being written.
class LookingProgress final : public io::IProgress {
public:
    explicit LookingProgress(std::function<void()> look) : m_look(std::move(look)) {}
    void Advance(std::uint64_t, std::uint64_t) override
    {
        ++Reports;
        m_look();
    }
    int Reports = 0;

private:
    std::function<void()> m_look;
};

// What this process's open descriptors lead to, as /proc tells.
std::vector<std::string> OpenFiles()
{
    std::vector<std::string> targets;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error)
            targets.push_back(target.string());
    }
    return targets;
}

// Whether another open file of `path` can take its lock now.
bool Lockable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

// Rows enough for several reports of the save (one every 1,024 rows).
Table ManyRows()
{
    Table rows;
    for (int row = 0; row < 5000; ++row)
        rows.push_back({std::to_string(row), std::string(40, 'x')});
    return rows;
}

std::string BytesOf(const Table& rows)
{
    std::string bytes;
    for (const auto& row : rows)
        bytes += row[0] + "," + row[1] + "\r\n";
    return bytes;
}

class NamelessSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(table, rows);
        WriteWholeFile(name, "old\r\n");
    }

    TempFolder dir;
    const std::string name = dir.File("data.csv");
    const Table rows = ManyRows();
    TGridTable table;
};

TEST_F(NamelessSave, TheNewFileHasNoNameUntilItIsComplete)
{
    LookingProgress progress([&] {
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
        // O_TMPFILE's file in the target's folder: "<folder>/#<inode> (deleted)".
        std::set<std::string> nameless;
        for (const std::string& file : OpenFiles())
            if (file.starts_with(dir.Path().string() + "/#") && file.ends_with(" (deleted)"))
                nameless.insert(file);
        EXPECT_EQ(nameless.size(), 1u);
    });
    SaveGridToFile(table, ',', name, progress);
    EXPECT_GE(progress.Reports, 5);
    EXPECT_TRUE(ReadWholeFile(name) == BytesOf(rows));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
}

// A failure (here a full disk) before the file is complete leaves no name to remove.
TEST_F(NamelessSave, AFailedSaveLeavesNothingEvenWithoutItsCleanUp)
{
    LookingProgress progress([&] { EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"})); });
    {
        const io::TFileFaults diskFull({.FailWritesPast = 100 * 1000});
        EXPECT_THROW(SaveGridToFile(table, ',', name, progress), io::EWriteError);
    }
    EXPECT_EQ(ReadWholeFile(name), "old\r\n");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
}

TEST_F(NamelessSave, WithoutNamelessFilesTheNamedOneIsLockedWhileItIsWritten)
{
    const io::TFileFaults noNameless({.RefuseNamelessFiles = true});
    std::set<std::string> seen;
    LookingProgress progress([&] {
        const std::set<std::string> names = dir.Names();
        ASSERT_EQ(names.size(), 2u);
        for (const std::string& file : names) {
            if (file == "data.csv")
                continue;
            EXPECT_TRUE(io::IsTemporaryName(file)) << file;
            EXPECT_FALSE(Lockable(dir.File(file))) << "a save could take " << file << " for a leftover";
            seen.insert(file);
        }
    });
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    SaveGridToFile(table, ',', name, progress);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(ReadWholeFile(name) == BytesOf(rows));
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
}

// --- what a save into the folder finds there -------------------------------------------------

struct LeftFileCase {
    const char* name;
    std::string file;    // its name in the folder
    bool link = false;   // a symbolic link to a file of that kind, not the file itself
    bool locked = false; // a live program holds its lock
    bool removed = false;
};

void PrintTo(const LeftFileCase& c, std::ostream* os) { *os << c.name; }

class FilesLeftInTheFolder : public ::testing::TestWithParam<std::tuple<LeftFileCase, bool>> {};

TEST_P(FilesLeftInTheFolder, OnlyThoseOfAKilledSaveAreRemoved)
{
    const auto& [c, nameless] = GetParam();
    TempFolder dir;
    const std::string name = dir.File("data.csv");
    WriteWholeFile(name, "old\r\n");
    const std::string left = dir.File(c.file);
    if (c.link) {
        WriteWholeFile(dir.File("pointed"), "pointed to");
        fs::create_symlink("pointed", left);
    } else {
        WriteWholeFile(left, std::string(100000, 'l'));
    }
    std::set<std::string> expected{"data.csv"};
    if (c.link)
        expected.insert("pointed");
    if (!c.removed)
        expected.insert(c.file);

    // The live holder: another open file of it, locked as a save's own is.
    const int holder = c.locked ? ::open(left.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.locked) {
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    TGridTable table;
    Fill(table, Table{{"new"}});
    {
        const io::TFileFaults faults({.RefuseNamelessFiles = !nameless});
        SaveGridToFile(table, ',', name);
    }
    if (holder >= 0)
        ::close(holder);

    EXPECT_EQ(ReadWholeFile(name), "new\r\n");
    EXPECT_EQ(dir.Names(), expected);
    if (!c.removed && !c.link)
        EXPECT_EQ(ReadWholeFile(left), std::string(100000, 'l'));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, FilesLeftInTheFolder,
    ::testing::Combine(
        ::testing::Values(LeftFileCase{"KilledSave", ".quillon-Ab12Cd", false, false, true},
                          LeftFileCase{"SaveStillWriting", ".quillon-Xy34Zw", false, true, false},
                          LeftFileCase{"LongerName", ".quillon-Ab12Cd.csv", false, false, false},
                          LeftFileCase{"ShorterName", ".quillon-Ab12", false, false, false},
                          LeftFileCase{"OtherLetters", ".quillon-Ab_2Cd", false, false, false},
                          LeftFileCase{"LinkNamedLikeOne", ".quillon-Lk56Mn", true, false, false}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<LeftFileCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Nameless" : "Named");
    });

} // namespace
} // namespace quillon::grid
