#pragma once

#include <cstdint>
#include <vector>

namespace quillon::grid {

// One bar of a histogram of numbers: the numbers from Low up to (not including) High; the
// last bar includes its High.
struct THistogramBin {
    double Low = 0.0;
    double High = 0.0;
    std::uint64_t Count = 0;
    bool operator==(const THistogramBin&) const = default;
};

// Numbers in bins whose counts add up to the numbers given. Made from numbers held: bins
// over their least to their greatest (whole numbers of a short range one bin each). Then,
// for numbers that no longer fit in memory, numbers can come on: one outside the bins
// doubles the bins' width, the old bins merging in pairs, until it falls inside. Numbers
// that are not finite count in the end bins.
class TNumberHistogram {
public:
    static constexpr int BinCount = 20;

    // The bins of `values`, all of them finite or not.
    explicit TNumberHistogram(const std::vector<double>& values);

    void Add(double value);
    [[nodiscard]] const std::vector<THistogramBin>& Bins() const { return m_bins; }

private:
    void Grow(bool downwards);
    [[nodiscard]] std::size_t BinOf(double value) const;

    std::vector<THistogramBin> m_bins;
    double m_low = 0.0;
    double m_width = 1.0;
};

} // namespace quillon::grid
