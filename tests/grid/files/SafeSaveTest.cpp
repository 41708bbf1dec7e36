// Saving replaces a file without ever destroying it: the new bytes go to a temporary file
// beside the target that is renamed over it once complete, whatever the length of the
// target's name. Permissions (but set-user-ID and set-group-ID) and symbolic links survive; a
// file this process may not write is refused; every failure leaves the old file as it was and
// no temporary file behind.

#include <cstdint>
#include <filesystem>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "io/FileFaults.h"
#include "io/StreamErrors.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {
namespace {

namespace fs = std::filesystem;
using testing_support::ErrorMessage;
using testing_support::Fill;
using testing_support::HasByteOrderMark;
using testing_support::ReadWholeFile;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const Table Small{{"new", "table"}, {"1", "2"}};
const std::string SmallBytes = "new,table\r\n1,2\r\n";

unsigned ModeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0xFFFF;
    return info.st_mode & 07777;
}

// Restores the umask at scope exit.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    mode_t m_old;
};

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override { Fill(table, Small); }

    TempFolder dir;
    TGridTable table;
};

TEST_F(SafeSave, ReplacingAFileLeavesOnlyTheNewFile)
{
    const std::string name = dir.File("data.csv");
    WriteWholeFile(name, "old content that is longer than the new one\r\n");
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
}

// A second name of the old file still reads the old bytes: the old file was never written
// to, a new one took its name.
TEST_F(SafeSave, OldFileIsNeverWrittenInPlace)
{
    const std::string name = dir.File("data.csv");
    const std::string old = "old,bytes\r\n";
    WriteWholeFile(name, old);
    ASSERT_EQ(::link(name.c_str(), dir.File("second name").c_str()), 0);
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
    EXPECT_EQ(ReadWholeFile(dir.File("second name")), old);
}

// Watches the folder while saving: the bytes go to another name there, which is then
// renamed onto the target; the target itself is never opened for writing.
TEST_F(SafeSave, NewBytesAreRenamedOverTheTargetFromTheSameFolder)
{
    const std::string name = dir.File("data.csv");
    WriteWholeFile(name, "old\r\n");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.Path().c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO), 0);

    SaveGridToFile(table, ',', name);

    std::vector<std::pair<std::uint32_t, std::string>> events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            events.emplace_back(event->mask, event->len > 0 ? std::string(event->name) : std::string());
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);

    std::string temporary;
    bool movedFrom = false;
    bool movedTo = false;
    for (const auto& [mask, file] : events) {
        if ((mask & IN_CREATE) != 0 && temporary.empty())
            temporary = file;
        if ((mask & IN_MODIFY) != 0) {
            EXPECT_NE(file, "data.csv") << "the target was written in place";
        }
        movedFrom = movedFrom || ((mask & IN_MOVED_FROM) != 0 && file == temporary);
        movedTo = movedTo || ((mask & IN_MOVED_TO) != 0 && file == "data.csv");
    }
    EXPECT_FALSE(temporary.empty());
    EXPECT_NE(temporary, "data.csv");
    EXPECT_TRUE(movedFrom);
    EXPECT_TRUE(movedTo);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
}

TEST_F(SafeSave, ReplacedFileKeepsItsPermissions)
{
    const std::string name = dir.File("data.csv");
    WriteWholeFile(name, "old\r\n");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    const UmaskGuard mask(022);
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ModeOf(name), 0640u);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
}

// The temporary file is made private; a new file must still get the usual permissions.
TEST_F(SafeSave, NewFileGetsTheUsualPermissions)
{
    const std::string name = dir.File("fresh.csv");
    const UmaskGuard mask(027);
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ModeOf(name), 0640u);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
}

TEST_F(SafeSave, SymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directory(dir.Path() / "links");
    fs::create_directory(dir.Path() / "real");
    const std::string target = dir.File("real/data.csv");
    WriteWholeFile(target, "old\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // A relative link in another folder, reached through a second link.
    fs::create_symlink("../real/data.csv", dir.Path() / "links" / "near.csv");
    fs::create_symlink(dir.Path() / "links" / "near.csv", dir.Path() / "far.csv");

    SaveGridToFile(table, ',', dir.File("far.csv"));

    EXPECT_TRUE(fs::is_symlink(dir.Path() / "far.csv"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "links" / "near.csv"));
    EXPECT_EQ(fs::read_symlink(dir.Path() / "links" / "near.csv"), fs::path("../real/data.csv"));
    EXPECT_EQ(ReadWholeFile(target), SmallBytes);
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(dir.Names("real"), (std::set<std::string>{"data.csv"}));
    EXPECT_EQ(dir.Names("links"), (std::set<std::string>{"near.csv"}));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"far.csv", "links", "real"}));
}

// A link to a file that does not exist yet creates that file, still behind the link.
TEST_F(SafeSave, DanglingLinkGetsItsTargetCreated)
{
    fs::create_symlink("made.csv", dir.Path() / "link.csv");
    SaveGridToFile(table, ',', dir.File("link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.csv"));
    EXPECT_EQ(ReadWholeFile(dir.File("made.csv")), SmallBytes);
}

TEST_F(SafeSave, SetUserAndGroupIdBitsAreNotPassedOn)
{
    const std::string name = dir.File("tool");
    WriteWholeFile(name, "old\r\n");
    ASSERT_EQ(::chmod(name.c_str(), 06755), 0);
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ModeOf(name), 0755u);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
}

// The temporary name does not grow with the target's: a name of NAME_MAX bytes is still saved
// through a new file, never in place.
class SafeSaveLongName : public SafeSave, public ::testing::WithParamInterface<bool> {};

TEST_P(SafeSaveLongName, GoesThroughANewFile)
{
    const std::string longName = std::string(251, 'n') + ".csv";
    ASSERT_EQ(longName.size(), 255u);
    const std::string name = dir.File(longName);
    const bool replacing = GetParam();
    std::set<std::string> names{longName};
    if (replacing) {
        WriteWholeFile(name, "old\r\n");
        ASSERT_EQ(::link(name.c_str(), dir.File("second name").c_str()), 0);
        names.insert("second name");
    }
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
    if (replacing) {
        EXPECT_EQ(ReadWholeFile(dir.File("second name")), "old\r\n");
    }
    EXPECT_EQ(dir.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(Grid, SafeSaveLongName, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ReplacingAFile" : "NewFile");
                         });

TEST_F(SafeSave, TableWithoutByteOrderMarkIsWrittenWithout)
{
    const std::string name = dir.File("data.csv");
    WriteWholeFile(name, "\xEF\xBB\xBFold\r\n");
    ASSERT_FALSE(HasByteOrderMark(table));
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ReadWholeFile(name), SmallBytes);
}

// --- failures ------------------------------------------------------------------------------

// Root ignores permission bits, so the unwritable places are ones that cannot hold a file.
TEST_F(SafeSave, MissingFolderIsACreateErrorAndMakesNothing)
{
    const std::string name = dir.File("no such folder/data.csv");
    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { SaveGridToFile(table, ',', name); }),
              "Unable to create file \"" + name + "\"");
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_EQ(TableOf(table), Small);
}

TEST_F(SafeSave, PathUnderARegularFileIsACreateErrorAndLeavesTheFile)
{
    const std::string file = dir.File("plain");
    WriteWholeFile(file, "plain bytes");
    const std::string name = file + "/data.csv";
    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { SaveGridToFile(table, ',', name); }),
              "Unable to create file \"" + name + "\"");
    EXPECT_EQ(ReadWholeFile(file), "plain bytes");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"plain"}));
}

// The temporary file is complete when the rename fails: it must still be removed.
TEST_F(SafeSave, FolderInTheWayIsACreateErrorAndLeavesNoTemporaryFile)
{
    fs::create_directory(dir.Path() / "data.csv");
    WriteWholeFile(dir.File("data.csv/inside"), "kept");
    const std::string name = dir.File("data.csv");
    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { SaveGridToFile(table, ',', name); }),
              "Unable to create file \"" + name + "\"");
    EXPECT_TRUE(fs::is_directory(name));
    EXPECT_EQ(ReadWholeFile(dir.File("data.csv/inside")), "kept");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
}

// A file its owner may not write stays as it is, although the folder would let a new file
// take its name. The owner's bits decide here (csv::TFileFaults), as they do for every user
// but root.
class SafeSaveReadOnly : public SafeSave, public ::testing::WithParamInterface<bool> {};

TEST_P(SafeSaveReadOnly, IsRefusedWithTheFileNamed)
{
    const std::string target = dir.File("data.csv");
    const std::string old = "old,bytes\r\n";
    WriteWholeFile(target, old);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    std::string name = target;
    if (GetParam()) {
        fs::create_symlink("data.csv", dir.Path() / "link.csv");
        name = dir.File("link.csv");
    }
    const auto before = dir.Names();

    std::string message;
    {
        const io::TFileFaults asOwner({.OwnerBitsOnly = true});
        message = ErrorMessage<io::EFReadOnlyError>([&] { SaveGridToFile(table, ',', name); });
    }
    EXPECT_EQ(message, "Unable to write file \"" + name + "\": it is read-only");
    EXPECT_EQ(ReadWholeFile(target), old);
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(dir.Names(), before);
    EXPECT_EQ(TableOf(table), Small);
}

INSTANTIATE_TEST_SUITE_P(Grid, SafeSaveReadOnly, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThroughALink" : "Named");
                         });

// Without the seam, the process's own rights decide, as access(2) tells: root may write the
// file, anyone else may not.
TEST_F(SafeSave, ReadOnlyFileIsWrittenExactlyWhenTheProcessMayWriteIt)
{
    const std::string name = dir.File("data.csv");
    WriteWholeFile(name, "old\r\n");
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    const bool mayWrite = ::access(name.c_str(), W_OK) == 0;
    bool refused = false;
    try {
        SaveGridToFile(table, ',', name);
    } catch (const io::EFReadOnlyError&) {
        refused = true;
    }
    EXPECT_EQ(refused, !mayWrite);
    EXPECT_EQ(ReadWholeFile(name), mayWrite ? SmallBytes : "old\r\n");
    EXPECT_EQ(ModeOf(name), 0444u);
}

struct DiskFullCase {
    const char* name;
    int rows;              // rows of 100 bytes each
    std::uint64_t fitting; // the disk is full past this many bytes of the new file
};

void PrintTo(const DiskFullCase& c, std::ostream* os) { *os << c.name; }

class SafeSaveDiskFull : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(SafeSaveDiskFull, KeepsTheOldFileAndTheTable)
{
    TempFolder dir;
    const std::string name = dir.File("data.csv");
    const std::string old = "old,file\r\nwith,two rows\r\n";
    WriteWholeFile(name, old);
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);

    TGridTable table;
    Table cells;
    for (int row = 0; row < GetParam().rows; ++row)
        cells.push_back({std::to_string(row), std::string(96, 'x')});
    Fill(table, cells, -1, true);

    std::string message;
    {
        const io::TFileFaults diskFull({.FailWritesPast = GetParam().fitting});
        message = ErrorMessage<io::EWriteError>([&] { SaveGridToFile(table, ',', name); });
    }
    EXPECT_EQ(message, "Stream write error: No space left on device (" + name + ")");
    EXPECT_EQ(ReadWholeFile(name), old);
    EXPECT_EQ(ModeOf(name), 0640u);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
    EXPECT_EQ(TableOf(table), cells);
    EXPECT_TRUE(HasByteOrderMark(table));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, SafeSaveDiskFull,
    // Small: the buffer is written out when the file is completed. Large: past the 256 KiB
    // buffer the write fails in the middle of the table.
    ::testing::Values(DiskFullCase{"NothingFits", 20, 0}, DiskFullCase{"FailsWhenCompleting", 20, 1000},
                      DiskFullCase{"FailsMidTable", 5000, 100 * 1000}),
    [](const ::testing::TestParamInfo<DiskFullCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::grid
