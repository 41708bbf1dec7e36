// Saving where the folder takes no new file: the file itself is rewritten in place behind a
// copy of its old bytes in the cache folder, which puts them back on any failure. The folder
// refuses the temporary file through csv::TFileFaults, since root may write any folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "CsvTestSupport.h"
#include "io/FileFaults.h"
#include "io/ReplacingFile.h"
#include "io/StreamErrors.h"

namespace quillon::csv {
namespace {

namespace fs = std::filesystem;
using testing_support::CacheHomeGuard;
using testing_support::ErrorMessage;
using testing_support::FileSizeLimit;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const std::string Name = "data.csv";

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

void Save(const std::string& name, const std::string& bytes)
{
    io::TReplacingFile file(name);
    file.Stream().WriteBuffer(bytes);
    file.Commit();
}

class InPlaceSave : public ::testing::Test {
protected:
    // The copies in the cache folder; none when the folder was never made.
    [[nodiscard]] std::set<std::string> Backups() const
    {
        return fs::exists(cache.Path() / "quillon") ? cache.Names("quillon") : std::set<std::string>{};
    }

    TempFolder files;
    TempFolder cache;
    CacheHomeGuard cacheHome{cache.Path().string()};
    const io::TFileFaults noNewFiles{{.RefuseTemporaryFiles = true}};
    const std::string target = files.File(Name);
};

// --- saving ------------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    std::string oldBytes;
    std::string newBytes;
    bool throughLink; // saved under a symbolic link to the file
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class InPlaceSaves : public InPlaceSave, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(InPlaceSaves, WriteTheNewBytesIntoTheSameFileAndLeaveNothingBehind)
{
    const SaveCase& c = GetParam();
    WriteWholeFile(target, c.oldBytes);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::set<std::string> names{Name};
    std::string saveAs = target;
    if (c.throughLink) {
        fs::create_symlink(Name, files.Path() / "link.csv");
        names.insert("link.csv");
        saveAs = files.File("link.csv");
    }
    const ino_t inode = StatOf(target).st_ino;

    Save(saveAs, c.newBytes);

    const std::string onDisk = ReadWholeFile(target);
    EXPECT_EQ(onDisk.size(), c.newBytes.size());
    EXPECT_TRUE(onDisk == c.newBytes) << "the saved bytes differ";
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(files.Names(), names);
    EXPECT_EQ(fs::is_symlink(files.Path() / "link.csv"), c.throughLink);
    EXPECT_EQ(Backups(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Csv, InPlaceSaves,
    ::testing::Values(
        // What is left of the longer old file past the new end is cut off.
        SaveCase{"ShorterThanTheOldFile", std::string(5000, 'o'), "a,b\r\n", false},
        // Past the 256 KiB buffer the bytes go to the file while writing, not at the commit.
        SaveCase{"LongerThanTheWriteBuffer", "old\r\n", std::string(600 * 1024, 'x'), false},
        SaveCase{"ThroughASymbolicLink", "old,file\r\n", "new\r\n", true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// --- refusing ----------------------------------------------------------------------------

enum class Target { File, Missing, Folder, NamedPipe };

struct RefusedCase {
    const char* name;
    Target target;
    bool cacheIsAFile; // XDG_CACHE_HOME names a regular file, so no cache folder can be made
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedInPlaceSaves : public InPlaceSave, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInPlaceSaves, AreACreateErrorAndTouchNothing)
{
    const RefusedCase& c = GetParam();
    const std::string old = "old,file\r\nwith,two rows\r\n";
    switch (c.target) {
    case Target::File:
        WriteWholeFile(target, old);
        break;
    case Target::Folder:
        ASSERT_TRUE(fs::create_directory(target));
        break;
    case Target::NamedPipe:
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        break;
    case Target::Missing:
        break;
    }
    const std::string cacheFile = cache.File("plain");
    WriteWholeFile(cacheFile, "plain bytes");
    std::optional<CacheHomeGuard> cacheHomeIsAFile;
    if (c.cacheIsAFile)
        cacheHomeIsAFile.emplace(cacheFile);
    const auto before = files.Names();

    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { Save(target, "new\r\n"); }),
              "Unable to create file \"" + target + "\"");

    EXPECT_EQ(files.Names(), before);
    if (c.target == Target::File) {
        EXPECT_EQ(ReadWholeFile(target), old);
    }
    EXPECT_EQ(ReadWholeFile(cacheFile), "plain bytes");
    EXPECT_EQ(Backups(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Csv, RefusedInPlaceSaves,
    ::testing::Values(RefusedCase{"BackupCannotBeMade", Target::File, true},
                      RefusedCase{"TargetMissing", Target::Missing, false},
                      RefusedCase{"TargetIsAFolder", Target::Folder, false},
                      // Opening it for writing must not wait for a reader.
                      RefusedCase{"TargetIsANamedPipe", Target::NamedPipe, false}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// --- failing -----------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    std::string newBytes;
    rlim_t sizeLimit; // 0 for none
    bool commit;
    const char* message; // "" when nothing is thrown; else the text before the file's name
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedInPlaceSaves : public InPlaceSave, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedInPlaceSaves, PutTheOldBytesBackAndDropTheCopy)
{
    const FailureCase& c = GetParam();
    const std::string old = std::string(1000, 'o') + "\r\n";
    WriteWholeFile(target, old);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const ino_t inode = StatOf(target).st_ino;

    std::string message;
    {
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit != 0) {
            limit.emplace(c.sizeLimit);
            ASSERT_TRUE(limit->Ok());
        }
        message = ErrorMessage<io::EStreamError>([&] {
            io::TReplacingFile file(target);
            file.Stream().WriteBuffer(c.newBytes);
            // Bytes past the write buffer reach the file itself before the failure.
            if (c.newBytes.size() > testing_support::kFileBuffer) {
                EXPECT_NE(ReadWholeFile(target).substr(0, 100), old.substr(0, 100));
            }
            if (c.commit)
                file.Commit();
        });
    }

    EXPECT_EQ(message, *c.message != '\0' ? c.message + (" (" + target + ")") : "");
    const std::string onDisk = ReadWholeFile(target);
    EXPECT_EQ(onDisk.size(), old.size());
    EXPECT_TRUE(onDisk == old) << "the old bytes were not restored";
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(files.Names(), std::set<std::string>{Name});
    EXPECT_EQ(Backups(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Csv, FailedInPlaceSaves,
    // The old file (1002 bytes) fits under each size limit; the new bytes do not.
    ::testing::Values(
        // Past the 256 KiB buffer the bytes go straight to the file and the limit stops them there.
        FailureCase{"WriteFailsMidway", std::string(600 * 1024, 'x'), 300 * 1024, true,
                    "Stream write error: File too large"},
        // Held in the buffer until the commit writes them out, up to the limit.
        FailureCase{"CommitFails", std::string(5000, 'x'), 2000, true, "Stream write error: File too large"},
        FailureCase{"DestroyedWithoutCommit", std::string(600 * 1024, 'x'), 0, false, ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// When the old bytes cannot be written back either, the copy is the only good one: it stays
// in the cache folder, private to the user.
TEST_F(InPlaceSave, RestoreThatFailsKeepsTheCopy)
{
    const std::string old = std::string(1000, 'o') + "\r\n";
    WriteWholeFile(target, old);

    std::string message;
    {
        io::TReplacingFile file(target);
        file.Stream().WriteBuffer(std::string(3000, 'x'));
        // Below the old size: the commit cannot write the new bytes, nor the old ones back.
        const FileSizeLimit limit(500);
        ASSERT_TRUE(limit.Ok());
        message = ErrorMessage<io::EStreamError>([&] { file.Commit(); });
    }

    EXPECT_EQ(message, "Stream write error: File too large (" + target + ")");
    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    const std::string copy = (cache.Path() / "quillon" / *backups.begin()).string();
    EXPECT_TRUE(ReadWholeFile(copy) == old) << "the kept copy differs from the old file";
    EXPECT_EQ(StatOf(copy).st_mode & 07777, 0600u);
    EXPECT_EQ(StatOf((cache.Path() / "quillon").string()).st_mode & 07777, 0700u);
    EXPECT_EQ(files.Names(), std::set<std::string>{Name});
}

} // namespace
} // namespace quillon::csv
