/*
 * Runs a journal's records in order against a table that already holds the base. ReplayJournal
 * hands each one to MakeRecord, which makes a step's changes through MakeStep, calls the history
 * for an undo or redo, or sets the header row. An exception from any of them becomes the outcome's
 * failure text and ends the run, since later records build on the earlier ones.
 */
#include "view/JournalReplay.h"

#include "grid/changes/ChangeStepScope.h"
#include "grid/changes/RecordedChange.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"
#include "view/UndoHistory.h"

namespace quillon::view {

namespace {

using JournalFile::TRecordKind;

// Puts the history back as the recorder when the step is done, however it ends.
class TRecorderAway {
public:
    TRecorderAway(grid::TGridTable& table, TUndoHistory& history) : m_table(table), m_history(history)
    {
        // With no recorder set, the table's changes do not reach the history until the destructor
        // sets it again.
        m_table.SetRecorder(nullptr);
    }
    ~TRecorderAway() { m_table.SetRecorder(&m_history); }
    TRecorderAway(const TRecorderAway&) = delete;
    TRecorderAway& operator=(const TRecorderAway&) = delete;

private:
    grid::TGridTable& m_table;
    TUndoHistory& m_history;
};

void MakeStep(std::string_view data, grid::TGridTable& table, TUndoHistory& history)
{
    grid::TRecordReader in(data);
    const QString name = QString::fromStdString(std::string(in.GetText()));
    const bool older = in.Get<std::uint8_t>() != 0;
    // The views point into the record's payload, which has to outlive the step. All are read
    // before the step opens, so an empty one throws while the table is still untouched.
    std::vector<std::string_view> changes(in.GetCount(sizeof(std::uint64_t)));
    for (std::string_view& change : changes) {
        change = in.GetText();
        if (change.empty())
            throw grid::EGridError(grid::GridMessages::JournalChangeNotKept);
    }
    // A step from before the journal began is not on the history now: its undoing or
    // redoing is made as changes alone.
    std::optional<TRecorderAway> away;
    // Declared before the step scope and so destroyed after it: the step also closes with the
    // history away, even when a change throws.
    if (older)
        away.emplace(table, history);
    const grid::TChangeStepScope step(table, name);
    for (const std::string_view change : changes)
        grid::MakeRecordedChange(table, change);
}

void MakeRecord(const JournalFile::TRecord& record, grid::TGridTable& table, TUndoHistory& history)
{
    switch (record.Kind) {
    case TRecordKind::Step:
        MakeStep(record.Data(), table, history);
        break;
    case TRecordKind::Undo:
    case TRecordKind::Redo: {
        const bool undo = record.Kind == TRecordKind::Undo;
        // Checked first, so that a mark with no step to act on is reported instead of being
        // counted as made.
        if (undo ? !history.CanUndo() : !history.CanRedo())
            throw grid::EGridError(grid::GridMessages::JournalStepMissing);
        if (undo)
            history.Undo();
        else
            history.Redo();
        break;
    }
    // The data is a single byte, nonzero when row 0 is the header.
    case TRecordKind::HeaderRow:
        if (record.Data().size() != 1)
            grid::TRecordReader::Malformed();
        table.SetFixedRows(record.Data()[0] != 0 ? 1 : 0);
        break;
    case TRecordKind::Base:
        grid::TRecordReader::Malformed();
    }
}

} // namespace

TReplayOutcome ReplayJournal(const std::vector<JournalFile::TRecord>& records, grid::TGridTable& table,
                             TUndoHistory& history)
{
    TReplayOutcome outcome;
    // The base at index 0 is not replayed. With four records Total is 3; if the one at index 2
    // throws, Made stays 1 and Failure is set.
    outcome.Total = records.empty() ? 0 : static_cast<int>(records.size()) - 1;
    for (std::size_t i = 1; i < records.size(); ++i) {
        try {
            MakeRecord(records[i], table, history);
        } catch (const std::exception& failure) {
            outcome.Failure = failure.what();
            return outcome;
        }
        ++outcome.Made;
    }
    return outcome;
}

} // namespace quillon::view
