#pragma once

#include <memory>
#include <vector>

#include "grid/model/TableChange.h"

namespace quillon::grid {

// Reorders a run of rows (a sort). Holds one integer per row: which row each place
// receives; taking it back puts each row back where it came from. The order is shared with
// the journal's record of it until that is written, not copied.
class TPermuteRowsChange final : public TTableChange {
public:
    TPermuteRowsChange(int first, std::vector<int> order)
        : m_first(first), m_order(std::make_shared<const std::vector<int>>(std::move(order)))
    {
    }

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override;
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override
    {
        return sizeof(*this) + m_order->capacity() * sizeof(int);
    }

private:
    [[nodiscard]] std::vector<int> Inverse() const;

    int m_first;
    std::shared_ptr<const std::vector<int>> m_order;
};

} // namespace quillon::grid
