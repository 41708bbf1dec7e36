/*
 * Holds one table row in a single block of memory: an array of 32-bit end offsets, one per cell,
 * followed by the text of the cells back to back. A cell starts where the one before it ends, so
 * changing one cell's length shifts the text behind it and every later offset. Methods that add
 * cells or text secure room first, through the reserving methods and Reallocate, then move text
 * and offsets and update the two counts. Anything that may replace the block makes earlier
 * pointers into it stale, so positions are carried across as offsets.
 */
#include "csv/CSVRow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "csv/RowBlocks.h"

namespace quillon::csv {

namespace {
// Offsets are 32-bit, so the last end, which is also the row's byte count, must fit in one.
constexpr std::size_t MaxRowBytes = std::numeric_limits<std::uint32_t>::max();
// Cells are counted as int, and their room shares its word with the chunk flag.
constexpr std::uint64_t MaxRowCells = std::numeric_limits<std::int32_t>::max();

// Takes wider types than the fields that store the sizes, so that a caller can pass a full sum and
// have it refused before it is narrowed.
void CheckRowSize(std::uint64_t cells, std::size_t bytes)
{
    if (bytes > MaxRowBytes)
        throw std::length_error("A row of the table exceeds 4 GiB.");
    if (cells > MaxRowCells)
        throw std::length_error("A row of the table exceeds 2,147,483,647 cells.");
}
} // namespace

TCSVRow::~TCSVRow()
{
    FreeBlock();
}

// Leaves the fields as they were; a caller that goes on using the row must reset or replace
// m_block, or the block would be freed twice.
void TCSVRow::FreeBlock() noexcept
{
    if (InBlocks())
        RowBlocks::Release(m_block);
    else
        std::free(m_block);
}

// The assignment frees whatever block it finds, so the fields must already describe an empty row
// here.
TCSVRow::TCSVRow(const TCSVRow& other)
{
    *this = other;
}

// The copy gets exactly the room its content needs, whatever spare room the source has. The old
// content goes first, so a failed allocation leaves the row empty.
TCSVRow& TCSVRow::operator=(const TCSVRow& other)
{
    if (this == &other)
        return *this;
    Clear();
    if (other.m_count == 0)
        return *this;
    Reallocate(other.m_count, other.m_bytes, true);
    std::memcpy(Ends(), other.Ends(), other.m_count * sizeof(std::uint32_t));
    std::memcpy(Text(), other.Text(), other.m_bytes);
    // Set only after Reallocate, which copies as many cells and bytes as the counts state from the
    // old block.
    m_count = other.m_count;
    m_bytes = other.m_bytes;
    return *this;
}

void TCSVRow::AssignInRoom(const TCSVRow& other)
{
    if (this != &other)
        AssignCellsInRoom(other.Ends(), other.m_count, other.Text());
}

// Being noexcept lets a std::vector of rows move them when it grows instead of copying every
// block.
TCSVRow::TCSVRow(TCSVRow&& other) noexcept
    : m_block(other.m_block), m_count(other.m_count), m_capCells(other.m_capCells),
      m_bytes(other.m_bytes), m_capBytes(other.m_capBytes)
{
    // The source must end up with no block and no flag, so that its destructor has nothing to
    // release.
    other.m_block = nullptr;
    other.m_count = other.m_capCells = other.m_bytes = other.m_capBytes = 0;
}

TCSVRow& TCSVRow::operator=(TCSVRow&& other) noexcept
{
    if (this != &other) {
        FreeBlock();
        m_block = other.m_block;
        m_count = other.m_count;
        m_capCells = other.m_capCells;
        m_bytes = other.m_bytes;
        m_capBytes = other.m_capBytes;
        other.m_block = nullptr;
        other.m_count = other.m_capCells = other.m_bytes = other.m_capBytes = 0;
    }
    return *this;
}

// Counts the room held, not the part in use: room for 4 cells and 32 bytes is 4 * 4 + 32 = 48.
std::size_t TCSVRow::HeapBytes() const
{
    return CapCells() * sizeof(std::uint32_t) + m_capBytes;
}

// Gives the row a block with the stated room and keeps its content. The new room must not be
// smaller than m_count and m_bytes. With `exact` the block is cut from chunk storage if that
// yields one; otherwise it comes from the heap.
void TCSVRow::Reallocate(std::uint32_t capCells, std::uint32_t capBytes, bool exact)
{
    const std::size_t size = std::size_t(capCells) * sizeof(std::uint32_t) + capBytes;
    if (size == 0) {
        FreeBlock();
        m_block = nullptr;
        m_capCells = m_capBytes = 0;
        return;
    }
    char* cut = exact ? RowBlocks::Allocate(size) : nullptr;
    if (cut != nullptr || InBlocks()) {
        // A block of chunk storage cannot grow in place: the cells move to a new block.
        char* block = cut != nullptr ? cut : static_cast<char*>(std::malloc(size));
        if (block == nullptr)
            throw std::bad_alloc();
        // Offsets and text are copied separately because the text begins at a different place once
        // the room for offsets changes. Text() still refers to the old block here, so this must
        // come before the fields change.
        if (m_block != nullptr) {
            std::memcpy(block, m_block, m_count * sizeof(std::uint32_t));
            std::memcpy(block + std::size_t(capCells) * sizeof(std::uint32_t), Text(), m_bytes);
        }
        FreeBlock();
        m_block = block;
        // The flag records where the block came from, and FreeBlock picks the matching release by
        // it.
        m_capCells = capCells | (cut != nullptr ? InBlocksFlag : 0);
        m_capBytes = capBytes;
        return;
    }
    // The order of slide and realloc keeps the text inside the block at all times. Going from 4 to
    // 6 offsets moves the text from byte 16 to 24, which may lie past the old end; going from 6 to
    // 4 it must leave byte 24 before the end is cut off. The ranges can overlap, hence memmove.
    // The heap branch is reached only with the flag clear, so m_capCells is a plain count here.
    if (capCells >= m_capCells) {
        // Growing the offsets: realloc, then slide the text up behind the larger offset area.
        char* block = static_cast<char*>(std::realloc(m_block, size));
        if (block == nullptr)
            throw std::bad_alloc();
        m_block = block;
        std::memmove(block + capCells * sizeof(std::uint32_t), block + m_capCells * sizeof(std::uint32_t), m_bytes);
    } else {
        // Shrinking the offsets: slide the text down first, then realloc.
        std::memmove(m_block + capCells * sizeof(std::uint32_t), Text(), m_bytes);
        char* block = static_cast<char*>(std::realloc(m_block, size));
        if (block == nullptr)
            throw std::bad_alloc();
        m_block = block;
    }
    m_capCells = capCells;
    m_capBytes = capBytes;
}

// Makes room for these totals, growing by half so that repeated appends do not reallocate each
// time. A row in chunk storage moves to the heap when it grows here.
void TCSVRow::Reserve(std::uint32_t cells, std::size_t bytes)
{
    CheckRowSize(cells, bytes);
    if (cells <= CapCells() && bytes <= m_capBytes)
        return;
    std::uint32_t capCells = CapCells();
    if (cells > capCells) {
        // A full room of 8 cells asked for 9 becomes 12; an empty row asked for 1 gets 4.
        const std::uint64_t grown = std::min(MaxRowCells, std::uint64_t(capCells) + capCells / 2);
        capCells = static_cast<std::uint32_t>(std::max<std::uint64_t>(cells, std::max<std::uint64_t>(4, grown)));
    }
    // Text room grows separately by the same rule, from a minimum of 32: 32 bytes asked for 33
    // become 48.
    std::size_t capBytes = m_capBytes;
    if (bytes > capBytes)
        capBytes = std::min(MaxRowBytes, std::max<std::size_t>(bytes, std::max<std::size_t>(32, capBytes + capBytes / 2)));
    Reallocate(capCells, static_cast<std::uint32_t>(capBytes), false);
}

// Drops spare room and may bring a heap row back into chunk storage. A row with no cells gives up
// its block altogether.
void TCSVRow::ShrinkToFit()
{
    if (CapCells() != m_count || m_capBytes != m_bytes)
        Reallocate(m_count, m_bytes, true);
}

void TCSVRow::AppendNewCell(std::string_view text)
{
    // The subtraction cannot wrap, since m_bytes never exceeds m_capBytes.
    if (m_count < CapCells() && text.size() <= m_capBytes - m_bytes) {
        // Room enough: the block stays where it is, so `text` may even lie in it.
        if (!text.empty())
            std::memmove(Text() + m_bytes, text.data(), text.size());
        m_bytes += static_cast<std::uint32_t>(text.size());
        // After cells "ab" and "c" the ends are 2 and 3; appending "xyz" adds 6.
        Ends()[m_count++] = m_bytes;
        return;
    }
    // Reserve may free the block that `text` points into, so the text is copied out first. The
    // copy lies elsewhere, so this recurses once at most.
    if (Aliases(text)) {
        AppendNewCell(std::string(text));
        return;
    }
    Reserve(m_count + 1, std::size_t(m_bytes) + text.size());
    if (!text.empty())
        std::memcpy(Text() + m_bytes, text.data(), text.size());
    m_bytes += static_cast<std::uint32_t>(text.size());
    Ends()[m_count++] = m_bytes;
}

// Replaces the content with `count` cells at their exact size. The arguments must not point into
// this row, whose block is freed before they are read.
void TCSVRow::AssignCells(const std::uint32_t* ends, std::uint32_t count, const char* text)
{
    const std::uint32_t bytes = count == 0 ? 0 : ends[count - 1];
    Clear();
    Reallocate(count, bytes, true);
    if (count == 0)
        return;
    std::memcpy(Ends(), ends, count * sizeof(std::uint32_t));
    if (bytes != 0)
        std::memcpy(Text(), text, bytes);
    m_count = count;
    m_bytes = bytes;
}

// Keeps the present block when it is large enough, so a row refilled again and again seldom
// allocates. The arguments must not overlap this row's block.
void TCSVRow::AssignCellsInRoom(const std::uint32_t* ends, std::uint32_t count, const char* text)
{
    const std::uint32_t bytes = count == 0 ? 0 : ends[count - 1];
    if (count > CapCells() || bytes > m_capBytes) {
        // Not from the chunks: a block kept for row after row would keep its chunk alive.
        Clear();
        Reallocate(count, bytes, false);
    }
    if (count != 0) {
        std::memcpy(Ends(), ends, count * sizeof(std::uint32_t));
        if (bytes != 0)
            std::memcpy(Text(), text, bytes);
    }
    m_count = count;
    m_bytes = bytes;
}

// Adds empty cells until `index` exists. An empty cell ends where the text ends: with ends 2, 3
// and index 4, three more 3s follow. An index of -1 adds nothing, which InsertCell relies on.
void TCSVRow::GrowToCell(int index)
{
    if (index < Width())
        return;
    Reserve(static_cast<std::uint32_t>(index) + 1, m_bytes);
    while (index >= Width())
        Ends()[m_count++] = m_bytes;
}

// Replaces the text bytes from `begin` to `end` with `size` bytes of `data`. The offsets are left
// alone, so the caller must correct them. `data` must lie outside this row, as its text is shifted
// and its block may be replaced.
void TCSVRow::Splice(std::uint32_t begin, std::uint32_t end, const char* data, std::uint32_t size)
{
    const std::uint32_t removed = end - begin;
    if (size > removed)
        Reserve(m_count, std::size_t(m_bytes) + (size - removed));
    // Fetched after Reserve, which may have moved the block.
    char* text = Text();
    std::memmove(text + begin + size, text + end, m_bytes - end);
    if (size > 0)
        std::memcpy(text + begin, data, size);
    m_bytes = m_bytes - removed + size;
}

bool TCSVRow::Aliases(std::string_view text) const
{
    return m_block != nullptr && text.data() >= m_block && text.data() < m_block + HeapBytes();
}

// Grows the row as far as `index`. With ends 2, 3, 6, putting "wxyz" in cell 1 replaces byte 2,
// moves the tail from 3 to 6 and gives ends 2, 6, 9.
void TCSVRow::PutTextAt(int index, std::string_view text)
{
    if (Aliases(text)) {
        PutTextAt(index, std::string(text));
        return;
    }
    GrowToCell(index);
    const std::uint32_t begin = Start(index);
    const std::uint32_t end = Ends()[index];
    if (std::size_t(m_bytes) - (end - begin) + text.size() > MaxRowBytes)
        throw std::length_error("A row of the table exceeds 4 GiB.");
    const auto size = static_cast<std::uint32_t>(text.size());
    Splice(begin, end, text.data(), size);
    // Signed, because a shorter text moves the later ends down. The loop starts at the cell
    // itself, whose own end moves too.
    const std::int64_t delta = std::int64_t(size) - std::int64_t(end - begin);
    for (std::uint32_t i = static_cast<std::uint32_t>(index); i < m_count; ++i)
        Ends()[i] = static_cast<std::uint32_t>(Ends()[i] + delta);
}

// Adds no spare room, for callers that know the final size, and never gives up room the row
// already has.
void TCSVRow::ReserveExact(std::uint32_t cells, std::size_t bytes)
{
    CheckRowSize(cells, bytes);
    if (cells <= CapCells() && bytes <= m_capBytes)
        return;
    Reallocate(std::max(cells, CapCells()), static_cast<std::uint32_t>(std::max<std::size_t>(bytes, m_capBytes)), true);
}

// The arguments are additions to the present content, checked as wide sums before the cast.
void TCSVRow::ReserveMore(std::size_t cells, std::size_t bytes)
{
    CheckRowSize(std::uint64_t(m_count) + cells, m_bytes + bytes);
    ReserveExact(m_count + static_cast<std::uint32_t>(cells), m_bytes + bytes);
}

// Shifts cells from `index` on to make way for `count` cells holding `bytes` bytes. The room must
// be reserved already, and the caller must then write the new cells' text and ends. With ends 2,
// 3, 6, a gap of one cell and 4 bytes at index 1 leaves 2, an end to be written, 7 and 10.
void TCSVRow::OpenGap(int index, std::uint32_t count, std::uint32_t bytes)
{
    const std::uint32_t at = Start(index);
    std::memmove(Text() + at + bytes, Text() + at, m_bytes - at);
    std::uint32_t* ends = Ends();
    std::memmove(ends + index + count, ends + index, (m_count - index) * sizeof(std::uint32_t));
    m_count += count;
    m_bytes += bytes;
    for (std::uint32_t i = static_cast<std::uint32_t>(index) + count; i < m_count; ++i)
        ends[i] += bytes;
}

void TCSVRow::InsertCell(int index, std::string_view text)
{
    if (Aliases(text)) {
        InsertCell(index, std::string(text));
        return;
    }
    // Past the last cell the gap is filled with empty cells: index 5 in a row of two adds cells 2
    // to 4, then appends the text as cell 5.
    if (index >= Width()) {
        GrowToCell(index - 1);
        AppendNewCell(text);
        return;
    }
    const std::uint32_t at = Start(index);
    const auto size = static_cast<std::uint32_t>(text.size());
    Reserve(m_count + 1, std::size_t(m_bytes) + size);
    OpenGap(index, 1, size);
    if (size > 0)
        std::memcpy(Text() + at, text.data(), size);
    Ends()[index] = at + size;
}

void TCSVRow::EraseCells(int first, int count)
{
    if (count <= 0 || !CellInRange(first))
        return;
    // A count that runs past the row stops at its last cell.
    count = std::min(count, Width() - first);
    const std::uint32_t begin = Start(first);
    const std::uint32_t end = Ends()[first + count - 1];
    Splice(begin, end, nullptr, 0);
    std::uint32_t* ends = Ends();
    // Erasing cell 1 from ends 2, 3, 6 closes up to 2, 6, and the loop below takes off the one
    // removed byte, giving 2, 5.
    std::memmove(ends + first, ends + first + count, (m_count - first - count) * sizeof(std::uint32_t));
    m_count -= static_cast<std::uint32_t>(count);
    for (std::uint32_t i = static_cast<std::uint32_t>(first); i < m_count; ++i)
        ends[i] -= end - begin;
}

// `index` may be the width, which appends, but not beyond it. The new cells take no text, so all
// of them end where the gap opens.
void TCSVRow::InsertEmptyCells(int index, int count)
{
    if (count <= 0)
        return;
    ReserveExact(m_count + static_cast<std::uint32_t>(count), m_bytes);
    const std::uint32_t at = Start(index);
    OpenGap(index, static_cast<std::uint32_t>(count), 0);
    std::fill(Ends() + index, Ends() + index + count, at);
}

// The source cells must all exist, and the source must be another row: the gap is opened before
// its cells are read.
void TCSVRow::InsertCellsFrom(int index, const TCSVRow& source, int sourceFirst, int count)
{
    if (count <= 0)
        return;
    const std::uint32_t sourceBegin = source.Start(sourceFirst);
    const std::uint32_t bytes = source.Ends()[sourceFirst + count - 1] - sourceBegin;
    ReserveExact(m_count + static_cast<std::uint32_t>(count), std::size_t(m_bytes) + bytes);
    const std::uint32_t at = Start(index);
    OpenGap(index, static_cast<std::uint32_t>(count), bytes);
    if (bytes > 0)
        std::memcpy(Text() + at, source.Text() + sourceBegin, bytes);
    // Rebases the offsets: with source ends 4, 9, 11, cells 1 and 2 start at 4; placed at offset 3
    // they end at 8 and 10.
    for (int k = 0; k < count; ++k)
        Ends()[index + k] = at + (source.Ends()[sourceFirst + k] - sourceBegin);
}

void TCSVRow::AppendCellsFrom(const TCSVRow& source, int sourceFirst, int count)
{
    if (count <= 0)
        return;
    // Cells the source lacks are appended empty: from cell 2 of a three-cell source, a count of 4
    // copies one cell and adds three empty ones.
    const int present = std::clamp(source.Width() - sourceFirst, 0, count);
    const std::uint32_t sourceBegin = present > 0 ? source.Start(sourceFirst) : 0;
    const std::uint32_t bytes = present > 0 ? source.Ends()[sourceFirst + present - 1] - sourceBegin : 0;
    Reserve(m_count + static_cast<std::uint32_t>(count), std::size_t(m_bytes) + bytes);
    if (bytes > 0)
        std::memcpy(Text() + m_bytes, source.Text() + sourceBegin, bytes);
    std::uint32_t* ends = Ends() + m_count;
    for (int k = 0; k < present; ++k)
        ends[k] = m_bytes + (source.Ends()[sourceFirst + k] - sourceBegin);
    std::fill(ends + present, ends + count, m_bytes + bytes);
    m_count += static_cast<std::uint32_t>(count);
    m_bytes += bytes;
}

// Overwrites cells that must already exist, with as many from another row; the number of cells
// stays the same. Later cells only shift by the difference in text length.
void TCSVRow::ReplaceCellsFrom(int first, int count, const TCSVRow& source, int sourceFirst)
{
    if (count <= 0)
        return;
    const std::uint32_t begin = Start(first);
    const std::uint32_t end = Ends()[first + count - 1];
    const std::uint32_t sourceBegin = source.Start(sourceFirst);
    const std::uint32_t bytes = source.Ends()[sourceFirst + count - 1] - sourceBegin;
    if (std::size_t(m_bytes) - (end - begin) + bytes > MaxRowBytes)
        throw std::length_error("A row of the table exceeds 4 GiB.");
    Splice(begin, end, source.Text() + sourceBegin, bytes);
    std::uint32_t* ends = Ends();
    for (int k = 0; k < count; ++k)
        ends[first + k] = begin + (source.Ends()[sourceFirst + k] - sourceBegin);
    const std::int64_t delta = std::int64_t(bytes) - std::int64_t(end - begin);
    for (std::uint32_t i = static_cast<std::uint32_t>(first + count); i < m_count; ++i)
        ends[i] = static_cast<std::uint32_t>(ends[i] + delta);
}

namespace {

// std::rotate on bytes swaps them one at a time; a move of a column through a million rows
// is dominated by it. Copying the shorter part aside and moving the rest in one piece is not.
void RotateBytes(char* begin, char* middle, char* end)
{
    const std::size_t left = static_cast<std::size_t>(middle - begin);
    const std::size_t right = static_cast<std::size_t>(end - middle);
    if (left == 0 || right == 0)
        return;
    // Kept per thread, so its room is reused from call to call.
    thread_local std::vector<char> aside;
    if (left <= right) {
        aside.assign(begin, middle);
        std::memmove(begin, middle, right);
        std::memcpy(begin + right, aside.data(), left);
    } else {
        aside.assign(middle, end);
        std::memmove(begin + right, begin, left);
        std::memcpy(begin, aside.data(), right);
    }
}

} // namespace

// `to` is the index of the span's first cell after the move: in A B C D E, moving two cells from 1
// to 2 gives A D B C E. A move that would reach outside the row does nothing.
void TCSVRow::MoveCells(int first, int count, int to)
{
    if (count <= 0 || first == to || !CellInRange(first) || !CellInRange(first + count - 1) || !CellInRange(to)
        || !CellInRange(to + count - 1))
        return;
    // The cells from `low` to `high` trade places: the span and the cells it passes.
    const int low = std::min(first, to);
    const int high = std::max(first, to) + count;
    const int passedFirst = to < first ? to : first + count;
    const int passedCount = high - low - count;
    // Lengths are noted in the new order before any offset is overwritten. The text between `low`
    // and `high` keeps its total size, so cells outside that range need no change.
    thread_local std::vector<std::uint32_t> lengths;
    lengths.clear();
    const auto appendLengths = [&](int from, int n) {
        for (int i = from; i < from + n; ++i)
            lengths.push_back(Ends()[i] - Start(i));
    };
    char* text = Text();
    if (to < first) {
        appendLengths(first, count);
        appendLengths(passedFirst, passedCount);
        RotateBytes(text + Start(low), text + Start(first), text + Ends()[high - 1]);
    } else {
        appendLengths(passedFirst, passedCount);
        appendLengths(first, count);
        RotateBytes(text + Start(low), text + Start(passedFirst), text + Ends()[high - 1]);
    }
    std::uint32_t end = Start(low);
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        end += lengths[k];
        Ends()[low + static_cast<int>(k)] = end;
    }
}

void TCSVRow::Truncate(int width)
{
    if (width >= Width())
        return;
    // Handled apart because there is no end offset before the first cell to read the byte count
    // from.
    if (width <= 0) {
        m_count = 0;
        m_bytes = 0;
        return;
    }
    m_count = static_cast<std::uint32_t>(width);
    m_bytes = Ends()[width - 1];
}

// Removes empty cells from the end until a filled one or `width` is reached. They hold no text, so
// m_bytes stays right: ends 2, 3, 3, 3 with width 1 leave two cells.
void TCSVRow::DropEmptyTail(int width)
{
    while (Width() > std::max(width, 0) && Ends()[m_count - 1] == Start(static_cast<int>(m_count) - 1))
        --m_count;
}

// Gives the block back, where Truncate(0) keeps it for reuse.
void TCSVRow::Clear()
{
    FreeBlock();
    m_block = nullptr;
    m_count = m_capCells = m_bytes = m_capBytes = 0;
}

std::size_t RowsMemoryBytes(const TCSVRow* rows, std::size_t count, std::size_t capacity)
{
    // The row objects are counted for the whole capacity, but only the first `count` exist to be
    // asked for their blocks.
    std::size_t bytes = capacity * sizeof(TCSVRow);
    for (std::size_t index = 0; index < count; ++index)
        bytes += rows[index].HeapBytes();
    return bytes;
}

} // namespace quillon::csv
