#include "view/UndoHistory.h"

#include <algorithm>
#include <vector>

#include <QSignalBlocker>

#include "grid/base/GridMessages.h"
#include "view/RecoveryJournal.h"
#include "view/UndoStep.h"

namespace quillon::view {

TUndoHistory::TUndoHistory(grid::TGridTable& table, IViewStateKeeper* keeper, QObject* parent)
    : QObject(parent), m_table(table), m_keeper(keeper)
{
    m_stack.setUndoLimit(StepLimit);
    for (const auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged, &QUndoStack::cleanChanged})
        connect(&m_stack, signal, this, &TUndoHistory::Changed);
    connect(&m_stack, &QUndoStack::undoTextChanged, this, &TUndoHistory::Changed);
    connect(&m_stack, &QUndoStack::redoTextChanged, this, &TUndoHistory::Changed);
    m_table.SetRecorder(this);
}

TUndoHistory::~TUndoHistory()
{
    // Whoever listens may be half gone by now.
    m_stack.blockSignals(true);
    m_table.SetRecorder(nullptr);
    if (m_journal != nullptr)
        m_table.SetJournal(nullptr);
}

void TUndoHistory::SetJournal(TRecoveryJournal* journal)
{
    m_journal = journal;
    m_table.SetJournal(journal);
    if (journal != nullptr)
        journal->SetCleanQuery([this] { return IsClean(); });
}

TUndoStep* TUndoHistory::StepAt(int index) const
{
    // Every command on the stack is one of ours.
    return const_cast<TUndoStep*>(static_cast<const TUndoStep*>(m_stack.command(index)));
}

void TUndoHistory::Undo()
{
    Move(true);
}

void TUndoHistory::Redo()
{
    Move(false);
}

void TUndoHistory::Move(bool undo)
{
    const int index = m_stack.index();
    if (undo ? !m_stack.canUndo() : !m_stack.canRedo())
        return;
    TUndoStep* moving = StepAt(undo ? index - 1 : index);
    // A step of this journal is marked as undone or redone; one from before the journal
    // began (before the last save) has its changes written down as they run.
    const bool journalling = m_journal != nullptr && m_journal->Recording();
    const bool older = journalling && moving->JournalGeneration() != m_journal->Generation();
    if (older) {
        m_journal->OlderStepBegun(moving->Name());
        moving->VisitNextRun([this](const grid::TTableChange& change, bool undone) { m_journal->ChangeAboutToRun(change, undone); });
    }
    if (undo)
        m_stack.undo();
    else
        m_stack.redo();
    if (journalling) {
        const bool happened = !m_error || moving->Failure() == TStepFailure::AfterChanges;
        if (older && happened)
            m_journal->StepEnded();
        else if (older)
            m_journal->StepDropped();
        else if (happened)
            m_journal->Moved(undo, IsClean());
    }
    if (!m_error)
        return;
    const std::exception_ptr error = std::exchange(m_error, nullptr);
    TUndoStep* step = StepAt(undo ? index - 1 : index);
    if (step->Failure() == TStepFailure::TableAsBefore) {
        // QUndoStack has moved its index all the same: back, without running the step.
        step->SkipNextRun();
        if (undo)
            m_stack.redo();
        else
            m_stack.undo();
    } else if (step->Failure() == TStepFailure::TableHalfChanged) {
        // No recorded step fits the table now, and it is not as saved.
        m_stack.clear();
        m_stack.resetClean();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            throw grid::EGridError(grid::GridMessages::HistoryCleared(failure.what()));
        }
    }
    std::rethrow_exception(error);
}

void TUndoHistory::Clear()
{
    m_stack.clear();
}

std::size_t TUndoHistory::HeldBytes() const
{
    std::size_t bytes = 0;
    for (int i = 0; i < m_stack.count(); ++i)
        bytes += StepAt(i)->HeldBytes();
    return bytes;
}

std::size_t TUndoHistory::ByteLimitFor(int rowCount) const
{
    // Whatever the limit, a sort of every row of the table can be taken back: its order is
    // 4 bytes a row, less than the table's own rows take even when they are left in their file.
    const std::size_t sortBytes = static_cast<std::size_t>(std::max(rowCount, 0)) * sizeof(int);
    return std::max(m_byteLimit, sortBytes + sortBytes / 4);
}

void TUndoHistory::AttachToNewestStep(std::function<void(bool undone)> hook)
{
    if (m_stack.index() > 0)
        StepAt(m_stack.index() - 1)->SetHook(std::move(hook));
}

void TUndoHistory::StepStarting()
{
    m_before = m_keeper != nullptr ? m_keeper->CaptureViewState() : TViewState{};
    DropRedoSteps();
}

void TUndoHistory::DropRedoSteps()
{
    // The steps that could be redone no longer fit once the table changes: they go before the
    // new step's changes run, not when it is pushed, so that what they hold (a sort's order,
    // 400 MB at 100,000,000 rows) is free for it. An obsolete command pushed drops them and
    // is not kept itself.
    if (!m_stack.canRedo())
        return;
    auto* dropper = new QUndoCommand;
    dropper->setObsolete(true);
    m_stack.push(dropper);
}

void TUndoHistory::StepFinished(std::unique_ptr<grid::TChangeStep> step)
{
    if (!step || step->IsEmpty())
        return;
    try {
        TViewState after = m_keeper != nullptr ? m_keeper->CaptureViewState() : TViewState{};
        if (!step->ChangesColumns()) {
            m_before.Widths = {};
            after.Widths = {};
        }
        const int generation = m_journal != nullptr ? m_journal->Generation() : 0;
        m_stack.push(new TUndoStep(m_table, m_keeper, {std::move(step), std::move(m_before), std::move(after), {}, generation},
                                   m_error));
        DropOldestOverByteLimit();
    } catch (...) {
        // The table has changed and the step cannot be kept: no older step fits the table now,
        // and the table is no longer as saved.
        m_stack.clear();
        m_stack.resetClean();
    }
}

void TUndoHistory::DropOldestOverByteLimit()
{
    const int count = m_stack.count();
    std::vector<std::size_t> sizes(static_cast<std::size_t>(count));
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += sizes[static_cast<std::size_t>(i)] = StepAt(i)->HeldBytes();
    const std::size_t limit = ByteLimitFor(m_table.RowCount());
    int dropped = 0;
    while (dropped < count && total > limit)
        total -= sizes[static_cast<std::size_t>(dropped++)];
    if (dropped == 0)
        return;

    // QUndoStack drops old commands only by count, so the stack is built anew from the
    // steps that stay. This runs right after a push: every step is on the undo side.
    const int clean = m_stack.cleanIndex();
    std::vector<TUndoRecord> kept;
    for (int i = dropped; i < count; ++i)
        kept.push_back(StepAt(i)->TakeRecord());
    {
        const QSignalBlocker blocker(&m_stack);
        m_stack.clear();
        bool cleanKept = false;
        for (std::size_t k = 0; k <= kept.size(); ++k) {
            if (clean == dropped + static_cast<int>(k)) {
                m_stack.setClean();
                cleanKept = true;
            }
            if (k < kept.size())
                m_stack.push(new TUndoStep(m_table, m_keeper, std::move(kept[k]), m_error));
        }
        if (!cleanKept)
            m_stack.resetClean();
    }
    emit Changed();
    if (dropped == count)
        emit ClearedForLargeStep();
}

} // namespace quillon::view
