/*
 * Feeds each filled cell to the value counts, the distinct estimate, the decimal mark vote and two
 * sets of number figures, one for each mark. Figures then settles the mark, takes the numbers read
 * with it and judges the column's kind. It changes nothing, so it can be called midway and cells
 * added after.
 */
#include "grid/profile/ColumnProfile.h"

#include "grid/profile/DateText.h"

namespace quillon::grid {

namespace {

// Nine in ten of the cells that are not empty.
bool MostOf(std::uint64_t part, std::uint64_t whole)
{
    // In whole numbers, without rounding: 9 of 10 pass as 90 >= 90, 8 of 9 fail as 80 < 81.
    return whole > 0 && part * 10 >= whole * 9;
}

} // namespace

TColumnProfile::TColumnProfile(const TProfileLimits& limits)
    : m_counts(limits.ExactValues, limits.ExactValueBytes), m_point(limits.KeptNumbers), m_comma(limits.KeptNumbers)
{
}

void TColumnProfile::Add(std::string_view cell)
{
    ++m_cells;
    if (cell.empty()) {
        ++m_empty;
        return;
    }
    // Hashed once for both the counts and the estimate.
    const std::uint64_t hash = TDistinctEstimate::Hash(cell);
    m_counts.Add(cell, hash);
    m_distinct.AddHash(hash);
    m_vote.Add(cell);
    const auto point = NumberIn(cell, '.', m_scratch);
    if (point)
        m_point.Add(*point);
    // Without either mark both readings agree: read once.
    std::optional<double> comma = point;
    if (cell.find_first_of(".,") != std::string_view::npos)
        comma = NumberIn(cell, ',', m_scratch);
    if (comma)
        m_comma.Add(*comma);
    // A cell that either reading takes as a number is not counted as a date.
    if (!point && !comma && LooksLikeDate(cell))
        ++m_dates;
}

TColumnProfileFigures TColumnProfile::Figures() const
{
    TColumnProfileFigures figures;
    figures.Cells = m_cells;
    figures.Empty = m_empty;
    figures.DistinctEstimated = !m_counts.Exact();
    // The estimate has been fed from the first cell, so it covers the whole column when the exact
    // counts give out.
    figures.Distinct = figures.DistinctEstimated ? m_distinct.Estimate() : m_counts.Distinct();
    figures.Top = m_counts.Top(TopCount);
    figures.TopEstimated = !m_counts.Exact();
    figures.TopUndercount = m_counts.Undercount();
    figures.DecimalMark = m_vote.Mark();
    const TNumberFigures& numbers = figures.DecimalMark == ',' ? m_comma : m_point;
    figures.Numbers = numbers.Stats().Count();
    figures.Dates = m_dates;
    if (figures.Numbers > 0) {
        figures.Min = numbers.Stats().Min();
        figures.Max = numbers.Stats().Max();
        figures.Mean = numbers.Stats().Mean();
        figures.Median = numbers.Median().value_or(0.0);
        figures.MedianEstimated = numbers.MedianSampled();
        figures.Bins = numbers.Bins();
    }
    const std::uint64_t filled = m_cells - m_empty;
    // Asked first, as MostOf is false for no cells and the column would end up as Text.
    if (filled == 0)
        figures.Kind = TColumnKind::Empty;
    else if (MostOf(figures.Numbers, filled))
        figures.Kind = TColumnKind::Numbers;
    else if (MostOf(m_dates, filled))
        figures.Kind = TColumnKind::Dates;
    else
        figures.Kind = TColumnKind::Text;
    return figures;
}

} // namespace quillon::grid
