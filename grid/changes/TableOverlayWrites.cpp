// Writes to a table left in its file: the cells of rows read from the file go into column
// overlays, so that a column cleared, filled or replaced copies none of its rows into memory.
#include <map>
#include <utility>

#include "grid/ondisk/FileRowIndex.h"
#include "grid/changes/ColumnOverlayChange.h"
#include "grid/files/MemoryEstimate.h"
#include "grid/model/GridTable.h"
#include "grid/base/GridMessages.h"

namespace quillon::grid {

namespace {

using TRun = TColumnOverlay::TRun;

// A text held in a packed row keeps its bytes and the end offset that packs it.
constexpr std::size_t CellEndBytes = sizeof(std::uint32_t);
// While a patch is made and exchanged, its runs are there about five times over: as built,
// in the overlay's new list (with room for the runs it cuts in two), in what it gives back
// and in the copy the exchange works on.
constexpr std::size_t RunCopies = 5;

// Whether the file rows among the table's rows first .. first + count - 1 come in the file's
// order (an unsorted table's).
bool PlacesInOrder(const TRowStore& rows, std::size_t first, std::size_t count)
{
    bool inOrder = true;
    bool any = false;
    std::uint32_t last = 0;
    rows.VisitPlaces(
        first, count,
        [&](std::size_t, std::uint32_t place) {
            inOrder = inOrder && (!any || place > last);
            any = true;
            last = place;
        },
        [](std::size_t) {});
    return inOrder;
}

// Calls take(first, count) for each run of file rows among the table's rows first ..
// first + count - 1, in the file's order. Out of order (a sorted table), the rows are marked
// a bit a file row first: 12.5 MB for 100,000,000 rows where a run a row would take 1.2 GB.
template <typename Take>
void ForEachFileRun(const TRowStore& rows, std::size_t first, std::size_t count, Take take)
{
    std::vector<bool> marks;
    std::uint64_t runFirst = 0;
    std::uint64_t runEnd = 0;
    const bool inOrder = PlacesInOrder(rows, first, count);
    if (!inOrder)
        marks.resize(static_cast<std::size_t>(rows.File()->RowCount()));
    rows.VisitPlaces(
        first, count,
        [&](std::size_t, std::uint32_t place) {
            if (!inOrder) {
                marks[place] = true;
            } else if (place == runEnd && runEnd > runFirst) {
                ++runEnd;
            } else {
                if (runEnd > runFirst)
                    take(runFirst, runEnd - runFirst);
                runFirst = place;
                runEnd = std::uint64_t(place) + 1;
            }
        },
        [](std::size_t) {});
    for (std::size_t row = 0; row < marks.size();) {
        if (!marks[row]) {
            ++row;
            continue;
        }
        std::size_t end = row + 1;
        while (end < marks.size() && marks[end])
            ++end;
        take(row, end - row);
        row = end;
    }
    if (runEnd > runFirst)
        take(runFirst, runEnd - runFirst);
}

} // namespace

TGridTable::TOverlayWriteSize TGridTable::OverlayWriteSize(const TCellRange& range, std::size_t textBytes,
                                                           bool oneText) const
{
    const TRowStore& rows = m_content.Rows;
    const int width = range.Right - range.Left + 1;
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(range.Bottom - range.Top + 1);
    std::size_t fileRows = 0;
    std::size_t breaks = 0;
    bool inOrder = true;
    std::uint32_t last = 0;
    const std::size_t heldCell = CellEndBytes + sizeof(TCellPosition);
    std::size_t heldBytes = 0;
    const auto top = static_cast<std::size_t>(range.Top);
    const std::size_t end = std::min(static_cast<std::size_t>(range.Bottom) + 1, rows.size());
    rows.VisitPlaces(
        top, end > top ? end - top : 0,
        [&](std::size_t, std::uint32_t place) {
            if (fileRows == 0 || place != last + 1)
                ++breaks;
            inOrder = inOrder && (fileRows == 0 || place > last);
            last = place;
            ++fileRows;
        },
        [&](std::size_t row) { heldBytes += rows[row].SpanBytes(range.Left, width) + static_cast<std::size_t>(width) * heldCell; });
    // Rows past the end come as new rows, held in memory.
    if (static_cast<std::size_t>(range.Bottom) + 1 > std::max(end, top))
        heldBytes += (static_cast<std::size_t>(range.Bottom) + 1 - std::max(end, top)) * static_cast<std::size_t>(width) * heldCell;
    // The record that makes the change again: the range and the one text (a fill), or every
    // cell's text.
    const std::size_t record = 1 + 4 * sizeof(std::int32_t)
        + (oneText ? sizeof(std::uint64_t) + textBytes : sizeof(std::int32_t) + cells * sizeof(std::uint64_t) + textBytes);
    // Once made, each column's patch is what the file showed under it: a run for each span of
    // rows that follow each other in the file, in the file's order. One text over such a span
    // is one run, found through a bit a file row when the table is sorted; other texts are a
    // run a row until the patch is sorted.
    std::size_t marks = 0;
    if (oneText && !inOrder) {
        breaks = 0;
        ForEachFileRun(rows, top, end > top ? end - top : 0, [&](std::uint64_t, std::uint64_t) { ++breaks; });
        marks = static_cast<std::size_t>(rows.File()->RowCount() / 8);
    }
    const std::size_t newRuns = oneText ? breaks : fileRows;
    const std::size_t built = oneText ? breaks : fileRows;
    TOverlayWriteSize size;
    size.Held = heldBytes + static_cast<std::size_t>(width) * breaks * sizeof(TRun) + record;
    size.Peak = heldBytes + record + marks + 3 * (oneText ? textBytes : textBytes + cells * CellEndBytes);
    for (int col = range.Left; col <= range.Right; ++col)
        size.Peak += (built + (RunCopies - 1) * newRuns) * sizeof(TRun) + 2 * rows.OverlayOf(col).HeapBytes();
    return size;
}

TGridTable::TOverlayWriteSize TGridTable::OverlayListSize(const std::vector<TCellPosition>& cells,
                                                          std::size_t newTextBytes) const
{
    const TRowStore& rows = m_content.Rows;
    const std::size_t heldCell = CellEndBytes + sizeof(TCellPosition);
    std::size_t heldBytes = 0;
    std::size_t runs = 0;
    // The last file row met in each column: a cell right below it in the file joins its run.
    std::map<int, std::uint32_t> lastOf;
    for (const TCellPosition& cell : cells) {
        rows.VisitPlaces(
            static_cast<std::size_t>(cell.Row), 1,
            [&](std::size_t, std::uint32_t place) {
                const auto [last, first] = lastOf.try_emplace(cell.Col, place);
                if (first || place != last->second + 1)
                    ++runs;
                last->second = place;
            },
            [&](std::size_t row) { heldBytes += rows[row].SpanBytes(cell.Col, 1) + heldCell; });
    }
    const std::size_t record = 1 + sizeof(std::uint64_t) + cells.size() * 2 * sizeof(std::int32_t) + sizeof(std::int32_t)
        + cells.size() * sizeof(std::uint64_t) + newTextBytes;
    TOverlayWriteSize size;
    size.Held = heldBytes + runs * sizeof(TRun) + record;
    size.Peak = heldBytes + record + 3 * (newTextBytes + cells.size() * CellEndBytes)
        + RunCopies * cells.size() * sizeof(TRun);
    for (const auto& [col, last] : lastOf)
        size.Peak += 2 * rows.OverlayOf(col).HeapBytes();
    return size;
}

void TGridTable::WriteOnFile(const TCellRange& range, const TTextAt& textAt, std::size_t textBytes, bool oneText,
                             std::string record, const char* name)
{
    CheckMemoryForChange(OverlayWriteSize(range, textBytes, oneText).Peak);
    const int width = range.Right - range.Left + 1;
    const auto top = static_cast<std::size_t>(range.Top);
    const auto count = static_cast<std::size_t>(range.Bottom - range.Top + 1);
    std::vector<TOverlayPatchBuilder> builders(oneText ? 0 : static_cast<std::size_t>(width));
    std::vector<TCellPosition> heldCells;
    csv::TCSVRow heldTexts;
    m_content.Rows.VisitPlaces(
        top, count,
        [&](std::size_t row, std::uint32_t place) {
            for (std::size_t i = 0; i < builders.size(); ++i)
                builders[i].Add(place, textAt(range.Left + static_cast<int>(i), static_cast<int>(row)));
        },
        [&](std::size_t row) {
            for (int col = range.Left; col <= range.Right; ++col) {
                heldCells.push_back({col, static_cast<int>(row)});
                heldTexts.AppendNewCell(textAt(col, static_cast<int>(row)));
            }
        });
    heldCells.shrink_to_fit();
    std::vector<TColumnPatch> patches;
    patches.reserve(static_cast<std::size_t>(width));
    if (oneText) {
        // Every column takes the same runs.
        TColumnOverlay::TPatch patch;
        patch.Texts.AppendNewCell(textAt(range.Left, range.Top));
        ForEachFileRun(m_content.Rows, top, count, [&](std::uint64_t first, std::uint64_t rows) {
            patch.Runs.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(rows), 0});
        });
        patch.Runs.shrink_to_fit();
        for (int col = range.Left; col < range.Right; ++col)
            patches.push_back({col, patch});
        patches.push_back({range.Right, std::move(patch)});
    } else {
        for (int col = range.Left; col <= range.Right; ++col)
            patches.push_back({col, builders[static_cast<std::size_t>(col - range.Left)].Finish()});
    }
    Apply(std::make_unique<TColumnOverlayChange>(range, std::move(heldCells), std::move(heldTexts), std::move(patches),
                                                 m_content.Rows.Held().size(), std::move(record)),
          name);
}

void TGridTable::WriteCellListOnFile(const std::vector<TCellPosition>& cells, const csv::TCSVRow& texts,
                                     std::string record)
{
    TCellRange bounds{cells.front().Col, cells.front().Row, cells.front().Col, cells.front().Row};
    std::map<int, TOverlayPatchBuilder> builders;
    for (const TCellPosition& cell : cells) {
        bounds = {std::min(bounds.Left, cell.Col), std::min(bounds.Top, cell.Row), std::max(bounds.Right, cell.Col),
                  std::max(bounds.Bottom, cell.Row)};
        builders.try_emplace(cell.Col);
    }
    CheckMemoryForChange(OverlayListSize(cells, texts.TextBytes()).Peak);

    std::vector<TCellPosition> heldCells;
    csv::TCSVRow heldTexts;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TCellPosition& cell = cells[i];
        const std::string_view text = texts.TextView(static_cast<int>(i));
        m_content.Rows.VisitPlaces(
            static_cast<std::size_t>(cell.Row), 1,
            [&](std::size_t, std::uint32_t place) { builders[cell.Col].Add(place, text); },
            [&](std::size_t) {
                heldCells.push_back(cell);
                heldTexts.AppendNewCell(text);
            });
    }
    heldCells.shrink_to_fit();
    std::vector<TColumnPatch> patches;
    patches.reserve(builders.size());
    for (auto& [col, builder] : builders)
        patches.push_back({col, builder.Finish()});
    Apply(std::make_unique<TColumnOverlayChange>(bounds, std::move(heldCells), std::move(heldTexts), std::move(patches),
                                                 m_content.Rows.Held().size(), std::move(record)),
          StepNames::EditCells);
}

void TGridTable::SwapColumnPatches(const TCellRange& bounds, const std::vector<TCellPosition>& heldCells,
                                   csv::TCSVRow& heldTexts, std::vector<TColumnPatch>& patches, std::size_t heldFrom)
{
    std::size_t done = 0;
    try {
        for (; done < patches.size(); ++done)
            m_content.Rows.ExchangeOverlay(patches[done].Col, patches[done].Patch, heldFrom);
        SwapCellList(heldCells, heldTexts);
    } catch (...) {
        // The same exchange puts each column back as it was.
        while (done-- > 0)
            m_content.Rows.ExchangeOverlay(patches[done].Col, patches[done].Patch, heldFrom);
        throw;
    }
    CellsChanged(bounds);
}

} // namespace quillon::grid
