#pragma once

#include "grid/model/Axis.h"
#include "grid/model/TableChange.h"

namespace quillon::grid {

// Moves a span of lines so that its first line lands at `to`; taken back by the move from
// `to` to where the span was.
class TMoveLinesChange final : public TTableChange {
public:
    TMoveLinesChange(TAxis axis, int first, int count, int to) : m_axis(axis), m_first(first), m_count(count), m_to(to) {}

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override;
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
    [[nodiscard]] bool ChangesColumns() const override { return m_axis == TAxis::Columns; }

private:
    void Shift(TGridTable& table, int first, int to);

    TAxis m_axis;
    int m_first;
    int m_count;
    int m_to;
};

} // namespace quillon::grid
