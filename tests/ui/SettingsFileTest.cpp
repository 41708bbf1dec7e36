// settings.ini as the window reads it when it is made and writes it when it goes: the
// first start without a file, every bad value and where the reading stops, the texts of
// the switches, the exact bytes a write leaves (every line ending in CR LF) and what it keeps
// of the file, a file that cannot be written, and a restart that brings the look back. The
// recent files go to a file of their own beside it.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QToolBar>

#include "UiTestSupport.h"
#include "grid/files/TableOnDisk.h"
#include "settings/HtmlLookSettings.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The lines of a file as the program writes them: each ends in CR LF.
std::string CrLfLines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines)
        text.append(line).append("\r\n");
    return text;
}

// A window made and destroyed by the test, so that its settings are read and written.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    [[nodiscard]] QString Path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    void WriteSettings(std::string_view text) { WriteBytes(Path(), text); }
    [[nodiscard]] std::string SettingsText() const { return ReadBytes(Path()); }

    TFormMain& Start()
    {
        m_form = std::make_unique<TFormMain>(m_dialogs, Path());
        return *m_form;
    }
    void Exit() { m_form.reset(); }

    [[nodiscard]] bool Checked(const char* item) const { return m_form->Action(QString::fromLatin1(item))->isChecked(); }
    [[nodiscard]] QString RecentPath() const { return m_dir.filePath(QStringLiteral("recent.ini")); }
    // A table file in the folder, for the recent files.
    [[nodiscard]] QString MakeTable(const QString& name = QStringLiteral("t.csv")) const
    {
        const QString path = m_dir.filePath(name);
        WriteBytes(path, "a,b\r\n");
        return path;
    }

    QTemporaryDir m_dir;
    TScriptedDialogs m_dialogs;
    std::unique_ptr<TFormMain> m_form;
};

TEST_F(SettingsFile, FirstStartWithoutAFileAndWhatItsExitWrites)
{
    TFormMain& form = Start();
    const view::TStringGrid& grid = form.StringGrid1();
    EXPECT_EQ(grid.Color(), grid::PaleRowColor);
    EXPECT_EQ(grid.AlternateColor(), grid::clWhite);
    EXPECT_EQ(grid.FixedColor(), grid::clBtnFace);
    EXPECT_EQ(grid.FontColor(), grid::clBlack);
    EXPECT_EQ(grid.CellFont().family(), "Arial");
    EXPECT_EQ(grid.CellFont().pointSize(), 10);
    EXPECT_FALSE(grid.CellFont().bold() || grid.CellFont().italic() || grid.CellFont().underline()
                 || grid.CellFont().strikeOut());
    EXPECT_EQ(grid.Table().FixedRows(), 0);
    EXPECT_FALSE(grid.AutoFillColumns());
    EXPECT_FALSE(form.ToolBar1()->isHidden());
    EXPECT_FALSE(form.StatusBar1().isHidden());
    EXPECT_TRUE(Checked("MenuItemToggleToolBar"));
    EXPECT_TRUE(Checked("MenuItemToggleStatusBar"));
    EXPECT_FALSE(Checked("MenuItemAutoresize"));
    EXPECT_FALSE(Checked("MenuItemToggleLabel"));
    EXPECT_FALSE(Checked("MenuItemSaveOnExit"));

    Exit();
    EXPECT_EQ(Visible(SettingsText()), Visible(CrLfLines({"[Main]", "SettingsSave=0"})));
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(SettingsFile, FirstWriteWithTheMarkOnHoldsEveryKeySectionsInWritingOrder)
{
    Start().Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    Exit();
    EXPECT_EQ(Visible(SettingsText()),
              Visible(CrLfLines({"[Settings]", "AutoResize=0", "Label=0", "Line1=$00EEEEEE", "Line2=clWhite",
                                 "FontColor=clBlack", "FontSize=10", "FontName=Arial", "FontStyle=", "labelc=clBtnFace",
                                 "KeepLineEndings=0", "", "[View]", "ToolBar=1", "StatusBar=1", "", "[Main]", "LID=0",
                                 "SID=0", "EID=0", "SettingsSave=1"})));
}

// The look's values as they are written: a colour of the name table by its name, any other
// as "$" and eight digits; an italic underlined font as an empty style.
TEST_F(SettingsFile, ValuesAreWrittenInTheirTextForms)
{
    TFormMain& form = Start();
    view::TStringGrid& grid = form.StringGrid1();
    grid.SetColor(grid::clCream);
    grid.SetAlternateColor(0x123456);
    grid.SetFontColor(grid::clBtnFace);
    QFont font(QStringLiteral("DejaVu Serif"), 13);
    font.setItalic(true);
    font.setUnderline(true);
    grid.SetCellFont(font);
    form.Action(QStringLiteral("MenuItemKeepLineEndings"))->trigger();
    form.Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    Exit();
    EXPECT_EQ(Visible(SettingsText()),
              Visible(CrLfLines({"[Settings]", "AutoResize=0", "Label=0", "Line1=clCream", "Line2=$00123456",
                                 "FontColor=clBtnFace", "FontSize=13", "FontName=DejaVu Serif", "FontStyle=",
                                 "labelc=clBtnFace", "KeepLineEndings=1", "", "[View]", "ToolBar=1", "StatusBar=1", "",
                                 "[Main]", "LID=0", "SID=0", "EID=0", "SettingsSave=1"})));
}

TEST_F(SettingsFile, AWriteKeepsForeignSectionsKeysAndCommentsInTheirPlaces)
{
    WriteSettings("; written by hand\n"
                  "[Other]\nColour=blue\n\n"
                  "[main]\n; the program's own\nsettingssave=1\nExtra=keep me\n\n"
                  "[View]\nToolBar=1\n");
    Start();
    Exit();
    // Comments stay, each set off by an empty line; the sections already there keep their
    // places and the missing one comes last.
    EXPECT_EQ(Visible(SettingsText()),
              Visible(CrLfLines({"; written by hand", "", "[Other]", "Colour=blue", "", "[main]", "",
                                 "; the program's own", "settingssave=1", "Extra=keep me", "LID=0", "SID=0", "EID=0",
                                 "", "[View]", "ToolBar=1", "StatusBar=1", "", "[Settings]", "AutoResize=0",
                                 "Label=0", "Line1=$00EEEEEE", "Line2=clWhite", "FontColor=clBlack", "FontSize=10",
                                 "FontName=Arial", "FontStyle=", "labelc=clBtnFace", "KeepLineEndings=0"})));
}

// A file written with CR LF, comments included, is written back with one CR LF a line.
TEST_F(SettingsFile, ACrLfFileKeepsOneCrLfALine)
{
    WriteSettings(CrLfLines({"; by hand", "[Main]", "; mark", "SettingsSave=0", "", "[Other]", "a=b"}));
    Start();
    Exit();
    EXPECT_EQ(Visible(SettingsText()), Visible(CrLfLines({"; by hand", "", "[Main]", "", "; mark", "SettingsSave=0",
                                                          "", "[Other]", "a=b"})));
}

// The size from which files open left on disk is the user's to set in the file; the
// window keeps it as it was, and writes no such key of its own.
TEST_F(SettingsFile, TheSizeFromWhichFilesOpenOnDiskIsReadAndKept)
{
    const grid::TLeaveOnDisk restored(grid::TLeaveOnDisk::From());
    WriteSettings("[Settings]\nOnDiskFromMB=3\n\n[Main]\nSettingsSave=1\n");
    Start();
    EXPECT_EQ(grid::TLeaveOnDisk::From(), std::uint64_t(3) << 20);
    Exit();
    EXPECT_NE(SettingsText().find("OnDiskFromMB=3\r\n"), std::string::npos) << Visible(SettingsText());

    grid::TLeaveOnDisk::SetFrom(5);
    WriteSettings("[Settings]\nOnDiskFromMB=-1\n\n[Main]\nSettingsSave=1\n");
    Start();
    EXPECT_EQ(grid::TLeaveOnDisk::From(), 5U);
}

TEST_F(SettingsFile, WithTheMarkOffOnlySettingsSaveChanges)
{
    const std::string before = "[Settings]\nLine1=clRed\nFontName=Courier\nKeepLineEndings=0\n\n[Main]\nSettingsSave=1\nLID=2\n";
    WriteSettings(before);
    Start().Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    ASSERT_FALSE(Checked("MenuItemSaveOnExit"));
    m_form->Look().ToggleAutoresize();
    m_form->Action(QStringLiteral("MenuItemKeepLineEndings"))->trigger();
    m_form->FormDropFiles({MakeTable()});
    Exit();
    EXPECT_EQ(Visible(SettingsText()),
              Visible(CrLfLines({"[Settings]", "Line1=clRed", "FontName=Courier", "KeepLineEndings=0", "", "[Main]",
                                 "SettingsSave=0", "LID=2"})));
}

TEST_F(SettingsFile, SwitchesAreOnOnlyWhenTheirTextStartsWithOne)
{
    WriteSettings("[View]\nToolBar=true\nStatusBar=10\n[Settings]\nAutoResize=\nLabel=1yes\n[Main]\nLID=x\nSID=$A\nEID=-3\n");
    TFormMain& form = Start();
    EXPECT_FALSE(Checked("MenuItemToggleToolBar"));
    EXPECT_TRUE(form.ToolBar1()->isHidden());
    EXPECT_TRUE(Checked("MenuItemToggleStatusBar"));
    EXPECT_FALSE(form.StatusBar1().isHidden());
    EXPECT_FALSE(Checked("MenuItemAutoresize")); // empty: the designed state
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    EXPECT_EQ(form.StringGrid1().Table().FixedRows(), 1);
    EXPECT_EQ(form.State().OpenFilterIndex, 0); // not a number: left as it was
    EXPECT_EQ(form.State().SaveFilterIndex, 10);
    EXPECT_EQ(form.State().ExportFilterIndex, -3);
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(SettingsFile, ColourAndFontTextsAsStoredFilesHoldThem)
{
    WriteSettings("[settings]\nline1=$000000FF\nLINE2=255\nFontColor=clnavy\nFontSize=$0C\nFontStyle=bolditalic\n"
                  "labelc=16777215\n");
    const view::TStringGrid& grid = Start().StringGrid1();
    EXPECT_EQ(grid.Color(), grid::clRed);
    EXPECT_EQ(grid.AlternateColor(), grid::clRed);
    EXPECT_EQ(grid.FontColor(), 0x800000);
    EXPECT_EQ(grid.CellFont().pointSize(), 12);
    EXPECT_TRUE(grid.CellFont().bold());
    EXPECT_TRUE(grid.CellFont().italic());
    EXPECT_EQ(grid.FixedColor(), grid::clWhite);
}

// The look's keys in the order they are read, each with a value that differs from its
// designed one; a bad value for one of them stops the reading there.
const char* const LookKeys[] = {"Line1", "Line2", "FontColor", "FontSize", "FontName", "FontStyle", "labelc"};

std::string FileWith(const std::string& badKey, const std::string& badValue)
{
    const char* const good[] = {"clRed", "clAqua", "clNavy", "14", "Courier", "Bold", "clSilver"};
    std::string text = "[Main]\nSettingsSave=1\nLID=3\n[View]\nToolBar=0\n[Settings]\nLabel=1\n";
    for (std::size_t i = 0; i < std::size(LookKeys); ++i)
        text.append(LookKeys[i]).append("=").append(LookKeys[i] == badKey ? badValue : good[i]).append("\n");
    return text;
}

// Which of the look's keys reached the grid.
std::vector<bool> Applied(const view::TStringGrid& grid)
{
    return {grid.Color() == grid::clRed,
            grid.AlternateColor() == 0xFFFF00,
            grid.FontColor() == 0x800000,
            grid.CellFont().pointSize() == 14,
            grid.CellFont().family() == "Courier",
            grid.CellFont().bold(),
            grid.FixedColor() == 0xC0C0C0};
}

struct TBadValue {
    const char* Name;
    const char* Key;
    const char* Value;
};

class BadSettingsValue : public SettingsFile, public ::testing::WithParamInterface<TBadValue> {};

TEST_P(BadSettingsValue, StopsTheReadingThereWithAnErrorAndTheWindowOpens)
{
    const TBadValue& bad = GetParam();
    WriteSettings(FileWith(bad.Key, bad.Value));
    TFormMain& form = Start();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error(QStringLiteral("\"%1\" is an invalid integer").arg(bad.Value))));
    // Everything read before the bad value took effect...
    EXPECT_TRUE(Checked("MenuItemSaveOnExit"));
    EXPECT_EQ(form.State().OpenFilterIndex, 3);
    EXPECT_TRUE(form.ToolBar1()->isHidden());
    EXPECT_EQ(form.StringGrid1().Table().FixedRows(), 1);
    // ...and nothing from it on.
    const auto badAt = std::find_if(std::begin(LookKeys), std::end(LookKeys),
                                    [&](const char* key) { return std::string_view(key) == bad.Key; });
    std::vector<bool> expected(std::size(LookKeys), false);
    std::fill(expected.begin(), expected.begin() + (badAt - std::begin(LookKeys)), true);
    EXPECT_EQ(Applied(form.StringGrid1()), expected);
    form.show();
    EXPECT_TRUE(form.isVisible());
}

// A page exported from the command line reads the same file as far: the values before the
// bad one, and the first start's look from it on.
TEST_P(BadSettingsValue, StopsThePagesLookThereToo)
{
    const TBadValue& bad = GetParam();
    WriteSettings(FileWith(bad.Key, bad.Value));
    const exports::THtmlLook look = settings::HtmlLookFromSettings(Path());
    const exports::THtmlLook firstStart;
    bool read = true;
    const auto expect = [&](const char* key, auto got, decltype(got) good, decltype(got) first) {
        read = read && bad.Key != std::string_view(key);
        EXPECT_EQ(got, read ? good : first) << key;
    };
    expect("Line1", look.Line1, grid::clRed, firstStart.Line1);
    expect("Line2", look.Line2, 0xFFFF00, firstStart.Line2);
    expect("FontColor", look.FontColor, 0x800000, firstStart.FontColor);
    expect("FontSize", look.FontSize, 14, firstStart.FontSize);
    expect("labelc", look.Label, 0xC0C0C0, firstStart.Label);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadSettingsValue,
    ::testing::Values(TBadValue{"line1_bare_word", "Line1", "red"}, TBadValue{"line2_empty", "Line2", ""},
                      TBadValue{"font_colour_bad_hex", "FontColor", "$00GG00"},
                      TBadValue{"font_size_with_unit", "FontSize", "12pt"},
                      TBadValue{"label_colour_words", "labelc", "button face"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsFile, ABadLine1LeavesTheDesignedRowColours)
{
    WriteSettings("[Settings]\nLine1=red\n");
    const view::TStringGrid& grid = Start().StringGrid1();
    EXPECT_EQ(grid.Color(), grid::clCream);
    EXPECT_EQ(grid.AlternateColor(), grid::PaleRowColor);
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsReportedAtExit)
{
    // A folder that is a file: no user, root included, can make a file inside it.
    const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    WriteBytes(blocker, "x");
    const QString path = blocker + QStringLiteral("/settings.ini");
    m_form = std::make_unique<TFormMain>(m_dialogs, path);
    Exit();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error(QStringLiteral("Unable to create file \"%1\"").arg(path))));
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsReportedAndLeftAlone)
{
    // A folder where the file should be: it exists but cannot be read as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("settings.ini")));
    TFormMain& form = Start();
    EXPECT_EQ(form.StringGrid1().Color(), grid::clCream); // nothing was read
    Exit();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error(QStringLiteral("Unable to open file \"%1\"").arg(Path())),
                                            Error(QStringLiteral("Unable to open file \"%1\"").arg(Path()))));
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

// Random bytes where the settings should be hold none of the window's keys: it opens in the
// first start's look, and its exit writes a file that the next start reads without complaint.
TEST_F(SettingsFile, RandomBytesGiveTheFirstStartsLook)
{
    std::string bytes;
    unsigned state = 2024;
    for (int i = 0; i < 16384; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    WriteSettings(bytes);

    const view::TStringGrid& grid = Start().StringGrid1();
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(grid.Color(), grid::PaleRowColor);
    EXPECT_EQ(grid.AlternateColor(), grid::clWhite);
    EXPECT_EQ(grid.CellFont().family(), "Arial");
    EXPECT_EQ(grid.CellFont().pointSize(), 10);
    EXPECT_FALSE(Checked("MenuItemSaveOnExit"));
    Exit();
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_NE(SettingsText().find("[Main]\r\nSettingsSave=0\r\n"), std::string::npos);

    Start();
    Exit();
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(SettingsFile, ARestartBringsBackTheLookSavedAtExit)
{
    TFormMain& first = Start();
    first.Action(QStringLiteral("MenuItemToggleLabel"))->trigger();
    first.Action(QStringLiteral("MenuItemAutoresize"))->trigger();
    first.Action(QStringLiteral("MenuItemToggleToolBar"))->trigger();
    m_dialogs.PlanColor(QColor(0x12, 0x34, 0x56));
    first.Action(QStringLiteral("MenuItemColorLine1"))->trigger();
    m_dialogs.PlanColor(QColor(Qt::yellow));
    first.Action(QStringLiteral("MenuItemColorLabel"))->trigger();
    QFont font(QStringLiteral("DejaVu Serif"), 13);
    font.setItalic(true);
    font.setStrikeOut(true);
    m_dialogs.PlanFont(font);
    first.Action(QStringLiteral("MenuItemFont"))->trigger();
    first.State().OpenFilterIndex = 8;
    first.State().SaveFilterIndex = 7;
    first.State().ExportFilterIndex = 2;
    first.Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    Exit();

    TFormMain& second = Start();
    const view::TStringGrid& grid = second.StringGrid1();
    EXPECT_EQ(grid.Table().FixedRows(), 1);
    EXPECT_TRUE(grid.AutoFillColumns());
    EXPECT_TRUE(second.ToolBar1()->isHidden());
    EXPECT_EQ(grid.Color(), 0x563412);
    EXPECT_EQ(grid.AlternateColor(), grid::clWhite);
    EXPECT_EQ(grid.FixedColor(), grid::clYellow);
    EXPECT_EQ(grid.CellFont().family(), "DejaVu Serif");
    EXPECT_EQ(grid.CellFont().pointSize(), 13);
    EXPECT_TRUE(grid.CellFont().italic());
    EXPECT_TRUE(grid.CellFont().strikeOut());
    EXPECT_EQ(second.State().OpenFilterIndex, 8);
    EXPECT_EQ(second.State().SaveFilterIndex, 7);
    EXPECT_EQ(second.State().ExportFilterIndex, 2);
    EXPECT_TRUE(Checked("MenuItemSaveOnExit"));
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    EXPECT_FALSE(Checked("MenuItemToggleToolBar"));

    // Unticked, the next exit keeps the saved look and only records the mark.
    const std::string saved = SettingsText();
    second.Action(QStringLiteral("MenuItemToggleLabel"))->trigger();
    second.Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    Exit();
    std::string expected = saved;
    expected.replace(expected.find("SettingsSave=1"), 14, "SettingsSave=0");
    EXPECT_EQ(SettingsText(), expected);
    EXPECT_THAT(Log(m_dialogs), ElementsAre("colour dialog", "colour dialog", "font dialog at Arial 10"));
}

TEST_F(SettingsFile, APageFromTheCommandLineTakesTheLookTheWindowWouldRead)
{
    exports::THtmlLook look = settings::HtmlLookFromSettings(Path()); // no file: the first start's look
    EXPECT_EQ(look.Line1, grid::PaleRowColor);
    EXPECT_EQ(look.Line2, grid::clWhite);
    EXPECT_EQ(look.Label, grid::clBtnFace);
    EXPECT_EQ(look.FontSize, 10);

    WriteSettings("[Settings]\nLine1=clRed\nFontColor=$00112233\nFontSize=$0E\nlabelc=clYellow\n");
    look = settings::HtmlLookFromSettings(Path());
    EXPECT_EQ(look.Line1, grid::clRed);
    EXPECT_EQ(look.Line2, grid::clWhite);
    EXPECT_EQ(look.FontColor, 0x112233);
    EXPECT_EQ(look.FontSize, 14);
    EXPECT_EQ(look.Label, grid::clYellow);

    // A value that cannot be read stops the reading there, as at the window's start.
    WriteSettings("[Settings]\nLine1=clRed\nFontSize=12pt\nlabelc=clYellow\n");
    look = settings::HtmlLookFromSettings(Path());
    EXPECT_EQ(look.Line1, grid::clRed);
    EXPECT_EQ(look.FontSize, 10);
    EXPECT_EQ(look.Label, grid::clBtnFace);
}

} // namespace
} // namespace quillon::ui
