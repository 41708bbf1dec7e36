#pragma once

namespace quillon::grid {

// Which lines an operation works on. Column and row commands are one operation with an axis.
enum class TAxis { Columns, Rows };

} // namespace quillon::grid
