// A table knows the version of its file it read or last wrote, and tells when the file under
// the name is another one: written in place, appended to, replaced by a rename, written again
// after a removal, or written with its time set back; not when it is untouched, gone, or was
// written by the table's own save. Both kinds of table, loaded and left on disk, right after
// they were opened and after a save under another name.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/ondisk/FileVersion.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/TableOnDisk.h"
#include "tests/support/FifoFeeder.h"
#include "tests/support/OtherProgram.h"

namespace quillon::grid {
namespace {

using testing_support::ErrorMessage;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const std::string Opened = "a,b\r\nc,d\r\n";
const std::string SameLengthOther = "x,y\r\nz,w\r\n";

timespec StatusChangedAt(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ctim;
}

// Waits until the clock files are stamped by has moved past `path`'s time of change, so that
// what is done next cannot share its stamp; the clock moves every few milliseconds.
void LetTheFileClockMovePast(const std::string& path, const std::string& scratch)
{
    const timespec last = StatusChangedAt(path);
    for (int tries = 0; tries < 1'000'000; ++tries) {
        WriteWholeFile(scratch, "tick");
        const timespec now = StatusChangedAt(scratch);
        if (now.tv_sec != last.tv_sec || now.tv_nsec != last.tv_nsec)
            return;
    }
    FAIL() << "the file clock never moved";
}

enum class TKind { Loaded, OnDisk };
enum class TStart { AfterOpen, AfterSaveAs };

// What happens to the file of the version, and whether it is another version then.
struct TChange {
    const char* Name;
    // The file, the table, and the version the table knows (which its own save replaces).
    std::function<void(const std::string& path, const TGridTable& table, TFileVersion& version)> Act;
    bool Changed;
};

const TChange Changes[] = {
    {"Untouched", [](const std::string&, const TGridTable&, TFileVersion&) {}, false},
    {"WrittenInPlace",
     [](const std::string& path, const TGridTable&, TFileVersion&) { testing::WriteInPlace(path, SameLengthOther); },
     true},
    {"Appended",
     [](const std::string& path, const TGridTable&, TFileVersion&) { testing::AppendTo(path, "e,f\r\n"); }, true},
    {"ReplacedByRename",
     [](const std::string& path, const TGridTable&, TFileVersion&) { testing::ReplaceByRename(path, Opened); },
     true},
    {"Removed", [](const std::string& path, const TGridTable&, TFileVersion&) { std::remove(path.c_str()); }, false},
    {"RemovedAndWrittenAgain",
     [](const std::string& path, const TGridTable&, TFileVersion&) {
         std::remove(path.c_str());
         WriteWholeFile(path, "new\r\n");
     },
     true},
    // Same length, same time of writing: only the time of change, which no program sets, shows it.
    {"WrittenWithItsTimeSetBack",
     [](const std::string& path, const TGridTable&, TFileVersion&) {
         struct stat before {};
         ASSERT_EQ(::stat(path.c_str(), &before), 0);
         LetTheFileClockMovePast(path, path + ".scratch");
         WriteWholeFile(path, SameLengthOther);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
     },
     true},
    {"SavedByTheTable",
     [](const std::string& path, const TGridTable& table, TFileVersion& version) {
         version = TFileVersion(path, SaveGridToFile(table, ',', path).Identity);
     },
     false},
};

using TVersionCase = std::tuple<TKind, TStart, int>;

class FileVersion : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(FileVersion, TellsAnotherVersionOfTheFileFromTheOneTheTableKnows)
{
    const auto [kind, start, changeIndex] = GetParam();
    const TChange& change = Changes[changeIndex];
    TempFolder folder;
    const std::string opened = folder.File("in.csv");
    WriteWholeFile(opened, Opened);

    TGridTable table;
    TFileVersion version;
    {
        const TLeaveOnDisk onDisk(kind == TKind::OnDisk ? 0 : 1 << 30);
        version = TFileVersion(opened, OpenGridFile(table, opened, ',', std::nullopt).Identity);
    }
    ASSERT_EQ(table.Rows().OnFile(), kind == TKind::OnDisk);
    ASSERT_TRUE(version.Identity().has_value());
    EXPECT_FALSE(version.ChangedElsewhere());
    if (start == TStart::AfterSaveAs) {
        const std::string savedAs = folder.File("saved as.csv");
        version = TFileVersion(savedAs, SaveGridToFile(table, ',', savedAs).Identity);
        ASSERT_TRUE(version.Identity().has_value());
        EXPECT_FALSE(version.ChangedElsewhere());
    }

    change.Act(version.FileName(), table, version);

    EXPECT_EQ(version.ChangedElsewhere(), change.Changed);
}

std::string CaseName(const ::testing::TestParamInfo<TVersionCase>& info)
{
    return std::string(std::get<0>(info.param) == TKind::Loaded ? "Loaded" : "OnDisk")
        + (std::get<1>(info.param) == TStart::AfterOpen ? "AfterOpen" : "AfterSaveAs")
        + Changes[std::get<2>(info.param)].Name;
}

INSTANTIATE_TEST_SUITE_P(KindsStartsAndChanges, FileVersion,
                         ::testing::Combine(::testing::Values(TKind::Loaded, TKind::OnDisk),
                                            ::testing::Values(TStart::AfterOpen, TStart::AfterSaveAs),
                                            ::testing::Range(0, static_cast<int>(std::size(Changes)))),
                         CaseName);

TEST(FileVersionOfAPipe, IsNoneSoNothingIsEverAChange)
{
    TempFolder folder;
    const std::string path = folder.File("pipe.csv");
    const testing::TFifoFeeder pipe(path, Opened);
    TGridTable table;
    const TOpenedFile opened = OpenGridFile(table, path, ',', std::nullopt);
    EXPECT_EQ(table.Cells(1, 1), "d");
    EXPECT_FALSE(opened.Identity.has_value());
    EXPECT_FALSE(TFileVersion(path, opened.Identity).ChangedElsewhere());
}

// A table left on disk, its file replaced by another program's save: without the user's word
// the save refuses, with it the save replaces that file, its rows read from the one it opened.
TEST(FileVersionOnDisk, AFileSavedOverItsNameIsReplacedWithTheUsersWordOnly)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, Opened);
    TGridTable table;
    const TLeaveOnDisk always(0);
    const TFileVersion opened(path, OpenGridFile(table, path, ',', std::nullopt).Identity);
    testing::ReplaceByRename(path, "other,file\r\n");

    EXPECT_EQ(ErrorMessage<EGridError>([&] { SaveGridToFile(table, ',', path); }),
              GridMessages::FileReplaced(path));
    EXPECT_EQ(ReadWholeFile(path), "other,file\r\n");

    const TFileVersion saved(path, SaveGridToFile(table, ',', path, {table.Format().Encoding, text::TLineEnding::CrLf},
                                                  io::NoProgress(), TOtherSave::Replace)
                                      .Identity);
    EXPECT_EQ(ReadWholeFile(path), Opened);
    EXPECT_TRUE(opened.ChangedElsewhere());
    EXPECT_FALSE(saved.ChangedElsewhere());
}

// Written in place, the file no longer holds the rows the table reads from it: no word of the
// user saves them, and the file stays as the other program wrote it.
TEST(FileVersionOnDisk, AFileWrittenInPlaceCannotBeSavedOverEvenWithTheUsersWord)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, Opened);
    TGridTable table;
    const TLeaveOnDisk always(0);
    (void)OpenGridFile(table, path, ',', std::nullopt);
    testing::AppendTo(path, "e,f\r\n");

    EXPECT_EQ(ErrorMessage<EGridError>([&] {
                  SaveGridToFile(table, ',', path, {table.Format().Encoding, text::TLineEnding::CrLf},
                                 io::NoProgress(), TOtherSave::Replace);
              }),
              GridMessages::FileChangedWhileRead(path));
    EXPECT_EQ(ReadWholeFile(path), Opened + "e,f\r\n");
}

} // namespace
} // namespace quillon::grid
