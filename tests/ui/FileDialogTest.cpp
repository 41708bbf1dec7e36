// The file dialog the user gets: it lists the types exactly as written, while its file list
// filters by the real patterns, which Qt would otherwise read wrongly out of the display
// text's parentheses ("*.csv;*.tab" as one pattern).

#include <memory>

#include <QComboBox>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QKeyEvent>

#include "UiTestSupport.h"
#include "ui/QtDialogs.h"

namespace quillon::ui {
namespace {

using namespace testing_support;

// These tests build dialogs with CreateFileDialog and check two sides of each: the type text on
// display, and the patterns held by the file system model behind the file list. A type is given by
// an index counting from 1, which ChosenFilterIndex reads back, while this list counts from 0, so
// type n is entry n - 1. Six of the eight types share *.csv, so patterns alone can't tell which is
// chosen. The first tests cover the opening state, the later ones a change of type by code or by
// key, and the last the save dialog's default suffix.
const QStringList OpenDisplays = {
    "Automatic recognition (*.csv;*.tab;*.tsv;*.txt)",
    "Comma-separated file (*.csv)",
    "Semicolon-separated file (*.csv)",
    "Pipe-separated file (*.csv)",
    "Asterisk-separated file (*.csv)",
    "Colon-separated file (*.csv)",
    "Dollar sign-separated file (*.csv)",
    "Tab-separated file (*.tab;*.tsv)",
};

// Reads the patterns from the model inside the dialog, not from its name filters, which hold the
// display texts. Without a model it returns a marker that matches no expected list, so the test
// fails readably instead of following a null pointer.
QStringList ModelPatterns(const QFileDialog& dialog)
{
    const auto* files = dialog.findChild<QFileSystemModel*>();
    return files == nullptr ? QStringList{"<no file list>"} : files->nameFilters();
}

TEST(CreateFileDialog, ListsTheDisplayTextsAndFiltersByTheRealPatterns)
{
    const auto dialog = CreateFileDialog(nullptr, OpenFilterText, 0, QFileDialog::AcceptOpen);

    EXPECT_EQ(dialog->nameFilters(), OpenDisplays);
    EXPECT_EQ(dialog->selectedNameFilter(), OpenDisplays[0]);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(ModelPatterns(*dialog), (QStringList{"*.csv", "*.tab", "*.tsv", "*.txt"}));
    EXPECT_EQ(ChosenFilterIndex(*dialog), 1);
    EXPECT_EQ(dialog->windowTitle(), "Open existing file");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

struct TPreselected {
    const char* Name;
    int FilterIndex;
    int Chosen;
    QStringList Patterns;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const TPreselected& c, std::ostream* os) { *os << c.Name; }

class PreselectedOpenFilter : public ::testing::TestWithParam<TPreselected> {};

TEST_P(PreselectedOpenFilter, IsChosenWithItsPatterns)
{
    const auto dialog = CreateFileDialog(nullptr, OpenFilterText, GetParam().FilterIndex, QFileDialog::AcceptOpen);

    EXPECT_EQ(ChosenFilterIndex(*dialog), GetParam().Chosen);
    // Chosen counts from 1: for Semicolon, 3 - 1 gives entry 2.
    EXPECT_EQ(dialog->selectedNameFilter(), OpenDisplays[GetParam().Chosen - 1]);
    EXPECT_EQ(ModelPatterns(*dialog), GetParam().Patterns);
}

// Indices 1 to 8 are kept; 0, 9 and -2 lie outside and fall back to type 1.
INSTANTIATE_TEST_SUITE_P(Indices, PreselectedOpenFilter,
                         ::testing::Values(TPreselected{"NoneRemembered", 0, 1, {"*.csv", "*.tab", "*.tsv", "*.txt"}},
                                           TPreselected{"First", 1, 1, {"*.csv", "*.tab", "*.tsv", "*.txt"}},
                                           TPreselected{"Semicolon", 3, 3, {"*.csv"}},
                                           TPreselected{"Tab", 8, 8, {"*.tab", "*.tsv"}},
                                           TPreselected{"PastTheEnd", 9, 1, {"*.csv", "*.tab", "*.tsv", "*.txt"}},
                                           TPreselected{"Negative", -2, 1, {"*.csv", "*.tab", "*.tsv", "*.txt"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CreateFileDialog, FileListFollowsAnotherSelectedType)
{
    const auto dialog = CreateFileDialog(nullptr, OpenFilterText, 1, QFileDialog::AcceptOpen);

    dialog->selectNameFilter(OpenDisplays[7]);
    QCoreApplication::sendPostedEvents(); // as the dialog's own event loop would

    EXPECT_EQ(ChosenFilterIndex(*dialog), 8);
    EXPECT_EQ(ModelPatterns(*dialog), (QStringList{"*.tab", "*.tsv"}));
}

// The type box as the user works it: a key press that moves to the next entry.
TEST(CreateFileDialog, FileListFollowsTheTypeTheUserPicks)
{
    const auto dialog = CreateFileDialog(nullptr, OpenFilterText, 7, QFileDialog::AcceptOpen);
    QComboBox* types = nullptr;
    // The dialog can hold other combo boxes, so the type box is known by its entry count and first
    // text.
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        if (box->count() == OpenDisplays.size() && box->itemText(0) == OpenDisplays[0])
            types = box;
    ASSERT_NE(types, nullptr);
    // Type 7 is entry 6 here; one step down reaches entry 7, which is type 8.
    ASSERT_EQ(types->currentIndex(), 6);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers at once and no posted events are run afterwards, so the file list must
    // already have followed when it returns.
    QCoreApplication::sendEvent(types, &down);

    EXPECT_EQ(ChosenFilterIndex(*dialog), 8);
    EXPECT_EQ(ModelPatterns(*dialog), (QStringList{"*.tab", "*.tsv"}));
}

TEST(CreateFileDialog, SaveDialogSuffixFollowsTheChosenType)
{
    struct TCase {
        int FilterIndex;
        const char* Suffix;
    };
    // Types 7 and 8 show that tab and tsv are separate when saving, though one type covers both
    // when opening.
    const TCase cases[] = {{0, "csv"}, {1, "csv"}, {6, "csv"}, {7, "tab"}, {8, "tsv"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FilterIndex);
        const auto dialog = CreateFileDialog(nullptr, SaveFilterText, c.FilterIndex, QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), c.Suffix);
        EXPECT_EQ(dialog->windowTitle(), "Save file as");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite)); // the program asks itself
    }

    // Starts on csv, so a suffix of tsv can only come from the change of type.
    const auto dialog = CreateFileDialog(nullptr, SaveFilterText, 1, QFileDialog::AcceptSave);
    dialog->selectNameFilter("Tab-separated file (*.tsv)");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog->defaultSuffix(), "tsv");
    EXPECT_EQ(ChosenFilterIndex(*dialog), 8);
    EXPECT_EQ(ModelPatterns(*dialog), QStringList{"*.tsv"});
}

} // namespace
} // namespace quillon::ui
