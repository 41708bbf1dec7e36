#include "settings/HtmlLookSettings.h"

#include "settings/IniFile.h"
#include "settings/SettingsValues.h"

namespace quillon::settings {

exports::THtmlLook HtmlLookFromSettings(const QString& path)
{
    exports::THtmlLook look;
    try {
        const TSettingsValues values = ReadSettingsValues(TIniFile(path));
        look.Line1 = values.Line1.value_or(look.Line1);
        look.Line2 = values.Line2.value_or(look.Line2);
        look.FontColor = values.FontColor.value_or(look.FontColor);
        if (const int size = values.FontSize.value_or(0); size > 0)
            look.FontSize = size;
        look.Label = values.LabelColor.value_or(look.Label);
    } catch (const std::exception&) {
        // A file that cannot be read leaves the first start's look, as at the window's start.
    }
    return look;
}

} // namespace quillon::settings
