#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/search/RegexMatcher.h"

namespace quillon::grid {

// Whether a cell's text holds the text looked for. With matchCase the bytes are compared as
// they are. Without, both texts are read as UTF-8 (a byte that is not part of valid UTF-8 as
// U+FFFD, as the grid shows it) and compared after Unicode simple case folding: "é" finds "É",
// "STRASSE" finds "strasse", the Kelvin sign finds "k", but "ss" does not find "ß". So without
// matchCase a needle of U+FFFD, or of a byte that is not UTF-8, finds any such byte. An empty
// text matches nothing.
//
// Folding every cell through QString would make a search of a big table take seconds, so the
// folded comparison runs on the bytes wherever that gives the same answer, and folds only the
// few cells that hold a character that could make a difference.
//
// With regularExpression the text is a regular expression (TRegexMatcher) that a cell holds
// a match of; a pattern that is not valid fails with EGridError. The cells it gives up on
// read as not matching and are counted (CellsGivenUp): a search tells its caller through the
// matcher it was given.
class TCellMatcher {
public:
    TCellMatcher(std::string_view text, bool matchCase, bool regularExpression = false);

    [[nodiscard]] bool Matches(std::string_view cell) const;
    // The first of the row's cells firstCol .. endCol - 1 that matches, or -1; cells beyond the
    // row's end are empty and match nothing.
    [[nodiscard]] int FirstMatchIn(const csv::TCSVRow& row, int firstCol, int endCol) const;
    // A regular expression may take tens of milliseconds on a cell: a search reports its
    // progress after every row, so that it can be cancelled at once.
    [[nodiscard]] bool ReportsEveryRow() const { return m_regex.has_value(); }
    // The regular expression, with regularExpression and a text; else null.
    [[nodiscard]] const TRegexMatcher* Regex() const { return m_regex ? &*m_regex : nullptr; }
    // Cells a regular expression gave up on (TRegexMatcher::CellsGivenUp); none for a text.
    [[nodiscard]] std::uint64_t CellsGivenUp() const { return m_regex ? m_regex->CellsGivenUp() : 0; }

private:
    enum class TMode {
        Nothing,
        // The needle's bytes, as they are.
        Bytes,
        // The folded needle is ASCII: a cell matches where its bytes do, ASCII letters of
        // either case alike, or through a character that folds to ASCII (m_candidates).
        AsciiFolded,
        // The folded needle has other characters: only cells holding one of m_candidates can
        // match, and those are folded to tell.
        Folded,
        // A regular expression, tried on each cell.
        Regex,
    };

    // The first matching cell of a row's cells first .. end - 1 (row not null, text their
    // bytes), or of the single cell `text` (row null, first 0, end 1).
    [[nodiscard]] int FirstMatch(const csv::TCSVRow* row, int first, int end, std::string_view text) const;
    [[nodiscard]] bool FoldedCellMatches(std::string_view cell) const;
    [[nodiscard]] bool MayMatchFolded(std::string_view text) const;

    TMode m_mode = TMode::Nothing;
    // The needle's bytes with matchCase, else its folded UTF-8.
    std::string m_needle;
    // Byte sequences that mark the cells worth folding; none with m_anyHighByte means every
    // cell holding a byte above ASCII is one.
    std::vector<std::string> m_candidates;
    bool m_anyHighByte = false;
    // In Folded mode, what a text holds if it folds to one holding the needle: the needle's
    // longest ASCII stretch in either case, unless it holds one of m_runFolders, characters
    // folding into it; and, for each of the needle's first few characters above ASCII, one of
    // the characters folding to it (a list of m_required; m_candidates is the first).
    std::string m_run;
    std::vector<std::string> m_runFolders;
    std::vector<std::vector<std::string>> m_required;
    std::optional<TRegexMatcher> m_regex;
};

// The text as Find compares it when case is ignored: after Unicode simple case folding.
[[nodiscard]] std::string CaseFolded(std::string_view text);

} // namespace quillon::grid
