#pragma once

#include <string>
#include <vector>

#include "view/JournalFile.h"

namespace quillon::grid {
class TGridTable;
}

namespace quillon::view {

class TUndoHistory;

struct TReplayOutcome {
    int Made = 0;        // records made again
    int Total = 0;       // records after the base
    std::string Failure; // why the rest could not be made, empty when all were
};

// Makes a journal's records again on a table that holds the journal's base, its steps on
// `history` as they were (an undo in the journal undoes the step there). Stops at the first
// record that cannot be made, leaving what was made before it.
TReplayOutcome ReplayJournal(const std::vector<JournalFile::TRecord>& records, grid::TGridTable& table,
                             TUndoHistory& history);

} // namespace quillon::view
