// Files in the common encodings: recognised, read into the right cells, shown by the right
// name, written back byte for byte, and changed only where a cell was edited. Files that are
// no text in any encoding are read as bytes. The fixtures are encoded by Python's codecs.

#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include <QString>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "tests/support/PythonCodec.h"
#include "tests/support/RecordingProgress.h"
#include "io/FileFaults.h"
#include "text/EncodingGuess.h"
#include "text/EncodingStream.h"
#include "text/FileIntro.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "text/SeparatorGuess.h"
#include "text/TextDecoding.h"
#include "text/TextMessages.h"
#include "grid/files/UnencodableCell.h"

namespace quillon::grid {
namespace {

using ::quillon::testing_support::EncodedByPython;
using testing_support::Fill;
using testing_support::ErrorMessage;
using testing_support::ReadWholeFile;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;

// Each text's row 1, column 1 is the cell a test edits.
const std::string Western = "Name,Stadt,Notiz\n"
                            "Jürgen Müller,München,Größe über alles\n"
                            "François,Besançon,déjà vu à l'été\n"
                            "Åsa Öberg,Malmö,smörgåsbord\n";
// The euro sign, the low and high quotation marks and the dash lie in the bytes 0x80 to 0x9F,
// which ISO-8859-1 leaves to control codes, so this text tells the two encodings apart. The quoted
// price holds a comma that must not split the cell.
const std::string Windows1252Text = Western + "Kaffee,\"3,50 €\",„Zitat“ – Ende\n";
// Here €, œ and Š take bytes that Windows-1252 gives to other signs (€ is 0xA4, there ¤). Nothing
// in the bytes is invalid in either encoding, so this text is used only with the encoding chosen.
const std::string Iso885915Text = Western + "Preis,10 €,œuvre Šárka\n";
const std::string Czech = "Jméno,Město,Poznámka\n"
                          "Jiří Novák,Brno,žluťoučký kůň úpěl ďábelské ódy\n"
                          "Štěpán Řezníček,Ostrava,příliš žluťoučký\n"
                          "Marie Svobodová,Plzeň,\"Dobrý den, jak se máte?\"\n";
const std::string Polish = "Imię,Miasto,Uwagi\n"
                           "Łukasz Żółć,Kraków,zażółć gęślą jaźń\n"
                           "Agnieszka Wiśniewska,Łódź,\"Dzień dobry, miłego dnia\"\n"
                           "Krzysztof,Gdańsk,źdźbło i śnieg\n";
// Used for both Windows-1251 and KOI8-R, which hold the same letters at different bytes, so a
// recogniser has to judge by the text that comes out.
const std::string Cyrillic = "Имя,Город,Заметка\n"
                             "Иван Петров,Москва,Привет мир\n"
                             "Ольга Смирнова,Санкт-Петербург,Хорошая погода сегодня\n"
                             "Сергей,Новосибирск,Съешь же ещё этих мягких французских булок\n";
// Apart from commas and line breaks there is no ASCII here, so in UTF-16 without a mark only those
// units have a zero byte to go by.
const std::string Japanese = "名前,都市,メモ\n"
                             "山田太郎,東京,こんにちは世界\n"
                             "鈴木花子,大阪,カタカナとひらがなと漢字\n"
                             "佐藤健,京都,今日はいい天気ですね\n";
const std::string Simplified = "名字,城市,备注\n"
                               "张伟,北京,你好世界\n"
                               "王芳,上海,欢迎光临我们的商店\n"
                               "李娜,广州,今天天气很好\n";
const std::string Traditional = "名字,城市,備註\n"
                                "張偉,臺北,你好世界\n"
                                "王芳,高雄,歡迎光臨我們的商店\n"
                                "李娜,臺中,今天天氣很好\n";
// Separated by tabs, so the comma in the quoted cell is data. That cell also has doubled quotes
// and a line break of its own, and the emoji takes a surrogate pair in UTF-16.
const std::string Everything = "Name\tCity\tNote\n"
                               "Jürgen\tMünchen\tGröße\n"
                               "Иван\tМосква\tПривет\n"
                               "Γιώργος\tΑθήνα\tΚαλημέρα κόσμε\n"
                               "山田\t東京\t\"漢字, \"\"quoted\"\"\n"
                               "two lines\"\n"
                               "emoji\t😀\t€\n";

// The cases below fill the members by position, so a new member belongs at the end or in every
// case.
struct EncodingCase {
    const char* name;
    const char* codec;      // Python's name
    // Must hold no CR: WithRowEnds puts one before every LF, and a CR LF here would become CR CR
    // LF.
    std::string text;       // UTF-8, rows ending in LF
    bool lf;                // keep LF; else the rows end in CR LF
    // Read as a C string, so it would end at a zero byte; the marks used below have none.
    const char* mark;       // byte-order mark bytes, or nothing
    const char* given;      // the encoding chosen by the user, or nothing: recognised
    // Can differ from the encoding given: a file chosen as UTF-16 LE that starts with its mark is
    // labelled UTF-16 LE BOM.
    const char* label;      // the status bar's text
    char delimiter;
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

// Changes the line breaks inside quoted cells as well as those between rows: "a\nb\n" becomes
// "a\r\nb\r\n".
std::string WithRowEnds(std::string text, bool lf)
{
    if (lf)
        return text;
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Row 1, column 1 written backwards: text that the same encoding carries.
std::string Reversed(const std::string& utf8)
{
    // Turned round as UTF-16 units, since reversing UTF-8 bytes would break every letter beyond
    // ASCII: "München" gives "nehcnüM". A surrogate pair would be broken even so, so the edited
    // cell must hold no character beyond U+FFFF.
    const QString text = QString::fromStdString(utf8);
    QString reversed;
    for (auto it = text.crbegin(); it != text.crend(); ++it)
        reversed += *it;
    return reversed.toStdString();
}

// GoogleTest makes a new fixture for each case, so no case sees another's files or table.
class EncodedFile : public ::testing::TestWithParam<EncodingCase> {
protected:
    // The row ends are set before encoding, because in UTF-16 a CR is two bytes. The mark is put
    // in front by hand, as the codecs named in the cases write none.
    std::string FileBytes(const std::string& text) const
    {
        const EncodingCase& c = GetParam();
        return std::string(c.mark) + EncodedByPython(WithRowEnds(text, c.lf), c.codec);
    }
    // An empty result leaves the encoding to be recognised. The test passes the same value to the
    // intro and to the load, so both work under the same choice.
    std::optional<text::TTextEncoding> Given() const
    {
        return GetParam().given != nullptr ? text::EncodingNamed(GetParam().given) : std::nullopt;
    }
    // Asks the table at each call, so it gives the file's own encoding, mark and line ending only
    // once the file is loaded.
    text::TTextFormat Unchanged() const { return table.Format(); }

    // Declared before the table so that it is destroyed after it.
    TempFolder dir;
    TGridTable table;
};

// Three stages share one table: the cells are compared with those of a UTF-8 copy, the table is
// saved untouched, then one cell is edited and the table saved again. The order matters, as the
// edit would spoil the first two comparisons.
TEST_P(EncodedFile, OpensWithTheRightCellsAndIsWrittenBackByteForByte)
{
    const EncodingCase& c = GetParam();
    const std::string name = dir.File("in.csv");
    const std::string bytes = FileBytes(c.text);
    WriteWholeFile(name, bytes);

    // The separator is guessed from the first line after decoding, so it works for UTF-16 too,
    // where each comma or tab in the file is two bytes.
    const text::TFileIntro intro = text::ReadFileIntro(name, Given());
    const char delimiter = text::GuessSeparator(intro.FirstLine);
    EXPECT_EQ(delimiter, c.delimiter);
    // Loads with the guessed delimiter, not the case's own, so that guess and load are tested
    // together as they follow each other.
    LoadGridFromFile(table, name, delimiter, Given());
    EXPECT_EQ(table.Format().Encoding.Label(), c.label);
    EXPECT_EQ(table.Format().LineEnding, c.lf ? text::TLineEnding::Lf : text::TLineEnding::CrLf);

    // The reference is the same text in UTF-8 with its encoding named, so recognition has no part
    // in it. It gets the same row ends, so that the line break inside a quoted cell is the same in
    // both files.
    const std::string original = dir.File("utf8.csv");
    WriteWholeFile(original, WithRowEnds(c.text, c.lf));
    TGridTable expected;
    LoadGridFromFile(expected, original, delimiter, text::TTextEncoding::Utf8());
    EXPECT_EQ(TableOf(table), TableOf(expected));

    SaveGridToFile(table, delimiter, dir.File("same.csv"), Unchanged());
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("same.csv"))), Visible(bytes));

    // A copy, because the old text is still needed after the edit to find its place in the
    // expected file.
    const std::string before(table.Cells(1, 1));
    table.SetCells(1, 1, Reversed(before));
    std::string edited = c.text;
    // The search starts at the end of the header row and takes the first match, so the cell's text
    // must not occur earlier in row 1. In the Czech text "Brno" becomes "onrB". Neither text may
    // need quotes, since the replacement adds none.
    edited.replace(edited.find(before, edited.find('\n')), before.size(), Reversed(before));
    SaveGridToFile(table, delimiter, dir.File("edited.csv"), Unchanged());
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("edited.csv"))), Visible(FileBytes(edited)));
}

// GoogleTest builds the test names from the names given here, so they must be unique and made of
// letters and digits. A case with a null encoding tests recognition; one with a name tests the
// user's choice, including texts whose bytes would also pass for another encoding.
INSTANTIATE_TEST_SUITE_P(
    Grid, EncodedFile,
    ::testing::Values(
        EncodingCase{"Utf8", "utf-8", Everything, false, "", nullptr, "UTF-8", '\t'},
        EncodingCase{"Utf8Lf", "utf-8", Everything, true, "", nullptr, "UTF-8", '\t'},
        EncodingCase{"Utf8Bom", "utf-8", Everything, false, "\xEF\xBB\xBF", nullptr, "UTF-8 BOM", '\t'},
        EncodingCase{"Utf16LeBom", "utf-16-le", Everything, false, "\xFF\xFE", nullptr, "UTF-16 LE BOM", '\t'},
        EncodingCase{"Utf16LeBomLf", "utf-16-le", Everything, true, "\xFF\xFE", nullptr, "UTF-16 LE BOM", '\t'},
        EncodingCase{"Utf16Le", "utf-16-le", Everything, false, "", nullptr, "UTF-16 LE", '\t'},
        EncodingCase{"Utf16LeCjkOnly", "utf-16-le", Japanese, false, "", nullptr, "UTF-16 LE", ','},
        EncodingCase{"Utf16BeBom", "utf-16-be", Everything, false, "\xFE\xFF", nullptr, "UTF-16 BE BOM", '\t'},
        EncodingCase{"Utf16Be", "utf-16-be", Everything, true, "", nullptr, "UTF-16 BE", '\t'},
        EncodingCase{"Windows1250", "cp1250", Czech, false, "", nullptr, "Windows-1250", ','},
        EncodingCase{"Windows1250Polish", "cp1250", Polish, false, "", nullptr, "Windows-1250", ','},
        EncodingCase{"Windows1251", "cp1251", Cyrillic, false, "", nullptr, "Windows-1251", ','},
        EncodingCase{"Windows1251Lf", "cp1251", Cyrillic, true, "", nullptr, "Windows-1251", ','},
        EncodingCase{"Windows1252", "cp1252", Windows1252Text, false, "", nullptr, "Windows-1252", ','},
        EncodingCase{"Windows1252Lf", "cp1252", Windows1252Text, true, "", nullptr, "Windows-1252", ','},
        // The same bytes as Windows-1252 for these letters: read as that, with the same cells.
        EncodingCase{"Iso88591", "latin-1", Western, false, "", nullptr, "Windows-1252", ','},
        EncodingCase{"Iso88591Chosen", "latin-1", Western, false, "", "ISO-8859-1", "ISO-8859-1", ','},
        EncodingCase{"Iso88592", "iso8859-2", Polish, false, "", nullptr, "ISO-8859-2", ','},
        EncodingCase{"Iso88592Chosen", "iso8859-2", Czech, false, "", "ISO-8859-2", "ISO-8859-2", ','},
        EncodingCase{"Iso885915Chosen", "iso8859-15", Iso885915Text, false, "", "ISO-8859-15", "ISO-8859-15", ','},
        EncodingCase{"ShiftJis", "cp932", Japanese, false, "", nullptr, "Shift_JIS", ','},
        EncodingCase{"Gb18030", "gb18030", Simplified, false, "", nullptr, "GB18030", ','},
        EncodingCase{"Big5", "big5", Traditional, false, "", nullptr, "Big5", ','},
        EncodingCase{"Koi8R", "koi8-r", Cyrillic, false, "", nullptr, "KOI8-R", ','},
        EncodingCase{"Koi8RChosen", "koi8-r", Cyrillic, true, "", "KOI8-R", "KOI8-R", ','},
        EncodingCase{"Utf16LeChosenWithItsMark", "utf-16-le", Everything, false, "\xFF\xFE", "UTF-16 LE", "UTF-16 LE BOM", '\t'}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// --- files that are no text --------------------------------------------------------------------

struct BytesCase {
    const char* name;
    // A std::string with its own length, because these bytes may include zeros.
    std::string bytes;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

// The standard fixes the output of mt19937 for a given seed, so the bytes are the same on every
// platform. The low byte is taken directly, as the library's distributions may give different
// results from one implementation to another.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A picture's bytes: a PNG header and chunks, without line breaks of its own.
std::string PictureBytes()
{
    // The length is given because the bytes hold zeros: without it the string would end after five
    // bytes, at the first zero.
    std::string bytes("\x89PNG\x1A\x00\x00\x00\x0DIHDR\x00\x00\x00\x10\x00\x00\x00\x10\x08\x06\x00\x00\x00\x1F\xF3\xFF\x61", 30);
    bytes += RandomBytes(4000, 7);
    return bytes;
}

class NoText : public ::testing::TestWithParam<BytesCase> {
protected:
    TempFolder dir;
};

// Loads the same file twice, once recognised and once with UTF-8 named. Bytes that fit no encoding
// must end up under the UTF-8 label, even though they are not valid UTF-8.
TEST_P(NoText, OpensAsBytesAndTheEngineWritesThemAsItWould)
{
    const std::string name = dir.File("in.csv");
    WriteWholeFile(name, GetParam().bytes);
    TGridTable recognised;
    LoadGridFromFile(recognised, name, ',');
    EXPECT_EQ(recognised.Format().Encoding.Label(), "UTF-8");
    TGridTable asBytes;
    LoadGridFromFile(asBytes, name, ',', text::TTextEncoding::Utf8());
    // The label alone would not show a byte replaced or dropped on the way in; equal cells do.
    EXPECT_EQ(TableOf(recognised), TableOf(asBytes));
}

// Windows-1252 defines neither 0x81 nor 0x8D. The 1,100,000 letters push the 0x8D past the sample,
// so that recognition cannot see it and the load itself has to fall back to bytes. In the last
// case the unit D800 is followed by a CR and not by a low surrogate; its literal is split because
// "\xFEa" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Grid, NoText,
    ::testing::Values(BytesCase{"Picture", PictureBytes()}, BytesCase{"RandomBytes", RandomBytes(65536, 1)},
                      // Reads as Windows-1252 up to a byte that encoding leaves undefined.
                      BytesCase{"UndefinedWindows1252Byte", EncodedByPython(Western, "cp1252") + "Ende,\x81\r\n"},
                      BytesCase{"UndefinedByteAfterTheSample",
                                EncodedByPython(Western, "cp1252") + std::string(1100000, 'x') + "\x8D\r\n"},
                      BytesCase{"Utf16WithALoneSurrogate", std::string("\xFF\xFE" "a\x00,\x00\x00\xD8\r\x00\n\x00", 12)}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

// A plain TEST, so it does not use the NoText fixture and makes its own folder.
TEST(NoText, AFileWhoseBytesTheCsvRulesKeepIsWrittenBackByteForByte)
{
    TempFolder dir;
    // Bytes of every value but the line breaks, quote and delimiter, which the rules of the
    // format rewrite.
    std::string bytes;
    // An int counter, since an unsigned char would wrap to 0 after 255 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n' && byte != '"' && byte != ',')
            bytes += static_cast<char>(byte);
    }
    // The 252 bytes left are written twice, so that the zero byte also stands in the middle of the
    // cell, after 0xFF. The file is one cell of 504 bytes and a CR LF, which the save writes too
    // when it is given no format.
    bytes = bytes + bytes + "\r\n";
    WriteWholeFile(dir.File("in.csv"), bytes);
    TGridTable table;
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    SaveGridToFile(table, ',', dir.File("out.csv"));
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible(bytes));
}

// --- zero bytes ----------------------------------------------------------------------------

// A zero byte alone does not make UTF-16: that takes line breaks and delimiters as 16-bit units.
// Anything else opens as its bytes, and an unchanged file whose rows end in CR LF is written
// back byte for byte, its zero bytes included.
struct ZeroBytesCase {
    const char* name;
    std::string bytes;
    const char* label;
    testing_support::Table cells;
    // Differs from the bytes read where saving settles the form: quotes that are not needed go,
    // and a last row without a line break gets one. The quoted case shrinks from 10 bytes to 8,
    // and a lone zero byte grows to 3.
    std::string saved; // the file written back unchanged
};

void PrintTo(const ZeroBytesCase& c, std::ostream* os) { *os << c.name; }

class ZeroBytes : public ::testing::TestWithParam<ZeroBytesCase> {};

TEST_P(ZeroBytes, OpenInTheRightEncodingAndAreWrittenBack)
{
    const ZeroBytesCase& c = GetParam();
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), c.bytes);
    TGridTable table;
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    EXPECT_EQ(table.Format().Encoding.Label(), c.label);
    EXPECT_EQ(TableOf(table), c.cells);
    // Saved in the format found on loading; the UTF-16 cases and those with LF row ends need it to
    // come back as they were.
    SaveGridToFile(table, ',', dir.File("out.csv"), table.Format());
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible(c.saved));
}

// Called with a literal and its length in braces, which make a string_view that runs past zero
// bytes. From the literal alone, "a,b\0,c\r\n" would end after "a,b". The length is counted by
// hand and must change with the literal.
std::string Bytes(std::string_view text) { return std::string(text); }

// Lines ending in LF with one zero byte after the first: in pairs, the rest reads as letters.
ZeroBytesCase AfterALineFeed()
{
    // Taken in pairs, these six bytes are "x,", "yy" and a line feed followed by zero, which is a
    // true line break in UTF-16 LE. One such unit must not be enough to decide for UTF-16.
    const std::string bytes = Bytes({"x,yy\n\0", 6});
    ZeroBytesCase c{"AfterALineFeed", bytes, "UTF-8", {{"x", "yy"}}, bytes};
    for (int line = 0; line < 60; ++line) {
        // Ten bytes a line keep the pairs aligned, so each line's own line feed falls into a pair
        // with "h" and reads as the letter U+0A68, not as a line break.
        c.bytes += "abc,defgh\n";
        // The zero byte stands after the first line feed, so it belongs to the first cell of the
        // second row.
        c.cells.push_back({line == 0 ? Bytes({"\0abc", 4}) : "abc", "defgh"});
    }
    // Set only now, when all the lines are in. The rows end in LF and no cell has quotes, so the
    // 606 bytes must come back as they are.
    c.saved = c.bytes;
    return c;
}

// The first cases place a zero byte inside a cell, inside quotes, and at the start and end of the
// file, where it must stay part of its cell. The UTF-16 cases show the opposite: even a single
// short line is recognised when its line break is made of 16-bit units.
INSTANTIATE_TEST_SUITE_P(
    Grid, ZeroBytes,
    ::testing::Values(
        ZeroBytesCase{"InACell", Bytes({"a,b\0,c\r\n", 8}), "UTF-8", {{"a", Bytes({"b\0", 2}), "c"}},
                      Bytes({"a,b\0,c\r\n", 8})},
        ZeroBytesCase{"InAQuotedCell", Bytes({"a,\"\0b\",c\r\n", 10}), "UTF-8", {{"a", Bytes({"\0b", 2}), "c"}},
                      Bytes({"a,\0b,c\r\n", 8})},
        ZeroBytesCase{"AtTheStart", Bytes({"\0a,b\r\nc,de\r\n", 12}), "UTF-8", {{Bytes({"\0a", 2}), "b"}, {"c", "de"}},
                      Bytes({"\0a,b\r\nc,de\r\n", 12})},
        ZeroBytesCase{"AtTheEnd", Bytes({"a,b\r\nc,d\0", 9}), "UTF-8", {{"a", "b"}, {"c", Bytes({"d\0", 2})}},
                      Bytes({"a,b\r\nc,d\0\r\n", 11})},
        ZeroBytesCase{"AloneInTheFile", Bytes({"\0", 1}), "UTF-8", {{Bytes({"\0", 1})}}, Bytes({"\0\r\n", 3})},
        ZeroBytesCase{"ShortFile", Bytes({"a\0", 2}), "UTF-8", {{Bytes({"a\0", 2})}}, Bytes({"a\0\r\n", 4})},
        AfterALineFeed(),
        ZeroBytesCase{"Utf16Le", EncodedByPython("Name,Stadt\r\nJürgen,München\r\n", "utf-16-le"), "UTF-16 LE",
                      {{"Name", "Stadt"}, {"Jürgen", "München"}}, EncodedByPython("Name,Stadt\r\nJürgen,München\r\n", "utf-16-le")},
        ZeroBytesCase{"Utf16Be", EncodedByPython("Name,Stadt\nJürgen,München\n", "utf-16-be"), "UTF-16 BE",
                      {{"Name", "Stadt"}, {"Jürgen", "München"}}, EncodedByPython("Name,Stadt\nJürgen,München\n", "utf-16-be")},
        ZeroBytesCase{"Utf16LeOneShortLine", EncodedByPython("x\r\n", "utf-16-le"), "UTF-16 LE", {{"x"}},
                      EncodedByPython("x\r\n", "utf-16-le")},
        // Letters whose units hold the byte of a line break or a delimiter: 上 is U+4E0A, and
        // Malayalam lies at U+0D00 and puts a comma's byte in ബ (U+0D2C) and പ (U+0D2A).
        ZeroBytesCase{"Utf16LeLettersWithLineBreakBytes", EncodedByPython("上海,上\r\nപബ,ബപ\r\n", "utf-16-le"), "UTF-16 LE",
                      {{"上海", "上"}, {"പബ", "ബപ"}}, EncodedByPython("上海,上\r\nപബ,ബപ\r\n", "utf-16-le")}),
    [](const ::testing::TestParamInfo<ZeroBytesCase>& info) { return std::string(info.param.name); });

// Windows-1258's decoder holds a letter back for a tone mark that may follow, so that such
// text never comes back whole; finding how much of it does must not take a step per byte (a
// mebibyte of them overflowed the stack). The bytes are those of a fuzz input that the
// detector takes for Windows-1258, repeated.
TEST(Recognising, TextThatDoesNotComeBackInItsLikelyEncodingIsReadAsBytes)
{
    // The piece is 486 bytes long. Its last literal is split because "c" is a hex digit and would
    // be taken into the escape before it.
    const std::string piece = std::string(3, '\xF7') + "\xADnel" + std::string(7, '\xAC') + std::string(57, '\xA7')
                            + std::string(2, '\xF7') + "\xADnel" + std::string(7, '\xAC') + std::string(126, '\xA7')
                            + std::string(99, '\xAC') + "ast" + std::string(69, '\xA7') + std::string(99, '\xAC')
                            + "ast\xED\xA0" "c";
    std::string bytes;
    // Fills the whole sample, so that a search going one step per byte would go as deep as the
    // sample allows.
    while (bytes.size() < text::EncodingSampleLimit)
        bytes += piece;
    const text::TTextEncoding windows1258 = *text::EncodingNamed("Windows-1258");
    // Checks the premise first: if this text did decode without loss, the fallback below would not
    // be tested.
    EXPECT_FALSE(text::DecodesWithoutLoss(bytes, windows1258, false));
    EXPECT_EQ(text::RecogniseEncoding(bytes, false).Label(), "UTF-8");
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), bytes);
    TGridTable table;
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    EXPECT_EQ(table.Format().Encoding.Label(), "UTF-8");
    // Recognition may fall back to bytes, but an encoding the user chose must not be dropped
    // silently, so the same file is refused here.
    EXPECT_THROW(LoadGridFromFile(table, dir.File("in.csv"), ',', windows1258), EGridError);
}

TEST(Recognising, ReadsNoMoreThanTheFirstMebibyte)
{
    TempFolder dir;
    std::string text = EncodedByPython(Western, "cp1252");
    // Doubling repeats whole lines, so the text stays valid Windows-1252 at any length and nothing
    // but its size is unusual.
    while (text.size() < 3 * text::EncodingSampleLimit)
        text += text;
    WriteWholeFile(dir.File("big.csv"), text);
    // Set up after the file is written. Any read past the sample now fails, so the intro can
    // succeed only by stopping there.
    const io::TFileFaults faults({.FailReadsPast = text::EncodingSampleLimit});
    const text::TFileIntro intro = text::ReadFileIntro(dir.File("big.csv"));
    EXPECT_EQ(intro.Encoding.Label(), "Windows-1252");
    EXPECT_EQ(intro.FirstLine, "Name,Stadt,Notiz");
}

// --- a chosen encoding the file is not in, text an encoding cannot carry -----------------------

TEST(ChosenEncoding, AFileNotInItIsRefusedAndTheTableStays)
{
    TempFolder dir;
    const std::string name = dir.File("in.csv");
    // The first row takes bytes 0 to 4 and "c," bytes 5 and 6, so the undefined byte is at offset
    // 7, the number expected in the message.
    WriteWholeFile(name, EncodedByPython("a,b\r\n", "utf-8") + "c,\x81\r\n");
    TGridTable table;
    // Gives the table something to lose, so that a load that cleared it before failing would show.
    Fill(table, {{"kept"}});
    EXPECT_EQ(ErrorMessage<EGridError>([&] { LoadGridFromFile(table, name, ',', text::EncodingNamed("Windows-1252")); }),
              GridMessages::FileNotInEncoding(name, "Windows-1252", 7));
    EXPECT_EQ(TableOf(table), (testing_support::Table{{"kept"}}));
}

// The check reports its rows up to the whole table and stops at a cancel.
TEST(Unencodable, TheCheckReportsItsRowsAndCanBeCancelled)
{
    TGridTable table;
    testing_support::Table cells;
    // Every "ü" exists in Windows-1252, so the check finds nothing and has to go through all 3000
    // rows.
    for (int row = 0; row < 3000; ++row)
        cells.push_back({"München", std::to_string(row)});
    Fill(table, cells);
    const text::TTextEncoding windows1252 = *text::EncodingNamed("Windows-1252");
    quillon::testing::TRecordingProgress progress;
    EXPECT_EQ(FindUnencodableCell(table, windows1252, progress), std::nullopt);
    EXPECT_TRUE(quillon::testing::RanToItsTotal(progress.Reports()));

    quillon::testing::TRecordingProgress cancelling(2);
    // A cancel has to throw: an empty result would mean that every cell can be encoded, and a save
    // could go ahead on it.
    EXPECT_THROW((void)FindUnencodableCell(table, windows1252, cancelling), io::ECancelled);
}

TEST(Unencodable, TheFirstCellAnEncodingCannotCarryIsFound)
{
    TGridTable table;
    Fill(table, {{"a", "€ 5"}, {"Ж", "b"}, {"x", "Ω"}});
    const text::TTextEncoding windows1252 = *text::EncodingNamed("Windows-1252");
    // Positions are column, then row, and the rows are searched from the top. Windows-1252 has the
    // euro sign but neither "Ж" nor "Ω", so the first hit is column 0 of row 1.
    EXPECT_EQ(FindUnencodableCell(table, windows1252), (TCellPosition{0, 1}));
    // Windows-1251 has both the euro sign and "Ж", so the search goes on to "Ω" in column 1 of row
    // 2.
    EXPECT_EQ(FindUnencodableCell(table, *text::EncodingNamed("Windows-1251")), (TCellPosition{1, 2}));
    EXPECT_EQ(FindUnencodableCell(table, *text::EncodingNamed("UTF-16 LE")), std::nullopt);
    EXPECT_EQ(FindUnencodableCell(table, text::TTextEncoding::Utf8()), std::nullopt);

    // The save itself refuses too, and leaves the old file.
    TempFolder dir;
    // An existing file shows whether a refused save has already truncated or replaced its target.
    WriteWholeFile(dir.File("out.csv"), "old");
    EXPECT_EQ(ErrorMessage<text::EUnencodableText>([&] {
                  SaveGridToFile(table, ',', dir.File("out.csv"), text::TTextFormat{windows1252});
              }),
              text::TextMessages::TextNotInEncoding("Windows-1252"));
    EXPECT_EQ(ReadWholeFile(dir.File("out.csv")), "old");
}

// --- line endings ------------------------------------------------------------------------

TEST(LineEndings, CellsLineBreaksFollowTheRows)
{
    TempFolder dir;
    TGridTable table;
    // The cell's own break is CR LF. Saved with LF rows it must lose its CR, and saved with CR LF
    // rows it must not gain a second one.
    Fill(table, {{"a\r\nb", "c"}});
    SaveGridToFile(table, ',', dir.File("lf.csv"), text::TTextFormat{text::TTextEncoding::Utf8(), text::TLineEnding::Lf});
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("lf.csv"))), Visible("\"a\nb\",c\n"));
    SaveGridToFile(table, ',', dir.File("crlf.csv"), text::TTextFormat{text::TTextEncoding::Utf8(), text::TLineEnding::CrLf});
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("crlf.csv"))), Visible("\"a\r\nb\",c\r\n"));
}

} // namespace
} // namespace quillon::grid
