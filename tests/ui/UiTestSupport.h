#pragma once

// Shared by the main-window tests: a window built on the scripted dialogs, real files in a
// temporary folder, the texts the file dialogs and the Save command show, and readable
// forms of the dialog log and of the window's state, so a failing comparison shows what the
// user would have seen. Whole-file reads and writes and readable byte strings come from the
// helpers every test folder shares, in tests/support/TestFiles.h.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"
#include "ui/FormMain.h"

// Qt strings readable in failure messages; found by argument-dependent lookup, hence global.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quillon::ui::testing_support {

using quillon::testing::TScriptedDialogs;
using TCells = std::vector<std::vector<std::string>>;

// The file helpers every test folder shares (TempFolder, ReadWholeFile, WriteWholeFile,
// Visible, ErrorMessage, FileSizeLimit) are reached through this namespace as well; Visible
// is declared here outright because PrintTo below uses it.
using namespace quillon::testing;
using quillon::testing::Visible;

// The shared whole-file writes and reads, for the QString paths the window works with.
inline void WriteBytes(const QString& path, std::string_view bytes)
{
    quillon::testing::WriteWholeFile(path.toStdString(), bytes);
}
inline std::string ReadBytes(const QString& path) { return quillon::testing::ReadWholeFile(path.toStdString()); }

// The type lists the open and the save dialog get, spelled out here rather than taken from
// the program, and the Save command's message.
inline const QString OpenFilterText = QStringLiteral(
    "Automatic recognition (*.csv;*.tab;*.tsv;*.txt)|*.csv;*.tab;*.tsv;*.txt|Comma-separated file (*.csv)|*.csv|"
    "Semicolon-separated file (*.csv)|*.csv|Pipe-separated file (*.csv)|*.csv|Asterisk-separated file (*.csv)|"
    "*.csv|Colon-separated file (*.csv)|*.csv|Dollar sign-separated file (*.csv)|*.csv|Tab-separated file "
    "(*.tab;*.tsv)|*.tab;*.tsv");
inline const QString SaveFilterText = QStringLiteral(
    "Comma-separated file (*.csv)|*.csv|Semicolon-separated file (*.csv)|*.csv|Pipe-separated file (*.csv)|*.csv|"
    "Asterisk-separated file (*.csv)|*.csv|Colon-separated file (*.csv)|*.csv|Dollar sign-separated file "
    "(*.csv)|*.csv|Tab-separated file (*.tab)|*.tab|Tab-separated file (*.tsv)|*.tsv");
inline QString Saved(const QString& path) { return QStringLiteral("File \"%1\" saved.").arg(path); }

// The dialog log in one line per entry, in the same words the expectations below use.
inline std::string Message(const QString& text, const QString& caption)
{
    return "message \"" + text.toStdString() + "\" caption \"" + caption.toStdString() + "\"";
}
// A question whose Enter does not answer Yes says so.
inline std::string Question(const QString& text, const QString& caption, bool withCancel,
                            TAnswer byDefault = TAnswer::Yes)
{
    return "question \"" + text.toStdString() + "\" caption \"" + caption.toStdString() + "\""
        + (withCancel ? " yes/no/cancel" : " yes/no") + (byDefault == TAnswer::No ? ", no by default" : byDefault == TAnswer::Cancel ? ", cancel by default" : "");
}
inline std::string Error(const QString& text) { return "error \"" + text.toStdString() + "\""; }
inline std::string OpenDialog(int filterIndex) { return "open dialog at " + std::to_string(filterIndex); }
inline std::string SaveDialog(int filterIndex) { return "save dialog at " + std::to_string(filterIndex); }

inline std::vector<std::string> Log(const TScriptedDialogs& dialogs)
{
    using TKind = TScriptedDialogs::TKind;
    std::vector<std::string> lines;
    for (const TScriptedDialogs::TRecord& record : dialogs.Records()) {
        switch (record.Kind) {
        case TKind::Message:
            lines.push_back(Message(record.Text, record.Caption));
            break;
        case TKind::Question:
            lines.push_back(Question(record.Text, record.Caption, record.WithCancel, record.ByDefault));
            break;
        case TKind::Error:
            lines.push_back(Error(record.Text));
            break;
        case TKind::OpenFile:
            lines.push_back(OpenDialog(record.FilterIndex));
            break;
        case TKind::SaveFile:
            lines.push_back(SaveDialog(record.FilterIndex));
            break;
        case TKind::Color:
            lines.push_back("colour dialog");
            break;
        case TKind::Find:
            lines.push_back("find dialog");
            break;
        case TKind::Replace:
            lines.push_back("replace dialog");
            break;
        case TKind::About:
            lines.push_back("about box");
            break;
        case TKind::Print:
            lines.push_back("print dialog");
            break;
        case TKind::Sort:
            lines.push_back("sort dialog");
            break;
        case TKind::List:
            lines.push_back("list \"" + record.Caption.toStdString() + "\" at " + std::to_string(record.FilterIndex));
            break;
        case TKind::Split:
            lines.push_back("split dialog at \"" + record.Text.toStdString() + "\"" + (record.Caption.isEmpty() ? "" : " regex"));
            break;
        case TKind::Text:
            lines.push_back("text \"" + record.Text.toStdString() + "\" caption \"" + record.Caption.toStdString()
                            + "\" at \"" + record.InitialPath.toStdString() + "\"");
            break;
        case TKind::Font:
            lines.push_back("font dialog at " + record.InitialFont.family().toStdString() + " "
                            + std::to_string(record.InitialFont.pointSize()));
            break;
        }
    }
    return lines;
}

// What a failed or refused command must leave alone.
struct TWindowState {
    QString FileName;
    char Delimiter = 0;
    int OpenFilterIndex = 0;
    int SaveFilterIndex = 0;
    QString DelimiterPanel;
    QString FileNamePanel;
    TCells Cells;
    int FixedRows = 0;
    bool Modified = false;
    bool operator==(const TWindowState&) const = default;
};

inline void PrintTo(const TWindowState& state, std::ostream* os)
{
    *os << "{file '" << state.FileName.toStdString() << "', delimiter '" << Visible({&state.Delimiter, 1})
        << "', open index " << state.OpenFilterIndex << ", save index " << state.SaveFilterIndex << ", panels '"
        << state.DelimiterPanel.toStdString() << "' '" << state.FileNamePanel.toStdString() << "', fixed rows "
        << state.FixedRows << (state.Modified ? ", modified" : "") << ", cells";
    for (const auto& row : state.Cells) {
        *os << " [";
        for (std::size_t i = 0; i < row.size(); ++i)
            *os << (i ? "|" : "") << Visible(row[i]);
        *os << "]";
    }
    *os << "}";
}

// A main window on scripted dialogs, with a temporary folder for its files.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    [[nodiscard]] QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file into the temporary folder and returns its full path.
    QString MakeFile(const QString& name, std::string_view bytes)
    {
        const QString path = PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }

    [[nodiscard]] grid::TGridTable& Table() { return m_form.StringGrid1().Table(); }
    [[nodiscard]] view::TUndoHistory& History() { return m_form.StringGrid1().History(); }
    // Unsaved changes: the history is away from where the last load, save or New left it.
    [[nodiscard]] bool Modified() { return !History().IsClean(); }
    [[nodiscard]] QString Panel(int panel) { return m_form.StatusBar1().PanelText(panel); }
    // Chooses a menu item as the user does: a checkable one flips its mark first.
    void Trigger(const char* item) { m_form.Action(QString::fromLatin1(item))->trigger(); }
    [[nodiscard]] bool Checked(const char* item) { return m_form.Action(QString::fromLatin1(item))->isChecked(); }

    [[nodiscard]] TCells Cells()
    {
        TCells cells;
        for (int row = 0; row < Table().RowCount(); ++row) {
            cells.emplace_back();
            for (int col = 0; col < Table().ColCount(); ++col)
                cells.back().emplace_back(Table().Cells(col, row));
        }
        return cells;
    }

    [[nodiscard]] TWindowState WindowState()
    {
        const TMainState& state = m_form.State();
        return {state.CurrentFileName,
                state.CurrentDelimiter,
                state.OpenFilterIndex,
                state.SaveFilterIndex,
                Panel(TStatusPanels::DelimiterPanel),
                Panel(TStatusPanels::FileNamePanel),
                Cells(),
                Table().FixedRows(),
                Modified()};
    }

    // Loads a file the way a drop does and forgets what that showed, so that a test's log
    // starts with the command it is about.
    void Load(const QString& path)
    {
        m_form.FormDropFiles({path});
        ASSERT_EQ(m_form.State().CurrentFileName, path) << ::testing::PrintToString(Log(m_dialogs));
        m_dialogs.ClearRecords();
    }

    // Runs a file command whose dialog the user cancels: that dialog must be all it showed,
    // and the window must be left as it was.
    void ExpectCancelledDialogChangesNothing(void (TFormMain::*command)(), const std::string& dialog)
    {
        const TWindowState before = WindowState();
        m_dialogs.PlanFileCancel();

        (m_form.*command)();

        EXPECT_THAT(Log(m_dialogs), ::testing::ElementsAre(dialog));
        EXPECT_EQ(WindowState(), before);
    }

    QTemporaryDir m_dir;
    TScriptedDialogs m_dialogs;
    // The window reads and writes its settings in the temporary folder.
    [[nodiscard]] QString SettingsPath() const { return PathOf(QStringLiteral("settings.ini")); }
    TFormMain m_form{m_dialogs, SettingsPath()};
};

// The window on screen (offscreen), active, with the grid focused.
class ShownFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_form.show();
        QApplication::setActiveWindow(&m_form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
        m_form.StringGrid1().setFocus();
    }
};

} // namespace quillon::ui::testing_support
