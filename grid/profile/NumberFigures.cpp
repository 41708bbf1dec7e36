/*
 * Keeps running statistics of all numbers beside a bounded list of values. While the list has room
 * it holds every number; the first that no longer fits starts the histogram, and from then on the
 * list is a random sample.
 */
#include "grid/profile/NumberFigures.h"

#include <algorithm>

namespace quillon::grid {

// At least one is kept, so Median has a value once a number was added.
TNumberFigures::TNumberFigures(std::size_t keep) : m_keep(std::max<std::size_t>(keep, 1)) {}

void TNumberFigures::Add(double value)
{
    m_stats.Add(value);
    if (m_values.size() < m_keep) {
        m_values.push_back(value);
        return;
    }
    // Made before any value is replaced, while the list still holds every earlier number.
    if (!m_histogram)
        m_histogram.emplace(m_values);
    m_histogram->Add(value);
    // The n-th number takes a place in the sample with chance keep / n.
    std::uniform_int_distribution<std::uint64_t> place(0, m_stats.Count() - 1);
    if (const std::uint64_t at = place(m_random); at < m_keep)
        m_values[static_cast<std::size_t>(at)] = value;
}

std::optional<double> TNumberFigures::Median() const
{
    if (m_values.empty())
        return std::nullopt;
    // A copy, because nth_element reorders what it is given.
    std::vector<double> values = m_values;
    const std::size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half), values.end());
    const double upper = values[half];
    if (values.size() % 2 == 1)
        return upper;
    // Everything before half is no greater than upper, so its maximum is the other middle value:
    // 1, 3, 5, 9 give 3 and 5, median 4.
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half));
    return lower + (upper - lower) / 2;
}

std::vector<THistogramBin> TNumberFigures::Bins() const
{
    if (m_stats.Count() == 0)
        return {};
    return m_histogram ? m_histogram->Bins() : TNumberHistogram(m_values).Bins();
}

} // namespace quillon::grid
