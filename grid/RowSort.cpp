#include "grid/RowSort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "csv/HugePageAllocator.h"
#include "grid/GridMessages.h"

namespace quillon::grid {

namespace {

// The bytes of a text compared in one pass, as one number. Sixteen rather than eight: texts
// made of words often share their first eight bytes, and each further pass costs a visit to
// every text still undecided, wherever it lies on the heap.
using TKey = unsigned __int128;
constexpr std::uint32_t KeyBytes = sizeof(TKey);
// How far ahead the loops over rows and texts ask for memory: the texts lie all over the heap.
constexpr std::size_t Ahead = 8;

unsigned Fold(unsigned char byte)
{
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

// One row while sorting. Texts are ordered KeyBytes at a time: Key holds the next KeyBytes
// from Text, folded, big-endian and padded with zeros (complemented when descending), so that
// comparing keys compares those bytes as CompareTextAscii does. Equal keys of texts that end
// within them are told apart by length, since a zero byte of the text and the padding look
// alike; only texts that go on past them need the next bytes.
struct TSortEntry {
    TKey Key;
    const char* Text;
    std::uint32_t Length; // bytes from Text on; cells are at most 4 GB
    int Row;
};
// Tens of bytes a row, read all over while sorting.
using TSortEntries = std::vector<TSortEntry, csv::THugePageAllocator<TSortEntry>>;

// The length as far as this pass can tell: exact up to KeyBytes, then "goes on".
std::uint32_t Rank(const TSortEntry& entry)
{
    return std::min(entry.Length, KeyBytes + 1);
}

bool GoesOn(const TSortEntry& entry)
{
    return entry.Length > KeyBytes;
}

void LoadKey(TSortEntry& entry, bool ascending)
{
    const std::uint32_t size = std::min(entry.Length, KeyBytes);
    TKey key = 0;
    for (std::uint32_t k = 0; k < KeyBytes; ++k)
        key = key << 8 | (k < size ? Fold(static_cast<unsigned char>(entry.Text[k])) : 0U);
    entry.Key = ascending ? key : ~key;
}

// Texts by the bytes of this pass, then rows in their previous order, which keeps the sort
// stable in both directions.
struct TEntryOrder {
    bool Ascending;

    bool operator()(const TSortEntry& a, const TSortEntry& b) const
    {
        if (a.Key != b.Key)
            return a.Key < b.Key;
        const std::uint32_t rankA = Rank(a);
        const std::uint32_t rankB = Rank(b);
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
    csv::IProgress& Progress;
    std::uint64_t Count;  // the entries; reading their texts made the first Count units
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
        Progress.Advance(Count + std::min(Sorted, Count - 1), 2 * Count);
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
// texts with the same key that all go on past it.
void AddUndecidedRuns(const TSortEntries& entries, std::size_t begin, std::size_t end, std::vector<TSpan>& runs)
{
    std::size_t run = begin;
    while (run < end) {
        std::size_t next = run + 1;
        if (GoesOn(entries[run])) {
            while (next < end && GoesOn(entries[next]) && entries[next].Key == entries[run].Key)
                ++next;
            if (next - run > 1)
                runs.emplace_back(run, next);
        }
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
        const int foldedX = static_cast<int>(Fold(x));
        const int foldedY = static_cast<int>(Fold(y));
        if (foldedX != foldedY)
            return foldedX - foldedY;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<int> SortedRowOrder(const csv::TRowList& rows, int first, int col, bool ascending,
                                csv::IProgress& progress)
{
    if (first < 0 || static_cast<std::size_t>(first) > rows.size())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    const std::size_t count = rows.size() - static_cast<std::size_t>(first);
    const csv::TCSVRow* sorted = rows.data() + first;
    const std::uint64_t total = 2 * static_cast<std::uint64_t>(count);
    TSortEntries entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        progress.AdvanceAtRow(i, total);
        if (i + Ahead < count)
            sorted[i + Ahead].Prefetch();
        const std::string_view text = sorted[i].TextView(col);
        TSortEntry& entry = entries[i];
        entry = {0, text.data(), static_cast<std::uint32_t>(text.size()), static_cast<int>(i)};
        LoadKey(entry, ascending);
    }
    const TEntryOrder order{ascending};
    TPartSort parts{order, progress, count};
    parts.Sort(entries.data(), entries.data() + count, 2 * static_cast<int>(std::bit_width(count)));

    // The runs still undecided move on by KeyBytes together, one pass over all of them at a
    // time, so that the texts can be fetched ahead across the runs, which are mostly short.
    // A run already in order (all its keys equal, say, for long equal texts) is not sorted
    // again.
    std::vector<TSpan> runs;
    std::vector<TSpan> nextRuns;
    std::vector<std::size_t> undecided;
    AddUndecidedRuns(entries, 0, count, runs);
    while (!runs.empty()) {
        // The passes are few and the ordering's share of the work is nearly done.
        progress.Advance(total - 1, total);
        undecided.clear();
        for (const auto& [begin, end] : runs)
            for (std::size_t i = begin; i < end; ++i)
                undecided.push_back(i);
        for (std::size_t k = 0; k < undecided.size(); ++k) {
            if (k + Ahead < undecided.size())
                __builtin_prefetch(entries[undecided[k + Ahead]].Text + KeyBytes);
            TSortEntry& entry = entries[undecided[k]];
            entry.Text += KeyBytes;
            entry.Length -= KeyBytes;
            LoadKey(entry, ascending);
        }
        nextRuns.clear();
        for (const auto& [begin, end] : runs) {
            const auto runBegin = entries.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto runEnd = entries.begin() + static_cast<std::ptrdiff_t>(end);
            if (!std::is_sorted(runBegin, runEnd, order))
                std::sort(runBegin, runEnd, order);
            AddUndecidedRuns(entries, begin, end, nextRuns);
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
