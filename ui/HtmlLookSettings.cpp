#include "ui/HtmlLookSettings.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "grid/Color.h"
#include "ui/IniFile.h"
#include "ui/SettingsFile.h"

namespace quillon::ui {

QString SettingsBesideProgram()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return SettingsPathIn(QString::fromStdString(error ? std::string(".") : program.parent_path().string()));
}

exports::THtmlLook HtmlLookFromSettings(const QString& path)
{
    exports::THtmlLook look;
    try {
        const TIniFile file(path);
        const auto colour = [&](const char* key, grid::TColor& into) {
            if (const std::optional<std::string> text = file.Read("Settings", key))
                into = grid::TextToColor(*text);
        };
        colour("Line1", look.Line1);
        colour("Line2", look.Line2);
        colour("FontColor", look.FontColor);
        if (const std::optional<std::string> size = file.Read("Settings", "FontSize")) {
            const std::optional<std::int32_t> points = grid::ParseInteger(*size);
            if (!points)
                return look;
            if (*points > 0)
                look.FontSize = *points;
        }
        colour("labelc", look.Label);
    } catch (const std::exception&) {
        // As at the window's start: what was read stays, the rest keeps the first start's look.
    }
    return look;
}

} // namespace quillon::ui
