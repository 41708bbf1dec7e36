#pragma once

#include <vector>

#include "grid/changes/TableChange.h"

namespace quillon::grid {

// Reorders a run of rows (a sort). Holds one integer per row: which row each place
// receives; taking it back applies the inverse order.
class TPermuteRowsChange final : public TTableChange {
public:
    TPermuteRowsChange(int first, std::vector<int> order) : m_first(first), m_order(std::move(order)) {}

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override;
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override
    {
        return sizeof(*this) + m_order.capacity() * sizeof(int);
    }

private:
    [[nodiscard]] std::vector<int> Inverse() const;

    int m_first;
    std::vector<int> m_order;
};

} // namespace quillon::grid
