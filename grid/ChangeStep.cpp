/*
 * Treats a list of changes as one undo step, forwarding each call to its members.
 */
#include "grid/ChangeStep.h"

#include <algorithm>

namespace quillon::grid {

std::size_t TChangeStep::HeldBytes() const
{
    // Capacity, not size, since spare slots hold memory too.
    std::size_t bytes = sizeof(*this) + m_changes.capacity() * sizeof(m_changes[0]);
    for (const auto& change : m_changes)
        bytes += change->HeldBytes();
    return bytes;
}

bool TChangeStep::ChangesColumns() const
{
    return std::any_of(m_changes.begin(), m_changes.end(), [](const auto& change) { return change->ChangesColumns(); });
}

void TChangeStep::Undo(TGridTable& table)
{
    // Last change first, so each one meets the table as it left it.
    for (auto change = m_changes.rbegin(); change != m_changes.rend(); ++change)
        (*change)->Undo(table);
}

void TChangeStep::Redo(TGridTable& table)
{
    for (const auto& change : m_changes)
        change->Redo(table);
}

} // namespace quillon::grid
