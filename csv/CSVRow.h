#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv/HugePageAllocator.h"

namespace quillon::csv {

// One cell of a row, as a view into the row's storage: valid until the row changes.
struct TCSVCell {
    std::string_view Text;
};

// A row of cells. The cells are packed into one block: the end offset of every cell,
// then all their bytes. A table of millions of rows thus costs one block per row and four
// bytes per cell on top of its text. Blocks made at their final size (a loaded row, a copy,
// a change through every row) are cut from large chunks (RowBlocks); blocks that grow
// come from malloc.
class TCSVRow {
public:
    TCSVRow() = default;
    ~TCSVRow();
    TCSVRow(const TCSVRow& other);
    TCSVRow& operator=(const TCSVRow& other);
    TCSVRow(TCSVRow&& other) noexcept;
    TCSVRow& operator=(TCSVRow&& other) noexcept;
    // The same cells as `other`, in the room the row has where they fit, else in room from
    // malloc: for a row that takes one row after another, without an allocation for each.
    void AssignInRoom(const TCSVRow& other);

    [[nodiscard]] int Width() const { return static_cast<int>(m_count); }
    [[nodiscard]] bool CellInRange(int index) const { return index >= 0 && index < Width(); }

    // The cell's text, or empty when the cell does not exist; never grows the row.
    [[nodiscard]] std::string_view TextView(int index) const
    {
        if (!CellInRange(index))
            return {};
        const std::uint32_t begin = Start(index);
        return {Text() + begin, Ends()[index] - begin};
    }
    [[nodiscard]] std::string TextAt(int index) const { return std::string(TextView(index)); }
    [[nodiscard]] TCSVCell Cell(int index) const { return {TextView(index)}; }

    void PutTextAt(int index, std::string_view text);
    void GrowToCell(int index);
    void AppendNewCell(std::string_view text);
    // Makes the row `count` cells whose ends are `ends` in `text` (ends as TextView counts
    // them: the first cell starts at 0), in a block of exactly their size: a loaded row built
    // once.
    void AssignCells(const std::uint32_t* ends, std::uint32_t count, const char* text);
    // The same in the room the row has, as AssignInRoom.
    void AssignCellsInRoom(const std::uint32_t* ends, std::uint32_t count, const char* text);

    // Structure changes used by the grid. Spans are [first, first + count); `source` is
    // another row, never this one.
    void InsertCell(int index, std::string_view text);
    void DeleteCell(int index) { EraseCells(index, 1); }
    void MoveCell(int from, int to) { MoveCells(from, 1, to); }
    // Erases the cells of the span that the row has.
    void EraseCells(int first, int count);
    // Inserts `count` empty cells, or `count` cells of `source` from `sourceFirst`, before
    // cell `index` (at most Width()). The row grows to exactly the room it needs.
    void InsertEmptyCells(int index, int count);
    void InsertCellsFrom(int index, const TCSVRow& source, int sourceFirst, int count);
    // Appends `count` cells of `source` from `sourceFirst`, growing geometrically. Cells
    // beyond the end of `source` are appended empty.
    void AppendCellsFrom(const TCSVRow& source, int sourceFirst, int count);
    // Replaces the cells of the span by as many cells of `source` from `sourceFirst`.
    void ReplaceCellsFrom(int first, int count, const TCSVRow& source, int sourceFirst);
    // Moves the span so that its first cell lands at `to`; the cells between shift over.
    void MoveCells(int first, int count, int to);
    void Truncate(int width);
    // Drops empty cells from the end, but keeps at least `width` cells.
    void DropEmptyTail(int width);
    void Clear();

    // Makes room for exactly `cells` more cells and `bytes` more text bytes, so that inserting
    // them next cannot fail.
    void ReserveMore(std::size_t cells, std::size_t bytes);
    // Gives back the spare room kept for appending.
    void ShrinkToFit();

    // Bytes of text of the cells first .. first + count - 1; cells beyond the row have none.
    [[nodiscard]] std::size_t SpanBytes(int first, int count) const
    {
        const int end = first + count < Width() ? first + count : Width();
        return end <= first ? 0 : Ends()[end - 1] - Start(first);
    }
    // Asks the processor to fetch the row's storage, for loops that visit many rows.
    void Prefetch() const
    {
        // Every cache line of a usual row: a row of ten cells spans two or three of them, and
        // one left out costs a wait on memory all the same. Long rows wait for their tail.
        constexpr std::size_t Line = 64;
        constexpr std::size_t Lines = 4;
        const std::size_t size = CapCells() * sizeof(std::uint32_t) + m_bytes;
        for (std::size_t offset = 0; offset < size && offset < Lines * Line; offset += Line)
            __builtin_prefetch(m_block + offset);
    }
    // The row's storage as it lies, for loops over many cells: the end of every cell (as
    // TextView counts them, the first cell starting at 0) and the text they index. Only for a
    // row of at least one cell.
    [[nodiscard]] const std::uint32_t* CellEnds() const { return Ends(); }
    [[nodiscard]] const char* CellBytes() const { return Text(); }
    // Bytes of cell text, all cells together.
    [[nodiscard]] std::size_t TextBytes() const { return m_bytes; }
    // Bytes held on the heap.
    [[nodiscard]] std::size_t HeapBytes() const;

private:
    [[nodiscard]] const std::uint32_t* Ends() const { return reinterpret_cast<const std::uint32_t*>(m_block); }
    [[nodiscard]] std::uint32_t* Ends() { return reinterpret_cast<std::uint32_t*>(m_block); }
    [[nodiscard]] const char* Text() const { return m_block + CapCells() * sizeof(std::uint32_t); }
    [[nodiscard]] char* Text() { return m_block + CapCells() * sizeof(std::uint32_t); }
    // The top bit of m_capCells tells a block cut from RowBlocks' chunks.
    static constexpr std::uint32_t InBlocksFlag = 0x80000000u;
    [[nodiscard]] std::uint32_t CapCells() const { return m_capCells & ~InBlocksFlag; }
    [[nodiscard]] bool InBlocks() const { return (m_capCells & InBlocksFlag) != 0; }
    void FreeBlock() noexcept;
    // Where the cell's text starts; Width() gives the end of the last cell.
    [[nodiscard]] std::uint32_t Start(int index) const { return index == 0 ? 0 : Ends()[index - 1]; }

    // True when `text` points into this row's own storage, which a change may move.
    [[nodiscard]] bool Aliases(std::string_view text) const;
    // Makes room for `cells` cells and `bytes` text bytes, growing geometrically.
    void Reserve(std::uint32_t cells, std::size_t bytes);
    // Makes room for exactly that much, for changes that touch every row of a table.
    void ReserveExact(std::uint32_t cells, std::size_t bytes);
    // Opens `count` cells of `bytes` text bytes before cell `index`; their ends are the
    // caller's to write.
    void OpenGap(int index, std::uint32_t count, std::uint32_t bytes);
    // `exact` blocks are cut from RowBlocks where they fit; the others come from malloc and
    // may grow in place.
    void Reallocate(std::uint32_t capCells, std::uint32_t capBytes, bool exact);
    // Replaces the bytes [begin, end) of the text by `size` bytes from `data`.
    void Splice(std::uint32_t begin, std::uint32_t end, const char* data, std::uint32_t size);

    char* m_block = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capCells = 0;
    std::uint32_t m_bytes = 0;
    std::uint32_t m_capBytes = 0;
};

// The rows of a table: for millions of rows, hundreds of megabytes on huge pages of their own.
using TRowList = std::vector<TCSVRow, THugePageAllocator<TCSVRow>>;

// Bytes a list of rows takes: the list as allocated and every row's block.
[[nodiscard]] std::size_t RowsMemoryBytes(const TCSVRow* rows, std::size_t count, std::size_t capacity);
template <typename Allocator>
[[nodiscard]] std::size_t RowsMemoryBytes(const std::vector<TCSVRow, Allocator>& rows)
{
    return RowsMemoryBytes(rows.data(), rows.size(), rows.capacity());
}

} // namespace quillon::csv
