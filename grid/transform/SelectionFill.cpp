/*
 * Fills the shown rows of a selection, either with one given text or with the texts of its top
 * row. ShownParts turns the range into runs of neighbouring shown rows, and the fills go run by
 * run, so hidden rows between them are not touched. FillDownSize and FillPartsDown leave out the
 * top row in the same way, so they cover the same cells.
 */
#include "grid/transform/SelectionFill.h"

#include <string>

namespace quillon::grid {

std::vector<TCellRange> ShownParts(const TCellRange& range, const IShownRows& shown)
{
    std::vector<TCellRange> parts;
    if (!shown.IsFiltered()) {
        parts.push_back(range);
        return parts;
    }
    for (const int row : shown.ShownRowsIn(range.Top, range.Bottom)) {
        // Shown rows 2, 3 and 5 become two parts, 2 to 3 and 5 to 5.
        if (!parts.empty() && parts.back().Bottom + 1 == row)
            parts.back().Bottom = row;
        else
            parts.push_back({range.Left, row, range.Right, row});
    }
    return parts;
}

void FillParts(TGridTable& table, const std::vector<TCellRange>& parts, std::string_view text)
{
    for (const TCellRange& part : parts)
        table.FillRect(part, text);
}

namespace {

// The parts without their top row, whose cells are what goes down.
std::vector<TCellRange> BelowTop(std::vector<TCellRange> parts)
{
    // A first part of rows 2 to 3 shrinks to 3 to 3; one of a single row would end above its top
    // and is dropped.
    if (!parts.empty() && ++parts.front().Top > parts.front().Bottom)
        parts.erase(parts.begin());
    return parts;
}

} // namespace

TStepSize FillDownSize(const TGridTable& table, const std::vector<TCellRange>& parts)
{
    return CellsWriteSize(table, BelowTop(parts), table.RowCount());
}

void FillPartsDown(TGridTable& table, const std::vector<TCellRange>& parts)
{
    if (parts.empty())
        return;
    const int top = parts.front().Top;
    const std::vector<TCellRange> below = BelowTop(parts);
    for (int col = parts.front().Left; col <= parts.front().Right; ++col) {
        // The text is a copy of its own, so it stays the same while the fills change the table.
        const std::string text(table.Cells(col, top));
        for (const TCellRange& part : below)
            table.FillRect({col, part.Top, col, part.Bottom}, text);
    }
}

} // namespace quillon::grid
