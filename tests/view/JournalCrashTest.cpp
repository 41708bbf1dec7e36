// The recovery journal against a real crash: a program runs a random script of commands on a
// table, loaded whole or left on disk, and is killed with SIGKILL at a random moment, often
// while its journal is being written. Each time, the journal it left must hold at least every
// record it had reported on disk, and made again on the file it must give exactly the table
// the same script had after its last kept record, the same bytes once saved.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"
#include "tests/grid/GridTestSupport.h"
#include "tests/support/JournalScript.h"
#include "view/JournalBase.h"
#include "view/JournalFile.h"
#include "view/JournalReplay.h"
#include "view/RecoveryJournal.h"
#include "view/UndoHistory.h"

extern char** environ;

namespace quillon::view {
namespace {

using grid::testing_support::ReadWholeFile;
using grid::testing_support::TableOf;
using grid::testing_support::TempFolder;
using grid::testing_support::WriteWholeFile;

constexpr int ScriptSteps = 400;
constexpr int KillsPerRun = 50;

std::string RandomFile(std::mt19937& random)
{
    static const char* const Texts[] = {"7", "12", "Oslo", "Rome", "\"a,b\"", "x", "", "-3.5", "Zürich"};
    std::string file = "name,city,amount,note\r\n";
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 4; ++col)
            file += std::string(col > 0 ? "," : "") + Texts[random() % 9];
        file += "\r\n";
    }
    return file;
}

// The child killed at a random moment; what it said on disk before it died.
struct TKilled {
    std::uint64_t LastDurable = 0;
    bool Killed = false;
};

TKilled RunAndKill(const std::string& fileName, const std::string& folder, unsigned seed, std::mt19937& random)
{
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string seedText = std::to_string(seed);
    const std::string stepsText = std::to_string(ScriptSteps);
    std::vector<char*> argv{const_cast<char*>(QUILLON_CRASH_CHILD), const_cast<char*>(fileName.c_str()),
                            const_cast<char*>(folder.c_str()), const_cast<char*>(seedText.c_str()),
                            const_cast<char*>(stepsText.c_str()), nullptr};
    pid_t child = 0;
    EXPECT_EQ(::posix_spawn(&child, QUILLON_CRASH_CHILD, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // Killed after a random number of reports, a random moment later: before the first
    // record, between groups, or in the middle of one.
    const unsigned reports = random() % 14;
    const unsigned delayUs = random() % 3000;
    std::string said;
    unsigned seen = 0;
    char buffer[4096];
    while (seen < reports && said.find("done") == std::string::npos) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, static_cast<std::size_t>(got));
        seen = static_cast<unsigned>(std::count(said.begin(), said.end(), '\n'));
    }
    ::usleep(delayUs);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);

    TKilled killed;
    killed.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    for (std::size_t at = said.find("durable "); at != std::string::npos; at = said.find("durable ", at + 1))
        killed.LastDurable = std::max<std::uint64_t>(killed.LastDurable, std::stoull(said.substr(at + 8)));
    return killed;
}

void Open(grid::TGridTable& table, const std::string& fileName, bool onDisk)
{
    const grid::TLeaveOnDisk leave(onDisk ? 0 : std::numeric_limits<std::uint64_t>::max());
    grid::OpenGridFile(table, fileName, ',', std::nullopt);
}

class KilledWhileEditing : public ::testing::TestWithParam<unsigned> {};

TEST_P(KilledWhileEditing, RecoversTheTableOfItsLastDurableRecord)
{
    std::mt19937 random(GetParam());
    int recovered = 0;
    for (int kill = 0; kill < KillsPerRun; ++kill) {
        const unsigned seed = GetParam() * 1000 + static_cast<unsigned>(kill);
        const bool onDisk = seed % 2 == 1;
        SCOPED_TRACE("seed " + std::to_string(seed) + (onDisk ? " on disk" : " loaded"));
        const TempFolder folder;
        const std::string fileName = folder.File("table.csv");
        WriteWholeFile(fileName, RandomFile(random));
        const std::string journals = folder.File("recovery");

        const TKilled killed = RunAndKill(fileName, journals, seed, random);
        ASSERT_TRUE(killed.Killed) << "the program ended before it was killed";

        std::vector<std::filesystem::path> left;
        if (std::filesystem::exists(journals))
            for (const auto& entry : std::filesystem::directory_iterator(journals))
                left.push_back(entry.path());
        ASSERT_LE(left.size(), 1u);
        std::uint64_t kept = 0;
        std::optional<JournalFile::TContents> contents;
        if (!left.empty()) {
            const int fd = ::open(left[0].c_str(), O_RDONLY | O_CLOEXEC);
            contents = JournalFile::Read(fd);
            ::close(fd);
            if (contents)
                kept = contents->Records.size() - 1;
        }
        ASSERT_GE(kept, killed.LastDurable) << "a record reported on disk was lost";

        // The table the journal makes again.
        grid::TGridTable again;
        TUndoHistory againHistory(again);
        Open(again, fileName, onDisk);
        if (contents) {
            const TReplayOutcome outcome = ReplayJournal(contents->Records, again, againHistory);
            ASSERT_EQ(outcome.Failure, "");
            ASSERT_EQ(static_cast<std::uint64_t>(outcome.Made), kept);
        }

        // The same script beside it, up to the step whose record was the last kept.
        grid::TGridTable expected;
        TUndoHistory expectedHistory(expected);
        Open(expected, fileName, onDisk);
        TRecoveryJournal counting(QString::fromStdString(folder.File("counting")));
        expectedHistory.SetJournal(&counting);
        counting.Begin(TJournalBase::OfOpenedFile(fileName, expected, ','));
        testing::TJournalScript script(seed);
        for (int step = 0; step < ScriptSteps && counting.Writer().HandedOverRecords() < kept; ++step)
            script.Step(expected, expectedHistory);
        ASSERT_EQ(counting.Writer().HandedOverRecords(), kept);
        expectedHistory.SetJournal(nullptr);

        ASSERT_EQ(TableOf(again), TableOf(expected));
        EXPECT_EQ(again.FixedRows(), expected.FixedRows());
        EXPECT_EQ(againHistory.UndoText(), expectedHistory.UndoText());
        EXPECT_EQ(againHistory.RedoText(), expectedHistory.RedoText());
        grid::SaveGridToFile(again, ',', folder.File("again.csv"));
        grid::SaveGridToFile(expected, ',', folder.File("expected.csv"));
        ASSERT_EQ(ReadWholeFile(folder.File("again.csv")), ReadWholeFile(folder.File("expected.csv")));
        recovered += kept > 0 ? 1 : 0;
    }
    // Most kills land after some records: the test is about them.
    EXPECT_GT(recovered, KillsPerRun / 2);
}

INSTANTIATE_TEST_SUITE_P(Journal, KilledWhileEditing, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
} // namespace quillon::view
