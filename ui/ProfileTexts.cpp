/*
 * Turns a column profile's figures into caption and figure pairs ready to show. FigureRows and
 * TopRows build their lists from the figures alone, and both mark estimates through Estimated.
 */
#include "ui/ProfileTexts.h"

#include "ui/FigureText.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

QString KindText(grid::TColumnKind kind)
{
    switch (kind) {
    case grid::TColumnKind::Empty:
        return Messages::KindEmpty;
    case grid::TColumnKind::Numbers:
        return Messages::KindNumbers;
    case grid::TColumnKind::Dates:
        return Messages::KindDates;
    case grid::TColumnKind::Text:
        break;
    }
    return Messages::KindText;
}

QString Estimated(const QString& figure, bool estimated)
{
    return estimated ? Messages::About(figure) : figure;
}

} // namespace

QString ShortValue(const std::string& value)
{
    // Decodes at most 160 bytes, so a huge cell is not converted whole. In valid UTF-8 that many
    // bytes give over 40 UTF-16 units, so a character broken at the cut lies in the part dropped
    // below.
    QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(std::min<std::size_t>(value.size(), 4 * MaxValueChars)));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The ellipsis counts towards the limit: 40 units stay whole, 41 become the first 39 and the
    // ellipsis.
    if (text.size() > MaxValueChars || value.size() > 4 * MaxValueChars)
        text = text.left(MaxValueChars - 1) + QChar(0x2026);
    return text;
}

std::vector<TFigureRow> FigureRows(const grid::TColumnProfileFigures& figures)
{
    std::vector<TFigureRow> rows = {
        {Messages::ProfileCells, CountText(figures.Cells)},
        {Messages::ProfileEmpty, CountText(figures.Empty)},
        {Messages::ProfileDistinct, Estimated(CountText(figures.Distinct), figures.DistinctEstimated)},
        {Messages::ProfileKind, KindText(figures.Kind)},
    };
    // Without numbers the least, greatest, mean and median describe nothing, so the list ends
    // after four rows instead of nine.
    if (figures.Numbers > 0) {
        rows.emplace_back(Messages::ProfileNumbers, CountText(figures.Numbers));
        rows.emplace_back(Messages::ProfileMin, FigureText(figures.Min));
        rows.emplace_back(Messages::ProfileMax, FigureText(figures.Max));
        rows.emplace_back(Messages::ProfileMean, FigureText(figures.Mean));
        rows.emplace_back(Messages::ProfileMedian, Estimated(FigureText(figures.Median), figures.MedianEstimated));
    }
    return rows;
}

std::vector<TFigureRow> TopRows(const grid::TColumnProfileFigures& figures)
{
    std::vector<TFigureRow> rows;
    // Keeps the order of `figures.Top`; one flag marks all its counts as estimates.
    for (const grid::TValueCount& top : figures.Top)
        rows.emplace_back(ShortValue(top.Value), Estimated(CountText(top.Count), figures.TopEstimated));
    return rows;
}

} // namespace quillon::ui
