// A table left in its file keeps which of the file's columns each of its columns shows, and
// each column's overlay: both go along with every insert, removal and move of columns.
#include "grid/ondisk/RowStore.h"

#include <algorithm>
#include <utility>

#include "grid/ondisk/ListMoves.h"
#include "grid/ondisk/FileRowIndex.h"

namespace quillon::grid {

// Columns already kept stay as they are and each new one shows the file column of its own number:
// 3 columns widened to 5 gain 3 and 4. A smaller colCount removes nothing. Both lists must keep
// the same length, as they are read by one index.
void TRowStore::WidenFileColumns(int colCount)
{
    // Pages hold rows already put through the column list and the overlays, so a change to either
    // makes them stale.
    ForgetPages();
    for (auto col = static_cast<int>(m_columns.size()); col < colCount; ++col)
        m_columns.push_back(col);
    m_overlays.resize(m_columns.size());
}

// When true, ShownFileRow hands the file's cells on without rebuilding the row. {0, 1, 2} can
// pass; {0, 2, 1} cannot.
bool TRowStore::ColumnsAsInFile() const
{
    // The file's rows are at most as wide as the table it opened as.
    for (std::size_t col = 0; col < m_columns.size(); ++col)
        if (m_columns[col] != static_cast<int>(col))
            return false;
    // {0, 1} over a file 3 cells wide is in order too, yet the third cell must not show, so the
    // width counts as well.
    return m_columns.size() >= m_file->Widest() && !AnyOverlay();
}

bool TRowStore::AnyOverlay() const
{
    return std::any_of(m_overlays.begin(), m_overlays.end(), [](const TColumnOverlay& o) { return !o.empty(); });
}

// The overlays go by position in fileColumns, not by table column; columns past the end of
// overlays give the file's own text. A row that did not come from the file gives no cells.
csv::TCSVRow TRowStore::FileCellsOf(std::size_t held, const std::vector<int>& fileColumns,
                                     const std::vector<TColumnOverlay>& overlays) const
{
    csv::TCSVRow cells;
    if (!m_file || held >= m_heldFrom.size() || m_heldFrom[held] == NotFromFile)
        return cells;
    const auto fileRow = static_cast<std::uint32_t>(m_heldFrom[held]);
    m_file->ReadRows(fileRow, 1, [&](std::uint64_t, const csv::TCSVRow& row) {
        for (std::size_t i = 0; i < fileColumns.size(); ++i) {
            std::string_view text = row.TextView(fileColumns[i]);
            if (i < overlays.size())
                (void)overlays[i].Find(fileRow, text);
            cells.AppendNewCell(text);
        }
    });
    return cells;
}

std::vector<TColumnOverlay> TRowStore::Overlays(int first, int count) const
{
    if (!m_file)
        return {};
    const auto begin = m_overlays.begin() + first;
    return {begin, begin + count};
}

// The patch goes back to the caller as Exchange left it. Held rows before heldFrom are not
// touched.
void TRowStore::ExchangeOverlay(int col, TColumnOverlay::TPatch& patch, std::size_t heldFrom)
{
    // The new overlay and the held rows' new texts are made before anything changes, so that
    // a failure to read the file or to allocate them leaves all as it was.
    std::vector<std::pair<std::size_t, std::string>> later;
    TColumnOverlay overlay = m_overlays[static_cast<std::size_t>(col)];
    TColumnOverlay::TPatch patchAfter = patch;
    overlay.Exchange(patchAfter);
    // Held rows carry their own texts, which a read does not pass through the overlays, so the new
    // texts are written into them.
    for (std::size_t held = heldFrom; held < m_held.size(); ++held) {
        const std::uint64_t from = m_heldFrom[held];
        if (from == NotFromFile || !patch.Covers(static_cast<std::uint32_t>(from)))
            continue;
        // The local overlay is passed because m_overlays still has the old one here.
        csv::TCSVRow cell = FileCellsOf(held, {m_columns[static_cast<std::size_t>(col)]}, {overlay});
        later.emplace_back(held, std::string(cell.TextView(0)));
    }
    for (const auto& [held, text] : later) {
        csv::TCSVRow& row = m_held[held];
        // An empty text past the row's end needs no cell: a row of width 2 stays that wide for
        // column 5.
        if (col >= row.Width() && text.empty())
            continue;
        row.GrowToCell(col);
        row.PutTextAt(col, text);
    }
    m_overlays[static_cast<std::size_t>(col)] = std::move(overlay);
    patch = std::move(patchAfter);
    ForgetPages();
}

std::vector<int> TRowStore::FileColumns(int first, int count) const
{
    if (!m_file)
        return {};
    const auto begin = m_columns.begin() + first;
    return {begin, begin + count};
}

// Without columns the new places get -1, no column of the file: 2 put at 1 in {0, 1, 2} give {0,
// -1, -1, 1, 2}. Otherwise columns must have count entries, or the two lists part in length.
void TRowStore::InsertFileColumns(int index, int count, const std::vector<int>& columns,
                                  std::vector<TColumnOverlay> overlays)
{
    if (!m_file)
        return;
    ForgetPages();
    const auto at = m_columns.begin() + index;
    if (columns.empty())
        m_columns.insert(at, static_cast<std::size_t>(count), -1);
    else
        m_columns.insert(at, columns.begin(), columns.end());
    // Missing overlays are filled up with empty ones.
    overlays.resize(static_cast<std::size_t>(count));
    m_overlays.insert(m_overlays.begin() + index, std::make_move_iterator(overlays.begin()),
                      std::make_move_iterator(overlays.end()));
}

// The columns left keep their file columns: erasing 2 at 1 from {0, 1, 2, 3} leaves {0, 3}.
void TRowStore::EraseFileColumns(int first, int count)
{
    if (!m_file)
        return;
    ForgetPages();
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + first + count);
    m_overlays.erase(m_overlays.begin() + first, m_overlays.begin() + first + count);
}

void TRowStore::MoveFileColumns(int first, int count, int to)
{
    if (!m_file)
        return;
    ForgetPages();
    // Both lists take the same move, so each overlay stays with its column.
    Rotate(m_columns, static_cast<std::size_t>(first), static_cast<std::size_t>(count), static_cast<std::size_t>(to));
    Rotate(m_overlays, static_cast<std::size_t>(first), static_cast<std::size_t>(count), static_cast<std::size_t>(to));
}

} // namespace quillon::grid
