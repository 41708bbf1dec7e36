#include "ui/SettingsFile.h"

#include <QAction>
#include <QDir>
#include <QWidget>

#include "grid/Color.h"
#include "ui/FontStyleText.h"
#include "ui/IniFile.h"

namespace quillon::ui {

namespace {

using TTarget = TSettingsFile::TTarget;

bool ReadBoolean(const std::string& text) { return text.front() == '1'; }
std::string BooleanText(bool value) { return value ? "1" : "0"; }

int ReadFontSize(const std::string& text)
{
    const std::optional<std::int32_t> size = grid::ParseInteger(text);
    if (!size)
        throw grid::EConversionError(grid::InvalidIntegerMessage(text));
    return *size;
}

TFontStyles StylesOf(const QFont& font)
{
    return {font.bold(), font.italic(), font.strikeOut(), font.underline()};
}

template <typename Change>
void ChangeFont(TTarget& to, Change change)
{
    QFont font = to.Grid.CellFont();
    change(font);
    to.Grid.SetCellFont(font);
}

// One key of the file. Default is the text a missing key reads as; without one, a missing
// key (and, for the switches and numbers, an empty or unreadable value) leaves the window
// as it is. A key without a name is a step of the reading that reads nothing.
struct TSetting {
    const char* Section;
    const char* Key;
    const char* Default;
    void (*Apply)(TTarget& to, const std::string& text);
    std::string (*Text)(TTarget& from);
};

// In the order of reading.
const TSetting Settings[] = {
    {"Main", "SettingsSave", nullptr,
     [](TTarget& to, const std::string& text) { to.Marks.SaveOnExit->setChecked(ReadBoolean(text)); },
     [](TTarget& from) { return BooleanText(from.Marks.SaveOnExit->isChecked()); }},
    {"Main", "LID", nullptr,
     [](TTarget& to, const std::string& text) { to.State.OpenFilterIndex = grid::ParseInteger(text).value_or(to.State.OpenFilterIndex); },
     [](TTarget& from) { return std::to_string(from.State.OpenFilterIndex); }},
    {"Main", "SID", nullptr,
     [](TTarget& to, const std::string& text) { to.State.SaveFilterIndex = grid::ParseInteger(text).value_or(to.State.SaveFilterIndex); },
     [](TTarget& from) { return std::to_string(from.State.SaveFilterIndex); }},
    {"Main", "EID", nullptr,
     [](TTarget& to, const std::string& text) { to.State.ExportFilterIndex = grid::ParseInteger(text).value_or(to.State.ExportFilterIndex); },
     [](TTarget& from) { return std::to_string(from.State.ExportFilterIndex); }},
    {"Settings", "AutoResize", nullptr,
     [](TTarget& to, const std::string& text) { to.Marks.Autoresize->setChecked(ReadBoolean(text)); },
     [](TTarget& from) { return BooleanText(from.Marks.Autoresize->isChecked()); }},
    {"Settings", "KeepLineEndings", nullptr,
     [](TTarget& to, const std::string& text) {
         to.Marks.KeepLineEndings->setChecked(ReadBoolean(text));
         to.State.KeepLineEndings = to.Marks.KeepLineEndings->isChecked();
     },
     [](TTarget& from) { return BooleanText(from.State.KeepLineEndings); }},
    {"Settings", "Label", nullptr,
     [](TTarget& to, const std::string& text) { to.Marks.ToggleLabel->setChecked(ReadBoolean(text)); },
     [](TTarget& from) { return BooleanText(from.Marks.ToggleLabel->isChecked()); }},
    // The two switches start off; a mark read as on switches them once.
    {nullptr, nullptr, nullptr,
     [](TTarget& to, const std::string&) {
         if (to.Marks.Autoresize->isChecked())
             to.Look.ToggleAutoresize();
         if (to.Marks.ToggleLabel->isChecked())
             to.Look.ToggleLabel();
     },
     nullptr},
    {"View", "ToolBar", nullptr,
     [](TTarget& to, const std::string& text) {
         to.Marks.ToolBar->setChecked(ReadBoolean(text));
         to.ToolBar.setHidden(!to.Marks.ToolBar->isChecked());
     },
     [](TTarget& from) { return BooleanText(from.Marks.ToolBar->isChecked()); }},
    {"View", "StatusBar", nullptr,
     [](TTarget& to, const std::string& text) {
         to.Marks.StatusBar->setChecked(ReadBoolean(text));
         to.StatusBar.setHidden(!to.Marks.StatusBar->isChecked());
     },
     [](TTarget& from) { return BooleanText(from.Marks.StatusBar->isChecked()); }},
    {"Settings", "Line1", "$00EEEEEE",
     [](TTarget& to, const std::string& text) { to.Grid.SetColor(grid::TextToColor(text)); },
     [](TTarget& from) { return grid::ColorToText(from.Grid.Color()); }},
    {"Settings", "Line2", "clWhite",
     [](TTarget& to, const std::string& text) { to.Grid.SetAlternateColor(grid::TextToColor(text)); },
     [](TTarget& from) { return grid::ColorToText(from.Grid.AlternateColor()); }},
    {"Settings", "FontColor", "clBlack",
     [](TTarget& to, const std::string& text) { to.Grid.SetFontColor(grid::TextToColor(text)); },
     [](TTarget& from) { return grid::ColorToText(from.Grid.FontColor()); }},
    {"Settings", "FontSize", "$0000000A",
     [](TTarget& to, const std::string& text) {
         const int size = ReadFontSize(text);
         // A size the font cannot take leaves the one it has.
         if (size > 0)
             ChangeFont(to, [size](QFont& font) { font.setPointSize(size); });
     },
     [](TTarget& from) { return std::to_string(from.Grid.CellFont().pointSize()); }},
    {"Settings", "FontName", "Arial",
     [](TTarget& to, const std::string& text) {
         ChangeFont(to, [&text](QFont& font) { font.setFamily(QString::fromStdString(text)); });
     },
     [](TTarget& from) { return from.Grid.CellFont().family().toStdString(); }},
    {"Settings", "FontStyle", "",
     [](TTarget& to, const std::string& text) {
         const TFontStyles styles = TextToFontStyle(text);
         ChangeFont(to, [&styles](QFont& font) {
             font.setBold(styles.Bold);
             font.setItalic(styles.Italic);
             font.setStrikeOut(styles.StrikeOut);
             font.setUnderline(styles.Underline);
         });
     },
     [](TTarget& from) { return FontStyleToText(StylesOf(from.Grid.CellFont())); }},
    {"Settings", "labelc", "clBtnFace",
     [](TTarget& to, const std::string& text) { to.Grid.SetFixedColor(grid::TextToColor(text)); },
     [](TTarget& from) { return grid::ColorToText(from.Grid.FixedColor()); }},
};

// The keys written while "Save Settings when Exit" is on, in the order of writing.
const char* const LookKeys[] = {"AutoResize", "Label", "Line1", "Line2", "FontColor", "FontSize", "FontName",
                                "FontStyle", "labelc", "KeepLineEndings", "ToolBar", "StatusBar", "LID", "SID", "EID"};
const char* const SaveOnExitKey = "SettingsSave";

bool IsSwitchOrNumber(const TSetting& setting) { return setting.Default == nullptr; }

const TSetting& SettingNamed(const char* key)
{
    for (const TSetting& setting : Settings)
        if (setting.Key != nullptr && std::string_view(setting.Key) == key)
            return setting;
    throw std::logic_error(std::string("no setting ").append(key));
}

} // namespace

std::string SettingText(const TIniFile& file, const char* key)
{
    const TSetting& setting = SettingNamed(key);
    return file.Read(setting.Section, setting.Key).value_or(setting.Default != nullptr ? setting.Default : "");
}

QString SettingsPathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("settings.ini"));
}

TSettingsFile::TSettingsFile(QString path, TTarget target) : m_path(std::move(path)), m_target(target) {}

void TSettingsFile::Read()
{
    const TIniFile file(m_path);
    for (const TSetting& setting : Settings) {
        if (setting.Key == nullptr) {
            setting.Apply(m_target, {});
            continue;
        }
        std::optional<std::string> text = file.Read(setting.Section, setting.Key);
        if (!text)
            text = setting.Default == nullptr ? std::nullopt : std::optional<std::string>(setting.Default);
        if (!text || (text->empty() && IsSwitchOrNumber(setting)))
            continue;
        setting.Apply(m_target, *text);
    }
    m_target.Grid.Redraw();
}

void TSettingsFile::Write()
{
    TIniFile file(m_path);
    if (m_target.Marks.SaveOnExit->isChecked()) {
        for (const char* key : LookKeys) {
            const TSetting& setting = SettingNamed(key);
            file.Write(setting.Section, setting.Key, setting.Text(m_target));
        }
    }
    const TSetting& saveOnExit = SettingNamed(SaveOnExitKey);
    file.Write(saveOnExit.Section, saveOnExit.Key, saveOnExit.Text(m_target));
    file.Save();
}

} // namespace quillon::ui
