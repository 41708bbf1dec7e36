#include "grid/search/RegexMatcher.h"

#include <QString>

#include "grid/base/GridMessages.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRegularExpression Compiled(const QString& pattern, bool matchCase)
{
    // \w, \d and \b know every script's letters and digits, not ASCII's alone.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(pattern, options);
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
    return Found(m_expression, cell);
}

bool TRegexMatcher::MatchesWhole(std::string_view cell) const
{
    return Found(m_whole, cell);
}

bool TRegexMatcher::Found(const QRegularExpression& expression, std::string_view cell) const
{
    const QRegularExpressionMatch match = expression.match(ToQString(cell));
    // PCRE2's errors (its match limit) leave the match invalid rather than merely without a hit.
    if (!match.isValid())
        GaveUp();
    return match.hasMatch();
}

void TRegexMatcher::GaveUp() const
{
    m_givenUp.fetch_add(1, std::memory_order_relaxed);
}

std::optional<std::string> TRegexMatcher::Replaced(std::string_view cell, std::string_view replacement,
                                                   bool wholeCell, int& count) const
{
    count = 0;
    if (!text::IsValidUtf8(cell))
        return std::nullopt;
    const QRegularExpression& expression = wholeCell ? m_whole : m_expression;
    QString text = ToQString(cell);
    auto matches = expression.globalMatch(text);
    qsizetype lastEnd = -1;
    bool lastEmpty = false;
    for (; matches.hasNext(); ++count) {
        const QRegularExpressionMatch match = matches.next();
        lastEnd = match.capturedEnd();
        lastEmpty = match.capturedLength() == 0;
    }
    // The iterator is left invalid when its last try ended in an error: the match limit, or
    // the try past the text's end that follows an empty match there. After the match limit
    // the rest of the cell was not searched, and a cell half replaced would hide that.
    if (!matches.isValid() && !(lastEmpty && lastEnd == text.size())) {
        GaveUp();
        count = 0;
        return std::nullopt;
    }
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
