/*
 * Runs a step's table changes in either direction, then restores the view and calls the hook. Run
 * stores exceptions in the m_error shared with TUndoHistory. Move there reads it with Failure()
 * once the stack call returns.
 */
#include "view/UndoStep.h"

#include <utility>

namespace quillon::view {

TUndoStep::TUndoStep(grid::TGridTable& table, IViewStateKeeper* keeper, TUndoRecord record, std::exception_ptr& error)
    : m_table(table), m_keeper(keeper), m_record(std::move(record)), m_error(error)
{
    setText(m_record.Changes->Name());
}

void TUndoStep::undo()
{
    Run(true);
}

void TUndoStep::redo()
{
    Run(false);
}

void TUndoStep::Run(bool undo)
{
    m_failure = TStepFailure::None;
    // Taken before the skip test, so even a skipped run uses the visitor up.
    const grid::TChangeStep::TChangeVisitor visit = std::exchange(m_visitNext, {});
    if (std::exchange(m_skipNext, false))
        return;
    try {
        if (undo)
            m_record.Changes->Undo(m_table, visit);
        else
            m_record.Changes->Redo(m_table, visit);
    } catch (const grid::ETableHalfChanged&) {
        m_failure = TStepFailure::TableHalfChanged;
        m_error = std::current_exception();
        return;
    } catch (...) {
        m_failure = TStepFailure::TableAsBefore;
        m_error = std::current_exception();
        return;
    }
    // The table's changes stand from here on, so a failure must not read as TableAsBefore, or Move
    // would turn the index back.
    try {
        if (m_keeper != nullptr)
            m_keeper->RestoreViewState(undo ? m_record.Before : m_record.After);
        if (m_record.Hook)
            m_record.Hook(undo);
    } catch (...) {
        m_failure = TStepFailure::AfterChanges;
        m_error = std::current_exception();
    }
}

std::size_t TUndoStep::HeldBytes() const
{
    // Capacity rather than size, so spare room in the vectors counts too.
    return sizeof(*this) + m_record.Changes->HeldBytes()
        + (m_record.Before.Widths.capacity() + m_record.After.Widths.capacity()) * sizeof(int);
}

} // namespace quillon::view
