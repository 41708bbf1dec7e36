#pragma once

namespace quillon::grid {

// Which lines an operation works on. Column and row commands are one operation with an axis.
enum class TAxis { Columns, Rows };

// Lines First .. First + Count - 1 of one axis.
struct TLineSpan {
    int First = 0;
    int Count = 0;

    friend bool operator==(const TLineSpan&, const TLineSpan&) = default;
};

} // namespace quillon::grid
