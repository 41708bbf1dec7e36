#include "ui/HtmlLookSettings.h"

#include <optional>

#include "grid/Color.h"
#include "ui/IniFile.h"
#include "ui/SettingsFile.h"

namespace quillon::ui {

exports::THtmlLook HtmlLookFromSettings(const QString& path)
{
    exports::THtmlLook look;
    try {
        const TIniFile file(path);
        const auto colour = [&](const char* key) { return grid::TextToColor(SettingText(file, key)); };
        look.Line1 = colour("Line1");
        look.Line2 = colour("Line2");
        look.FontColor = colour("FontColor");
        const std::optional<std::int32_t> points = grid::ParseInteger(SettingText(file, "FontSize"));
        if (!points)
            return look;
        if (*points > 0)
            look.FontSize = *points;
        look.Label = colour("labelc");
    } catch (const std::exception&) {
        // As at the window's start: what was read stays, the rest keeps the first start's look.
    }
    return look;
}

} // namespace quillon::ui
