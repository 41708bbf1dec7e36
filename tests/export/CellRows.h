#pragma once

// Rows of cell texts as a reader gives them back: where they first differ from the rows
// expected, and long texts made by repetition.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports::testing_support {

// "" when equal, else the first cell that differs (big tables would flood the output).
inline std::string FirstDifference(const TRows& expected, const TRows& read)
{
    using quillon::testing::Visible;
    const auto count = [](std::size_t n) { return std::to_string(n); };
    if (expected.size() != read.size())
        return std::string("rows: expected ").append(count(expected.size())).append(", read ").append(count(read.size()));
    for (std::size_t row = 0; row < expected.size(); ++row) {
        if (expected[row].size() != read[row].size())
            return std::string("row ").append(count(row)).append(": expected ").append(count(expected[row].size()))
                .append(" cells, read ").append(count(read[row].size()));
        for (std::size_t col = 0; col < expected[row].size(); ++col) {
            if (expected[row][col] != read[row][col])
                return std::string("row ").append(count(row)).append(", column ").append(count(col))
                    .append(": expected ").append(Visible(expected[row][col]).substr(0, 200))
                    .append(", read ").append(Visible(read[row][col]).substr(0, 200));
        }
    }
    return "";
}

inline std::string Repeat(std::string_view text, int count)
{
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.append(text);
    return out;
}

} // namespace quillon::exports::testing_support
