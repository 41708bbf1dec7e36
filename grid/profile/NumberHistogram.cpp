#include "grid/profile/NumberHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon::grid {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

} // namespace

TNumberHistogram::TNumberHistogram(const std::vector<double>& values)
{
    double low = Infinity;
    double high = -Infinity;
    bool whole = true;
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
        whole = whole && value == std::floor(value);
    }
    if (low > high) // no finite number: one bin around zero takes the infinities
        low = high = 0.0;
    int bins = BinCount;
    if (whole && high - low < BinCount) {
        bins = static_cast<int>(high - low) + 1;
        m_width = 1.0;
    } else if (high == low) {
        bins = 1;
        m_width = std::max(std::fabs(low), 1.0);
    } else {
        m_width = (high - low) / BinCount;
    }
    m_low = low;
    for (int i = 0; i < bins; ++i)
        m_bins.push_back({low + i * m_width, low + (i + 1) * m_width, 0});
    if (!(whole && high - low < BinCount) && high != low)
        m_bins.back().High = high; // not a rounding step beyond the greatest
    for (const double value : values)
        ++m_bins[BinOf(value)].Count;
}

std::size_t TNumberHistogram::BinOf(double value) const
{
    if (std::isnan(value) || value <= m_low)
        return 0;
    const double at = std::floor((value - m_low) / m_width);
    std::size_t bin = at < static_cast<double>(m_bins.size()) ? static_cast<std::size_t>(at) : m_bins.size() - 1;
    // The division may round across an edge: the bins' own edges decide.
    while (bin + 1 < m_bins.size() && value >= m_bins[bin + 1].Low)
        ++bin;
    while (bin > 0 && value < m_bins[bin].Low)
        --bin;
    return bin;
}

void TNumberHistogram::Add(double value)
{
    // Twenty doublings cover a millionfold range; past that the end bins take the rest.
    for (int growth = 0; std::isfinite(value) && growth < 64; ++growth) {
        if (value < m_low)
            Grow(true);
        else if (value > m_bins.back().High)
            Grow(false);
        else
            break;
    }
    ++m_bins[BinOf(value)].Count;
}

void TNumberHistogram::Grow(bool downwards)
{
    // A single bin has no partner to merge with: it gets an empty one above it first.
    if (m_bins.size() == 1)
        m_bins.push_back({m_low + m_width, m_low + 2 * m_width, 0});
    const std::size_t count = m_bins.size();
    std::vector<std::uint64_t> merged(count, 0);
    const std::size_t shift = downwards ? count - (count + 1) / 2 : 0;
    for (std::size_t i = 0; i < count; ++i)
        merged[shift + i / 2] += m_bins[i].Count;
    m_width *= 2;
    if (downwards)
        m_low = m_low - static_cast<double>(shift) * m_width;
    for (std::size_t i = 0; i < count; ++i)
        m_bins[i] = {m_low + static_cast<double>(i) * m_width, m_low + static_cast<double>(i + 1) * m_width, merged[i]};
}

} // namespace quillon::grid
