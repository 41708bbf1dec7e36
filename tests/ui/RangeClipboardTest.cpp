// Copy selection and Paste cells: ranges through the clipboard as spreadsheet programs put
// them there (tab-separated text and an HTML table), and the single-cell Copy and Paste kept.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "UiTestSupport.h"
#include "csv/TableLimits.h"
#include "grid/base/GridMessages.h"

namespace quillon::ui {
namespace {

using namespace testing_support;

// Table cells are addressed column first, as in Table().Cells(col, row), while Cells() is indexed
// row first, as in Cells()[row][col].
class RangeClipboard : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Three rows by three columns, row 0 the headings. The other rows hold what a copy has to
        // quote or escape: a tab, double quotes, a line break inside a cell and the HTML
        // characters < > &.
        Load(MakeFile("t.csv", "h1,h2,h3\r\nplain,\"tab\there\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",<b>&,x\r\n"));
    }
    // A null string leaves its format off the clipboard altogether, which is how a case offers
    // text only or HTML only.
    void Put(const QString& text, const QString& html)
    {
        auto* data = new QMimeData;
        if (!text.isNull())
            data->setText(text);
        if (!html.isNull())
            data->setHtml(html);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The range is left, top, right, bottom, zero-based and inclusive. Its top left cell becomes
    // the current one, and the selection is set last so that it is what the command finds.
    void Select(grid::TCellRange range)
    {
        m_form.StringGrid1().SetCurrentCol(range.Left);
        m_form.StringGrid1().SetCurrentRow(range.Top);
        m_form.StringGrid1().SetSelection(range);
    }
};

TEST_F(RangeClipboard, CopiesTheSelectionAsTabSeparatedTextAndHtml)
{
    Select({0, 1, 2, 2});
    Trigger("MenuItemCopySelection");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // A cell with a tab, quote or line break is quoted and its quotes doubled; <b>& stays bare.
    // The CR LF inside a cell goes out as a lone LF, and the last row ends in a line break too.
    EXPECT_EQ(Visible(data->text().toStdString()),
              Visible("plain\t\"tab\there\"\t\"say \"\"hi\"\"\"\n\"two\nlines\"\t<b>&\tx\n"));
    EXPECT_NE(data->html().indexOf(QStringLiteral("<td>two<br>lines</td><td>&lt;b&gt;&amp;</td>")), -1) << data->html().toStdString();

    // What was copied pastes back as the same cells, a row lower (the table grows by one).
    Select({0, 2, 0, 2});
    Trigger("MenuItemPasteCells");
    ASSERT_EQ(Table().RowCount(), 4);
    // Two rows pasted at row 2 need rows 2 and 3. The LF from the clipboard is a CR LF again in
    // the cell.
    EXPECT_EQ(Cells()[2], (std::vector<std::string>{"plain", "tab\there", "say \"hi\""}));
    EXPECT_EQ(Cells()[3], (std::vector<std::string>{"two\r\nlines", "<b>&", "x"}));
}

// U+FFFE and U+FFFF are one character each in both forms, not one per byte.
TEST_F(RangeClipboard, CopiesNonCharactersAsOneCharacterEach)
{
    // The literal is split before the b because b is a hex digit and would otherwise be read as
    // part of the \xBE escape.
    Table().SetCells(0, 1, "a\xEF\xBF\xBE" "b\xEF\xBF\xBF");
    Select({0, 1, 0, 1});
    Trigger("MenuItemCopySelection");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QString cell = QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF);
    EXPECT_EQ(data->text(), cell + QStringLiteral("\n"));
    EXPECT_NE(data->html().indexOf(QStringLiteral("<td>") + cell + QStringLiteral("</td>")), -1)
        << data->html().toStdString();
}

TEST_F(RangeClipboard, PasteGrowsTheTableAsOneStep)
{
    const TCells before = Cells();
    Select({2, 2, 2, 2});
    // Three columns from column 2 make 5, two rows from row 2 make 4. The second line is one cell
    // short, so its last cell stays empty.
    Put(QStringLiteral("a\tb\tc\n1\t2\n"), QString());
    Trigger("MenuItemPasteCells");
    EXPECT_EQ(Table().ColCount(), 5);
    EXPECT_EQ(Table().RowCount(), 4);
    EXPECT_EQ(Cells()[2], (std::vector<std::string>{"two\r\nlines", "<b>&", "a", "b", "c"}));
    EXPECT_EQ(Cells()[3], (std::vector<std::string>{"", "", "1", "2", ""}));
    // A single undo has to take back the new rows, the new columns and the cells together.
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Cells(), before);
}

struct PasteCase {
    const char* name;
    QString text;
    QString html;
    TCells expected; // from cell (1, 1)
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class PasteFromElsewhere : public RangeClipboard, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteFromElsewhere, SplitsIntoCells)
{
    Select({1, 1, 1, 1});
    Put(GetParam().text, GetParam().html);
    Trigger("MenuItemPasteCells");
    // Only the listed cells are compared, each shifted by one because the paste starts at (1, 1).
    for (std::size_t row = 0; row < GetParam().expected.size(); ++row) {
        for (std::size_t col = 0; col < GetParam().expected[row].size(); ++col)
            EXPECT_EQ(Visible(Cells()[row + 1][col + 1]), Visible(GetParam().expected[row][col])) << row << "," << col;
    }
}

// Without a tab the text splits at commas, and a quoted 2,5 stays one cell. In HTML a <br> becomes
// a CR LF within the cell.
INSTANTIATE_TEST_SUITE_P(
    Ui, PasteFromElsewhere,
    ::testing::Values(
        // LibreOffice Calc puts both; the text is taken.
        PasteCase{"CalcTabText", QStringLiteral("x\t\"a\"\"b\"\n\"l1\nl2\"\t\n"),
                  QStringLiteral("<table><tr><td>ignored</td></tr></table>"), {{"x", "a\"b"}, {"l1\r\nl2", ""}}},
        PasteCase{"CommaTextWithoutTab", QStringLiteral("1,\"2,5\"\n3,4"), QString(), {{"1", "2,5"}, {"3", "4"}}},
        PasteCase{"HtmlOnly", QString(),
                  QStringLiteral("<html><body><table><tr><td>Müller</td><td>a &amp; b</td></tr>"
                                 "<tr><td>one<br>two</td><td></td></tr></table></body></html>"),
                  {{"Müller", "a & b"}, {"one\r\ntwo", ""}}}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// Cells that would reach past the most rows or columns a table holds (lowered here to 5 and 4)
// are refused with a message, the table as it was; cells that end at the limits are pasted.
struct LimitPasteCase {
    const char* name;
    int col;
    int row;
    QString text;
    bool fits;
};

void PrintTo(const LimitPasteCase& c, std::ostream* os) { *os << c.name; }

class PasteAtTheLimits : public RangeClipboard, public ::testing::WithParamInterface<LimitPasteCase> {};

TEST_P(PasteAtTheLimits, RefusesCellsPastThem)
{
    // A named local, so that it lives until the test body ends and the paste runs under it.
    const csv::TTableLimits limits({.Rows = 5, .Columns = 4});
    const TCells before = Cells();
    Select({GetParam().col, GetParam().row, GetParam().col, GetParam().row});
    Put(GetParam().text, QString());
    Trigger("MenuItemPasteCells");
    if (GetParam().fits) {
        EXPECT_THAT(Log(m_dialogs), ::testing::IsEmpty());
        EXPECT_NE(Cells(), before);
        return;
    }
    // The message takes rows before columns, and it is the only entry logged.
    EXPECT_EQ(Log(m_dialogs), std::vector<std::string>{Error(QString::fromStdString(grid::GridMessages::PastedCellsDoNotFit(5, 4)))});
    EXPECT_EQ(Cells(), before);
}

// From (2, 2), three rows end at row 4 and two columns at column 3, the last allowed; a fourth
// row, or a third column, is one too many. The last two cases are too big even from (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Ui, PasteAtTheLimits,
    ::testing::Values(LimitPasteCase{"EndingAtTheLastRowAndColumn", 2, 2, QStringLiteral("a\tb\n1\t2\n3\t4\n"), true},
                      LimitPasteCase{"OneRowPastTheLast", 2, 2, QStringLiteral("a\nb\nc\nd\n"), false},
                      LimitPasteCase{"OneColumnPastTheLast", 2, 0, QStringLiteral("a\tb\tc\n"), false},
                      LimitPasteCase{"MoreRowsThanATableHolds", 0, 0, QStringLiteral("1\n2\n3\n4\n5\n6\n"), false},
                      LimitPasteCase{"MoreCellsInARowThanATableHolds", 0, 0, QStringLiteral("1\t2\t3\t4\t5\n"), false}),
    [](const ::testing::TestParamInfo<LimitPasteCase>& info) { return std::string(info.param.name); });

// Six cells are selected, yet only the current one, (0, 1), is copied, with no line break added.
// The pasted tab and LF stay in that one cell as they are, and its neighbour keeps its text.
TEST_F(RangeClipboard, CopyAndPasteStillTakeOneCellWhole)
{
    Select({0, 1, 2, 2});
    Trigger("MenuItemCopyCell");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("plain"));
    Put(QStringLiteral("a\tb\nc"), QString());
    Trigger("MenuItemPasteCell");
    EXPECT_EQ(Visible(Table().Cells(0, 1)), Visible("a\tb\nc"));
    EXPECT_EQ(Table().Cells(1, 1), "tab\there");
}

} // namespace
} // namespace quillon::ui
