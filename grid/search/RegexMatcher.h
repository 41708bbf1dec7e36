#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QRegularExpression>

namespace quillon::grid {

// A regular expression (Qt's, which is PCRE2's) looked for in cells read as UTF-8, case
// ignored unless matchCase (Unicode's case folding, so "é" finds "É"). \w, \d and \b follow
// Unicode's properties: "\w+" takes "Müller" whole and "\d" finds "٣". Fails with EGridError
// naming the problem when the pattern is not a valid expression. A match that would take too
// long (a pattern that backtracks without end) gives up after PCRE2's match limit, so one
// cell takes at most some tens of milliseconds: the cell counts as no match, and is counted
// in CellsGivenUp so that the search can say it was not complete.
class TRegexMatcher {
public:
    TRegexMatcher(std::string_view pattern, bool matchCase);

    [[nodiscard]] bool Matches(std::string_view cell) const;
    // The whole cell, not a part of it, matches.
    [[nodiscard]] bool MatchesWhole(std::string_view cell) const;
    // The cell with every match (or the whole cell, with wholeCell) replaced by
    // `replacement`, in which \1 to \99 stand for what the groups captured, and their count
    // in `count`; nothing when there is none. A cell that is not valid UTF-8 is left as it is,
    // so that the bytes around a match are not changed; so is a cell given up on, whatever
    // matches were found in it before.
    [[nodiscard]] std::optional<std::string> Replaced(std::string_view cell, std::string_view replacement,
                                                      bool wholeCell, int& count) const;
    // The tries that gave up at the match limit since the matcher was made: each is a cell
    // that could not be searched to its end.
    [[nodiscard]] std::uint64_t CellsGivenUp() const { return m_givenUp.load(std::memory_order_relaxed); }

private:
    [[nodiscard]] bool Found(const QRegularExpression& expression, std::string_view cell) const;
    void GaveUp() const;

    QRegularExpression m_expression;
    QRegularExpression m_whole;
    // A count, not part of what the matcher is: the searches that share a matcher add to it.
    mutable std::atomic<std::uint64_t> m_givenUp{0};
};

// Why `pattern` is not a valid regular expression, or empty when it is one.
[[nodiscard]] std::string RegexProblem(std::string_view pattern);

} // namespace quillon::grid
