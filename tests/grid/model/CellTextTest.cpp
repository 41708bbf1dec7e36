// Cell texts on their way to the screen and back: line breaks shown as one U+21B5 mark each
// but edited as real breaks, long texts cut for display only, bytes that are not UTF-8 shown
// as U+FFFD, and every byte the user did not change kept exactly through an edit.

#include <ostream>
#include <string>

#include <QString>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/model/CellText.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {
namespace {

using namespace std::string_literals;
using testing_support::Fill;
using testing_support::ModelChecker;
using testing_support::ReadWholeFile;
using testing_support::SignalLog;
using testing_support::StepLog;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;

const QString Mark{QChar(LineBreakMark)};
const QString Replacement{QChar(0xFFFD)};

// Reads up to the first NUL, as QString::fromUtf8 does for a char pointer, so a text with a NUL
// inside can't be built with it. The NulByte case therefore makes its QString from a view with an
// explicit length of 3.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The cell is raw bytes in a std::string, which may hold a NUL or broken UTF-8; the two expected
// texts are what those bytes become on the screen and in the editor.
struct DisplayCase {
    const char* name;
    std::string cell;
    QString shown;
    QString edited; // what the editor gets
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class CellDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(CellDisplay, ShowsMarksAndEditsRealBreaks)
{
    EXPECT_EQ(CellToDisplay(GetParam().cell), GetParam().shown);
    EXPECT_EQ(CellToEdit(GetParam().cell), GetParam().edited);
}

// CR followed by LF counts as one break, any other CR or LF as one of its own: "\n\r" gives two
// marks, and "\r\n\r\n" also two. A literal is split after an escape where the next letter is a
// hex digit, as in "\xB5" "b"; joined, the b would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellDisplay,
    ::testing::Values(
        DisplayCase{"NoBreak", "plain", "plain", "plain"},
        DisplayCase{"CrLf", "x\r\ny", "x" + Mark + "y", "x\ny"},
        DisplayCase{"LoneLf", "x\ny", "x" + Mark + "y", "x\ny"},
        DisplayCase{"LoneCr", "x\ry", "x" + Mark + "y", "x\ny"},
        DisplayCase{"TwoCrLf", "x\r\n\r\ny", "x" + Mark + Mark + "y", "x\n\ny"},
        DisplayCase{"LfCrIsTwo", "x\n\ry", "x" + Mark + Mark + "y", "x\n\ny"},
        DisplayCase{"BreakAtBothEnds", "\r\nmid\n", Mark + "mid" + Mark, "\nmid\n"},
        // A mark typed as a character is a character, in the editor too.
        DisplayCase{"LiteralMarkNextToABreak", "a\r\n\xE2\x86\xB5" "b", "a" + Mark + Mark + "b", "a\n" + Mark + "b"},
        DisplayCase{"Utf8Decoded", "caf\xC3\xA9\r\n\xE2\x82\xAC", Utf8("caf\xC3\xA9") + Mark + Utf8("\xE2\x82\xAC"),
                    Utf8("caf\xC3\xA9\n\xE2\x82\xAC")},
        DisplayCase{"FourByteCharacter", "a\xF0\x9F\x98\x80" "b", Utf8("a\xF0\x9F\x98\x80" "b"), Utf8("a\xF0\x9F\x98\x80" "b")},
        // A byte-order mark and the noncharacters are characters like any other.
        DisplayCase{"ByteOrderMarkAndNoncharacters", "\xEF\xBB\xBF" "a\xEF\xBF\xBE\r\n\xEF\xBF\xBF",
                    QString(QChar(0xFEFF)) + u'a' + QChar(0xFFFE) + Mark + QChar(0xFFFF),
                    QString(QChar(0xFEFF)) + u'a' + QChar(0xFFFE) + "\n" + QChar(0xFFFF)},
        // Windows-1252 and broken sequences: one replacement character per byte.
        DisplayCase{"Latin1Byte", "M\xFCnchen", "M" + Replacement + "nchen", "M" + Replacement + "nchen"},
        DisplayCase{"TruncatedSequence", "a\xE2\x82", "a" + Replacement + Replacement, "a" + Replacement + Replacement},
        DisplayCase{"OverlongNul", "\xC0\x80", Replacement + Replacement, Replacement + Replacement},
        DisplayCase{"EncodedSurrogate", "\xED\xA0\x80", Replacement.repeated(3), Replacement.repeated(3)},
        DisplayCase{"NulByte", "a\0b"s, QStringView(u"a\0b", 3).toString(), QStringView(u"a\0b", 3).toString()}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// A 101 MB cell (one stray quote in a big file) must not be laid out whole on every paint.
TEST(CellDisplayLimit, ShowsTheFirstCharactersAndAMarkButEditsTheWholeText)
{
    // The two-byte character is the last one that still fits: DisplayedCharacters - 1 letters
    // stand before it. Its second byte lies past that many bytes, so a cut counted in bytes would
    // split it and show a replacement character.
    const std::string cell = std::string(DisplayedCharacters - 1, 'a') + "\xC3\xA9" "b" + std::string(50000, 'c');
    const QString shown = CellToDisplay(cell);
    ASSERT_EQ(shown.size(), DisplayedCharacters + 1);
    EXPECT_EQ(shown.right(2), Utf8("\xC3\xA9") + QChar(CutMark));
    // A text of exactly the limit is shown whole, with no cut mark added.
    EXPECT_EQ(CellToDisplay(std::string(DisplayedCharacters, 'x')), QString(DisplayedCharacters, u'x'));
    // The editor's text is not cut: (DisplayedCharacters - 1) + 1 + 1 + 50000 characters. A cut
    // text there would lose the rest of the cell when the user confirms it.
    EXPECT_EQ(CellToEdit(cell).size(), DisplayedCharacters + 1 + 50000);
}

struct EditCase {
    const char* name;
    std::string cell;
    QString typed; // the editor's text when the user confirms it
    std::string expected;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class CellEdit : public ::testing::TestWithParam<EditCase> {
protected:
    // Declared before the checker and the step log, which are built from it: members are
    // constructed in this order and destroyed in reverse.
    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

// Checks the conversion twice, by calling EditToCell with the typed text and the old cell, then
// through the model's setData, where an edit must also be recorded and signalled once, or not at
// all if the bytes come out the same.
TEST_P(CellEdit, KeepsEveryByteTheUserDidNotChange)
{
    const EditCase& c = GetParam();
    EXPECT_EQ(Visible(EditToCell(c.typed, c.cell)), Visible(c.expected));

    Fill(table, {{c.cell, "other"}});
    // Created after Fill, so that it counts the signals of the edit and not those of filling the
    // table.
    const SignalLog log(&table);
    // Confirming an unchanged text is still accepted: setData returns true although no step and no
    // signal follow.
    EXPECT_TRUE(table.setData(table.index(0, 0), c.typed, Qt::EditRole));
    EXPECT_EQ(Visible(table.Cells(0, 0)), Visible(c.expected));
    const bool changed = c.expected != c.cell;
    EXPECT_EQ(steps.Steps.size(), changed ? 1u : 0u);
    EXPECT_EQ(log.DataChanged.count(), changed ? 1 : 0);
    // Cells takes the column first, while index takes the row first: this is the neighbour in the
    // same row.
    EXPECT_EQ(table.Cells(1, 0), "other");
}

// The old bytes decide what an unchanged part becomes. For "x\ry" edited to "x\ny\nz", the first
// break stays a lone CR and the added one becomes CRLF. A replacement character left in place
// gives back its old byte, so \xFC survives text typed after it, while a typed umlaut is stored as
// the two bytes C3 BC.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellEdit,
    ::testing::Values(
        // Confirming an editor without changing anything rewrites nothing.
        EditCase{"UnchangedCrLfKept", "x\r\ny", "x\ny", "x\r\ny"},
        EditCase{"UnchangedLoneLfKept", "x\ny", "x\ny", "x\ny"},
        EditCase{"UnchangedLoneCrKept", "x\ry", "x\ny", "x\ry"},
        EditCase{"UnchangedLfCrKept", "x\n\ry", "x\n\ny", "x\n\ry"},
        EditCase{"UnchangedLatin1Kept", "M\xFCnchen", "M" + Replacement + "nchen", "M\xFCnchen"},
        // Typing changes only what was typed.
        EditCase{"AppendedTextKeepsTheLoneLf", "x\ny", "x\ny!", "x\ny!"},
        EditCase{"TypedBreakIsCrLf", "x\ry", "x\ny\nz", "x\ry\r\nz"},
        EditCase{"BreakTypedIntoAPlainCell", "ab", "a\nb", "a\r\nb"},
        EditCase{"AllBreaksRemoved", "x\r\ny", "xy", "xy"},
        EditCase{"LiteralMarkStaysOneCharacter", "a\r\n\xE2\x86\xB5" "b", "a\n" + Mark + "b!", "a\r\n\xE2\x86\xB5" "b!"},
        EditCase{"MarkTypedIntoAPlainCellIsText", "plain", "a" + Mark + "b", "a\xE2\x86\xB5" "b"},
        EditCase{"Latin1ByteKeptBeforeTypedText", "M\xFCnchen", "M" + Replacement + "nchen-Nord", "M\xFCnchen-Nord"},
        EditCase{"Latin1BytesKeptAroundAnEdit", "\xE4rger \xFC" "ber", Replacement + "rger X" + Replacement + "ber",
                 "\xE4rger X\xFC" "ber"},
        EditCase{"OneOfTwoLatin1BytesDeleted", "M\xFC\xFCnchen", "M" + Replacement + "nchen", "M\xFCnchen"},
        EditCase{"TypedUmlautIsUtf8", "M\xFCnchen", Utf8("M\xC3\xBCnchen"), "M\xC3\xBCnchen"},
        EditCase{"FourByteCharacterKept", "\xF0\x9F\x98\x80" "a", Utf8("\xF0\x9F\x98\x80" "ab"), "\xF0\x9F\x98\x80" "ab"},
        EditCase{"FourByteCharacterReplaced", "a\xF0\x9F\x98\x80", Utf8("a\xF0\x9F\x98\x81"), "a\xF0\x9F\x98\x81"},
        EditCase{"PastedCrLfIsOneBreak", "", "a\r\nb\rc", "a\r\nb\r\nc"},
        EditCase{"PlainEdit", "old", "new", "new"},
        EditCase{"NonAsciiEncodedAsUtf8", "", Utf8("\xC3\xA9\xE2\x82\xAC"), "\xC3\xA9\xE2\x82\xAC"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

class CellLineBreaks : public ::testing::Test {
protected:
    TGridTable table;
    ModelChecker checker{&table};
};

TEST_F(CellLineBreaks, LoadedBreaksStayShowAsMarksAndEditAsBreaks)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "h\r\n\"x\ny\",\"a\r\n\r\nb\"\r\n");
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    // Loading, unlike editing, does change a lone LF inside quotes: it arrives in the cell as
    // CRLF.
    EXPECT_EQ(Visible(table.Cells(0, 1)), "x<CR><LF>y");
    EXPECT_EQ(table.data(table.index(1, 0), Qt::DisplayRole).toString(), "x" + Mark + "y");
    EXPECT_EQ(table.data(table.index(1, 1), Qt::EditRole).toString(), "a\n\nb");
}

TEST_F(CellLineBreaks, HeaderRowShowsMarksToo)
{
    Fill(table, {{"first\r\nline", "b"}, {"c", "d"}});
    // With one fixed row, the first row's cells become the horizontal header's texts, which must
    // get the same marks as ordinary cells.
    table.SetFixedRows(1);
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "first" + Mark + "line");
}

TEST_F(CellLineBreaks, DisplayRoleIsNotEditable)
{
    Fill(table, {{"x\r\ny"}});
    const StepLog steps(table);
    // A display text can be cut and shows breaks as marks, so storing it would lose the real
    // content of the cell.
    EXPECT_FALSE(table.setData(table.index(0, 0), QStringLiteral("z"), Qt::DisplayRole));
    EXPECT_EQ(table.Cells(0, 0), "x\r\ny");
    EXPECT_TRUE(steps.Steps.empty());
}

TEST_F(CellLineBreaks, EditedBreaksAreSavedQuoted)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "\"a\nb\",c\n");
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    table.setData(table.index(0, 1), "c" + Mark + "d", Qt::EditRole); // a typed mark is a character
    table.setData(table.index(0, 0), QStringLiteral("a\nb\n"), Qt::EditRole);
    SaveGridToFile(table, ',', dir.File("out.csv"));
    // The typed final break belongs to the cell and is written inside the quotes, apart from the
    // CRLF that ends the row. The typed mark is saved as its three UTF-8 bytes and needs no
    // quotes.
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible("\"a\r\nb\r\n\",c\xE2\x86\xB5" "d\r\n"));
}

} // namespace
} // namespace quillon::grid
