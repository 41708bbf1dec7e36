/*
 * Turns ini text into typed optional values and back, driven by the table Keys, whose rows pair a
 * key with its default and two conversion functions. Reading walks Keys from top to bottom;
 * writing follows WritingOrder and looks each row up by name. A new setting therefore needs a
 * field, a row in Keys and a name in WritingOrder: without the last it is read but not written.
 * Saving the TIniFile after a write is left to the caller.
 */
#include "settings/SettingsValues.h"

#include "settings/IniFile.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace quillon::settings {

namespace {

using TValues = TSettingsValues;

// Needs a non-empty text. The switches have no Default, so ReadSettingsValues skips an empty value
// before it gets here. Only the first character counts: "10" is on, "true" is off.
bool ReadBoolean(const std::string& text) { return text.front() == '1'; }

// Text that is no number throws here and so ends the whole reading, whereas a filter index that is
// no number is just left without a value.
int ReadFontSize(const std::string& text)
{
    const std::optional<std::int32_t> size = grid::ParseInteger(text);
    if (!size)
        throw grid::EConversionError(grid::InvalidIntegerMessage(text));
    return *size;
}

// The value's text, or none without a value.
template <typename T, typename Format>
std::optional<std::string> TextOf(const std::optional<T>& value, Format format)
{
    if (!value)
        return std::nullopt;
    return format(*value);
}

std::optional<std::string> BooleanText(const std::optional<bool>& value)
{
    return TextOf(value, [](bool on) { return std::string(on ? "1" : "0"); });
}

std::optional<std::string> NumberText(const std::optional<int>& value)
{
    return TextOf(value, [](int number) { return std::to_string(number); });
}

std::optional<std::string> ColorText(const std::optional<grid::TColor>& value)
{
    return TextOf(value, grid::ColorToText);
}

// One key of the file. Default is the text a missing key reads as; without one, a missing
// or empty value is none. Read throws grid::EConversionError for a text it cannot read.
struct TKey {
    const char* Section;
    const char* Name;
    const char* Default;
    // A plain function pointer, so the lambdas in Keys cannot capture anything; what they need
    // must come through the arguments.
    void (*Read)(TValues& to, const std::string& text);
    std::optional<std::string> (*Text)(const TValues& from);
};

// In the order of reading.
const TKey Keys[] = {
    {"Main", "SettingsSave", nullptr, [](TValues& to, const std::string& text) { to.SaveOnExit = ReadBoolean(text); },
     [](const TValues& from) { return BooleanText(from.SaveOnExit); }},
    {"Main", "LID", nullptr, [](TValues& to, const std::string& text) { to.OpenFilterIndex = grid::ParseInteger(text); },
     [](const TValues& from) { return NumberText(from.OpenFilterIndex); }},
    {"Main", "SID", nullptr, [](TValues& to, const std::string& text) { to.SaveFilterIndex = grid::ParseInteger(text); },
     [](const TValues& from) { return NumberText(from.SaveFilterIndex); }},
    {"Main", "EID", nullptr, [](TValues& to, const std::string& text) { to.ExportFilterIndex = grid::ParseInteger(text); },
     [](const TValues& from) { return NumberText(from.ExportFilterIndex); }},
    {"Settings", "AutoResize", nullptr, [](TValues& to, const std::string& text) { to.Autoresize = ReadBoolean(text); },
     [](const TValues& from) { return BooleanText(from.Autoresize); }},
    {"Settings", "KeepLineEndings", nullptr,
     [](TValues& to, const std::string& text) { to.KeepLineEndings = ReadBoolean(text); },
     [](const TValues& from) { return BooleanText(from.KeepLineEndings); }},
    {"Settings", "OnDiskFromMB", nullptr,
     [](TValues& to, const std::string& text) {
         const std::optional<std::int32_t> megabytes = grid::ParseInteger(text);
         // Zero is kept, while a negative number or no number leaves the field without a value and
         // lets the reading go on.
         if (megabytes && *megabytes >= 0)
             to.OnDiskFromMegabytes = megabytes;
     },
     [](const TValues& from) { return NumberText(from.OnDiskFromMegabytes); }},
    {"Settings", "Label", nullptr, [](TValues& to, const std::string& text) { to.Label = ReadBoolean(text); },
     [](const TValues& from) { return BooleanText(from.Label); }},
    {"View", "ToolBar", nullptr, [](TValues& to, const std::string& text) { to.ToolBar = ReadBoolean(text); },
     [](const TValues& from) { return BooleanText(from.ToolBar); }},
    {"View", "StatusBar", nullptr, [](TValues& to, const std::string& text) { to.StatusBar = ReadBoolean(text); },
     [](const TValues& from) { return BooleanText(from.StatusBar); }},
    {"Settings", "Line1", "$00EEEEEE", [](TValues& to, const std::string& text) { to.Line1 = grid::TextToColor(text); },
     [](const TValues& from) { return ColorText(from.Line1); }},
    {"Settings", "Line2", "clWhite", [](TValues& to, const std::string& text) { to.Line2 = grid::TextToColor(text); },
     [](const TValues& from) { return ColorText(from.Line2); }},
    {"Settings", "FontColor", "clBlack",
     [](TValues& to, const std::string& text) { to.FontColor = grid::TextToColor(text); },
     [](const TValues& from) { return ColorText(from.FontColor); }},
    {"Settings", "FontSize", "$0000000A", [](TValues& to, const std::string& text) { to.FontSize = ReadFontSize(text); },
     [](const TValues& from) { return NumberText(from.FontSize); }},
    {"Settings", "FontName", "Arial", [](TValues& to, const std::string& text) { to.FontName = text; },
     [](const TValues& from) { return from.FontName; }},
    {"Settings", "FontStyle", "", [](TValues& to, const std::string& text) { to.FontStyle = TextToFontStyle(text); },
     [](const TValues& from) { return TextOf(from.FontStyle, FontStyleToText); }},
    {"Settings", "labelc", "clBtnFace", [](TValues& to, const std::string& text) { to.LabelColor = grid::TextToColor(text); },
     [](const TValues& from) { return ColorText(from.LabelColor); }},
};

// In the order of writing.
const char* const WritingOrder[] = {"AutoResize", "Label", "Line1", "Line2", "FontColor", "FontSize",
                                    "FontName", "FontStyle", "labelc", "KeepLineEndings", "OnDiskFromMB", "ToolBar", "StatusBar",
                                    "LID", "SID", "EID", "SettingsSave"};

// Looks at the name alone, in exact case, and takes the first match, so a name must not occur
// twice in Keys even under different sections. A name in WritingOrder without a row in Keys throws
// on the first write that reaches it.
const TKey& KeyNamed(std::string_view name)
{
    for (const TKey& key : Keys)
        if (name == key.Name)
            return key;
    throw std::logic_error(std::string("no setting ").append(name));
}

} // namespace

TSettingsValues ReadSettingsValues(const TIniFile& file)
{
    TSettingsValues values;
    for (const TKey& key : Keys) {
        std::optional<std::string> text = file.Read(key.Section, key.Name);
        if (!text && key.Default != nullptr)
            text = key.Default;
        // An empty value is skipped only for keys without a Default. For the others it goes to
        // Read as it is: an empty FontName is stored as an empty name, not as "Arial".
        if (!text || (text->empty() && key.Default == nullptr))
            continue;
        try {
            key.Read(values, *text);
        } catch (const grid::EConversionError& error) {
            // Values already read stay. As the switches and numbers stand before the colours in
            // Keys, a bad Line2 costs Line2 and the font and label values after it, but no switch.
            values.Unreadable = error.what();
            break;
        }
    }
    return values;
}

void WriteSettingsValues(TIniFile& file, const TSettingsValues& values)
{
    // In an empty file this order also sets the order of the sections: AutoResize makes
    // "Settings", ToolBar then "View", and LID "Main", if they have values.
    for (const char* name : WritingOrder) {
        const TKey& key = KeyNamed(name);
        // A field without a value leaves its key in the file untouched, not deleted. So after a
        // reading that stopped at Line2, writing the same values back keeps the text of Line2 and
        // of the later keys as it was.
        if (const std::optional<std::string> text = key.Text(values))
            file.Write(key.Section, key.Name, *text);
    }
}

} // namespace quillon::settings
