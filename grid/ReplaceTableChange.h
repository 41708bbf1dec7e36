#pragma once

#include "grid/TableChange.h"
#include "grid/TableContent.h"

namespace quillon::grid {

// Replaces the whole table (a new table); holds the table that is not shown.
class TReplaceTableChange final : public TTableChange {
public:
    explicit TReplaceTableChange(TTableContent content) : m_content(std::move(content)) {}

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override { Redo(table); }
    [[nodiscard]] std::size_t HeldBytes() const override;
    [[nodiscard]] bool ChangesColumns() const override { return true; }

private:
    TTableContent m_content;
};

} // namespace quillon::grid
