/*
 * Matches cells against a pattern compiled in two forms, one that finds it anywhere and one that
 * must cover the whole cell. The constructor checks the pattern first, so both forms are built
 * from a valid one. Cells are decoded to QString for each call, and Replaced encodes its result
 * back to UTF-8.
 */
#include "grid/search/RegexMatcher.h"

#include <QString>

#include "grid/GridMessages.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRegularExpression Compiled(const QString& pattern, bool matchCase)
{
    QRegularExpression expression(pattern, matchCase ? QRegularExpression::NoPatternOption
                                                     : QRegularExpression::CaseInsensitiveOption);
    // Compiled now, once, rather than at the first cell.
    expression.optimize();
    return expression;
}

} // namespace

TRegexMatcher::TRegexMatcher(std::string_view pattern, bool matchCase)
{
    if (const std::string problem = RegexProblem(pattern); !problem.empty())
        throw EGridError(problem);
    const QString text = ToQString(pattern);
    m_expression = Compiled(text, matchCase);
    // A separate expression is needed, since a plain match may stop short: "a|ab" finds just "a"
    // in "ab", while the anchored form goes on to the second alternative. The wrapping group does
    // not capture, so \1 means the same in both.
    m_whole = Compiled(QRegularExpression::anchoredPattern(text), matchCase);
}

bool TRegexMatcher::Matches(std::string_view cell) const
{
    return m_expression.match(ToQString(cell)).hasMatch();
}

bool TRegexMatcher::MatchesWhole(std::string_view cell) const
{
    return m_whole.match(ToQString(cell)).hasMatch();
}

std::optional<std::string> TRegexMatcher::Replaced(std::string_view cell, std::string_view replacement,
                                                   bool wholeCell, int& count) const
{
    count = 0;
    // Matches can accept such a cell, its stray bytes read as U+FFFD, and still nothing is
    // replaced.
    if (!text::IsValidUtf8(cell))
        return std::nullopt;
    const QRegularExpression& expression = wholeCell ? m_whole : m_expression;
    QString text = ToQString(cell);
    for (auto matches = expression.globalMatch(text); matches.hasNext(); matches.next())
        ++count;
    if (count == 0)
        return std::nullopt;
    text.replace(expression, ToQString(replacement));
    return text.toStdString();
}

std::string RegexProblem(std::string_view pattern)
{
    // The case option is left out, as it has no bearing on whether a pattern is valid.
    const QRegularExpression expression(ToQString(pattern));
    if (expression.isValid())
        return {};
    return GridMessages::RegexNotValid(expression.errorString().toStdString(),
                                       static_cast<int>(expression.patternErrorOffset()));
}

} // namespace quillon::grid
