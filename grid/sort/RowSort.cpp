#include "grid/sort/RowSort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "csv/HugePageAllocator.h"
#include "grid/base/GridMessages.h"
#include "grid/sort/SortKeyReader.h"

namespace quillon::grid {

namespace {

// How far ahead the loops over rows and texts ask for memory: the texts lie all over the heap.
constexpr std::size_t Ahead = 8;

// Tens of bytes a row, read all over while sorting.
using TSortEntries = std::vector<TSortEntry, csv::THugePageAllocator<TSortEntry>>;

// Chunks, then rows in their previous order, which keeps the sort stable in both directions.
// Entries with equal chunks so far are at the same key, whose direction orders the lengths.
struct TEntryOrder {
    bool Ascending;

    bool operator()(const TSortEntry& a, const TSortEntry& b) const
    {
        if (a.Chunk != b.Chunk)
            return a.Chunk < b.Chunk;
        const std::uint32_t rankA = TSortKeyReader::Rank(a);
        const std::uint32_t rankB = TSortKeyReader::Rank(b);
        if (rankA != rankB)
            return Ascending ? rankA < rankB : rankA > rankB;
        return a.Row < b.Row;
    }
};

// The first pass sorts in parts, so that it can report between them: the top levels of a
// quicksort split the entries around a median of three until a part holds at most
// PartEntries, std::sort orders each part, and each part sorted is reported. A counter in the
// comparator would report from inside one std::sort instead, but costs 5 to 10 % of the sort.
constexpr std::size_t PartEntries = 16 * 1024;

struct TPartSort {
    const TEntryOrder& Order;
    io::IProgress& Progress;
    std::uint64_t Before; // the units of the work before the sort: reading the keys
    std::uint64_t Count;  // the entries
    std::uint64_t Total;
    std::uint64_t Sorted = 0;

    // `depth` splits are left before a part goes to std::sort whatever its size, so that
    // bad medians cannot make the splitting quadratic.
    void Sort(TSortEntry* begin, TSortEntry* end, int depth)
    {
        while (static_cast<std::size_t>(end - begin) > PartEntries && depth-- > 0) {
            // The entries all differ (rows break ties), so both sides of the median keep at
            // least one: each split makes progress.
            TSortEntry* middle = begin + (end - begin) / 2;
            const TSortEntry pivot = MedianOfThree(*begin, *middle, *(end - 1));
            TSortEntry* cut = std::partition(begin, end, [this, &pivot](const TSortEntry& entry) { return Order(entry, pivot); });
            // The smaller side by recursion, the larger by the loop: the stack stays shallow.
            if (cut - begin < end - cut) {
                Sort(begin, cut, depth);
                begin = cut;
            } else {
                Sort(cut, end, depth);
                end = cut;
            }
        }
        std::sort(begin, end, Order);
        Sorted += static_cast<std::uint64_t>(end - begin);
        Progress.Advance(Before + std::min(Sorted, Count - 1), Total);
    }

    [[nodiscard]] const TSortEntry& MedianOfThree(const TSortEntry& a, const TSortEntry& b, const TSortEntry& c) const
    {
        if (Order(a, b))
            return Order(b, c) ? b : (Order(a, c) ? c : a);
        return Order(a, c) ? a : (Order(b, c) ? c : b);
    }
};

using TSpan = std::pair<std::size_t, std::size_t>;

// Adds the runs of sorted entries in [begin, end) that this pass could not order: two or more
// with the same chunk and length that all go on past it.
void AddUndecidedRuns(const TSortEntries& entries, const TSortKeyReader& reader, std::size_t begin, std::size_t end,
                      std::vector<TSpan>& runs)
{
    const auto alike = [](const TSortEntry& a, const TSortEntry& b) {
        return a.Chunk == b.Chunk && TSortKeyReader::Rank(a) == TSortKeyReader::Rank(b);
    };
    std::size_t run = begin;
    while (run < end) {
        std::size_t next = run + 1;
        while (next < end && alike(entries[next], entries[run]))
            ++next;
        // Entries alike so far stand at the same place in their keys: one goes on as all do.
        if (next - run > 1 && reader.GoesOn(entries[run]))
            runs.emplace_back(run, next);
        run = next;
    }
}

} // namespace

int CompareTextAscii(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        if (x == y)
            continue;
        const int foldedX = static_cast<int>(SortFolded(x));
        const int foldedY = static_cast<int>(SortFolded(y));
        if (foldedX != foldedY)
            return foldedX - foldedY;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<int> SortedRowOrder(const csv::TRowList& rows, int first, const TSortKeys& keys, io::IProgress& progress)
{
    if (first < 0 || static_cast<std::size_t>(first) > rows.size() || keys.empty())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    const std::size_t count = rows.size() - static_cast<std::size_t>(first);
    const csv::TCSVRow* sorted = rows.data() + first;
    TSortKeyReader reader(rows, first, keys);
    const std::uint64_t ahead = static_cast<std::uint64_t>(reader.PreparingPasses()) * count;
    const std::uint64_t total = ahead + 2 * static_cast<std::uint64_t>(count);
    reader.Prepare(progress, 0, total);
    TSortEntries entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        progress.AdvanceAtRow(i, total, ahead);
        if (i + Ahead < count)
            sorted[i + Ahead].Prefetch();
        reader.Start(entries[i], static_cast<int>(i));
    }
    const TEntryOrder order{keys.front().Ascending};
    TPartSort parts{order, progress, ahead + count, count, total};
    parts.Sort(entries.data(), entries.data() + count, 2 * static_cast<int>(std::bit_width(count)));

    // The runs still undecided move on by a chunk together, one pass over all of them at a
    // time, so that the texts can be fetched ahead across the runs, which are mostly short.
    // A run already in order (all its chunks equal, say, for long equal texts) is not sorted
    // again.
    std::vector<TSpan> runs;
    std::vector<TSpan> nextRuns;
    std::vector<std::size_t> undecided;
    AddUndecidedRuns(entries, reader, 0, count, runs);
    while (!runs.empty()) {
        // The passes are few and the ordering's share of the work is nearly done.
        progress.Advance(total - 1, total);
        undecided.clear();
        for (const auto& [begin, end] : runs)
            for (std::size_t i = begin; i < end; ++i)
                undecided.push_back(i);
        for (std::size_t k = 0; k < undecided.size(); ++k) {
            if (k + Ahead < undecided.size())
                reader.PrefetchNext(entries[undecided[k + Ahead]]);
            reader.Advance(entries[undecided[k]]);
        }
        nextRuns.clear();
        for (const auto& [begin, end] : runs) {
            const auto runBegin = entries.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto runEnd = entries.begin() + static_cast<std::ptrdiff_t>(end);
            const TEntryOrder runOrder{reader.Ascending(*runBegin)};
            if (!std::is_sorted(runBegin, runEnd, runOrder))
                std::sort(runBegin, runEnd, runOrder);
            AddUndecidedRuns(entries, reader, begin, end, nextRuns);
        }
        runs.swap(nextRuns);
    }

    progress.Advance(total, total);
    std::vector<int> result;
    csv::HugePages::Reserve(result, count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(entries[i].Row);
    return result;
}

} // namespace quillon::grid
