#include "grid/DuplicateRowsOnDisk.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "io/TemporaryFolder.h"
#include "grid/sort/SortRunFile.h"
#include "grid/model/RowWalk.h"

namespace quillon::grid {

namespace {

struct THashedRow {
    std::uint64_t Hash = 0;
    std::uint32_t Row = 0;
    friend bool operator<(const THashedRow& a, const THashedRow& b)
    {
        return a.Hash != b.Hash ? a.Hash < b.Hash : a.Row < b.Row;
    }
};

// A hash as a run's key: big-endian, so that the keys' byte order is the hashes' order.
std::string_view KeyOf(std::uint64_t hash, char (&bytes)[8])
{
    for (int i = 7; i >= 0; --i, hash >>= 8)
        bytes[i] = static_cast<char>(hash & 0xFF);
    return {bytes, 8};
}

std::uint64_t HashOf(std::string_view key)
{
    std::uint64_t hash = 0;
    for (const char byte : key)
        hash = hash << 8 | static_cast<unsigned char>(byte);
    return hash;
}

using TCells = std::vector<std::string>;

// A row's cells, copied at once: a row of a table on disk is valid only until the next read,
// and the screen may read while the progress shows.
TCells CellsOf(const TGridTable& table, std::uint32_t row)
{
    const csv::TCSVRow& cells = table.Rows()[row];
    TCells copy(static_cast<std::size_t>(table.ColCount()));
    for (int col = 0; col < table.ColCount(); ++col)
        copy[static_cast<std::size_t>(col)] = cells.TextView(col);
    return copy;
}

// Of `rows` (one hash, ascending), those alike to an earlier one of them, added to `duplicates`.
void AddAlikeRows(const TGridTable& table, const std::vector<std::uint32_t>& rows, std::vector<int>& duplicates)
{
    std::vector<TCells> kinds;
    for (const std::uint32_t row : rows) {
        TCells cells = CellsOf(table, row);
        if (std::find(kinds.begin(), kinds.end(), cells) != kinds.end())
            duplicates.push_back(static_cast<int>(row));
        else
            kinds.push_back(std::move(cells));
    }
}

} // namespace

std::uint64_t RowHash64(const csv::TCSVRow& row, int colCount)
{
    std::uint64_t hash = 0xCBF29CE484222325U;
    for (int col = 0; col < colCount; ++col)
        hash = (hash ^ std::hash<std::string_view>{}(row.TextView(col))) * 0x100000001B3U + static_cast<std::uint64_t>(col);
    return hash;
}

std::vector<int> DuplicateRowsOnDisk(const TGridTable& table, int first, const IShownRows& shown,
                                     io::IProgress& progress, std::uint64_t runPairs, const TRowHasher& hash)
{
    std::vector<int> duplicates;
    const auto rowCount = static_cast<std::uint64_t>(table.Rows().size());
    first = std::max(first, 0);
    if (static_cast<std::uint64_t>(first) >= rowCount)
        return duplicates;
    const std::uint64_t rows = rowCount - static_cast<std::uint64_t>(first);
    const std::uint64_t total = 2 * rows;
    const int colCount = table.ColCount();
    runPairs = std::max<std::uint64_t>(runPairs, 1);

    const std::string folder = io::TemporaryFolder();
    std::vector<TSortRunFile> runs;
    std::vector<THashedRow> pairs;
    pairs.reserve(static_cast<std::size_t>(std::min(runPairs, rows)));
    const auto endRun = [&] {
        std::sort(pairs.begin(), pairs.end());
        TSortRunFile& run = runs.emplace_back(folder);
        char bytes[8];
        for (const THashedRow& pair : pairs)
            run.Append(pair.Row, KeyOf(pair.Hash, bytes));
        run.Finish();
        pairs.clear();
    };
    WalkRows(table.Rows(), static_cast<std::size_t>(first), [&](std::size_t row, const csv::TCSVRow& cells) {
        progress.AdvanceAtRow(row - static_cast<std::size_t>(first), total);
        if (!shown.IsFiltered() || shown.IsRowShown(static_cast<int>(row))) {
            pairs.push_back({hash(cells, colCount), static_cast<std::uint32_t>(row)});
            if (pairs.size() == runPairs)
                endRun();
        }
        return true;
    });
    // All pairs in one run stay in memory; else the last run joins the others on disk.
    const bool oneRun = runs.empty();
    if (oneRun)
        std::sort(pairs.begin(), pairs.end());
    else if (!pairs.empty())
        endRun();

    // The merge, in (hash, row) order: each hash's rows come together, ascending.
    std::vector<THashedRow> heads(runs.size());
    const auto readNext = [&](std::size_t run) {
        std::uint32_t row = 0;
        std::string_view key;
        if (!runs[run].Next(row, key))
            return false;
        heads[run] = {HashOf(key), row};
        return true;
    };
    const auto after = [&](std::size_t a, std::size_t b) { return heads[b] < heads[a]; };
    std::vector<std::size_t> heap;
    for (std::size_t run = 0; run < runs.size(); ++run)
        if (readNext(run))
            heap.push_back(run);
    std::make_heap(heap.begin(), heap.end(), after);
    std::size_t taken = 0;
    const auto next = [&](THashedRow& pair) {
        if (oneRun) {
            if (taken == pairs.size())
                return false;
            pair = pairs[taken++];
            return true;
        }
        if (heap.empty())
            return false;
        std::pop_heap(heap.begin(), heap.end(), after);
        const std::size_t run = heap.back();
        pair = heads[run];
        ++taken;
        if (readNext(run))
            std::push_heap(heap.begin(), heap.end(), after);
        else
            heap.pop_back();
        return true;
    };

    std::vector<std::uint32_t> group;
    std::size_t reported = 0;
    THashedRow pair;
    bool more = next(pair);
    while (more) {
        group.assign(1, pair.Row);
        const std::uint64_t groupHash = pair.Hash;
        while ((more = next(pair)) && pair.Hash == groupHash)
            group.push_back(pair.Row);
        // Reported between groups only: a row read for the comparison is kept no longer than
        // it takes to copy it, and the screen may read rows while the progress shows.
        if (taken - reported >= io::IProgress::RowsPerReport) {
            reported = taken;
            progress.Advance(rows + taken, total);
        }
        if (group.size() > 1)
            AddAlikeRows(table, group, duplicates);
    }
    std::sort(duplicates.begin(), duplicates.end());
    progress.Advance(total, total);
    return duplicates;
}

} // namespace quillon::grid
