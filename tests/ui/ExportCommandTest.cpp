// The Export command through the scripted dialogs: the dialog's texts and remembered type,
// each type writing its own format whatever the extension, the question before an existing
// file is replaced (Yes and No), cancelling, and the page's look taken from the window.

#include <QFile>

#include "UiTestSupport.h"
#include "tests/grid/GridTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the Export action through scripted dialogs. A test queues its choices with PlanFile,
// PlanFileCancel or PlanAnswer, triggers the command, and then reads the recorded dialogs, the
// bytes on disk and the remembered type index. The choices are used up in the order they were
// queued, so they have to be in place before the command runs. The place of a type in this filter
// text, counted from 1, is the index that picks the format.
const QString ExportFilterText = QStringLiteral(
    "Html documents (*.html)|*.html|Open document spreadsheet (*.ods)|*.ods|Excel format 8.0 (*.xls)|*.xls|"
    "Xml format (*.xml)|*.xml|Excel 2007-365 workbook (*.xlsx)|*.xlsx");

class ExportCommand : public FormTest {
protected:
    // The base set-up comes first, then the table is filled directly rather than loaded, so it has
    // no file name until a test calls Load.
    void SetUp() override
    {
        FormTest::SetUp();
        grid::testing_support::Fill(Table(), {{"Name", "Qty"}, {"Pen", "3"}});
    }
    void Export() { Trigger("MenuItemExport"); }
    std::string Beginning(const QString& path, std::size_t bytes) { return ReadBytes(path).substr(0, bytes); }
};

TEST_F(ExportCommand, TheTypeChosenDecidesTheFormatWhateverTheName)
{
    struct TType {
        int Index;
        std::size_t Offset;    // where the signature is: a zip's first entry's name follows a
        std::string Signature; // local header of 30 bytes
    };
    const TType types[] = {{1, 0, "<!DOCTYPE HTML"},
                           {2, 30, "mimetype"},
                           {3, 0, "\xD0\xCF\x11\xE0"},
                           {4, 0, "<?xml"},
                           {5, 30, "[Content_Types].xml"}};
    for (const TType& type : types) {
        // All five files end in .html, so only the index can account for the different signatures.
        // The number in the name keeps the paths apart; a repeated path would bring up the
        // overwrite question, for which no answer is planned.
        const QString path = PathOf(QStringLiteral("table%1.html").arg(type.Index));
        m_dialogs.PlanFile(path, type.Index);
        Export();
        // For types 2 and 5 a file shorter than 30 bytes makes substr throw, which fails the test
        // just as a wrong signature does.
        EXPECT_EQ(ReadBytes(path).substr(type.Offset, type.Signature.size()), type.Signature) << "type " << type.Index;
        EXPECT_EQ(m_form.State().ExportFilterIndex, type.Index);
    }
    const auto& records = m_dialogs.Records();
    ASSERT_EQ(records.size(), 5U);
    EXPECT_EQ(records[0].Text, ExportFilterText);
    EXPECT_EQ(records[0].Caption, ".*.html|.*.ods|.*.xls|.*.xml|.*.xlsx");
    EXPECT_EQ(records[0].Title, "Export");
    // A record holds the index the dialog was opened with, not the one picked in it, so the first
    // shows 0 although type 1 was chosen.
    EXPECT_EQ(records[0].FilterIndex, 0);
    EXPECT_EQ(records[4].FilterIndex, 4); // the type chosen the time before
}

// The dialog starts in the table's folder with its name and the extension of the type chosen
// last (the first type's before any).
TEST_F(ExportCommand, StartsAtTheTablesNameWithTheTypesExtension)
{
    m_dialogs.PlanFileCancel();
    Export();
    ASSERT_EQ(m_dialogs.Records().size(), 1U);
    EXPECT_EQ(m_dialogs.Records()[0].InitialPath, "");
    Load(MakeFile(QStringLiteral("stock.csv"), "Name,Qty\r\n"));
    m_dialogs.PlanFile(PathOf(QStringLiteral("stock.ods")), 2);
    Export();
    m_dialogs.PlanFileCancel();
    Export();
    const auto& records = m_dialogs.Records();
    // Load leaves the record list empty: the dialog cancelled before it is not counted, so the two
    // exports after it are records 0 and 1.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].InitialPath, PathOf(QStringLiteral("stock.html")));
    EXPECT_EQ(records[1].InitialPath, PathOf(QStringLiteral("stock.ods")));
}

TEST_F(ExportCommand, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QString path = MakeFile(QStringLiteral("out.xml"), "old");
    m_dialogs.PlanFile(path, 4);
    m_dialogs.PlanAnswer(TAnswer::No);
    Export();
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(m_form.State().ExportFilterIndex, 4); // remembered after No as well

    m_dialogs.PlanFile(path, 4);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    Export();
    EXPECT_EQ(Beginning(path, 5), "<?xml");
    const std::string question = Question(QStringLiteral("%1 exists. Overwrite this file?").arg(path),
                                          QStringLiteral("Save as..."), false);
    // The second dialog opens at 4, which shows that the type was stored although the first export
    // ended with No.
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), question, SaveDialog(4), question));
}

TEST_F(ExportCommand, CancellingChangesNothingAndAnUnknownTypeWritesNothing)
{
    m_form.State().ExportFilterIndex = 2;
    m_dialogs.PlanFileCancel();
    Export();
    EXPECT_EQ(m_form.State().ExportFilterIndex, 2);

    const QString path = PathOf(QStringLiteral("x.dat"));
    // The list has five types, so 7 stands for none of them: the index is still remembered, but
    // there is neither a file nor an error message.
    m_dialogs.PlanFile(path, 7);
    Export();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(m_form.State().ExportFilterIndex, 7);
    // Both dialogs open at 2: the cancel left it alone, and 7 was stored only once the second
    // dialog had closed.
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(2), SaveDialog(2)));
}

TEST_F(ExportCommand, ThePageTakesTheWindowsLookAndFileName)
{
    Load(MakeFile(QStringLiteral("stock.csv"), "Name,Qty\r\nPen,3\r\n"));
    Trigger("MenuItemToggleLabel");
    m_form.StringGrid1().SetColor(grid::clRed);
    // The page is expected to give 120px for this column of 70, so its widths are not the grid's
    // numbers copied over.
    m_form.StringGrid1().SetColWidths(0, 70);
    const QString path = PathOf(QStringLiteral("page.html"));
    m_dialogs.PlanFile(path, 1);
    Export();
    const std::string page = ReadBytes(path);
    // Each part is searched for on its own, so the test holds whatever their order on the page.
    for (const char* part : {"<title>Quillon v1.0 export: stock.csv</title>", ".bg1 {background-color: red;}",
                             "<tr class=\"fix\">", "width: 120px;\">Name</td>", "font-size: 10pt; color: black;"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

TEST_F(ExportCommand, AFailureIsReportedAndTheWindowGoesOn)
{
    // The folder "missing" is never made, so the file cannot be created; the failure has to end as
    // one error dialog after the save dialog.
    const QString path = PathOf(QStringLiteral("missing/out.html"));
    m_dialogs.PlanFile(path, 1);
    Export();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), Error(QStringLiteral("Unable to create file \"%1\"").arg(path))));
}

} // namespace
} // namespace quillon::ui
