// Where settings.ini lives: beside the program when its folder can be written, else in the
// user's configuration folder, which is made for it. Whether a folder can be written is the
// test's own answer here: root may write everywhere, so permissions prove nothing.

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>

#include "UiTestSupport.h"
#include "settings/HtmlLookSettings.h"
#include "settings/SettingsLocation.h"

namespace quillon::ui {
namespace {

using namespace testing_support;

class SettingsLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("bin")));
    }

    [[nodiscard]] QString ProgramFolder() const { return m_dir.filePath(QStringLiteral("bin")); }
    [[nodiscard]] QString UserFolder() const { return m_dir.filePath(QStringLiteral("home/.config/Quillon")); }

    QTemporaryDir m_dir;
};

struct TChoice {
    const char* Name;
    bool ProgramFolderWritable;
    bool BesideTheProgram;
};

class SettingsPlace : public SettingsLocation, public ::testing::WithParamInterface<TChoice> {};

TEST_P(SettingsPlace, FollowsWhetherTheProgramsFolderCanBeWritten)
{
    std::vector<QString> asked;
    const QString path = settings::ChooseSettingsPath(ProgramFolder(), UserFolder(), [&](const QString& folder) {
        asked.push_back(folder);
        return GetParam().ProgramFolderWritable;
    });

    EXPECT_EQ(asked, std::vector<QString>{ProgramFolder()});
    const QString folder = GetParam().BesideTheProgram ? ProgramFolder() : UserFolder();
    EXPECT_EQ(path, QDir(folder).filePath(QStringLiteral("settings.ini")));
    // The user's folder is made only when it is the one taken.
    EXPECT_EQ(QFileInfo(UserFolder()).isDir(), !GetParam().BesideTheProgram);
}

INSTANTIATE_TEST_SUITE_P(Choices, SettingsPlace,
                         ::testing::Values(TChoice{"writable_program_folder", true, true},
                                           TChoice{"read_only_program_folder", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The window and a page exported from the command line use the file in the user's folder:
// the window writes it at exit, the next window and the page read it.
TEST_F(SettingsLocation, WithAReadOnlyProgramFolderTheUsersFileIsReadAndWritten)
{
    const QString path = settings::ChooseSettingsPath(ProgramFolder(), UserFolder(), [](const QString&) { return false; });
    TScriptedDialogs dialogs;
    {
        TFormMain form(dialogs, path);
        dialogs.PlanColor(QColor(Qt::red));
        form.Action(QStringLiteral("MenuItemColorLine1"))->trigger();
        form.Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    }

    EXPECT_TRUE(QFileInfo::exists(QDir(UserFolder()).filePath(QStringLiteral("settings.ini"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(ProgramFolder()).filePath(QStringLiteral("settings.ini"))));
    TFormMain again(dialogs, path);
    EXPECT_EQ(again.StringGrid1().Color(), grid::clRed);
    EXPECT_EQ(settings::HtmlLookFromSettings(path).Line1, grid::clRed);
    EXPECT_THAT(Log(dialogs), ::testing::ElementsAre("colour dialog"));
}

// The file system's answer, on places whose answer does not hang on who asks.
TEST_F(SettingsLocation, TheFileSystemsAnswer)
{
    EXPECT_TRUE(settings::SettingsFolderWritable(ProgramFolder()));

    const QString file = m_dir.filePath(QStringLiteral("a file"));
    WriteBytes(file, "x");
    EXPECT_FALSE(settings::SettingsFolderWritable(file));
    EXPECT_FALSE(settings::SettingsFolderWritable(m_dir.filePath(QStringLiteral("missing"))));

    // A folder where settings.ini or the recent files' file should be cannot be replaced by
    // the file.
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir(QStringLiteral("recent.ini")));
    EXPECT_FALSE(settings::SettingsFolderWritable(ProgramFolder()));
    ASSERT_TRUE(QDir(ProgramFolder()).rmdir(QStringLiteral("recent.ini")));
    EXPECT_TRUE(settings::SettingsFolderWritable(ProgramFolder()));
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir(QStringLiteral("settings.ini")));
    EXPECT_FALSE(settings::SettingsFolderWritable(ProgramFolder()));
}

} // namespace
} // namespace quillon::ui
