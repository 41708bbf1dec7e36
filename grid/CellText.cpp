/*
 * Converts cells between stored bytes and the single line the grid shows.
 */
#include "grid/CellText.h"

#include "csv/CSVHandler.h"

namespace quillon::grid {

QString CellToDisplay(std::string_view cell)
{
    QString text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    if (!csv::HasLineBreak(cell))
        return text;
    // The pair goes first; otherwise one CR LF would become two marks.
    text.replace(QStringLiteral("\r\n"), QString(QChar(LineBreakMark)));
    text.replace(QChar(u'\r'), QChar(LineBreakMark));
    text.replace(QChar(u'\n'), QChar(LineBreakMark));
    return text;
}

std::string DisplayToCell(const QString& shown, std::string_view original)
{
    // Without earlier breaks, a typed mark stays an ordinary character.
    if (!csv::HasLineBreak(original))
        return shown.toStdString();
    QString text = shown;
    text.replace(QChar(LineBreakMark), QStringLiteral("\r\n"));
    return text.toStdString();
}

} // namespace quillon::grid
