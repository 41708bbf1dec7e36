// The target of the settings file: the window's reading at its start, its writing at exit and
// the command line's reading of the page look.
#include "fuzz/FuzzTargets.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzCells.h"
#include "fuzz/ScratchFolder.h"
#include "grid/Color.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/CheckMarks.h"
#include "settings/HtmlLookSettings.h"
#include "ui/LookCommands.h"
#include "ui/MainState.h"
#include "settings/RecentFiles.h"
#include "settings/RecentFilesFile.h"
#include "ui/SettingsFile.h"
#include "ui/StatusPanels.h"
#include "view/StringGrid.h"

namespace quillon::fuzz {

namespace {

// What the settings file reaches of the main window, made as the window makes it before it
// reads the file: the grid six columns by eighteen rows, the tool bar and status bar shown
// (children of a window not shown yet, so not hidden themselves).
class TWindowParts {
public:
    TWindowParts() : m_toolBar(&m_window), m_statusBar(&m_window), m_look(m_grid, m_toolBar, m_statusBar, m_state, m_dialogs, Marks())
    {
        m_grid.Table().SetColCount(6);
        m_grid.Table().SetRowCount(18);
        for (QAction& mark : m_marks)
            mark.setCheckable(true);
        m_marks[0].setChecked(true);
        m_marks[1].setChecked(true);
        m_made = TMadeLook{m_grid.Color(),     m_grid.AlternateColor(),      m_grid.FontColor(),
                           m_grid.FixedColor(), m_grid.CellFont(),           m_grid.AutoFillColumns(),
                           m_grid.Table().FixedRows(), m_toolBar.isHidden(), m_statusBar.isHidden(),
                           {}};
        for (std::size_t i = 0; i < m_marks.size(); ++i)
            m_made.Marks[i] = m_marks[i].isChecked();
    }

    // Back to what the parts were made with, in everything the settings file reaches: one set
    // of parts serves every input, since making the widgets anew took most of each run.
    void Reset()
    {
        m_grid.SetColor(m_made.Color);
        m_grid.SetAlternateColor(m_made.AlternateColor);
        m_grid.SetFontColor(m_made.FontColor);
        m_grid.SetFixedColor(m_made.FixedColor);
        m_grid.SetCellFont(m_made.Font);
        m_grid.SetAutoFillColumns(m_made.AutoFill);
        m_grid.Table().SetFixedRows(m_made.FixedRows);
        m_toolBar.setHidden(m_made.ToolBarHidden);
        m_statusBar.setHidden(m_made.StatusBarHidden);
        for (std::size_t i = 0; i < m_marks.size(); ++i)
            m_marks[i].setChecked(m_made.Marks[i]);
        m_state = ui::TMainState{};
        m_recentFiles = settings::TRecentFiles{};
        m_dialogs.ClearRecords();
    }

    [[nodiscard]] ui::TCheckMarks Marks()
    {
        return {&m_marks[0], &m_marks[1], &m_marks[2], &m_marks[3], &m_marks[4], &m_marks[5]};
    }
    [[nodiscard]] ui::TSettingsFile SettingsFile(const QString& path)
    {
        return ui::TSettingsFile(path, {m_grid, m_toolBar, m_statusBar, m_state, Marks(), m_look});
    }
    // The recent files' file beside the settings file at `path`.
    [[nodiscard]] settings::TRecentFilesFile RecentFilesFile(const QString& path)
    {
        return settings::TRecentFilesFile(path, m_recentFiles);
    }
    [[nodiscard]] const testing::TScriptedDialogs& Dialogs() const { return m_dialogs; }

    // Everything of the look the file holds, by name.
    [[nodiscard]] std::vector<std::pair<const char*, std::string>> Look() const
    {
        const QFont font = m_grid.CellFont();
        const auto yes = [](bool on) { return std::string(on ? "on" : "off"); };
        return {{"Line1", grid::ColorToText(m_grid.Color())},
                {"Line2", grid::ColorToText(m_grid.AlternateColor())},
                {"FontColor", grid::ColorToText(m_grid.FontColor())},
                {"labelc", grid::ColorToText(m_grid.FixedColor())},
                {"font family", font.family().toStdString()},
                {"font size", std::to_string(font.pointSize())},
                {"bold", yes(font.bold())},
                {"italic", yes(font.italic())},
                {"strike-out", yes(font.strikeOut())},
                {"underline", yes(font.underline())},
                {"columns fill the width", yes(m_grid.AutoFillColumns())},
                {"header rows", std::to_string(m_grid.Table().FixedRows())},
                {"tool bar hidden", yes(m_toolBar.isHidden())},
                {"status bar hidden", yes(m_statusBar.isHidden())},
                {"tool bar mark", yes(m_marks[0].isChecked())},
                {"status bar mark", yes(m_marks[1].isChecked())},
                {"autoresize mark", yes(m_marks[2].isChecked())},
                {"label mark", yes(m_marks[3].isChecked())},
                {"save on exit mark", yes(m_marks[4].isChecked())},
                {"keep line endings mark", yes(m_marks[5].isChecked())},
                {"LID", std::to_string(m_state.OpenFilterIndex)},
                {"SID", std::to_string(m_state.SaveFilterIndex)},
                {"EID", std::to_string(m_state.ExportFilterIndex)},
                {"recent files", m_recentFiles.Files().join(QLatin1Char('|')).toStdString()}};
    }
    void MarkSaveOnExit() { m_marks[4].setChecked(true); }

private:
    struct TMadeLook {
        grid::TColor Color;
        grid::TColor AlternateColor;
        grid::TColor FontColor;
        grid::TColor FixedColor;
        QFont Font;
        bool AutoFill;
        int FixedRows;
        bool ToolBarHidden;
        bool StatusBarHidden;
        std::array<bool, 6> Marks;
    };

    QWidget m_window;
    view::TStringGrid m_grid;
    QWidget m_toolBar;
    ui::TStatusPanels m_statusBar;
    ui::TMainState m_state;
    // Tool bar, status bar, autoresize, label, save on exit, keep line endings.
    std::array<QAction, 6> m_marks;
    testing::TScriptedDialogs m_dialogs;
    ui::TLookCommands m_look;
    settings::TRecentFiles m_recentFiles;
    TMadeLook m_made;
};

// Reads the file into the parts; a value refused must come with its message.
void ReadSettings(TWindowParts& parts, const QString& path)
{
    parts.RecentFilesFile(path).Read();
    try {
        parts.SettingsFile(path).Read();
    } catch (const grid::EConversionError& error) {
        Require(*error.what() != '\0', "a settings value was refused without a message");
    }
    Require(parts.Dialogs().Records().empty(), "reading the settings opened a dialog");
}

} // namespace

void FuzzSettings(std::string_view data)
{
    const QString path = QString::fromStdString(TScratchFolder::Instance().Write("settings.ini", data));
    // The input's settings.ini alone: the recent files it holds are taken from it.
    QFile::remove(settings::RecentFilesPathBeside(path));
    static_cast<void>(settings::HtmlLookFromSettings(path));

    // Made once and never destroyed: a widget must not outlive the application, which a test
    // program may end before its statics.
    static TWindowParts& started = *new TWindowParts;
    started.Reset();
    ReadSettings(started, path);
    started.MarkSaveOnExit();
    started.SettingsFile(path).Write();
    started.RecentFilesFile(path).Write();

    static TWindowParts& restarted = *new TWindowParts;
    restarted.Reset();
    restarted.RecentFilesFile(path).Read();
    try {
        restarted.SettingsFile(path).Read();
    } catch (const grid::EConversionError& error) {
        Require(false, std::string("the settings written at exit are refused at the next start: ").append(error.what()));
    }
    const auto before = started.Look();
    const auto after = restarted.Look();
    for (std::size_t i = 0; i < before.size(); ++i)
        Require(before[i] == after[i], [&] {
            return std::string("the look written at exit does not come back at the next start: ")
                .append(before[i].first).append(" was \"").append(Escaped(before[i].second)).append("\", is \"")
                .append(Escaped(after[i].second)).append("\"");
        });
}

} // namespace quillon::fuzz
