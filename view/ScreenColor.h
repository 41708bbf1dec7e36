#pragma once

#include <QColor>
#include <QPalette>

#include "grid/Color.h"

namespace quillon::view {

// The colour a stored colour value shows on screen: a plain colour as it is, a system or
// palette colour as the desktop's palette has it, "clDefault" as `defaultRole`, "clNone" as
// transparent.
[[nodiscard]] QColor ScreenColor(grid::TColor color, const QPalette& palette,
                                 QPalette::ColorRole defaultRole = QPalette::Base);
// A chosen colour as a stored colour value (its red, green and blue).
[[nodiscard]] grid::TColor ColorValue(const QColor& color);

} // namespace quillon::view
