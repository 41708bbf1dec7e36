#pragma once

#include <cstddef>
#include <exception>
#include <functional>

#include <QObject>
#include <QUndoStack>

#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStep.h"
#include "grid/model/GridTable.h"
#include "view/ViewState.h"

namespace quillon::view {

class TRecoveryJournal;
class TUndoStep;

// The table's undo history on a QUndoStack. It records every step the table finishes, puts
// back the view's current cell, selection and (for steps that change columns) the column
// widths, and tells whether the table is as last saved: its clean state. It keeps at most
// StepLimit steps and ByteLimit bytes of held data (or, for a table of more rows than that
// allows, room for one sort of every row), dropping the oldest steps first. A load replaces
// the table and clears it.
class TUndoHistory : public QObject, public grid::IChangeRecorder {
    Q_OBJECT

public:
    static constexpr int StepLimit = 100;
    static constexpr std::size_t ByteLimit = std::size_t{256} * 1024 * 1024;

    // `keeper` may be null: then only the table is put back.
    explicit TUndoHistory(grid::TGridTable& table, IViewStateKeeper* keeper = nullptr, QObject* parent = nullptr);
    ~TUndoHistory() override;

    [[nodiscard]] bool CanUndo() const { return m_stack.canUndo(); }
    [[nodiscard]] bool CanRedo() const { return m_stack.canRedo(); }
    // The names of the steps Undo and Redo would take ("Remove rows").
    [[nodiscard]] QString UndoText() const { return m_stack.undoText(); }
    [[nodiscard]] QString RedoText() const { return m_stack.redoText(); }
    [[nodiscard]] int Count() const { return m_stack.count(); }
    // Fail with the error of a change that could not be made. The history and the table stay
    // in agreement: a step that failed as a whole did not happen and the history stays where
    // it was; a step that left the table half changed clears the history (the table is then
    // no longer as saved) and fails with a text that says so.
    void Undo();
    void Redo();

    // The table is as it was when SetClean was last called (a save, a load, a new table).
    [[nodiscard]] bool IsClean() const { return m_stack.isClean(); }
    void SetClean() { m_stack.setClean(); }
    void Clear();

    // Bytes held by the steps.
    [[nodiscard]] std::size_t HeldBytes() const;
    // The most bytes the steps may hold on a table of `rowCount` rows: the byte limit, or room
    // for one sort of every row when that is more.
    [[nodiscard]] std::size_t ByteLimitFor(int rowCount) const;
    // Whether a step of `size` can be kept; one that cannot empties the whole history.
    [[nodiscard]] bool Keeps(const grid::TStepSize& size) const
    {
        return size.HeldBytes <= ByteLimitFor(size.RowCountAfter);
    }
    // For tests: a smaller byte limit.
    void SetByteLimit(std::size_t bytes) { m_byteLimit = bytes; }

    // Where undone and redone steps are written down; none: nowhere. Also set on the table.
    void SetJournal(TRecoveryJournal* journal);

    // Gives the newest step a hook that runs after it is undone (true) or redone (false).
    void AttachToNewestStep(std::function<void(bool undone)> hook);

    void StepStarting() override;
    void StepFinished(std::unique_ptr<grid::TChangeStep> step) override;
    void TableReplaced() override { Clear(); }

signals:
    // Whether Undo or Redo can run, their names, or the clean state changed.
    void Changed();
    // A step larger than the byte limit was made: it could not be kept, nor any step before
    // it, and the history is empty now.
    void ClearedForLargeStep();

private:
    [[nodiscard]] TUndoStep* StepAt(int index) const;
    void DropRedoSteps();
    void DropOldestOverByteLimit();
    void Move(bool undo);

    grid::TGridTable& m_table;
    IViewStateKeeper* m_keeper;
    QUndoStack m_stack;
    TViewState m_before;
    std::exception_ptr m_error;
    std::size_t m_byteLimit = ByteLimit;
    TRecoveryJournal* m_journal = nullptr;
};

} // namespace quillon::view
