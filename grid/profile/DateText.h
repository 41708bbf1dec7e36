#pragma once

#include <string_view>

namespace quillon::grid {

// Whether a cell's text reads as a date, as tables write them: 2024-03-31, 2024/03/31,
// 31.03.2024, 31/03/2024 or 03/31/2024, 31-03-2024, each maybe followed by a time of day
// ("T" or a space, then 14:05, 14:05:59 or 14:05:59.250, maybe a zone: Z, +01:00). The day
// must exist in its month (29 February in leap years only); spaces around are allowed.
[[nodiscard]] bool LooksLikeDate(std::string_view text);

} // namespace quillon::grid
