// The program the crash tests kill: opens a file (left on disk for an odd seed), runs a
// random script of commands on it with the recovery journal writing, and tells on its
// standard output, as "durable N", each time the journal's records reach the disk; once the
// script is done it says "done" and waits to be killed, as an editor left open does.
//   quillon_journal_crash_child FILE JOURNAL_FOLDER SEED STEPS

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <unistd.h>

#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"
#include "tests/support/JournalScript.h"
#include "view/RecoveryJournal.h"
#include "view/UndoHistory.h"

int main(int argc, char** argv)
{
    using namespace quillon;
    if (argc != 5)
        return 2;
    const std::string fileName = argv[1];
    const auto seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    const int steps = std::atoi(argv[4]);

    grid::TGridTable table;
    view::TUndoHistory history(table);
    {
        const grid::TLeaveOnDisk leave(seed % 2 == 1 ? 0 : std::numeric_limits<std::uint64_t>::max());
        grid::OpenGridFile(table, fileName, ',', std::nullopt);
    }
    history.SetClean();
    view::TRecoveryJournal journal(QString::fromLocal8Bit(argv[2]));
    journal.Writer().SetOnDurable([](std::uint64_t durable) {
        char line[32];
        const int size = std::snprintf(line, sizeof line, "durable %llu\n", static_cast<unsigned long long>(durable));
        (void)!::write(STDOUT_FILENO, line, static_cast<std::size_t>(size));
    });
    history.SetJournal(&journal);
    journal.Begin(view::TJournalBase::OfOpenedFile(fileName, table, ','));

    testing::TJournalScript script(seed);
    for (int step = 0; step < steps; ++step) {
        script.Step(table, history);
        // Now and then the user pauses, and the journal catches up.
        if (step % 16 == 15)
            ::usleep(200);
    }
    (void)!::write(STDOUT_FILENO, "done\n", 5);
    for (;;)
        ::pause();
}
