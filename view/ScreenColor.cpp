#include "view/ScreenColor.h"

#include <iterator>

namespace quillon::view {

namespace {

// The palette role that shows each system colour, by its index (0x80000000 plus the index).
const QPalette::ColorRole SystemColorRoles[] = {
    QPalette::Mid,             // 0 scroll bar
    QPalette::Window,          // 1 desktop background
    QPalette::Highlight,       // 2 active caption
    QPalette::Window,          // 3 inactive caption
    QPalette::Window,          // 4 menu
    QPalette::Base,            // 5 window
    QPalette::Shadow,          // 6 window frame
    QPalette::WindowText,      // 7 menu text
    QPalette::Text,            // 8 window text
    QPalette::HighlightedText, // 9 caption text
    QPalette::Window,          // 10 active border
    QPalette::Window,          // 11 inactive border
    QPalette::Dark,            // 12 application workspace
    QPalette::Highlight,       // 13 highlight
    QPalette::HighlightedText, // 14 highlight text
    QPalette::Button,          // 15 button face
    QPalette::Dark,            // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText,      // 18 button text
    QPalette::WindowText,      // 19 inactive caption text
    QPalette::Light,           // 20 button highlight
    QPalette::Shadow,          // 21 3-D dark shadow
    QPalette::Midlight,        // 22 3-D light
    QPalette::ToolTipText,     // 23 info text
    QPalette::ToolTipBase,     // 24 info background
    QPalette::Link,            // 25 (no name)
    QPalette::Link,            // 26 hot light
    QPalette::Highlight,       // 27 gradient active caption
    QPalette::Window,          // 28 gradient inactive caption
    QPalette::Highlight,       // 29 menu highlight
    QPalette::Window,          // 30 menu bar
    QPalette::Window,          // 31 form
};

} // namespace

QColor ScreenColor(grid::TColor color, const QPalette& palette, QPalette::ColorRole defaultRole)
{
    if (color == grid::clNone)
        return Qt::transparent;
    if (color == grid::clDefault)
        return palette.color(defaultRole);
    if (color >= 0)
        return QColor(grid::RedOf(color), grid::GreenOf(color), grid::BlueOf(color));
    if (color >= -128) {
        // -1 - role, in steps of 32 for the current, normal, disabled and active group.
        const int code = -1 - color;
        const int role = code % 32;
        static constexpr QPalette::ColorGroup Groups[] = {QPalette::Current, QPalette::Active, QPalette::Disabled,
                                                          QPalette::Active};
        if (role < QPalette::NColorRoles)
            return palette.color(Groups[code / 32], static_cast<QPalette::ColorRole>(role));
        return palette.color(defaultRole);
    }
    const auto index = static_cast<std::uint32_t>(color) - static_cast<std::uint32_t>(grid::SystemColorBase);
    if (index < std::size(SystemColorRoles))
        return palette.color(SystemColorRoles[index]);
    return palette.color(defaultRole);
}

grid::TColor ColorValue(const QColor& color)
{
    return grid::RgbColor(color.red(), color.green(), color.blue());
}

} // namespace quillon::view
