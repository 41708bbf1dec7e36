#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QRegularExpression>

namespace quillon::grid {

// A regular expression (Qt's, which is PCRE2's) looked for in cells read as UTF-8, case
// ignored unless matchCase. Fails with EGridError naming the problem when the pattern is not
// a valid expression. A match that would take too long (a pattern that backtracks without
// end) gives up after PCRE2's match limit and counts as no match, so one cell takes at most
// some tens of milliseconds.
class TRegexMatcher {
public:
    TRegexMatcher(std::string_view pattern, bool matchCase);

    [[nodiscard]] bool Matches(std::string_view cell) const;
    // The whole cell, not a part of it, matches.
    [[nodiscard]] bool MatchesWhole(std::string_view cell) const;
    // The cell with every match (or the whole cell, with wholeCell) replaced by
    // `replacement`, in which \1 to \99 stand for what the groups captured, and their count
    // in `count`; nothing when there is none. A cell that is not valid UTF-8 is left as it is,
    // so that the bytes around a match are not changed.
    [[nodiscard]] std::optional<std::string> Replaced(std::string_view cell, std::string_view replacement,
                                                      bool wholeCell, int& count) const;

private:
    QRegularExpression m_expression;
    QRegularExpression m_whole;
};

// Why `pattern` is not a valid regular expression, or empty when it is one.
[[nodiscard]] std::string RegexProblem(std::string_view pattern);

} // namespace quillon::grid
