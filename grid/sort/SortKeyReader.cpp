/*
 * Feeds the sort one fixed-size piece of each row's keys at a time, so that most comparisons are
 * of integers rather than of texts. Prepare runs first, then Start loads each entry's first chunk.
 * After sorting, GoesOn tells whether entries that are still equal have more to compare, and
 * Advance loads their next chunk: further text, the text of a cell without a number, or the next
 * key. The stage kept for each row records which key it has reached and whether a Number key has
 * turned to its text.
 */
#include "grid/sort/SortKeyReader.h"

#include <algorithm>
#include <cstring>

#include "grid/sort/NaturalText.h"
#include "grid/sort/NumberText.h"

namespace quillon::grid {

namespace {

// A number's chunk: the top bit is set for a cell holding no number, so that such cells come
// after the numbers in both directions; the number's bits lie below it.
constexpr TSortChunk NoNumber = TSortChunk(1) << 127;
// The 64 bits of a number fill bits 63 to 126, right below NoNumber.
constexpr int NumberShift = 63;

} // namespace

// Keeps a pointer into `rows`, which must outlive the reader and stay unchanged; `first` must not
// exceed rows.size(), or the count would wrap.
TSortKeyReader::TSortKeyReader(const csv::TRowList& rows, int first, const TSortKeys& keys)
    : m_rows(rows.data() + first), m_count(rows.size() - static_cast<std::size_t>(first))
{
    for (const TSortKey& key : keys) {
        m_keys.push_back(TKeyColumn{key, '.', {}, {}});
        if (key.Kind == TSortKind::Number || key.Kind == TSortKind::Natural)
            ++m_prepared;
    }
    // A single Text or Bytes key needs no stages: its entries never leave that key's text.
    if (m_keys.size() > 1 || m_prepared > 0)
        m_stages.resize(m_count);
}

// Must finish before the first Start, which needs the voted marks and the natural keys; entries
// then point into NaturalKeys, so it must not grow afterwards.
void TSortKeyReader::Prepare(io::IProgress& progress, std::uint64_t done, std::uint64_t total)
{
    for (TKeyColumn& column : m_keys) {
        const int col = column.Key.Col;
        if (column.Key.Kind == TSortKind::Number) {
            TDecimalMarkVote vote;
            for (std::size_t i = 0; i < m_count; ++i) {
                progress.AdvanceAtRow(i, total, done);
                vote.Add(m_rows[i].TextView(col));
            }
            column.DecimalMark = vote.Mark();
        } else if (column.Key.Kind == TSortKind::Natural) {
            column.NaturalStarts.reserve(m_count + 1);
            for (std::size_t i = 0; i < m_count; ++i) {
                progress.AdvanceAtRow(i, total, done);
                // Offsets are stored because the string may move as it grows. "a7" and "b" take 4
                // bytes and 1, giving the starts 0, 4, 5.
                column.NaturalStarts.push_back(column.NaturalKeys.size());
                AppendNaturalKey(m_rows[i].TextView(col), column.NaturalKeys);
            }
            // The closing offset lets the last row find its key's end at row + 1 too.
            column.NaturalStarts.push_back(column.NaturalKeys.size());
        } else {
            continue;
        }
        done += m_count;
    }
}

TSortKeyReader::TStage TSortKeyReader::StageOf(const TSortEntry& entry) const
{
    // Indexed by the entry's row, not its position, because sorting moves the entries about.
    return m_stages.empty() ? TStage{} : m_stages[static_cast<std::size_t>(entry.Row)];
}

void TSortKeyReader::SetStage(const TSortEntry& entry, TStage stage)
{
    if (!m_stages.empty())
        m_stages[static_cast<std::size_t>(entry.Row)] = stage;
}

bool TSortKeyReader::InTextSegment(TStage stage) const
{
    return m_keys[stage.Key].Key.Kind != TSortKind::Number || stage.InText;
}

void TSortKeyReader::Start(TSortEntry& entry, int row)
{
    entry.Row = row;
    StartKey(entry, 0);
}

void TSortKeyReader::StartKey(TSortEntry& entry, std::size_t key)
{
    SetStage(entry, {static_cast<std::uint8_t>(key), false});
    const TKeyColumn& column = m_keys[key];
    const auto row = static_cast<std::size_t>(entry.Row);
    switch (column.Key.Kind) {
    case TSortKind::Text:
    case TSortKind::Bytes: {
        const std::string_view text = m_rows[row].TextView(column.Key.Col);
        entry.Text = text.data();
        entry.Length = static_cast<std::uint32_t>(text.size());
        LoadTextChunk(entry, column);
        break;
    }
    case TSortKind::Natural:
        entry.Text = column.NaturalKeys.data() + column.NaturalStarts[row];
        entry.Length = static_cast<std::uint32_t>(column.NaturalStarts[row + 1] - column.NaturalStarts[row]);
        LoadTextChunk(entry, column);
        break;
    case TSortKind::Number:
        LoadNumberChunk(entry, m_keys[key]);
        break;
    }
}

void TSortKeyReader::LoadTextChunk(TSortEntry& entry, const TKeyColumn& column) const
{
    // The first byte lands highest, so comparing chunks compares the bytes in order. Short texts
    // are filled up with zeros, and Length is what tells "A" from "A" followed by a zero byte.
    const std::uint32_t size = std::min(entry.Length, SortChunkBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(entry.Text);
    TSortChunk chunk = 0;
    // A natural order's key is folded already; bytes are taken as they are.
    if (column.Key.Kind == TSortKind::Natural || column.Key.Kind == TSortKind::Bytes) {
        for (std::uint32_t k = 0; k < SortChunkBytes; ++k)
            chunk = chunk << 8 | (k < size ? bytes[k] : 0U);
    } else {
        for (std::uint32_t k = 0; k < SortChunkBytes; ++k)
            chunk = chunk << 8 | (k < size ? SortFolded(bytes[k]) : 0U);
    }
    entry.Chunk = column.Key.Ascending ? chunk : ~chunk;
}

void TSortKeyReader::LoadNumberChunk(TSortEntry& entry, const TKeyColumn& column)
{
    const std::string_view text = m_rows[static_cast<std::size_t>(entry.Row)].TextView(column.Key.Col);
    entry.Text = text.data();
    entry.Length = 0; // every number ranks alike: the chunk alone orders them
    if (const auto number = NumberIn(text, column.DecimalMark, m_scratch)) {
        const std::uint64_t bits = OrderedNumberBits(*number);
        // Only the number's own 64 bits are complemented for descending order; complementing the
        // whole chunk would set the top bit and mix numbers with cells that hold none.
        entry.Chunk = TSortChunk(column.Key.Ascending ? bits : ~bits) << NumberShift;
    } else {
        entry.Chunk = NoNumber;
    }
}

// False means that the keys are used up and the row order settles the tie.
bool TSortKeyReader::GoesOn(const TSortEntry& entry) const
{
    const TStage stage = StageOf(entry);
    if (InTextSegment(stage)) {
        if (entry.Length > SortChunkBytes)
            return true;
    } else if ((entry.Chunk & NoNumber) != 0) {
        return true; // the cell's text orders it among the others that hold no number
    }
    return stage.Key + 1U < m_keys.size();
}

// Takes the same branches as GoesOn and may be called only where that returned true; otherwise
// StartKey would be given an index past the last key.
void TSortKeyReader::Advance(TSortEntry& entry)
{
    const TStage stage = StageOf(entry);
    const TKeyColumn& column = m_keys[stage.Key];
    if (InTextSegment(stage)) {
        if (entry.Length > SortChunkBytes) {
            entry.Text += SortChunkBytes;
            entry.Length -= SortChunkBytes;
            LoadTextChunk(entry, column);
            return;
        }
    } else if ((entry.Chunk & NoNumber) != 0) {
        // Set before the text is loaded: from here on the chunk holds text, and its top bit no
        // longer means NoNumber.
        SetStage(entry, {stage.Key, true});
        const std::string_view text = m_rows[static_cast<std::size_t>(entry.Row)].TextView(column.Key.Col);
        entry.Text = text.data();
        entry.Length = static_cast<std::uint32_t>(text.size());
        LoadTextChunk(entry, column);
        return;
    }
    StartKey(entry, stage.Key + 1U);
}

bool TSortKeyReader::Ascending(const TSortEntry& entry) const
{
    // Entries of one undecided run share a stage, so any of them answers for the run.
    return m_keys[StageOf(entry).Key].Key.Ascending;
}

void TSortKeyReader::PrefetchNext(const TSortEntry& entry) const
{
    // A longer text is read on from its next chunk; otherwise the row itself is touched next, for
    // another key or for the text of a cell without a number, whose Length is 0 until then.
    if (entry.Length > SortChunkBytes)
        __builtin_prefetch(entry.Text + SortChunkBytes);
    else
        m_rows[static_cast<std::size_t>(entry.Row)].Prefetch();
}

} // namespace quillon::grid
