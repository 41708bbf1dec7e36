#pragma once

#include "grid/model/TableChange.h"
#include "grid/model/TableContent.h"

namespace quillon::grid {

// Replaces the whole table (a new table); holds the table that is not shown. Its size is
// counted at each exchange, not each time the history asks: a table can have millions of rows.
class TReplaceTableChange final : public TTableChange {
public:
    explicit TReplaceTableChange(TTableContent content);

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override { Redo(table); }
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + m_heldBytes; }
    [[nodiscard]] bool ChangesColumns() const override { return true; }

private:
    TTableContent m_content;
    std::size_t m_heldBytes;
};

} // namespace quillon::grid
