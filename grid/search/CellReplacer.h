#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/Progress.h"
#include "grid/search/CellMatcher.h"
#include "grid/model/CellRange.h"
#include "grid/model/GridTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// Find and replace in cells. A cell matches when it holds the text (or, with wholeCell, is
// the text), compared as Find compares: bytes as they are with matchCase, else after Unicode
// simple case folding. With regularExpression the text is a regular expression and the
// replacement may name its groups (\1); see TRegexMatcher.
class TCellReplacer {
public:
    TCellReplacer(std::string_view text, std::string_view replacement, bool matchCase, bool wholeCell,
                  bool regularExpression = false);

    [[nodiscard]] bool Matches(std::string_view cell) const;
    // The cell with every match replaced (left to right, not overlapping) and their count in
    // `count`; nothing when it holds none. Without matchCase a cell that is not valid UTF-8
    // has only its exact matches replaced, so that its other bytes stay as they are.
    [[nodiscard]] std::optional<std::string> Replaced(std::string_view cell, int& count) const;
    // The first of the row's cells first .. end - 1 that may match (holds the text), or -1:
    // a whole row is passed over at the speed of Find.
    [[nodiscard]] int FirstCandidateIn(const csv::TCSVRow& row, int first, int end) const
    {
        return m_matcher.FirstMatchIn(row, first, end);
    }
    [[nodiscard]] bool ReportsEveryRow() const { return m_matcher.ReportsEveryRow(); }
    // Cells the regular expression gave up on, in every search and replacement made so far.
    [[nodiscard]] std::uint64_t CellsGivenUp() const { return m_matcher.CellsGivenUp(); }

    // The first matching cell from (startCol, startRow), row by row to the table's end, in
    // the rows shown.
    [[nodiscard]] std::optional<TCellPosition> FindNext(const TGridTable& table, int startCol, int startRow,
                                                        io::IProgress& progress = io::NoProgress(),
                                                        const IShownRows& shown = AllRowsShown()) const;

private:
    [[nodiscard]] bool IsWholeMatch(std::string_view cell) const;

    TCellMatcher m_matcher;
    std::string m_text;
    std::string m_foldedText;
    std::string m_replacement;
    bool m_matchCase;
    bool m_wholeCell;
};

// What Replace all writes: Texts' cell i into Cells[i], making Count replacements.
struct TReplacements {
    std::vector<TCellPosition> Cells;
    csv::TCSVRow Texts;
    int Count = 0;
};

// Every match inside `range` (in the rows shown, under a row filter), replaced, not yet written.
[[nodiscard]] TReplacements FindReplacements(const TGridTable& table, const TCellReplacer& replacer,
                                             const TCellRange& range, io::IProgress& progress = io::NoProgress(),
                                             const IShownRows& shown = AllRowsShown());
// Writes them as one change (one undo step under the caller's name); gives their count.
int Replace(TGridTable& table, TReplacements&& replacements);

// Replaces every match inside `range` (in the rows shown, under a row filter) as one change
// (one undo step under the caller's name) and gives the number of replacements.
int ReplaceAll(TGridTable& table, const TCellReplacer& replacer, const TCellRange& range,
               io::IProgress& progress = io::NoProgress(), const IShownRows& shown = AllRowsShown());

} // namespace quillon::grid
