#pragma once

#include <cstdint>

#include <QString>

namespace quillon::ui {

// Counts and figures as the status bar and the column profile show them: counts with
// thousands marks ("12,345,678"); other figures with at most two decimals (trailing zeros
// dropped: "45.5"), three significant digits below one ("0.00123"), an exponent when huge.
[[nodiscard]] QString CountText(std::uint64_t count);
[[nodiscard]] QString FigureText(double value);

} // namespace quillon::ui
