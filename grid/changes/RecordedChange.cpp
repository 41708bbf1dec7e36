/*
 * Turns a change into a record, and a record back into the same change on a table. The code at the
 * front of the record picks the case, which reads its fields in the order they were written and
 * hands them to one table operation, so a replayed change passes the same checks as a new one.
 */
#include "grid/changes/RecordedChange.h"

#include <vector>

#include "grid/changes/ChangeCode.h"
#include "grid/model/TableChange.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

namespace {

TAxis GetAxis(TRecordReader& in)
{
    const auto axis = in.Get<TAxis>();
    // An enum read from bytes can hold a value that names neither axis, and code such as
    // TMoveLinesChange::Shift would take it for columns.
    if (axis != TAxis::Rows && axis != TAxis::Columns)
        TRecordReader::Malformed();
    return axis;
}

std::vector<std::string> TextsOf(const csv::TCSVRow& row)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(row.Width()));
    for (int i = 0; i < row.Width(); ++i)
        texts.emplace_back(row.TextView(i));
    return texts;
}

} // namespace

TChangeRecord RecordOf(const TTableChange& change, bool undo)
{
    TChangeRecord record;
    TRecordWriter out(record);
    // Encode may have written part of the record before it gives up, so the record is emptied:
    // callers tell failure by that.
    if (!change.Encode(out, undo))
        record = {};
    return record;
}

void MakeRecordedChange(TGridTable& table, std::string_view record)
{
    TRecordReader in(record);
    switch (in.Get<TChangeCode>()) {
    case TChangeCode::CellsInRect: {
        // The range is read in a statement of its own. C++ leaves the order in which call
        // arguments are evaluated open, so two reads in one call could take the fields the wrong
        // way round; the cases below keep to one read per call too.
        const TCellRange range = in.GetRange();
        table.SetRectTexts(range, TextsOf(in.GetRow()));
        break;
    }
    case TChangeCode::FillRect: {
        const TCellRange range = in.GetRange();
        table.FillRect(range, in.GetText());
        break;
    }
    case TChangeCode::CellList: {
        std::vector<TCellPosition> cells(in.GetCount(2 * sizeof(std::int32_t)));
        for (TCellPosition& cell : cells) {
            cell.Col = in.Get<std::int32_t>();
            cell.Row = in.Get<std::int32_t>();
        }
        table.SetCellList(std::move(cells), in.GetRow());
        break;
    }
    case TChangeCode::EmptyLines: {
        const TAxis axis = GetAxis(in);
        const auto index = in.Get<std::int32_t>();
        table.InsertLines(axis, index, in.Get<std::int32_t>());
        break;
    }
    case TChangeCode::RowsOf: {
        const auto index = in.Get<std::int32_t>();
        std::vector<csv::TCSVRow> rows(in.GetCount(sizeof(std::int32_t)));
        for (csv::TCSVRow& row : rows)
            row = in.GetRow();
        table.InsertRowsOf(index, std::move(rows));
        break;
    }
    case TChangeCode::ColumnsOf: {
        const auto index = in.Get<std::int32_t>();
        const auto count = in.Get<std::int32_t>();
        table.InsertColumnsOf(index, count, in.GetRow());
        break;
    }
    case TChangeCode::RemoveLines: {
        const TAxis axis = GetAxis(in);
        const auto first = in.Get<std::int32_t>();
        table.DeleteLines(axis, first, in.Get<std::int32_t>());
        break;
    }
    case TChangeCode::MoveLines: {
        const TAxis axis = GetAxis(in);
        const auto first = in.Get<std::int32_t>();
        const auto count = in.Get<std::int32_t>();
        table.MoveLines(axis, first, count, in.Get<std::int32_t>());
        break;
    }
    case TChangeCode::PermuteRows: {
        const auto first = in.Get<std::int32_t>();
        std::vector<int> order(in.GetCount(sizeof(int)));
        const std::string_view bytes = in.Take(order.size() * sizeof(int));
        // The bytes are copied because their place in the record need not be aligned for int.
        std::memcpy(order.data(), bytes.data(), bytes.size());
        table.PermuteRows(first, std::move(order));
        break;
    }
    case TChangeCode::ReplaceTable: {
        TTableContent content;
        content.ColCount = in.Get<std::int32_t>();
        if (content.ColCount < 0)
            TRecordReader::Malformed();
        content.Format = in.GetFormat();
        csv::TRowList rows(in.GetCount(sizeof(std::int32_t)));
        for (csv::TCSVRow& row : rows) {
            row = in.GetRow();
            // A row may be narrower than the table but not wider: with 3 columns, 2 cells pass and
            // 4 are refused. The table is replaced after the last row has been read.
            if (row.Width() > content.ColCount)
                TRecordReader::Malformed();
        }
        content.Rows = std::move(rows);
        table.ReplaceTable(std::move(content));
        break;
    }
    case TChangeCode::DuplicateLine: {
        const TAxis axis = GetAxis(in);
        // The record names the line and not its texts, so the copy is right only if the table is
        // as it was when the record was written.
        const auto source = in.Get<std::int32_t>();
        table.DuplicateLine(axis, source, in.Get<std::int32_t>());
        break;
    }
    default:
        TRecordReader::Malformed();
    }
    if (!in.AtEnd())
        TRecordReader::Malformed();
}

} // namespace quillon::grid
