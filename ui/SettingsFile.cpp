/*
 * Moves settings between an ini file and a live window by way of one struct of optional values.
 * Read() parses the file into that struct and Apply() puts the values that are present into the
 * marks, state, bars and grid; Write() goes the other way through ValuesOf(). On the way out most
 * switches come from the check marks, but line endings and the file type indexes come from State.
 * Apply() flips two look switches from their starting position, so Read() belongs to a freshly
 * made window.
 */
#include "ui/SettingsFile.h"

#include <QAction>
#include <QDir>
#include <QWidget>

#include "grid/Color.h"
#include "grid/files/TableOnDisk.h"
#include "settings/FontStyleText.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"

namespace quillon::ui {

namespace {

using TTarget = TSettingsFile::TTarget;

// Filled by position, so the order here has to match the order of the fields in TFontStyles.
settings::TFontStyles StylesOf(const QFont& font)
{
    return {font.bold(), font.italic(), font.strikeOut(), font.underline()};
}

// Starts from the font the grid has now, so the size, name and style changes in Apply() add up
// instead of undoing one another.
template <typename Change>
void ChangeFont(TTarget& to, Change change)
{
    QFont font = to.Grid.CellFont();
    change(font);
    to.Grid.SetCellFont(font);
}

// Puts each value there is into the window, in the order of reading; the rest of the
// window keeps what it has.
void Apply(TTarget& to, const settings::TSettingsValues& values)
{
    if (values.SaveOnExit)
        to.Marks.SaveOnExit->setChecked(*values.SaveOnExit);
    to.State.OpenFilterIndex = values.OpenFilterIndex.value_or(to.State.OpenFilterIndex);
    to.State.SaveFilterIndex = values.SaveFilterIndex.value_or(to.State.SaveFilterIndex);
    to.State.ExportFilterIndex = values.ExportFilterIndex.value_or(to.State.ExportFilterIndex);
    if (values.Autoresize)
        to.Marks.Autoresize->setChecked(*values.Autoresize);
    if (values.KeepLineEndings) {
        to.Marks.KeepLineEndings->setChecked(*values.KeepLineEndings);
        // ValuesOf() saves this flag from State and not from the mark, so State has to follow the
        // mark here.
        to.State.KeepLineEndings = to.Marks.KeepLineEndings->isChecked();
    }
    if (values.OnDiskFromMegabytes) {
        to.State.OnDiskFromMegabytes = values.OnDiskFromMegabytes;
        // Megabytes to bytes: 512 becomes 512 << 20 = 536870912. The cast comes first so that the
        // shift is done in 64 bits; 4096 megabytes already need more than 32.
        grid::TLeaveOnDisk::SetFrom(static_cast<std::uint64_t>(*values.OnDiskFromMegabytes) << 20);
    }
    if (values.Label)
        to.Marks.ToggleLabel->setChecked(*values.Label);
    // The two switches start off; a mark read as on switches them once.
    if (to.Marks.Autoresize->isChecked())
        to.Look.ToggleAutoresize();
    // Asks the mark, not values.Label, so a mark that was on before reading counts even when the
    // file has no entry for it.
    if (to.Marks.ToggleLabel->isChecked())
        to.Look.ToggleLabel();
    if (values.ToolBar) {
        to.Marks.ToolBar->setChecked(*values.ToolBar);
        to.ToolBar.setHidden(!to.Marks.ToolBar->isChecked());
    }
    if (values.StatusBar) {
        to.Marks.StatusBar->setChecked(*values.StatusBar);
        to.StatusBar.setHidden(!to.Marks.StatusBar->isChecked());
    }
    if (values.Line1)
        to.Grid.SetColor(*values.Line1);
    if (values.Line2)
        to.Grid.SetAlternateColor(*values.Line2);
    if (values.FontColor)
        to.Grid.SetFontColor(*values.FontColor);
    // A size the font cannot take leaves the one it has.
    if (const int size = values.FontSize.value_or(0); size > 0)
        ChangeFont(to, [size](QFont& font) { font.setPointSize(size); });
    if (values.FontName)
        ChangeFont(to, [&values](QFont& font) { font.setFamily(QString::fromStdString(*values.FontName)); });
    if (values.FontStyle) {
        const settings::TFontStyles& styles = *values.FontStyle;
        ChangeFont(to, [&styles](QFont& font) {
            font.setBold(styles.Bold);
            font.setItalic(styles.Italic);
            font.setStrikeOut(styles.StrikeOut);
            font.setUnderline(styles.Underline);
        });
    }
    if (values.LabelColor)
        to.Grid.SetFixedColor(*values.LabelColor);
}

// What the window holds, every value of the file.
settings::TSettingsValues ValuesOf(const TTarget& from)
{
    const QFont font = from.Grid.CellFont();
    settings::TSettingsValues values;
    values.SaveOnExit = from.Marks.SaveOnExit->isChecked();
    values.OpenFilterIndex = from.State.OpenFilterIndex;
    values.SaveFilterIndex = from.State.SaveFilterIndex;
    values.ExportFilterIndex = from.State.ExportFilterIndex;
    values.Autoresize = from.Marks.Autoresize->isChecked();
    values.KeepLineEndings = from.State.KeepLineEndings;
    values.OnDiskFromMegabytes = from.State.OnDiskFromMegabytes;
    values.Label = from.Marks.ToggleLabel->isChecked();
    values.ToolBar = from.Marks.ToolBar->isChecked();
    values.StatusBar = from.Marks.StatusBar->isChecked();
    values.Line1 = from.Grid.Color();
    values.Line2 = from.Grid.AlternateColor();
    values.FontColor = from.Grid.FontColor();
    // QFont::pointSize() gives -1 for a font sized in pixels. Apply() takes only sizes above 0, so
    // such a value leaves the font's size alone when it is read back.
    values.FontSize = font.pointSize();
    values.FontName = font.family().toStdString();
    values.FontStyle = StylesOf(font);
    values.LabelColor = from.Grid.FixedColor();
    return values;
}

} // namespace

TSettingsFile::TSettingsFile(QString path, TTarget target) : m_path(std::move(path)), m_target(target) {}

void TSettingsFile::Read()
{
    const settings::TSettingsValues values = settings::ReadSettingsValues(settings::TIniFile(m_path));
    Apply(m_target, values);
    if (values.Unreadable)
        throw grid::EConversionError(*values.Unreadable);
    m_target.Grid.Redraw();
}

void TSettingsFile::Write()
{
    settings::TIniFile file(m_path);
    const bool saveOnExit = m_target.Marks.SaveOnExit->isChecked();
    settings::TSettingsValues values = saveOnExit ? ValuesOf(m_target) : settings::TSettingsValues{};
    // An empty set has no mark of its own, so it is put in here for both cases; with the mark off
    // it is the only value handed on.
    values.SaveOnExit = saveOnExit;
    settings::WriteSettingsValues(file, values);
    file.Save();
}

} // namespace quillon::ui
