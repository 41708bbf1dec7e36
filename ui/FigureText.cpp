/*
 * Turns counts and figures into text, choosing grouped, significant-digit or exponent notation by
 * the size of the value.
 */
#include "ui/FigureText.h"

#include <cmath>

#include <QLocale>

namespace quillon::ui {

namespace {

const QLocale& English()
{
    static const QLocale english(QLocale::English);
    return english;
}

// "3.50" as "3.5", "2.00" as "2".
QString WithoutTrailingZeros(QString text)
{
    // Without a decimal point the zeros belong to the number: "100" must not become "1".
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString CountText(std::uint64_t count)
{
    return English().toString(static_cast<qulonglong>(count));
}

QString FigureText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-infinity") : QStringLiteral("infinity");
    const double size = std::fabs(value);
    if (size >= 1e15)
        return QString::number(value, 'g', 6);
    // Zero is taken here, as it would otherwise fall through to the exponent form. 1234.5 becomes
    // "1,234.50", then "1,234.5".
    if (size >= 1 || value == 0)
        return WithoutTrailingZeros(English().toString(value, 'f', 2));
    if (size >= 1e-4)
        return QString::number(value, 'g', 3);
    return QString::number(value, 'e', 2);
}

} // namespace quillon::ui
