// Rows of a table left in its file as they are read: a small cache of pages of split rows,
// batches read ahead for passes, the overlays laid over what the file holds.
#include "grid/ondisk/RowStore.h"

#include <algorithm>
#include <utility>

#include "grid/ondisk/FileRowIndex.h"
#include "grid/ondisk/OnDiskBuffers.h"

namespace quillon::grid {

const csv::TCSVRow& TRowStore::FileRow(std::size_t row) const
{
    const std::uint32_t place = m_places[row];
    if ((place & HeldFlag) != 0)
        return m_held[static_cast<std::size_t>(place & ~HeldFlag)];
    const TPage& page = ReadPage(place);
    return page.Rows[static_cast<std::size_t>(place - page.First)];
}

const TRowStore::TPage& TRowStore::ReadPage(std::uint64_t fileRow) const
{
    for (TPage& page : m_pages) {
        if (page.LastUse != 0 && fileRow >= page.First && fileRow - page.First < page.Rows.size()) {
            page.LastUse = ++m_uses;
            return page;
        }
    }
    TPage& page = *std::min_element(m_pages.begin(), m_pages.end(),
                                    [](const TPage& a, const TPage& b) { return a.LastUse < b.LastUse; });
    // A row that follows the page read last starts a page of WalkPageRows; a row met out of
    // order is read alone, so that a sorted table does not read hundreds of rows for each.
    const std::uint64_t pageRows = TOnDiskBuffers::InForce().WalkPageRows;
    const std::uint64_t count = fileRow == m_readEnd ? std::min(pageRows, m_file->RowCount() - fileRow) : 1;
    page.LastUse = 0;
    page.Rows.clear();
    page.Rows.reserve(static_cast<std::size_t>(count));
    const bool asInFile = ColumnsAsInFile();
    csv::TCSVRow shown;
    m_file->ReadRows(fileRow, count, [&](std::uint64_t row, const csv::TCSVRow& cells) {
        page.Rows.push_back(ShownFileRow(row, cells, asInFile, shown));
    });
    page.First = fileRow;
    page.LastUse = ++m_uses;
    m_readEnd = fileRow + count;
    return page;
}

const csv::TCSVRow& TRowStore::ShownFileRow(std::uint64_t fileRow, const csv::TCSVRow& cells, bool asInFile,
                                            csv::TCSVRow& shown) const
{
    if (asInFile)
        return cells;
    // Every read of a file row comes here: an overlay's text can be missed by none.
    const auto textOf = [&](int col) {
        const auto at = static_cast<std::size_t>(col);
        std::string_view text;
        if (!m_overlays[at].empty() && m_overlays[at].Find(static_cast<std::uint32_t>(fileRow), text))
            return text;
        return cells.TextView(m_columns[at]);
    };
    shown.Truncate(0);
    int width = static_cast<int>(m_columns.size());
    while (width > 0 && textOf(width - 1).empty())
        --width;
    for (int col = 0; col < width; ++col)
        shown.AppendNewCell(textOf(col));
    return shown;
}

std::size_t TRowStore::BatchEnd(std::size_t begin) const
{
    // About 100 KB of a usual file (1024 rows, at most 256 KiB), split while it is still in the
    // processor's cache; a few rows of a file of long ones.
    const std::size_t BatchRows = TOnDiskBuffers::InForce().BatchRows;
    const std::uint64_t BatchBytes = TOnDiskBuffers::InForce().BatchBytes;
    std::uint64_t bytes = 0;
    std::size_t end = begin;
    while (end < m_places.size() && end - begin < BatchRows && bytes < BatchBytes) {
        const std::uint32_t place = m_places[end];
        if ((place & HeldFlag) == 0)
            bytes += m_file->RowStart(place + 1) - m_file->RowStart(place);
        ++end;
    }
    return end;
}

std::size_t TRowStore::ReadFileRows(TFileRowIndex::TReader& reader, std::size_t begin, std::size_t end,
                                    std::uint64_t fileRowsEnd, csv::TRowList& rows) const
{
    const bool asInFile = ColumnsAsInFile();
    csv::TCSVRow shown;
    std::size_t count = 0;
    std::size_t row = begin;
    while (row < end) {
        const std::uint32_t place = m_places[row];
        if ((place & HeldFlag) != 0 || place >= fileRowsEnd) {
            ++row;
            continue;
        }
        std::size_t runEnd = row + 1;
        while (runEnd < end && m_places[runEnd] == m_places[runEnd - 1] + 1 && m_places[runEnd] < fileRowsEnd)
            ++runEnd;
        m_file->ReadRows(reader, place, runEnd - row, [&](std::uint64_t fileRow, const csv::TCSVRow& cells) {
            if (count == rows.size())
                rows.emplace_back();
            rows[count++].AssignInRoom(ShownFileRow(fileRow, cells, asInFile, shown));
        });
        row = runEnd;
    }
    return count;
}

void TRowStore::WalkOnFile(std::size_t first, const TVisitRow& visit) const
{
    WalkBatchesOnFile(first, {}, [&](const TRowReadAhead::TBatch& batch) { return VisitBatch(batch, visit); });
}

void TRowStore::WalkBatchesOnFile(std::size_t first, const TRowReadAhead::TBatchWork& work, const TTakeBatch& take,
                                  std::uint64_t fileRowsEnd) const
{
    // An index still growing is read on this thread alone.
    TRowReadAhead ahead(*this, first, m_file->Complete() ? TRowReadAhead::ThreadsToUse() : 0, work, fileRowsEnd);
    while (const TRowReadAhead::TBatch* batch = ahead.Next())
        if (!take(*batch))
            return;
}

std::size_t TRowStore::FileRowsFrom(std::uint64_t fileRow) const
{
    if (!m_file || fileRow >= m_file->RowCount())
        return 0;
    return static_cast<std::size_t>(std::count_if(m_places.begin(), m_places.end(), [&](std::uint32_t place) {
        return (place & HeldFlag) == 0 && place >= fileRow;
    }));
}

void TRowStore::ForgetPages()
{
    for (TPage& page : m_pages) {
        page.LastUse = 0;
        csv::TRowList().swap(page.Rows);
    }
    m_readEnd = 0;
}

} // namespace quillon::grid
