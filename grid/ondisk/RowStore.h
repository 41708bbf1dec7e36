#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/ondisk/ColumnOverlay.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/ondisk/RowReadAhead.h"

namespace quillon::grid {

// How an order of rows is taken: place i receives row order[i] (a sort), or row i goes to
// place order[i] (its undo).
enum class TReorder { Gather, Scatter };

// Rows taken out of a table and put back by an undo: the rows themselves, or, for a table
// left in its file, their places (a file row or a held row), so that taking out millions of
// file rows reads none of them.
struct TRowSpan {
    std::vector<csv::TCSVRow> Rows;
    std::vector<std::uint32_t> Places;

    [[nodiscard]] std::size_t size() const { return Rows.size() + Places.size(); }
    [[nodiscard]] std::size_t HeapBytes() const
    {
        return csv::RowsMemoryBytes(Rows) + Places.capacity() * sizeof(std::uint32_t);
    }
};

// Columns taken out of a table: their cells, row by row, of every row held in memory, and,
// for a table left in its file, which of the file's columns they showed (-1: none) and the
// texts their overlays showed over the file's.
struct TColumnSpan {
    csv::TCSVRow Cells;
    std::vector<int> FileColumns;
    std::vector<TColumnOverlay> Overlays;

    [[nodiscard]] std::size_t HeapBytes() const
    {
        std::size_t bytes = Cells.HeapBytes() + FileColumns.capacity() * sizeof(int);
        for (const TColumnOverlay& overlay : Overlays)
            bytes += sizeof(TColumnOverlay) + overlay.HeapBytes();
        return bytes;
    }
};

// The rows of a table. Either all of them lie in memory, or the table is left in its file:
// then each row is a place, 4 bytes, that names a row of the file (read and split when it
// is needed, a page of rows at a time) or a row held in memory (one the user changed or
// added). Changes through every row (columns inserted, removed, moved) go over the rows held
// in memory, and for the file's rows over a map from the table's columns to the file's.
// A row read from the file stays valid while fewer than PageCount other pages are read.
class TRowStore {
public:
    TRowStore();
    // A table in memory.
    TRowStore(csv::TRowList rows); // NOLINT(google-explicit-constructor): a list is a table's rows
    // A table left in `file`, shown `colCount` columns wide, of the rows indexed so far.
    TRowStore(std::shared_ptr<TFileRowIndex> file, int colCount);
    ~TRowStore();
    TRowStore(TRowStore&& other) noexcept;
    TRowStore& operator=(TRowStore&& other) noexcept;
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;

    // While the file is being indexed: takes in the rows found since, at the end; and shows
    // the file's rows `colCount` columns wide, once a wider row is found.
    void TakeFoundRows();
    void WidenFileColumns(int colCount);

    // The list of all rows when they lie in memory, for loops that read millions of them.
    [[nodiscard]] const csv::TRowList* InMemory() const { return m_file ? nullptr : &m_held; }
    [[nodiscard]] const TFileRowIndex* File() const { return m_file.get(); }
    [[nodiscard]] bool OnFile() const { return m_file != nullptr; }

    [[nodiscard]] std::size_t size() const { return m_file ? m_places.size() : m_held.size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const csv::TCSVRow& operator[](std::size_t row) const
    {
        return m_file ? FileRow(row) : m_held[row];
    }
    // Gives rows first .. size() - 1 to `visit` in order until it returns false, for a table
    // left in its file: the rows are read and split ahead of the walk on other threads (see
    // TRowReadAhead), those that follow each other in the file together. A row is valid
    // during its call only, and the table must not change during the walk.
    using TVisitRow = std::function<bool(std::size_t row, const csv::TCSVRow& cells)>;
    void WalkOnFile(std::size_t first, const TVisitRow& visit) const;
    // The same a batch of rows at a time, for a table left in its file: `work` is done on
    // each batch on the thread that read it, then the batch is given to `take` on this one,
    // in order, until it returns false.
    // With `fileRowsEnd`, the rows of the file from that one on are left out of the walk (a
    // file cut short no longer holds them); the rows held in memory never are.
    using TTakeBatch = std::function<bool(const TRowReadAhead::TBatch& batch)>;
    void WalkBatchesOnFile(std::size_t first, const TRowReadAhead::TBatchWork& work, const TTakeBatch& take,
                           std::uint64_t fileRowsEnd = AllFileRows) const;
    // Gives the rows of `batch` to `visit` in order, until it returns false; false then. On
    // any thread, while the table does not change.
    template <typename Visit>
    bool VisitBatch(const TRowReadAhead::TBatch& batch, Visit visit) const
    {
        std::size_t fileRow = 0;
        for (std::size_t row = batch.Begin; row < batch.End; ++row) {
            const std::uint32_t place = m_places[row];
            const bool held = (place & HeldFlag) != 0;
            if (!held && place >= batch.FileRowsEnd)
                continue;
            const csv::TCSVRow& cells = held ? m_held[static_cast<std::size_t>(place & ~HeldFlag)]
                                             : batch.FileRows[fileRow++];
            if (!visit(row, cells))
                return false;
        }
        return true;
    }
    static constexpr std::uint64_t AllFileRows = TRowReadAhead::AllFileRows;
    // How many of the table's rows are rows of the file from `fileRow` on, not held in memory.
    [[nodiscard]] std::size_t FileRowsFrom(std::uint64_t fileRow) const;

    // The row to change: a row of the file is copied into memory first.
    csv::TCSVRow& Edit(std::size_t row);

    // The rows held in memory: every row, or for a table left in its file the rows changed
    // or added, including those an undo may bring back.
    [[nodiscard]] csv::TRowList& Held() { return m_held; }
    [[nodiscard]] const csv::TRowList& Held() const { return m_held; }

    // Rows first .. first + count - 1, taken out.
    TRowSpan Take(std::size_t first, std::size_t count);
    // Makes room for `span` so that Put cannot fail.
    void ReserveFor(const TRowSpan& span);
    void Put(std::size_t index, TRowSpan&& span);
    // Moves rows first .. first + count - 1 so that the first lands at `to`.
    void Shift(std::size_t first, std::size_t count, std::size_t to);
    // Row first + i receives the row that was at first + order[i]; with Scatter, the row at
    // first + i goes to first + order[i].
    void Reorder(std::size_t first, const std::vector<int>& order, TReorder how = TReorder::Gather);

    // The cells that file columns `fileColumns` (-1: none), seen through `overlays` (one each,
    // or none), hold in the file row that held row `held` was copied from; no cells for a row
    // that did not come from the file.
    [[nodiscard]] csv::TCSVRow FileCellsOf(std::size_t held, const std::vector<int>& fileColumns,
                                           const std::vector<TColumnOverlay>& overlays = {}) const;

    // The map of the file's columns (nothing for a table in memory), and copies of the
    // columns' overlays.
    [[nodiscard]] std::vector<int> FileColumns(int first, int count) const;
    [[nodiscard]] std::vector<TColumnOverlay> Overlays(int first, int count) const;
    // Puts `columns` (or, when it is empty, `count` columns that show nothing of the file)
    // before column `index`, with `overlays` (one each, or none).
    void InsertFileColumns(int index, int count, const std::vector<int>& columns,
                           std::vector<TColumnOverlay> overlays = {});
    void EraseFileColumns(int first, int count);
    void MoveFileColumns(int first, int count, int to);

    // Column overlays of a table left in its file. The table row of each place that is a file
    // row, in order, from rows first .. first + count - 1; the held rows among them apart.
    template <typename FileRowVisit, typename HeldRowVisit>
    void VisitPlaces(std::size_t first, std::size_t count, FileRowVisit onFile, HeldRowVisit onHeld) const
    {
        for (std::size_t row = first; row < first + count; ++row) {
            const std::uint32_t place = m_places[row];
            if ((place & HeldFlag) != 0)
                onHeld(row);
            else
                onFile(row, place);
        }
    }
    [[nodiscard]] const TColumnOverlay& OverlayOf(int col) const { return m_overlays[static_cast<std::size_t>(col)]; }
    // Writes `patch` into column `col`'s overlay, and gives back what it covered before. The
    // rows held from `heldFrom` on that were copied from file rows the patch covers take the
    // column's new texts too: they were copied after the patch was first made, so their cell
    // there is the overlay's (an undo that leaves them as they were would show stale texts).
    // Makes room first: nothing changes when it fails.
    void ExchangeOverlay(int col, TColumnOverlay::TPatch& patch, std::size_t heldFrom);

    // Bytes held: rows, places, the file's index, the column overlays and the pages read.
    [[nodiscard]] std::size_t MemoryBytes() const;

    // Rows read from the file are kept in this many pages.
    static constexpr std::size_t PageCount = 8;

private:
    friend class TRowReadAhead;
    // Where a batch of rows read ahead from `begin` ends: at most so many rows, or about so
    // many bytes of the file.
    [[nodiscard]] std::size_t BatchEnd(std::size_t begin) const;
    // Puts the file rows before `fileRowsEnd` among rows begin .. end - 1 in `rows` from its first on, in order,
    // as the table shows them, in the room of the rows it holds where they fit; returns how
    // many. Safe on several threads at once, each with its reader.
    std::size_t ReadFileRows(TFileRowIndex::TReader& reader, std::size_t begin, std::size_t end,
                             std::uint64_t fileRowsEnd, csv::TRowList& rows) const;

    // A place is a file row, or with this bit a held row: a table has at most 2^31 - 1 rows.
    static constexpr std::uint32_t HeldFlag = std::uint32_t(1) << 31;
    struct TPage {
        std::uint64_t First = 0;
        csv::TRowList Rows;
        std::uint64_t LastUse = 0;
    };

    [[nodiscard]] const csv::TCSVRow& FileRow(std::size_t row) const;
    const TPage& ReadPage(std::uint64_t fileRow) const;
    void ForgetPages();
    [[nodiscard]] bool ColumnsAsInFile() const;
    // A file row as the table shows it: itself, or its cells through the column map and the
    // overlays, built in `shown`.
    const csv::TCSVRow& ShownFileRow(std::uint64_t fileRow, const csv::TCSVRow& cells, bool asInFile,
                                     csv::TCSVRow& shown) const;
    [[nodiscard]] bool AnyOverlay() const;

    csv::TRowList m_held;
    std::shared_ptr<TFileRowIndex> m_file;
    // For a table left in its file, the file row each held row was copied from (NotFromFile
    // for a row added).
    static constexpr std::uint64_t NotFromFile = ~std::uint64_t(0);
    std::vector<std::uint64_t> m_heldFrom;
    std::vector<std::uint32_t> m_places;
    std::vector<int> m_columns;
    // One for each of m_columns.
    std::vector<TColumnOverlay> m_overlays;
    mutable std::array<TPage, PageCount> m_pages;
    mutable std::uint64_t m_uses = 0;
    mutable std::uint64_t m_readEnd = 0; // where the last page ended: a walk reads on from there
};

} // namespace quillon::grid
