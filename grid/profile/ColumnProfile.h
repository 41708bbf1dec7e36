#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/sort/NumberText.h"
#include "grid/profile/DistinctEstimate.h"
#include "grid/profile/NumberFigures.h"
#include "grid/profile/ValueCounts.h"

namespace quillon::grid {

// What a column's cells look like. A column is numbers (or dates) when at least 9 in 10 of
// its cells that are not empty hold one; a column of empty cells is empty.
enum class TColumnKind { Empty, Numbers, Dates, Text };

// How much a profile may hold: different texts counted exactly, the bytes they may take,
// and numbers held for the median and the histogram (each reading of them: point and comma).
// About 200 MB at most by default; past them the figures become estimates that say so.
struct TProfileLimits {
    std::size_t ExactValues = 2'000'000;
    std::size_t ExactValueBytes = std::size_t{192} << 20;
    std::size_t KeptNumbers = std::size_t{1} << 20;
};

struct TColumnProfileFigures {
    std::uint64_t Cells = 0;
    std::uint64_t Empty = 0;
    // Different texts among the cells that are not empty.
    std::uint64_t Distinct = 0;
    bool DistinctEstimated = false;
    TColumnKind Kind = TColumnKind::Empty;
    // Cells holding numbers (NumberIn, with the decimal mark the column's cells vote for).
    std::uint64_t Numbers = 0;
    char DecimalMark = '.';
    std::uint64_t Dates = 0;
    // Of the numbers, when there are any.
    double Min = 0.0;
    double Max = 0.0;
    double Mean = 0.0;
    double Median = 0.0;
    bool MedianEstimated = false;
    // The most frequent texts that are not empty, the most frequent first and equal counts in
    // the byte order of their texts; estimated counts are at most TopUndercount too low.
    std::vector<TValueCount> Top;
    bool TopEstimated = false;
    std::uint64_t TopUndercount = 0;
    // The numbers in bins; their counts add up to Numbers.
    std::vector<THistogramBin> Bins;
    bool operator==(const TColumnProfileFigures&) const = default;
};

// A column's profile, a cell at a time, in bounded memory (TProfileLimits).
class TColumnProfile {
public:
    static constexpr std::size_t TopCount = 10;

    explicit TColumnProfile(const TProfileLimits& limits = {});

    void Add(std::string_view cell);
    [[nodiscard]] TColumnProfileFigures Figures() const;

private:
    std::uint64_t m_cells = 0;
    std::uint64_t m_empty = 0;
    std::uint64_t m_dates = 0;
    TValueCounts m_counts;
    TDistinctEstimate m_distinct;
    TDecimalMarkVote m_vote;
    // Both readings of the numbers; the vote picks one at the end.
    TNumberFigures m_point;
    TNumberFigures m_comma;
    std::string m_scratch;
};

} // namespace quillon::grid
