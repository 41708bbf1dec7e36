#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "grid/profile/NumberHistogram.h"
#include "grid/profile/NumberStats.h"

namespace quillon::grid {

// What a column's numbers come to: count, least, greatest, mean, median and a histogram, in
// bounded memory. Up to `keep` numbers are held and the median and the bins are exact; past
// that the median is that of a uniform sample of `keep` of them (reservoir sampling, from a
// fixed seed so that a pass gives the same figures each time) and the bins grow as numbers
// come (TNumberHistogram).
class TNumberFigures {
public:
    explicit TNumberFigures(std::size_t keep);

    void Add(double value);

    [[nodiscard]] const TNumberStats& Stats() const { return m_stats; }
    // None of no numbers.
    [[nodiscard]] std::optional<double> Median() const;
    [[nodiscard]] bool MedianSampled() const { return m_histogram.has_value(); }
    [[nodiscard]] std::vector<THistogramBin> Bins() const;

private:
    std::size_t m_keep;
    TNumberStats m_stats;
    std::vector<double> m_values;                  // all of them, or the sample
    std::optional<TNumberHistogram> m_histogram;   // once they no longer all fit
    std::mt19937_64 m_random{0x51A7E5};
};

} // namespace quillon::grid
