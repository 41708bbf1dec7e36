#pragma once

#include <cstdint>

namespace quillon::grid {

// Count, sum, least and greatest of numbers. The sum is compensated (Neumaier), so that a
// hundred million cells add up to what a careful hand would get, not to rounding noise.
class TNumberStats {
public:
    void Add(double value);

    [[nodiscard]] std::uint64_t Count() const { return m_count; }
    [[nodiscard]] double Sum() const { return m_sum + m_compensation; }
    // Of no numbers: 0.
    [[nodiscard]] double Mean() const { return m_count == 0 ? 0.0 : Sum() / static_cast<double>(m_count); }
    [[nodiscard]] double Min() const { return m_min; }
    [[nodiscard]] double Max() const { return m_max; }

    void Merge(const TNumberStats& other);

private:
    void AddToSum(double value);

    std::uint64_t m_count = 0;
    double m_sum = 0.0;
    double m_compensation = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
};

} // namespace quillon::grid
