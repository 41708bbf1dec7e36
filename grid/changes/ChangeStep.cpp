/*
 * Runs a step's changes as a unit, newest first for Undo and oldest first for Redo, through one
 * helper that reverses the finished ones when a change fails.
 */
#include "grid/changes/ChangeStep.h"

#include <algorithm>

namespace quillon::grid {

std::size_t TChangeStep::HeldBytes() const
{
    std::size_t bytes = sizeof(*this) + m_changes.capacity() * sizeof(m_changes[0]);
    for (const auto& change : m_changes)
        bytes += change->HeldBytes();
    return bytes;
}

bool TChangeStep::ChangesColumns() const
{
    return std::any_of(m_changes.begin(), m_changes.end(), [](const auto& change) { return change->ChangesColumns(); });
}

namespace {

// Runs `forward` on the changes in order; when one fails, runs `back` on those done, newest
// first, and passes the failure on.
template <typename Changes, typename Forward, typename Back>
void AllOrNothing(Changes first, Changes last, Forward forward, Back back)
{
    // Marks the first change not completed. If the third of three fails, `next` rests on it and
    // the reversal steps back over the second, then the first. The failed change itself is not
    // reversed, so it must leave the table as it found it.
    Changes next = first;
    try {
        for (; next != last; ++next)
            forward(**next);
    } catch (const std::exception& error) {
        try {
            while (next != first)
                back(**--next);
        } catch (...) {
            throw ETableHalfChanged(error.what());
        }
        throw;
    }
}

} // namespace

void TChangeStep::Undo(TGridTable& table, const TChangeVisitor& before)
{
    AllOrNothing(
        m_changes.rbegin(), m_changes.rend(),
        [&](TTableChange& change) {
            // Calling an empty std::function throws, hence the test. The visitor runs inside the
            // guarded pass, so its own failure also reverses the changes already done.
            if (before)
                before(change, true);
            change.Undo(table);
        },
        [&](TTableChange& change) { change.Redo(table); });
}

void TChangeStep::Redo(TGridTable& table, const TChangeVisitor& before)
{
    AllOrNothing(
        m_changes.begin(), m_changes.end(),
        [&](TTableChange& change) {
            if (before)
                before(change, false);
            change.Redo(table);
        },
        [&](TTableChange& change) { change.Undo(table); });
}

} // namespace quillon::grid
