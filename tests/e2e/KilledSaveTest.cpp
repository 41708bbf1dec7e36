// A run of the real binary killed (SIGKILL) while it writes a large file over an old one: the
// old file is left as it was, and nothing beside it. The kill lands mid-write for certain: the
// run is stopped once /proc shows its new file open in the target's folder and growing, and is
// killed only after /proc shows that file still open and not yet complete.
// Where the folder takes no nameless file (forced by QUILLON_NO_NAMELESS_FILES), the kill
// leaves the named file, and the next run that saves into the folder removes it.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/QuillonProcess.h"
#include "tests/support/TestFiles.h"

namespace quillon::e2e {
namespace {

namespace fs = std::filesystem;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

// 64 MiB of rows: the writing of the new file takes many blocks of 256 KiB.
std::string LargeTable()
{
    const std::string row = "12345,some text in a cell,\"quoted, with a comma\",3.25,more\r\n";
    std::string bytes;
    bytes.reserve(64 << 20);
    while (bytes.size() + row.size() <= (64 << 20))
        bytes += row;
    return bytes;
}

struct TNewFile {
    std::string Link; // what /proc/PID/fd/N names
    std::uint64_t Size = 0;
};

// The file the run `pid` has open in `folder` for writing its new file: nameless
// ("<folder>/#<inode> (deleted)"), or named as a save names it where there are no nameless files.
std::optional<TNewFile> NewFileOf(pid_t pid, const std::string& folder, bool nameless)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fds, error)) {
        std::error_code linkError;
        const std::string link = fs::read_symlink(entry.path(), linkError).string();
        const bool match = nameless ? link.starts_with(folder + "/#") && link.ends_with(" (deleted)")
                                    : link.starts_with(folder + "/.quillon-");
        struct stat status {};
        if (!linkError && match && ::stat(entry.path().c_str(), &status) == 0)
            return TNewFile{link, static_cast<std::uint64_t>(status.st_size)};
    }
    return std::nullopt;
}

pid_t StartConvert(const std::string& in, const std::string& out, bool nameless)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment;
    if (!nameless)
        environment.emplace_back("QUILLON_NO_NAMELESS_FILES=1");
    const pid_t pid = StartQuillon({"--convert", in, out}, actions, environment);
    posix_spawn_file_actions_destroy(&actions);
    // The run gives way to this test on a busy machine, so that the test sees it mid-write.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
    return pid;
}

// Waits for `pid` to end; its wait status.
int Reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class KilledSave : public ::testing::TestWithParam<bool> {};

TEST_P(KilledSave, LeavesTheOldFileAsItWasAndNothingBesideIt)
{
    const bool nameless = GetParam();
    TempFolder dir;
    fs::create_directory(dir.Path() / "in");
    fs::create_directory(dir.Path() / "out");
    const std::string in = dir.File("in/big.csv");
    const std::string table = LargeTable();
    WriteWholeFile(in, table);
    const std::string outFolder = dir.File("out");
    const std::string out = outFolder + "/table.csv";
    const std::string old = "the old file\r\n";
    WriteWholeFile(out, old);

    const pid_t pid = StartConvert(in, out, nameless);
    // Polled, not timed: the run's new file is open and holds some of its bytes.
    std::optional<TNewFile> seen;
    for (;;) {
        seen = NewFileOf(pid, outFolder, nameless);
        if (seen && seen->Size > 0)
            break;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            FAIL() << "the run ended before its new file was seen";
    }
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    int stopped = 0;
    ASSERT_EQ(::waitpid(pid, &stopped, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(stopped));
    const std::optional<TNewFile> atKill = NewFileOf(pid, outFolder, nameless);
    ASSERT_TRUE(atKill) << "the new file was no longer open: the kill would not land mid-write";
    EXPECT_LT(atKill->Size, table.size());
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    const int status = Reap(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(ReadWholeFile(out), old);
    if (nameless) {
        EXPECT_EQ(dir.Names("out"), (std::set<std::string>{"table.csv"}));
        return;
    }
    // Named from the start, the killed run's file stays until the next save into the folder.
    const std::string left = fs::path(atKill->Link).filename().string();
    EXPECT_EQ(dir.Names("out"), (std::set<std::string>{"table.csv", left}));
    WriteWholeFile(dir.File("in/small.csv"), "a,b\r\n");
    const pid_t next = StartConvert(dir.File("in/small.csv"), outFolder + "/other.csv", false);
    const int nextStatus = Reap(next);
    ASSERT_TRUE(WIFEXITED(nextStatus) && WEXITSTATUS(nextStatus) == 0);
    EXPECT_EQ(dir.Names("out"), (std::set<std::string>{"table.csv", "other.csv"}));
    EXPECT_EQ(ReadWholeFile(out), old);
    EXPECT_EQ(ReadWholeFile(outFolder + "/other.csv"), "a,b\r\n");
}

INSTANTIATE_TEST_SUITE_P(E2e, KilledSave, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "NamelessNewFile" : "NamedNewFile");
});

} // namespace
} // namespace quillon::e2e
