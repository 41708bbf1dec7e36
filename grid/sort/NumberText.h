#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::grid {

// The number a cell's text holds, as people write numbers in tables: spaces around it, a
// sign ("+", "-" or the minus sign U+2212), digits in groups of three (split by the other
// mark, a space, a no-break or thin space, or an apostrophe, the same throughout), a
// decimal mark with the fraction, and an exponent ("1.5e-3"). `decimalMark` is '.' or ','.
// Anything else (an empty text, "12 kg", "1,2,3" with the mark ',') holds no number.
// Numbers beyond a double's range come out infinite, or zero. `scratch` is working room.
[[nodiscard]] std::optional<double> NumberIn(std::string_view text, char decimalMark, std::string& scratch);
[[nodiscard]] std::optional<double> NumberIn(std::string_view text, char decimalMark);

// The number as an unsigned one of the same order: negatives below positives, -0 as 0.
[[nodiscard]] std::uint64_t OrderedNumberBits(double value);

// Which decimal mark a column's numbers use. "3,5" and "1.234,5" speak for the comma, "3.5"
// and "1,234.5" for the point; "1,234" could be either and speaks for none. The mark more
// cells speak for wins, the point when they tie.
class TDecimalMarkVote {
public:
    void Add(std::string_view cell);
    [[nodiscard]] char Mark() const { return m_commas > m_points ? ',' : '.'; }

private:
    std::size_t m_points = 0;
    std::size_t m_commas = 0;
};

} // namespace quillon::grid
