#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <QUndoCommand>

#include "grid/changes/ChangeStep.h"
#include "grid/model/GridTable.h"
#include "view/ViewState.h"

namespace quillon::view {

// All an undo step knows: the table's changes, the view before and after them, and what
// else the command that made them wants put back (`Hook`, called with true after an undo
// and false after a redo).
struct TUndoRecord {
    std::unique_ptr<grid::TChangeStep> Changes;
    TViewState Before;
    TViewState After;
    std::function<void(bool undone)> Hook;
    int JournalGeneration = 0; // the recovery journal's generation the step was made in
};

// How the last run of a step failed, if it did.
enum class TStepFailure {
    None,
    TableAsBefore,   // the changes failed and were reversed: the step did not happen
    TableHalfChanged, // the changes failed and could not be reversed
    AfterChanges,    // the changes were made; putting back the view or the hook failed
};

// A step on the QUndoStack. Its changes are already made when it is pushed, so the first
// redo() does nothing. Errors never reach Qt: they are kept in `error` for the history,
// with how far the step got in Failure().
class TUndoStep final : public QUndoCommand {
public:
    TUndoStep(grid::TGridTable& table, IViewStateKeeper* keeper, TUndoRecord record, std::exception_ptr& error);

    void undo() override;
    void redo() override;

    [[nodiscard]] std::size_t HeldBytes() const;
    [[nodiscard]] TStepFailure Failure() const { return m_failure; }
    // The next undo() or redo() only moves the stack's index: the table already is where it
    // would take it.
    void SkipNextRun() { m_skipNext = true; }
    // Hands the record over, to a new step that replaces this one.
    [[nodiscard]] TUndoRecord TakeRecord() { return std::move(m_record); }
    void SetHook(std::function<void(bool undone)> hook) { m_record.Hook = std::move(hook); }
    [[nodiscard]] int JournalGeneration() const { return m_record.JournalGeneration; }
    [[nodiscard]] QString Name() const { return m_record.Changes->Name(); }
    // The next undo() or redo() shows each change to `before` just before it runs.
    void VisitNextRun(grid::TChangeStep::TChangeVisitor before) { m_visitNext = std::move(before); }

private:
    void Run(bool undo);

    grid::TGridTable& m_table;
    IViewStateKeeper* m_keeper;
    TUndoRecord m_record;
    std::exception_ptr& m_error;
    TStepFailure m_failure = TStepFailure::None;
    bool m_skipNext = true;
    grid::TChangeStep::TChangeVisitor m_visitNext;
};

} // namespace quillon::view
