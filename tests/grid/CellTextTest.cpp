// Line breaks inside cells: kept as bytes by the table, shown as one U+21B5 mark per break,
// and kept exactly when an edit leaves the shown text as it was.

#include <ostream>
#include <string>

#include <QString>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/CellText.h"
#include "grid/GridFile.h"
#include "grid/GridTable.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::ModelChecker;
using testing_support::ReadWholeFile;
using testing_support::SignalLog;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;

// Follows line breaks through a cell's life: the conversion to display text alone, then loading,
// headers, edits and saving through a TGridTable. What the user sees has one mark per break
// whatever its bytes, so an edit cannot tell which kind a mark stood for. The cases pin down when
// the old bytes survive and when marks turn into CR LF. The fixtures give each test a fresh table
// with a checker attached.
const QString Mark{QChar(LineBreakMark)};

// Puts all its marks in one place; a text with marks in two places gets the second by appending
// Mark.
QString Shown(const char* before, int marks, const char* after)
{
    return QString::fromUtf8(before) + Mark.repeated(marks) + QString::fromUtf8(after);
}

struct DisplayCase {
    const char* name;
    std::string cell;
    QString shown;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class CellDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(CellDisplay, ShowsOneMarkPerLineBreak)
{
    EXPECT_EQ(CellToDisplay(GetParam().cell), GetParam().shown);
}

// Breaks are counted, not bytes: "\r\n\r\n" is four bytes and two marks, "\n\r" is two bytes and
// also two marks.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellDisplay,
    ::testing::Values(DisplayCase{"NoBreak", "plain", Shown("plain", 0, "")},
                      DisplayCase{"CrLf", "x\r\ny", Shown("x", 1, "y")},
                      DisplayCase{"LoneLf", "x\ny", Shown("x", 1, "y")},
                      DisplayCase{"LoneCr", "x\ry", Shown("x", 1, "y")},
                      DisplayCase{"TwoCrLf", "x\r\n\r\ny", Shown("x", 2, "y")},
                      DisplayCase{"LfCrIsTwo", "x\n\ry", Shown("x", 2, "y")},
                      DisplayCase{"BreakAtBothEnds", "\r\nmid\n", Shown("", 1, "mid") + Mark},
                      DisplayCase{"Utf8Decoded", "caf\xC3\xA9\r\n\xE2\x82\xAC", Shown("caf\xC3\xA9", 1, "\xE2\x82\xAC")}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

class CellLineBreaks : public ::testing::Test {
protected:
    TGridTable table;
    // Declared after the table it points to, so it is destroyed first, while the table still
    // exists.
    ModelChecker checker{&table};
};

TEST_F(CellLineBreaks, LoadedBreaksStayAndShowAsMarks)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "h\r\n\"x\ny\",\"a\r\n\r\nb\"\r\n");
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    // Cells() takes the column first, index() the row first: both lines read column 0 of row 1.
    // The file's lone LF inside the quotes is expected as CR LF in the table.
    EXPECT_EQ(Visible(table.Cells(0, 1)), "x<CR><LF>y");
    EXPECT_EQ(table.data(table.index(1, 0), Qt::DisplayRole).toString(), Shown("x", 1, "y"));
    EXPECT_EQ(table.data(table.index(1, 1), Qt::EditRole).toString(), Shown("a", 2, "b"));
}

TEST_F(CellLineBreaks, HeaderRowShowsMarksToo)
{
    Fill(table, {{"first\r\nline", "b"}, {"c", "d"}});
    // Makes row 0 the header, so its text is then asked for through headerData().
    table.SetFixedRows(1);
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), Shown("first", 1, "line"));
}

struct EditCase {
    const char* name;
    std::string cell;
    QString typed;
    std::string expected;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class CellEdit : public ::testing::TestWithParam<EditCase> {
protected:
    TGridTable table;
    ModelChecker checker{&table};
};

TEST_P(CellEdit, StoresTheTypedTextAsBytes)
{
    // An edit that leaves the bytes alone is still accepted: setData() returns true, but the table
    // stays unmodified and sends no dataChanged.
    const EditCase& c = GetParam();
    Fill(table, {{c.cell, "other"}});
    // Created after Fill(), so that only the edit's signals are counted.
    const SignalLog log(&table);
    EXPECT_TRUE(table.setData(table.index(0, 0), c.typed, Qt::EditRole));
    EXPECT_EQ(Visible(table.Cells(0, 0)), Visible(c.expected));
    const bool changed = c.expected != c.cell;
    EXPECT_EQ(table.IsModified(), changed);
    EXPECT_EQ(log.DataChanged.count(), changed ? 1 : 0);
    // Column 1 of row 0, the neighbour, must not be touched by the edit.
    EXPECT_EQ(table.Cells(1, 0), "other");
}

// Once the text differs from what was shown, every mark in a cell that had a break becomes CR LF,
// the untouched ones too: "x\ny" edited to end in "y!" is stored as "x\r\ny!", its lone LF gone.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellEdit,
    ::testing::Values(
        // Confirming an editor without changing anything must not rewrite the breaks.
        EditCase{"UnchangedCrLfKept", "x\r\ny", Shown("x", 1, "y"), "x\r\ny"},
        EditCase{"UnchangedLoneLfKept", "x\ny", Shown("x", 1, "y"), "x\ny"},
        EditCase{"UnchangedLoneCrKept", "x\ry", Shown("x", 1, "y"), "x\ry"},
        EditCase{"UnchangedLfCrKept", "x\n\ry", Shown("x", 2, "y"), "x\n\ry"},
        EditCase{"ChangedTextMarksBecomeCrLf", "x\ny", Shown("x", 1, "y!"), "x\r\ny!"},
        EditCase{"AddedMarkBecomesCrLf", "x\r\ny", Shown("x", 1, "y") + Mark + "z", "x\r\ny\r\nz"},
        EditCase{"AllMarksRemoved", "x\r\ny", QStringLiteral("xy"), "xy"},
        // Without a break in the cell a typed mark is just a character.
        EditCase{"MarkInPlainCellIsText", "plain", Shown("a", 1, "b"), "a\xE2\x86\xB5" "b"},
        EditCase{"PlainEdit", "old", QStringLiteral("new"), "new"},
        EditCase{"NonAsciiEncodedAsUtf8", "", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), "\xC3\xA9\xE2\x82\xAC"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(CellLineBreaks, DisplayRoleIsNotEditable)
{
    Fill(table, {{"x\r\ny"}});
    // Only the role is wrong here: the same call with Qt::EditRole would store "z".
    EXPECT_FALSE(table.setData(table.index(0, 0), QStringLiteral("z"), Qt::DisplayRole));
    EXPECT_EQ(table.Cells(0, 0), "x\r\ny");
    EXPECT_FALSE(table.IsModified());
}

TEST_F(CellLineBreaks, EditedBreaksAreSavedQuoted)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "\"a\nb\",c\n");
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    table.setData(table.index(0, 1), Shown("c", 1, "d"), Qt::EditRole); // no break before: stays a mark
    // This cell had a break, so both marks become CR LF, the old LF and the one added at the end:
    // "a\r\nb\r\n".
    table.setData(table.index(0, 0), Shown("a", 1, "b") + Mark, Qt::EditRole);
    SaveGridToFile(table, ',', dir.File("out.csv"));
    // Only the field with real breaks is quoted; the mark in the other one is ordinary text,
    // written as its three UTF-8 bytes. The row ends in CR LF although the loaded file used LF.
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible("\"a\r\nb\r\n\",c\xE2\x86\xB5" "d\r\n"));
}

} // namespace
} // namespace quillon::grid
