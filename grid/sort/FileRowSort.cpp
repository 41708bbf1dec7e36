#include "grid/sort/FileRowSort.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "csv/CSVRow.h"
#include "io/StreamErrors.h"
#include "io/TemporaryFolder.h"
#include "grid/base/GridMessages.h"
#include "grid/sort/NumberText.h"
#include "grid/sort/RowSort.h"
#include "grid/sort/SortBytes.h"
#include "grid/sort/SortRunFile.h"
#include "grid/model/RowWalk.h"

namespace quillon::grid {

namespace {

// One run's current key in the merge.
struct THead {
    std::uint32_t Row = 0;
    std::string_view Key;
};

} // namespace

std::vector<int> SortedRowOrderOnDisk(std::uint64_t end, const TReadRowsFrom& read, std::uint64_t first,
                                      const TSortKeys& keys, io::IProgress& progress, std::uint64_t runRows)
{
    const std::uint64_t rows = end > first ? end - first : 0;
    std::vector<int> order;
    if (rows == 0)
        return order;
    // One text key is sorted by its texts themselves; other keys by their bytes (TSortBytes),
    // for which a number's decimal mark is voted over its whole column first.
    const bool byText = keys.size() == 1 && keys.front().Kind == TSortKind::Text;
    std::vector<char> marks;
    std::vector<TDecimalMarkVote> votes;
    for (const TSortKey& key : keys)
        if (key.Kind == TSortKind::Number)
            votes.emplace_back();
    const std::uint64_t total = (votes.empty() ? 2 : 3) * rows;
    if (!votes.empty()) {
        read(first, [&](std::uint64_t row, const csv::TCSVRow& cells) {
            progress.AdvanceAtRow(row - first, total);
            std::size_t vote = 0;
            for (const TSortKey& key : keys)
                if (key.Kind == TSortKind::Number)
                    votes[vote++].Add(cells.TextView(key.Col));
        });
        for (const TDecimalMarkVote& vote : votes)
            marks.push_back(vote.Mark());
    }
    const std::uint64_t runsStart = votes.empty() ? 0 : rows;
    TSortBytes bytes(keys, marks);
    std::string scratch;
    // The runs' rows are of one cell, their key.
    const TSortKey runKey = byText ? TSortKey{0, keys.front().Ascending, TSortKind::Text} : TSortKey{0, true, TSortKind::Bytes};

    order.reserve(static_cast<std::size_t>(rows));
    const std::string folder = io::TemporaryFolder();
    std::vector<TSortRunFile> runs;
    // A run's keys as rows of one cell, ordered by the loaded table's own sort; in one run,
    // the order itself.
    csv::TRowList runKeys;
    runKeys.reserve(static_cast<std::size_t>(std::min(runRows, rows)));
    std::uint64_t runStart = first;
    const auto endRun = [&] {
        const std::vector<int> sorted = SortedRowOrder(runKeys, 0, TSortKeys{runKey});
        const auto offset = static_cast<int>(runStart - first);
        if (runKeys.size() == rows) {
            for (const int i : sorted)
                order.push_back(offset + i);
        } else {
            TSortRunFile& run = runs.emplace_back(folder);
            for (const int i : sorted)
                run.Append(static_cast<std::uint32_t>(offset + i), runKeys[static_cast<std::size_t>(i)].TextView(0));
            run.Finish();
        }
        runStart += runKeys.size();
        runKeys.clear();
    };
    read(first, [&](std::uint64_t row, const csv::TCSVRow& cells) {
        progress.AdvanceAtRow(runsStart + row - first, total);
        std::string_view key = cells.TextView(keys.front().Col);
        if (!byText) {
            scratch.clear();
            bytes.Append(cells, scratch);
            key = scratch;
        }
        const auto keyEnd = static_cast<std::uint32_t>(key.size());
        runKeys.emplace_back().AssignCells(&keyEnd, 1, key.empty() ? "" : key.data());
        if (runKeys.size() == runRows)
            endRun();
    });
    if (!runKeys.empty())
        endRun();
    runKeys = csv::TRowList();
    if (runs.empty()) { // one run: no merge
        progress.Advance(total, total);
        return order;
    }

    // The merge: the heap's top is the run whose key comes first, the earlier row on a tie,
    // so that equal keys keep the rows' order in both directions.
    std::vector<THead> heads(runs.size());
    const auto compare = [&](std::string_view a, std::string_view b) {
        if (!byText)
            return a.compare(b);
        return runKey.Ascending ? CompareTextAscii(a, b) : CompareTextAscii(b, a);
    };
    const auto after = [&](std::size_t a, std::size_t b) {
        const int compared = compare(heads[a].Key, heads[b].Key);
        return compared != 0 ? compared > 0 : heads[a].Row > heads[b].Row;
    };
    std::vector<std::size_t> heap;
    for (std::size_t run = 0; run < runs.size(); ++run)
        if (runs[run].Next(heads[run].Row, heads[run].Key))
            heap.push_back(run);
    std::make_heap(heap.begin(), heap.end(), after);
    const std::uint64_t mergeStart = total - rows;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), after);
        const std::size_t run = heap.back();
        progress.AdvanceAtRow(mergeStart + order.size(), total);
        order.push_back(static_cast<int>(heads[run].Row));
        if (runs[run].Next(heads[run].Row, heads[run].Key))
            std::push_heap(heap.begin(), heap.end(), after);
        else
            heap.pop_back();
    }
    progress.Advance(total, total);
    return order;
}


std::vector<int> SortedRowOrder(const TRowStore& rows, int first, const TSortKeys& keys, io::IProgress& progress,
                                std::uint64_t runRows)
{
    if (const csv::TRowList* list = rows.InMemory())
        return SortedRowOrder(*list, first, keys, progress);
    if (first < 0 || static_cast<std::size_t>(first) > rows.size() || keys.empty())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    // Through a walk: its rows are its own, so that the screen, painted while the progress
    // shows, cannot take a row away from under the sort.
    const TReadRowsFrom read = [&](std::uint64_t from, const TFileRowIndex::TTakeRow& take) {
        WalkRows(rows, static_cast<std::size_t>(from), [&](std::size_t row, const csv::TCSVRow& cells) {
            take(row, cells);
            return true;
        });
    };
    return SortedRowOrderOnDisk(rows.size(), read, static_cast<std::uint64_t>(first), keys, progress, runRows);
}

} // namespace quillon::grid
