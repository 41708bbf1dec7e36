/*
 * Keeps the count, the extremes and a sum held in two parts, the rounded total and the error
 * collected beside it. Add and Merge both feed the sum through AddToSum, which leaves the two
 * parts apart.
 */
#include "grid/profile/NumberStats.h"

#include <algorithm>
#include <cmath>

namespace quillon::grid {

void TNumberStats::AddToSum(double value)
{
    const double total = m_sum + value;
    // Infinities would turn the compensation into NaN; they decide the sum anyway.
    if (std::isfinite(total)) {
        // The smaller operand loses its low digits: for 1e16 + 1 the total stays 1e16, and (1e16 -
        // 1e16) + 1 recovers the 1.
        if (std::fabs(m_sum) >= std::fabs(value))
            m_compensation += (m_sum - total) + value;
        else
            m_compensation += (value - total) + m_sum;
    }
    m_sum = total;
}

void TNumberStats::Add(double value)
{
    // The first number replaces the initial 0, which would otherwise stand as the least of
    // positive numbers.
    m_min = m_count == 0 ? value : std::min(m_min, value);
    m_max = m_count == 0 ? value : std::max(m_max, value);
    ++m_count;
    AddToSum(value);
}

void TNumberStats::Merge(const TNumberStats& other)
{
    if (other.m_count == 0)
        return;
    m_min = m_count == 0 ? other.m_min : std::min(m_min, other.m_min);
    m_max = m_count == 0 ? other.m_max : std::max(m_max, other.m_max);
    m_count += other.m_count;
    AddToSum(other.m_sum);
    AddToSum(other.m_compensation);
}

} // namespace quillon::grid
