/*
 * Keeps the table's rows either wholly in memory or as references into an indexed file. Without a
 * file, a row number indexes m_held directly. With one, each entry of m_places is a file row
 * number, or HeldFlag plus an index into m_held once the row was edited or added. File rows are
 * read through a small page cache or in batches, and reach the caller through the column map
 * m_columns and the replacement texts in m_overlays. Sorting, moving and removing rows then touch
 * only m_places, while each change to columns or overlays must also drop the cached pages.
 */
#include "grid/model/RowStore.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>

#include "csv/HugePages.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/ondisk/OnDiskBuffers.h"

namespace quillon::grid {

namespace {

// Grows `list` geometrically before an insert, so that the insert itself cannot fail and
// repeated inserts stay cheap.
template <typename List>
void MakeRoom(List& list, std::size_t more)
{
    // With 100 items in a capacity of 100, one more asks for max(101, 150), so the next 49 single
    // inserts need no new allocation.
    const std::size_t needed = list.size() + more;
    if (needed > list.capacity())
        list.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
}

} // namespace

TRowStore::TRowStore() = default;

TRowStore::TRowStore(csv::TRowList rows) : m_held(std::move(rows)) {}

// The table starts as the file lies: row n shows file row n, column n shows file column n, and
// each column has an empty overlay. m_columns and m_overlays keep the same length from here on.
TRowStore::TRowStore(std::shared_ptr<TFileRowIndex> file, int colCount) : m_file(std::move(file))
{
    m_places.resize(m_file->RowCount());
    std::iota(m_places.begin(), m_places.end(), std::uint32_t(0));
    m_columns.resize(static_cast<std::size_t>(colCount));
    std::iota(m_columns.begin(), m_columns.end(), 0);
    m_overlays.resize(m_columns.size());
}

TRowStore::~TRowStore() = default;
TRowStore::TRowStore(TRowStore&& other) noexcept = default;
TRowStore& TRowStore::operator=(TRowStore&& other) noexcept = default;

// Appends the file rows indexed since the last call. The length of m_places is taken as the next
// file row number, so this needs a table whose rows were neither added nor removed meanwhile.
void TRowStore::TakeFoundRows()
{
    const auto found = static_cast<std::size_t>(m_file->RowCount());
    // Once for the rows the index expects, so that the places are not copied at every call.
    if (found > m_places.capacity())
        m_places.reserve(std::max({found, m_file->ReservedRows(), m_places.capacity() + m_places.capacity() / 2}));
    for (std::size_t row = m_places.size(); row < found; ++row)
        m_places.push_back(static_cast<std::uint32_t>(row));
}

// Adds columns that show the file column of the same number; a smaller colCount adds none. Cached
// pages go first, because their rows were built for the old width.
void TRowStore::WidenFileColumns(int colCount)
{
    ForgetPages();
    for (auto col = static_cast<int>(m_columns.size()); col < colCount; ++col)
        m_columns.push_back(col);
    m_overlays.resize(m_columns.size());
}

// Gives a row that may be changed, first copying a file row into memory with its overlay texts
// already applied. Another Edit can make m_held grow and move its rows, so the reference should
// not be kept across one.
csv::TCSVRow& TRowStore::Edit(std::size_t row)
{
    if (!m_file)
        return m_held[row];
    std::uint32_t& place = m_places[row];
    if ((place & HeldFlag) == 0) {
        csv::TCSVRow copy = FileRow(row);
        // Room in m_heldFrom is made before m_held grows, so a failed allocation cannot leave the
        // two lists with different lengths. The place is switched last, and until then the row
        // still reads from the file.
        MakeRoom(m_heldFrom, 1);
        m_held.push_back(std::move(copy));
        m_heldFrom.push_back(place);
        place = HeldFlag | static_cast<std::uint32_t>(m_held.size() - 1);
    }
    return m_held[static_cast<std::size_t>(place & ~HeldFlag)];
}

// The reference may point into a cached page, which a later read can refill and ForgetPages
// empties, so copy the row to keep it. Reading also changes the cache although the method is
// const: two threads must not call it at once.
const csv::TCSVRow& TRowStore::FileRow(std::size_t row) const
{
    const std::uint32_t place = m_places[row];
    if ((place & HeldFlag) != 0)
        return m_held[static_cast<std::size_t>(place & ~HeldFlag)];
    const TPage& page = ReadPage(place);
    return page.Rows[static_cast<std::size_t>(place - page.First)];
}

bool TRowStore::ColumnsAsInFile() const
{
    // The file's rows are at most as wide as the table it opened as.
    for (std::size_t col = 0; col < m_columns.size(); ++col)
        if (m_columns[col] != static_cast<int>(col))
            return false;
    // A table narrower than the widest file row does not count as the file lies: with 4 columns
    // over a row of 5 cells, the fifth must be cut off, so the row has to be rebuilt.
    return m_columns.size() >= m_file->Widest() && !AnyOverlay();
}

bool TRowStore::AnyOverlay() const
{
    return std::any_of(m_overlays.begin(), m_overlays.end(), [](const TColumnOverlay& o) { return !o.empty(); });
}

// Pages hold rows as shown and are found by file row number, so moving table rows leaves them
// valid. LastUse of 0 marks an unused page, which also makes it the first choice for refilling;
// after that the page used longest ago goes.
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
    // If pages are 256 rows and rows 0 to 255 were just read, row 256 brings in the next 256. Row
    // 9000 instead is read alone, and then row 9001 counts as following. The last page is cut at
    // the end of the file.
    const std::uint64_t count = fileRow == m_readEnd ? std::min(pageRows, m_file->RowCount() - fileRow) : 1;
    // The page counts as unused while it is refilled, so an error from the read cannot leave a
    // half-filled page that a later search would find.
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

// Turns a file row into the table's columns. The result is either `cells` itself or the caller's
// scratch row `shown`, so it holds only until one of them changes. Trailing empty cells are
// dropped: file row "a", "", "c" under columns 0, 2, 1 becomes "a", "c".
const csv::TCSVRow& TRowStore::ShownFileRow(std::uint64_t fileRow, const csv::TCSVRow& cells, bool asInFile,
                                            csv::TCSVRow& shown) const
{
    if (asInFile)
        return cells;
    // Every read of a file row comes here: an overlay's text can be missed by none.
    const auto textOf = [&](int col) {
        const auto at = static_cast<std::size_t>(col);
        std::string_view text;
        // Overlays are keyed by file row number, so they stay right after a sort. A text found
        // there wins even when it is empty, which is how a cell can be blanked.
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

// Finds where a batch starting at `begin` ends. Rows already held in memory count towards the row
// limit but add no bytes.
std::size_t TRowStore::BatchEnd(std::size_t begin) const
{
    // About 100 KB of a usual file (1024 rows, at most 256 KiB), split while it is still in the
    // processor's cache; a few rows of a file of long ones.
    const std::size_t BatchRows = TOnDiskBuffers::InForce().BatchRows;
    const std::uint64_t BatchBytes = TOnDiskBuffers::InForce().BatchBytes;
    std::uint64_t bytes = 0;
    std::size_t end = begin;
    // The byte limit is tested before a row is added, so a single long row still makes a batch and
    // the walk moves on. With a limit of 262144 and rows of 200000 bytes, a batch takes two rows.
    while (end < m_places.size() && end - begin < BatchRows && bytes < BatchBytes) {
        const std::uint32_t place = m_places[end];
        if ((place & HeldFlag) == 0)
            bytes += m_file->RowStart(place + 1) - m_file->RowStart(place);
        ++end;
    }
    return end;
}

// Reads the file rows among table rows begin to end into `rows`, without gaps for those skipped:
// held rows and file rows from fileRowsEnd on. `rows` is reused between calls, so only the
// returned count of entries is valid and later ones may be left over. The page cache is not
// touched.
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
        // Neighbouring table rows that also lie next to each other in the file are read in one go:
        // places 5, 6, 7, 2 make one read of three rows and one of a single row.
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

// Hands batches to `take` on the calling thread, in turn, until they run out or `take` returns
// false.
void TRowStore::WalkBatchesOnFile(std::size_t first, const TRowReadAhead::TBatchWork& work, const TTakeBatch& take,
                                  std::uint64_t fileRowsEnd) const
{
    // An index still growing is read on this thread alone.
    TRowReadAhead ahead(*this, first, m_file->Complete() ? TRowReadAhead::ThreadsToUse() : 0, work, fileRowsEnd);
    while (const TRowReadAhead::TBatch* batch = ahead.Next())
        if (!take(*batch))
            return;
}

// Counts table rows still read from the file at or after fileRow, by a scan of all places. Rows
// copied into memory no longer count: for places 7, held, 9, 3 and fileRow 7 the answer is 2.
std::size_t TRowStore::FileRowsFrom(std::uint64_t fileRow) const
{
    if (!m_file || fileRow >= m_file->RowCount())
        return 0;
    return static_cast<std::size_t>(std::count_if(m_places.begin(), m_places.end(), [&](std::uint32_t place) {
        return (place & HeldFlag) == 0 && place >= fileRow;
    }));
}

// Must run whenever the column map or an overlay changes, since pages hold finished rows. Swapping
// with an empty list also gives the memory back, and m_readEnd of 0 lets a walk from the file's
// first row start with a full page.
void TRowStore::ForgetPages()
{
    for (TPage& page : m_pages) {
        page.LastUse = 0;
        csv::TRowList().swap(page.Rows);
    }
    m_readEnd = 0;
}

// Removes rows and returns them for a later Put. With a file only the places leave; edited rows
// stay in m_held, because places name them by index and shifting that list would break the others.
TRowSpan TRowStore::Take(std::size_t first, std::size_t count)
{
    TRowSpan span;
    if (m_file) {
        const auto begin = m_places.begin() + static_cast<std::ptrdiff_t>(first);
        span.Places.assign(begin, begin + static_cast<std::ptrdiff_t>(count));
        m_places.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
        return span;
    }
    const auto begin = m_held.begin() + static_cast<std::ptrdiff_t>(first);
    span.Rows.assign(std::make_move_iterator(begin), std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(count)));
    m_held.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    return span;
}

// Makes all the room Put needs in the store's lists beforehand, so that no list is changed when
// another cannot grow.
void TRowStore::ReserveFor(const TRowSpan& span)
{
    MakeRoom(m_held, span.Rows.size());
    if (m_file) {
        MakeRoom(m_heldFrom, span.Rows.size());
        MakeRoom(m_places, span.size());
    }
}

void TRowStore::Put(std::size_t index, TRowSpan&& span)
{
    ReserveFor(span);
    if (!m_file) {
        m_held.insert(m_held.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(span.Rows.begin()),
                      std::make_move_iterator(span.Rows.end()));
        return;
    }
    // A span from Take on a file table already has places, which go back as they are. New rows
    // have none: with 3 rows in m_held, two new ones become HeldFlag | 3 and HeldFlag | 4.
    // NotFromFile keeps m_heldFrom in step with m_held.
    if (span.Places.empty()) {
        // New rows: held in memory from the start.
        span.Places.reserve(span.Rows.size());
        for (csv::TCSVRow& row : span.Rows) {
            m_held.push_back(std::move(row));
            m_heldFrom.push_back(NotFromFile);
            span.Places.push_back(HeldFlag | static_cast<std::uint32_t>(m_held.size() - 1));
        }
    }
    m_places.insert(m_places.begin() + static_cast<std::ptrdiff_t>(index), span.Places.begin(), span.Places.end());
}

namespace {

// Moves a block so that it starts at index `to`, counted after the move, which needs to + count
// within the list. For a b c d e, moving two items from 1 to 2 gives a d b c e.
template <typename List>
void Rotate(List& list, std::size_t first, std::size_t count, std::size_t to)
{
    const auto begin = list.begin();
    const auto at = [&](std::size_t i) { return begin + static_cast<std::ptrdiff_t>(i); };
    if (to < first)
        std::rotate(at(to), at(first), at(first + count));
    else
        std::rotate(at(first), at(first + count), at(to + count));
}

} // namespace

void TRowStore::Shift(std::size_t first, std::size_t count, std::size_t to)
{
    if (m_file)
        Rotate(m_places, first, count, to);
    else
        Rotate(m_held, first, count, to);
}

// `order` must hold each number from 0 to its size less one exactly once, relative to `first`.
// With a b c and order 2, 0, 1, Gather gives c a b; the other way sends each row to order[i] and
// gives b c a. Each undoes the other with the same order.
void TRowStore::Reorder(std::size_t first, const std::vector<int>& order, TReorder how)
{
    if (m_file) {
        // Gathered into a new list by a few threads, each asking for places some way ahead:
        // following the permutation's cycles in place waits on memory at every step, some
        // 20 s for a hundred million rows.
        // Written in order, so small pages do: asking for huge ones makes the kernel compact
        // memory at every fault while the page cache is full, some 0.8 s for 400 MB.
        std::vector<std::uint32_t> reordered(m_places.size());
        std::copy(m_places.begin(), m_places.begin() + static_cast<std::ptrdiff_t>(first), reordered.begin());
        std::copy(m_places.begin() + static_cast<std::ptrdiff_t>(first + order.size()), m_places.end(),
                  reordered.begin() + static_cast<std::ptrdiff_t>(first + order.size()));
        // Threads can share this without locks: m_places is only read, and as `order` has no
        // duplicates, no two of them write the same slot in either direction.
        const auto gather = [&](std::size_t begin, std::size_t end) {
            constexpr std::size_t Ahead = 32;
            for (std::size_t i = begin; i < end; ++i) {
                const std::size_t other = first + static_cast<std::size_t>(order[i]);
                if (how == TReorder::Gather) {
                    if (i + Ahead < end)
                        __builtin_prefetch(&m_places[first + static_cast<std::size_t>(order[i + Ahead])]);
                    reordered[first + i] = m_places[other];
                } else {
                    if (i + Ahead < end)
                        __builtin_prefetch(&reordered[first + static_cast<std::size_t>(order[i + Ahead])], 1);
                    reordered[other] = m_places[first + i];
                }
            }
        };
        constexpr std::size_t RowsForAThread = std::size_t{1} << 20;
        // One thread per started 1048576 rows, up to ThreadsToUse. 3000001 rows allow 3 threads
        // with a share of 1000000, and the last one takes the odd row too.
        const std::size_t threads = std::min<std::size_t>(TRowReadAhead::ThreadsToUse(), order.size() / RowsForAThread + 1);
        const std::size_t share = order.size() / threads;
        const auto endOf = [&](std::size_t t) { return t + 1 == threads ? order.size() : (t + 1) * share; };
        std::vector<std::thread> helpers;
        // Reserved up front so that emplace_back fails only when a thread cannot start, which is
        // the error caught below. Growing the list could fail with helpers already running and
        // nobody to join them.
        helpers.reserve(threads);
        std::size_t started = 1;
        try {
            for (; started < threads; ++started)
                helpers.emplace_back(gather, started * share, endOf(started));
        } catch (const std::system_error&) {
            // No thread to be had: this one gathers the rest.
            gather(started * share, order.size());
        }
        // The first share is always done here, also after a failed start, when this thread has
        // just done the shares from `started` on. The helpers must be joined before m_places is
        // replaced, as they still read it.
        gather(0, endOf(0));
        for (std::thread& helper : helpers)
            helper.join();
        m_places = std::move(reordered);
        return;
    }
    // Without a file the rows themselves are moved out and back. The new list gets its full size
    // before the first row moves, so a failed allocation leaves the table as it was.
    csv::TRowList reordered;
    reordered.reserve(order.size());
    // The rows are gathered from all over the list: asking for those some places ahead keeps
    // memory busy instead of waiting on it.
    constexpr std::size_t Ahead = 16;
    if (how == TReorder::Gather) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + Ahead < order.size())
                __builtin_prefetch(&m_held[first + static_cast<std::size_t>(order[i + Ahead])]);
            reordered.push_back(std::move(m_held[first + static_cast<std::size_t>(order[i])]));
        }
    } else {
        reordered.resize(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + Ahead < order.size())
                __builtin_prefetch(&reordered[static_cast<std::size_t>(order[i + Ahead])], 1);
            reordered[static_cast<std::size_t>(order[i])] = std::move(m_held[first + i]);
        }
    }
    std::move(reordered.begin(), reordered.end(), m_held.begin() + static_cast<std::ptrdiff_t>(first));
}

// Reads again what the file holds for a row since copied into memory; `held` is an index into
// m_held, not a table row. fileColumns are the file's own column numbers. A row that did not come
// from the file gives an empty row.
csv::TCSVRow TRowStore::FileCellsOf(std::size_t held, const std::vector<int>& fileColumns,
                                     const std::vector<TColumnOverlay>& overlays) const
{
    csv::TCSVRow cells;
    if (!m_file || held >= m_heldFrom.size() || m_heldFrom[held] == NotFromFile)
        return cells;
    const auto fileRow = static_cast<std::uint32_t>(m_heldFrom[held]);
    m_file->ReadRows(fileRow, 1, [&](std::uint64_t, const csv::TCSVRow& row) {
        for (std::size_t i = 0; i < fileColumns.size(); ++i) {
            // The file's text stands unless the overlay has one for this row. `overlays` may be
            // shorter than fileColumns; the columns past its end show the file's text alone.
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

// Applies a patch of replacement texts to one column and hands back in `patch` what the exchange
// left there. File rows pick up the change through the overlay, but rows in m_held are copies and
// must be rewritten; those with an index below heldFrom keep their text.
void TRowStore::ExchangeOverlay(int col, TColumnOverlay::TPatch& patch, std::size_t heldFrom)
{
    // The new overlay and the held rows' new texts are made before anything changes, so that
    // a failure to read the file or to allocate them leaves all as it was.
    std::vector<std::pair<std::size_t, std::string>> later;
    TColumnOverlay overlay = m_overlays[static_cast<std::size_t>(col)];
    TColumnOverlay::TPatch patchAfter = patch;
    overlay.Exchange(patchAfter);
    for (std::size_t held = heldFrom; held < m_held.size(); ++held) {
        const std::uint64_t from = m_heldFrom[held];
        if (from == NotFromFile || !patch.Covers(static_cast<std::uint32_t>(from)))
            continue;
        csv::TCSVRow cell = FileCellsOf(held, {m_columns[static_cast<std::size_t>(col)]}, {overlay});
        later.emplace_back(held, std::string(cell.TextView(0)));
    }
    for (const auto& [held, text] : later) {
        csv::TCSVRow& row = m_held[held];
        // A row too short to have this cell already reads as empty there, so it is not widened
        // just to store an empty text.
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

// Adds columns to the map only; rows in m_held are not touched. Without `columns` the new ones get
// -1, for no file column. To bring removed columns back, pass what FileColumns and Overlays gave
// before the removal, with `count` equal to the size of `columns`, or the map and the overlays
// fall out of step.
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
    // Columns that came without an overlay get an empty one.
    overlays.resize(static_cast<std::size_t>(count));
    m_overlays.insert(m_overlays.begin() + index, std::make_move_iterator(overlays.begin()),
                      std::make_move_iterator(overlays.end()));
}

void TRowStore::EraseFileColumns(int first, int count)
{
    if (!m_file)
        return;
    ForgetPages();
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + first + count);
    m_overlays.erase(m_overlays.begin() + first, m_overlays.begin() + first + count);
}

// The map and the overlays turn together, so each replacement text stays with its column. Moving
// one column from 0 to 2 turns file columns 0, 1, 2 into 1, 2, 0.
void TRowStore::MoveFileColumns(int first, int count, int to)
{
    if (!m_file)
        return;
    ForgetPages();
    Rotate(m_columns, static_cast<std::size_t>(first), static_cast<std::size_t>(count), static_cast<std::size_t>(to));
    Rotate(m_overlays, static_cast<std::size_t>(first), static_cast<std::size_t>(count), static_cast<std::size_t>(to));
}

std::size_t TRowStore::MemoryBytes() const
{
    std::size_t bytes = csv::RowsMemoryBytes(m_held);
    if (!m_file)
        return bytes;
    // Counts capacity rather than length, as room reserved for later rows takes memory too.
    bytes += m_places.capacity() * sizeof(std::uint32_t) + m_columns.capacity() * sizeof(int) + m_file->MemoryBytes();
    for (const TColumnOverlay& overlay : m_overlays)
        bytes += sizeof(TColumnOverlay) + overlay.HeapBytes();
    for (const TPage& page : m_pages)
        bytes += csv::RowsMemoryBytes(page.Rows);
    return bytes;
}

} // namespace quillon::grid
