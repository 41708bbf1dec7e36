/*
 * Splits the typed text into a row and an optional column, checks them against the table's size
 * and headers, and answers with a 0-based target or the message to show.
 */
#include "ui/GoToTarget.h"

#include <QLocale>
#include <QRegularExpression>

#include "ui/Messages.h"

namespace quillon::ui {

std::variant<TGoToTarget, QString> ReadGoTo(const QString& typed, int rowCount, const QStringList& headers)
{
    // A comma after the row separates, so 1,234 means row 1 and column 234; 12abc does not match
    // for want of a separator.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d+)\s*(?:[,;\t ]\s*(.*?))?\s*$)"));
    const QRegularExpressionMatch match = form.match(typed);
    if (!match.hasMatch())
        return Messages::GoToNeedsARow;
    const QLocale english(QLocale::English);
    bool fits = false;
    const qlonglong number = match.captured(1).toLongLong(&fits);
    if (!fits || number < 1 || number > rowCount)
        return Messages::NoSuchRow(match.captured(1), english.toString(rowCount));
    TGoToTarget target{static_cast<int>(number - 1), std::nullopt};
    const QString column = match.captured(2);
    if (column.isEmpty())
        return target;
    bool isNumber = false;
    const int col = column.toInt(&isNumber);
    // A number outside the columns falls through to the header search: with 5 columns, 2024 can
    // still find a header reading 2024.
    if (isNumber && col >= 1 && col <= headers.size()) {
        target.Col = col - 1;
        return target;
    }
    for (int i = 0; i < headers.size(); ++i) {
        if (headers[i].trimmed().compare(column, Qt::CaseInsensitive) == 0) {
            target.Col = i;
            return target;
        }
    }
    return Messages::NoSuchColumn(column);
}

} // namespace quillon::ui
