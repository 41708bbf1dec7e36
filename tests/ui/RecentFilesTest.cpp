// The list of recent files on its own: its order, its limit, the paths it keeps, and how it
// reads and writes its own file's section "Recent".

#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "UiTestSupport.h"
#include "settings/RecentFiles.h"
#include "settings/RecentFilesFile.h"

namespace quillon::ui {
namespace {

using namespace testing_support;

class RecentFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is written without a valid
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    [[nodiscard]] QString Settings() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    [[nodiscard]] QString ListFile() const { return settings::RecentFilesPathBeside(Settings()); }
    [[nodiscard]] std::string ListText() const { return ReadBytes(ListFile()); }
    void WriteList(std::string_view text) const { WriteBytes(ListFile(), text); }

    // Writes the list into its file as the exit does.
    void Save(settings::TRecentFiles& list) const { settings::TRecentFilesFile(Settings(), list).Write(); }
    [[nodiscard]] QStringList Reread() const
    {
        settings::TRecentFiles list;
        settings::TRecentFilesFile(Settings(), list).Read();
        return list.Files();
    }

    // Each test has its own folder, removed with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// The paths are absolute, so the list keeps them unchanged; no test creates the files.
QString File(int number) { return QStringLiteral("/data/file%1.csv").arg(number); }

TEST_F(RecentFiles, MostRecentFirstEachOnceAndTenAtMost)
{
    settings::TRecentFiles list;
    int changes = 0;
    list.SetOnChanged([&changes] { ++changes; });

    list.Add(File(1));
    list.Add(File(2));
    list.Add(File(3));
    EXPECT_EQ(list.Files(), (QStringList{File(3), File(2), File(1)}));

    list.Add(File(1)); // again: moves to the front, no second entry
    EXPECT_EQ(list.Files(), (QStringList{File(1), File(3), File(2)}));

    for (int number = 4; number <= 12; ++number)
        list.Add(File(number));
    EXPECT_EQ(list.Files(), (QStringList{File(12), File(11), File(10), File(9), File(8), File(7), File(6), File(5),
                                         File(4), File(1)}));

    list.Remove(File(8));
    list.Remove(File(99)); // not there: no change
    EXPECT_EQ(list.Files(), (QStringList{File(12), File(11), File(10), File(9), File(7), File(6), File(5), File(4),
                                         File(1)}));
    EXPECT_EQ(changes, 4 + 9 + 1);
}

TEST_F(RecentFiles, ARelativeNameIsKeptByItsAbsolutePath)
{
    settings::TRecentFiles list;
    list.Add(QStringLiteral("relative.csv"));
    EXPECT_EQ(list.Files(), QStringList{QDir::current().absoluteFilePath(QStringLiteral("relative.csv"))});
}

// Paths the settings file gives back as they were are kept; the others are not remembered.
struct TPathCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* Name;
    const char* Path;
    bool Kept;
};

class RecentPath : public RecentFiles, public ::testing::WithParamInterface<TPathCase> {};

TEST_P(RecentPath, IsKeptOnlyWhenTheSettingsFileGivesItBack)
{
    const QString path = QString::fromUtf8(GetParam().Path);
    settings::TRecentFiles list;
    list.Add(File(1));
    list.Add(path);

    const QStringList expected = GetParam().Kept ? QStringList{path, File(1)} : QStringList{File(1)};
    EXPECT_EQ(list.Files(), expected);
    Save(list);
    EXPECT_EQ(Reread(), expected);
}

// A line break would cut the entry's line in two, as each path is written on one line. The leading
// space is harmless because it follows a slash and so is not at the start of the value.
const TPathCase PathCases[] = {
    {"plain", "/home/ann/table.csv", true},
    {"spaces_inside", "/home/ann/my tables/a b.csv", true},
    {"accents_and_symbols", "/home/ann/\xC3\xA9t\xC3\xA9 & co;=[x].csv", true},
    {"leading_space_in_name", "/home/ann/ a.csv", true},
    {"hash_and_semicolon_start", "/home/ann/#;notes.csv", true},
    {"line_feed", "/home/ann/a\nb.csv", false},
    {"carriage_return", "/home/ann/a\rb.csv", false},
    {"trailing_space", "/home/ann/a.csv ", false},
    {"trailing_tab", "/home/ann/a.csv\t", false},
};

INSTANTIATE_TEST_SUITE_P(Paths, RecentPath, ::testing::ValuesIn(PathCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RecentFiles, WrittenAsFile1ToFileNAndShrinkingDeletesTheRest)
{
    // Whatever else the file held goes: it is the list's alone.
    WriteList("[Other]\nKey=value\n");
    settings::TRecentFiles list;
    list.Add(File(1));
    list.Add(File(2));
    list.Add(File(3));
    Save(list);
    EXPECT_EQ(Visible(ListText()),
              Visible("[Recent]\r\nFile1=/data/file3.csv\r\nFile2=/data/file2.csv\r\nFile3=/data/file1.csv\r\n"));

    list.Remove(File(2));
    Save(list);
    EXPECT_EQ(Visible(ListText()), Visible("[Recent]\r\nFile1=/data/file3.csv\r\nFile2=/data/file1.csv\r\n"));

    list.Remove(File(3));
    list.Remove(File(1));
    Save(list);
    EXPECT_EQ(ListText(), "");
}

TEST_F(RecentFiles, AnEmptyListMakesNoFile)
{
    settings::TRecentFiles list;
    Save(list);
    EXPECT_FALSE(QFileInfo::exists(ListFile()));
}

TEST_F(RecentFiles, ReadingPassesOverWhatItWouldNotKeep)
{
    WriteList("[recent]\n"
                  "File2=/data/file2.csv\n"
                  "File3=\n"
                  "File4=relative.csv\n"
                  "File5=/data/file2.csv\n"
                  "File6=/data/file6.csv\n"
                  "Other=/data/other.csv\n"
                  "File10=/data/file10.csv\n"
                  "File11=/data/file11.csv\n"
                  "[Main]\nFile1=/data/main.csv\n");
    settings::TRecentFiles list;
    list.Add(File(99)); // replaced by what the file holds
    int changes = 0;
    list.SetOnChanged([&changes] { ++changes; });

    settings::TRecentFilesFile(Settings(), list).Read();

    EXPECT_EQ(list.Files(), (QStringList{File(2), File(6), File(10)}));
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace quillon::ui
