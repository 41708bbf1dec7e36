#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "grid/sort/SortKey.h"

namespace quillon::grid {

// The bytes of a text compared in one pass, as one number. Sixteen rather than eight: texts
// made of words often share their first eight bytes, and each further pass costs a visit to
// every text still undecided, wherever it lies on the heap.
using TSortChunk = unsigned __int128;
inline constexpr std::uint32_t SortChunkBytes = sizeof(TSortChunk);

// One row while sorting. Rows are ordered one chunk at a time: Chunk holds the next bytes of
// the row's sort keys, so that comparing chunks compares those bytes as the key's kind
// orders them (complemented when descending). Texts go SortChunkBytes at a time from Text,
// padded with zeros; equal chunks of texts that end within them are told apart by length,
// since a zero byte of the text and the padding look alike. A number is one chunk.
struct TSortEntry {
    TSortChunk Chunk;
    const char* Text;
    std::uint32_t Length; // bytes from Text on; cells are at most 4 GB
    int Row;              // from the first row sorted
};

// Reads the sort keys of the rows first .. into entries, a chunk at a time: the first chunk
// of the first key, then, for entries that the chunks so far leave undecided, the next one,
// through the keys in turn.
class TSortKeyReader {
public:
    TSortKeyReader(const csv::TRowList& rows, int first, const TSortKeys& keys);

    // The passes Prepare makes over the rows: each counts as a pass over them for progress.
    [[nodiscard]] int PreparingPasses() const { return m_prepared; }
    // Reads the columns ahead (a number's decimal mark, the natural order's keys): before any
    // entry starts. Reports its rows to `progress` after the `done` units of `total`.
    void Prepare(io::IProgress& progress, std::uint64_t done, std::uint64_t total);

    // Loads the entry of row `row` (from the first) with its first key's first chunk.
    void Start(TSortEntry& entry, int row);
    // Whether more chunks follow the entry's current one (its text goes on, or more keys).
    [[nodiscard]] bool GoesOn(const TSortEntry& entry) const;
    // Loads the chunk after the current one; only for an entry that GoesOn.
    void Advance(TSortEntry& entry);
    // Whether the key the entry is at sorts ascending: entries with equal chunks so far are
    // at the same key.
    [[nodiscard]] bool Ascending(const TSortEntry& entry) const;
    // The length as far as a pass can tell: exact up to SortChunkBytes, then "goes on".
    [[nodiscard]] static std::uint32_t Rank(const TSortEntry& entry)
    {
        return entry.Length < SortChunkBytes + 1 ? entry.Length : SortChunkBytes + 1;
    }
    // Where the entry's next chunk lies, to be fetched ahead.
    void PrefetchNext(const TSortEntry& entry) const;

private:
    struct TKeyColumn {
        TSortKey Key;
        char DecimalMark = '.';
        // The natural order's key of every row, one after another, and where each starts.
        std::string NaturalKeys;
        std::vector<std::size_t> NaturalStarts;
    };
    // Where an entry stands: the key it is at, and for a number key whether it has gone on
    // to the text of a cell that holds no number.
    struct TStage {
        std::uint8_t Key = 0;
        bool InText = false;
    };

    [[nodiscard]] TStage StageOf(const TSortEntry& entry) const;
    void SetStage(const TSortEntry& entry, TStage stage);
    void StartKey(TSortEntry& entry, std::size_t key);
    void LoadTextChunk(TSortEntry& entry, const TKeyColumn& column) const;
    void LoadNumberChunk(TSortEntry& entry, const TKeyColumn& column);
    [[nodiscard]] bool InTextSegment(TStage stage) const;

    const csv::TCSVRow* m_rows;
    std::size_t m_count;
    std::vector<TKeyColumn> m_keys;
    // Empty when one text key is all there is: every entry stays at its start.
    std::vector<TStage> m_stages;
    int m_prepared = 0;
    std::string m_scratch;
};

} // namespace quillon::grid
