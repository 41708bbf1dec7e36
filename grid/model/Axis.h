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

// The index of line `line` after lines first .. first + count - 1 moved to start at `to`
// (the lines they pass shift over by `count`).
[[nodiscard]] inline int LineAfterMove(int line, int first, int count, int to)
{
    if (line >= first && line < first + count)
        return line - first + to;
    if (to < first && line >= to && line < first)
        return line + count;
    if (to > first && line >= first + count && line < to + count)
        return line - count;
    return line;
}

} // namespace quillon::grid
