/*
 * Cuts one column's cells into pieces and spreads them over new columns. PlanSplit cuts every
 * shown row first, then lists the writes at the positions the cells will have once the new columns
 * are in. MakeSplit therefore inserts the columns before it writes, and SplitSize measures the
 * plan while the table still has its old columns.
 */
#include "grid/transform/ColumnSplit.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <QRegularExpression>
#include <QString>

#include "grid/base/GridMessages.h"
#include "grid/search/RegexMatcher.h"
#include "grid/model/RowWalk.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

namespace {

using TPieces = std::vector<std::string>;

// Gives one piece more than there are delimiters, empty ones included: "a,,b" cut at "," gives
// "a", "" and "b". The delimiter must not be empty, as the search would then find the same place
// forever; PlanSplit refuses one beforehand.
TPieces SplitAtText(std::string_view cell, std::string_view delimiter)
{
    TPieces pieces;
    std::size_t from = 0;
    for (std::size_t at = cell.find(delimiter); at != std::string_view::npos; at = cell.find(delimiter, from)) {
        pieces.emplace_back(cell.substr(from, at - from));
        from = at + delimiter.size();
    }
    pieces.emplace_back(cell.substr(from));
    return pieces;
}

TPieces SplitAtMatches(std::string_view cell, const QRegularExpression& expression)
{
    // The single piece tells PlanSplit that there is nothing to cut, so the cell's bytes are not
    // rewritten.
    if (!text::IsValidUtf8(cell))
        return {std::string(cell)};
    const QString text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    TPieces pieces;
    for (const QString& piece : text.split(expression))
        pieces.push_back(piece.toStdString());
    return pieces;
}

} // namespace

TColumnSplit PlanSplit(const TGridTable& table, int col, const TSplitRule& rule, io::IProgress& progress,
                       const IShownRows& shown)
{
    if (col < 0 || col >= table.ColCount())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    if (rule.Delimiter.empty())
        throw EGridError(GridMessages::EmptyDelimiter);
    QRegularExpression expression;
    if (rule.Regex) {
        // The expression is checked before any row is looked at, so a bad one fails with its own
        // message.
        if (const std::string problem = RegexProblem(rule.Delimiter); !problem.empty())
            throw EGridError(problem);
        expression.setPattern(QString::fromStdString(rule.Delimiter));
    }
    TColumnSplit split{col, 0, {}};
    // Pieces by row first: the widest row tells where the pieces go only once all are known.
    std::vector<std::pair<int, TPieces>> rows;
    const int first = table.FixedRows();
    const auto total = static_cast<std::uint64_t>(std::max(table.RowCount() - first, 0));
    WalkRows(table.Rows(), static_cast<std::size_t>(first), [&](std::size_t row, const csv::TCSVRow& cells) {
        progress.AdvanceAtRow(row - static_cast<std::size_t>(first), total);
        if (!shown.IsRowShown(static_cast<int>(row)))
            return true;
        const std::string_view cell = cells.TextView(col);
        TPieces pieces = rule.Regex ? SplitAtMatches(cell, expression) : SplitAtText(cell, rule.Delimiter);
        // A cell in one piece is not recorded and gets no write. Three pieces ask for two new
        // columns, and the widest row decides for all.
        if (pieces.size() > 1) {
            split.NewColumns = std::max(split.NewColumns, static_cast<int>(pieces.size()) - 1);
            rows.emplace_back(static_cast<int>(row), std::move(pieces));
        }
        return true;
    });
    progress.Advance(total, total);
    for (const auto& [row, pieces] : rows) {
        for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
            // The first piece is written even when empty, because its cell still holds the uncut
            // text: "-b" cut at "-" must leave the column's own cell empty.
            if (piece > 0 && pieces[piece].empty())
                continue; // a new column's cell is empty already
            split.Writes.Cells.push_back({col + static_cast<int>(piece), row});
            split.Writes.Texts.AppendNewCell(pieces[piece]);
        }
    }
    // Counts the rows that were cut, not the cells written.
    split.Writes.Count = static_cast<int>(rows.size());
    split.Writes.Texts.ShrinkToFit();
    return split;
}

TStepSize SplitSize(const TGridTable& table, const TColumnSplit& split)
{
    std::vector<TCellPosition> rewritten;
    // Only the split column's positions mean the same cell before and after the insertion. The
    // others would now point at the old neighbours to the right, whose texts the split does not
    // replace.
    for (const TCellPosition& cell : split.Writes.Cells) {
        if (cell.Col == split.Col)
            rewritten.push_back(cell);
    }
    TStepSize size = CellListWriteSize(table, rewritten);
    // The new columns' cells were empty: the list's places and their ends are all they hold.
    const std::size_t others = split.Writes.Cells.size() - rewritten.size();
    size.HeldBytes += others * (sizeof(TCellPosition) + sizeof(std::uint32_t));
    return size;
}

void MakeSplit(TGridTable& table, TColumnSplit&& split)
{
    if (split.NewColumns == 0)
        return;
    // Written before the insertion, the pieces would land in the columns that now stand to the
    // right.
    table.InsertLines(TAxis::Columns, split.Col + 1, split.NewColumns);
    table.SetCellList(std::move(split.Writes.Cells), std::move(split.Writes.Texts));
}

} // namespace quillon::grid
