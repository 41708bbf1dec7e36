/*
 * Finds the cells that hold, or are, a text or a regular expression and works out what they
 * become. TCellReplacer lets its matcher pick out cells, then Replaced applies the whole-cell test
 * and builds the new text. Replacing over a range has two stages: FindReplacements gathers
 * positions and texts and leaves the table alone, then Replace hands them to it in one call.
 */
#include "grid/search/CellReplacer.h"

#include <QString>

#include "grid/search/CellFinder.h"
#include "grid/model/RowWalk.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every exact occurrence of `text` in `cell` replaced.
std::optional<std::string> ReplacedBytes(std::string_view cell, std::string_view text, std::string_view replacement,
                                         int& count)
{
    count = 0;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = cell.find(text); at != std::string_view::npos; at = cell.find(text, from)) {
        out.append(cell.substr(from, at - from)).append(replacement);
        // The search goes on after the match, so matches never overlap: "aa" to "b" in "aaa" gives
        // "ba" and a count of 1. An empty text would keep `from` at 0 forever; Replaced rules it
        // out by asking Matches first.
        from = at + text.size();
        ++count;
    }
    // A cell that matched only through case folding can get here without one exact occurrence.
    if (count == 0)
        return std::nullopt;
    out.append(cell.substr(from));
    return out;
}

} // namespace

TCellReplacer::TCellReplacer(std::string_view text, std::string_view replacement, bool matchCase, bool wholeCell,
                             bool regularExpression)
    : m_matcher(text, matchCase, regularExpression), m_text(text),
      m_foldedText(matchCase || regularExpression ? std::string(text) : CaseFolded(text)),
      m_replacement(replacement), m_matchCase(matchCase), m_wholeCell(wholeCell)
{
}

bool TCellReplacer::IsWholeMatch(std::string_view cell) const
{
    // The anchored expression decides, not the extent of the first hit: a|ab stops at "a" in "ab",
    // yet can match the whole of it.
    if (const TRegexMatcher* regex = m_matcher.Regex())
        return regex->MatchesWhole(cell);
    return m_matchCase ? cell == m_text : CaseFolded(cell) == m_foldedText;
}

bool TCellReplacer::Matches(std::string_view cell) const
{
    return m_matcher.Matches(cell) && (!m_wholeCell || IsWholeMatch(cell));
}

std::optional<std::string> TCellReplacer::Replaced(std::string_view cell, int& count) const
{
    count = 0;
    if (!Matches(cell))
        return std::nullopt;
    if (const TRegexMatcher* regex = m_matcher.Regex())
        return regex->Replaced(cell, m_replacement, m_wholeCell, count);
    if (m_wholeCell) {
        count = 1;
        return m_replacement;
    }
    // Validity is checked before decoding, because fromUtf8 turns each bad byte into U+FFFD and
    // toStdString would write that back in place of the byte.
    if (m_matchCase || !text::IsValidUtf8(cell))
        return ReplacedBytes(cell, m_text, m_replacement, count);
    QString text = ToQString(cell);
    const QString needle = ToQString(m_text);
    count = static_cast<int>(text.count(needle, Qt::CaseInsensitive));
    if (count == 0)
        return std::nullopt;
    text.replace(needle, ToQString(m_replacement), Qt::CaseInsensitive);
    return text.toStdString();
}

std::optional<TCellPosition> TCellReplacer::FindNext(const TGridTable& table, int startCol, int startRow,
                                                     io::IProgress& progress, const IShownRows& shown) const
{
    // The matcher finds the cells holding the text; of those, a whole-cell search keeps the
    // ones that are nothing else.
    for (;;) {
        const auto hit = FindNextShownCell(table, m_matcher, startCol, startRow, progress, shown);
        if (!hit || !m_wholeCell || IsWholeMatch(table.Cells(hit->Col, hit->Row)))
            return hit;
        // Goes on one column past the rejected hit, in the same row, so that the loop moves
        // forward and the row's later cells still get their turn.
        startCol = hit->Col + 1;
        startRow = hit->Row;
    }
}

TReplacements FindReplacements(const TGridTable& table, const TCellReplacer& replacer, const TCellRange& range,
                               io::IProgress& progress, const IShownRows& shown)
{
    TReplacements found;
    const auto rows = static_cast<std::uint64_t>(range.Bottom - range.Top + 1);
    const int end = range.Right + 1;
    WalkRows(table.Rows(), static_cast<std::size_t>(range.Top), [&](std::size_t row, const csv::TCSVRow& rowCells) {
        if (row > static_cast<std::size_t>(range.Bottom))
            return false;
        // Reported before the filter is asked, so hidden rows count as progress too: `rows` is the
        // height of the range, 5 for rows 3 to 7.
        ReportRow(progress, replacer.ReportsEveryRow(), row - static_cast<std::size_t>(range.Top), rows);
        if (!shown.IsRowShown(static_cast<int>(row)))
            return true;
        for (int col = replacer.FirstCandidateIn(rowCells, range.Left, end); col >= 0;
             col = replacer.FirstCandidateIn(rowCells, col + 1, end)) {
            int count = 0;
            // A candidate only holds the text; with a whole-cell search Replaced may still turn it
            // down, and nothing is recorded.
            if (auto text = replacer.Replaced(rowCells.TextView(col), count)) {
                // Position and text are appended together, which keeps cell i of Texts paired with
                // Cells[i].
                found.Cells.push_back({col, static_cast<int>(row)});
                found.Texts.AppendNewCell(*text);
                found.Count += count;
            }
            if (col + 1 >= end)
                break;
        }
        return true;
    });
    progress.Advance(rows, rows);
    found.Texts.ShrinkToFit();
    return found;
}

int Replace(TGridTable& table, TReplacements&& replacements)
{
    // Only the two lists are moved from, so Count can still be read afterwards.
    table.SetCellList(std::move(replacements.Cells), std::move(replacements.Texts));
    return replacements.Count;
}

int ReplaceAll(TGridTable& table, const TCellReplacer& replacer, const TCellRange& range, io::IProgress& progress,
               const IShownRows& shown)
{
    // The search ends before the first write, so an exception during it leaves the table as it
    // was.
    return Replace(table, FindReplacements(table, replacer, range, progress, shown));
}

} // namespace quillon::grid
