// The vector scans against the byte-by-byte one: the first of three bytes in a run, found at
// every offset of a vector from every alignment; and the parser, which ends its plain runs
// with that search, giving the same cells whichever way it scans, with the special bytes at
// every offset of a vector and across the stream's buffer boundaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CsvTestSupport.h"
#include "csv/ByteScan.h"
#include "csv/CSVDocument.h"
#include "csv/CSVParser.h"
#include "io/Stream.h"

namespace quillon::csv {
namespace {

using testing_support::Describe;
using testing_support::ParseAll;
using testing_support::TableOf;
using testing_support::ParsedCell;
using testing_support::Visible;

const char* Name(TByteScan scan)
{
    switch (scan) {
    case TByteScan::Bytewise:
        return "bytewise";
    case TByteScan::Sse2:
        return "SSE2";
    case TByteScan::Avx2:
        return "AVX2";
    }
    return "?";
}

// Bytes that are none of the three looked for, among them the ones that differ from them by
// a bit and bytes with the high bit set (a signed comparison would take them for others).
std::string Filler(std::size_t size, std::mt19937& rng)
{
    const std::string pool = std::string("abc,;\"\x0c\x0b\x0e\x8a\x8d\xa2\xac\xff\x80 \t0") + '\0';
    std::string text(size, 'x');
    for (char& c : text)
        c = pool[rng() % pool.size()];
    return text;
}

TEST(ByteScan, FindsTheFirstOfThreeBytesAtEveryOffsetFromEveryAlignment)
{
    // Looking for LF, CR and the vertical bar; the filler holds none of them.
    const char a = '\n';
    const char b = '\r';
    const char c = '|';
    std::mt19937 rng(12);
    for (const TByteScan scan : AvailableByteScans()) {
        for (std::size_t align = 0; align < 33; ++align) {
            for (std::size_t length = 0; length <= 100; ++length) {
                // `at` is where the first one stands; at == length: none in the run.
                for (std::size_t at = 0; at <= length; ++at) {
                    std::string buffer = Filler(align + length + 40, rng);
                    buffer[align + length] = a; // one just past the end is not in the run
                    if (at < length)
                        buffer[align + at] = "\n\r|"[at % 3];
                    if (at + 1 < length)
                        buffer[align + length - 1] = "\r|\n"[at % 3]; // a later one must not win
                    const char* begin = buffer.data() + align;
                    ASSERT_EQ(FindFirstOf3(scan, begin, begin + length, a, b, c) - begin, static_cast<long>(at))
                        << Name(scan) << ", run of " << length << " from offset " << align;
                }
            }
        }
    }
}

TEST(ByteScan, ListsTheSeparatorsBeforeTheFirstStopAtEveryOffsetFromEveryAlignment)
{
    std::mt19937 rng(31);
    std::vector<std::uint32_t> offsets(200);
    std::vector<std::uint32_t> expected(200);
    for (const TByteScan scan : AvailableByteScans()) {
        for (std::size_t align = 0; align < 33; ++align) {
            for (std::size_t length = 0; length <= 100; ++length) {
                // Separators (';') here and there, before and after the stop; a quote, CR or LF
                // at `at`, or none in the run when at == length.
                std::string filler(align + length + 40, 'x');
                for (char& c : filler)
                    c = rng() % 3 == 0 ? ';' : "ab,\xff\x80 "[rng() % 6];
                filler[align + length] = '\n'; // just past the end: not in the run
                for (std::size_t at = 0; at <= length; ++at) {
                    std::string buffer = filler;
                    if (at < length)
                        buffer[align + at] = "\"\r\n"[at % 3];
                    const char* begin = buffer.data() + align;
                    std::size_t count = 0;
                    std::size_t expectedCount = 0;
                    const char* stop = ListSeparators(scan, begin, begin + length, ';', '"', offsets.data(), count);
                    const char* expectedStop = ListSeparators(TByteScan::Bytewise, begin, begin + length, ';', '"',
                                                              expected.data(), expectedCount);
                    ASSERT_EQ(expectedStop - begin, static_cast<long>(at));
                    ASSERT_EQ(stop - begin, static_cast<long>(at)) << Name(scan) << ", run of " << length;
                    ASSERT_EQ(std::vector(offsets.begin(), offsets.begin() + static_cast<long>(count)),
                              std::vector(expected.begin(), expected.begin() + static_cast<long>(expectedCount)))
                        << Name(scan) << ", run of " << length << " from offset " << align << ", stop at " << at;
                    for (std::size_t index = 0; index < expectedCount; ++index)
                        ASSERT_EQ(begin[expected[index]], ';');
                }
            }
        }
    }
}

TEST(ByteScan, TheChosenWayIsTheWidestTheMachineHas)
{
    EXPECT_EQ(ChosenByteScan(), AvailableByteScans().back());
    const TByteScan before = UseByteScan(TByteScan::Bytewise);
    EXPECT_EQ(before, ChosenByteScan());
    EXPECT_EQ(UseByteScan(before), TByteScan::Bytewise);
}

// Hands the data out in windows of a fixed size (the first one of its own size, when given),
// each copied into the same buffer as a file stream does, so that runs meet the end of the
// buffer at every offset and a cell read without a copy and kept too long would show the
// bytes of the next window.
class TWindowedStream final : public io::TStream {
public:
    TWindowedStream(std::string bytes, std::size_t window, std::size_t firstWindow = 0)
        : m_bytes(std::move(bytes)), m_window(window), m_firstWindow(firstWindow == 0 ? window : firstWindow),
          m_buffer(std::max(window, m_firstWindow), '#')
    {
    }
    void SeekToStart() override
    {
        m_position = 0;
        m_readPos = m_readEnd = nullptr;
    }
    std::size_t Write(const char*, std::size_t) override { return 0; }

protected:
    bool Refill() override
    {
        std::fill(m_buffer.begin(), m_buffer.end(), '#');
        if (m_position >= m_bytes.size())
            return false;
        const std::size_t size = std::min(m_position == 0 ? m_firstWindow : m_window, m_bytes.size() - m_position);
        std::copy_n(m_bytes.data() + m_position, size, m_buffer.data());
        m_readPos = m_buffer.data();
        m_readEnd = m_readPos + size;
        m_position += size;
        return true;
    }

private:
    std::string m_bytes;
    std::size_t m_window;
    std::size_t m_firstWindow;
    std::string m_buffer;
    std::size_t m_position = 0;
};

class ScanWay : public ::testing::Test {
protected:
    void TearDown() override { UseByteScan(ChosenByteScan()); }

    // The cells of `input` read the given way through windows of `window` bytes (0: one
    // window for all).
    static std::vector<ParsedCell> Cells(const std::string& input, TByteScan scan, std::size_t window, char delimiter,
                                         bool trim)
    {
        UseByteScan(scan);
        TCSVParser parser;
        parser.SetSeparatorChar(delimiter);
        parser.SetTrimCellSpaces(trim);
        TWindowedStream stream(input, window == 0 ? input.size() + 1 : window);
        // As the document reads them: the text in place, valid until the next step.
        parser.OpenInput(stream);
        std::vector<ParsedCell> cells;
        while (parser.StepToNextCell())
            cells.push_back({parser.RowNo(), parser.ColNo(), std::string(parser.CellText())});
        // The last cell stays readable after the step that found no more.
        if (!cells.empty()) {
            EXPECT_EQ(parser.CellValue(), cells.back().Text) << "window " << window;
        }
        return cells;
    }

    // The same cells every way, through windows of every size that matters to a vector.
    static void ExpectSameEveryWay(const std::string& input, char delimiter = ',', bool trim = false)
    {
        const std::vector<ParsedCell> expected = Cells(input, TByteScan::Bytewise, 0, delimiter, trim);
        for (const TByteScan scan : AvailableByteScans()) {
            for (const std::size_t window : {0, 1, 7, 15, 16, 17, 31, 32, 33, 64, 100}) {
                ASSERT_EQ(Cells(input, scan, window, delimiter, trim), expected)
                    << Name(scan) << ", window " << window << ", input '" << Visible(input) << "'";
            }
        }
    }
};

TEST_F(ScanWay, ASpecialByteEndsAPlainRunAtEveryOffsetOfAVector)
{
    for (const char* special : {",", "\"", "\r", "\n", "\r\n", ";"}) {
        for (std::size_t run = 0; run <= 70; ++run) {
            const std::string text = std::string(run, 'a') + special + std::string(run % 5, 'b') + ",z\r\n";
            ExpectSameEveryWay(text);
            ExpectSameEveryWay("\"" + text, ','); // inside a quoted cell
        }
    }
}

TEST_F(ScanWay, RandomFilesGiveTheSameCells)
{
    std::mt19937 rng(2024);
    const std::string pool = std::string("aaaaaaaaaaaaé,,;\"\r\n\t  |x\xff\x80") + '\0';
    for (int file = 0; file < 300; ++file) {
        std::string input(rng() % 400, 'a');
        for (char& c : input)
            c = (rng() % 4 == 0) ? pool[rng() % pool.size()] : static_cast<char>('a' + rng() % 26);
        const char delimiter = ",;|\t"[file % 4];
        ExpectSameEveryWay(input, delimiter, file % 3 == 0);
    }
}

// A document splits the rows that lie whole in its buffer in one go; read through one-byte
// windows only empty rows do, so that reading is the cell-by-cell reference.
class DocumentRows : public ::testing::Test {
protected:
    static testing_support::Table Read(const std::string& input, std::size_t window, char delimiter, bool trim,
                                       bool even)
    {
        TCSVDocument doc;
        doc.SetSeparatorChar(delimiter);
        doc.SetTrimCellSpaces(trim);
        doc.SetEvenRowWidths(even);
        TWindowedStream stream(input, window == 0 ? input.size() + 1 : window);
        doc.ReadFromStream(stream);
        return TableOf(doc);
    }
    static void ExpectSameAsCellByCell(const std::string& input, char delimiter = ',', bool trim = false,
                                       bool even = false)
    {
        const testing_support::Table expected = Read(input, 1, delimiter, trim, even);
        for (const std::size_t window : {0, 2, 5, 16, 33, 64, 100}) {
            ASSERT_EQ(Read(input, window, delimiter, trim, even), expected)
                << "window " << window << ", input '" << Visible(input) << "'\n" << Describe(expected);
        }
    }
};

TEST_F(DocumentRows, LineBreaksEmptyLinesAndQuotesAsCellByCell)
{
    for (const char* input : {"a,b\r\nc,d\r\n", "a,b\nc,d", "a,b\rc,d\r", "\r\n\r\na\r\n\r\n", "\n\r\n\r",
                              "a,,b,\r\n,\r\n,,\n", "x\r\n\"q,1\",2\r\n3,4\r\n", "x\r\n5,a\"b\r\n6\r\n",
                              "h\r\n\"a\r\nb\",c\r\nd,e", "one", "", "\r", "a\n\rb"}) {
        ExpectSameAsCellByCell(input);
        ExpectSameAsCellByCell(input, ',', true);
        ExpectSameAsCellByCell(input, ',', false, true);
    }
}

TEST_F(DocumentRows, QuotedCellsAsCellByCell)
{
    for (const char* input :
         {"\"a\",b\r\n", "a,\"b\"\r\n", "\"\"\r\n", "\"\",\"\"\n", "\"a\"\"b\",\"\"\"\"\r\n", "\"a\"tail,x\r\n",
          "\"a\"t\"u,x\r\n", "a\"b,\"c\"\n", "\"a,b\r\nc\",d\r\n", "\"open\r\n", "x,\"", "x,\"a\"", "\"a\"\"", ",\"\",\r\n"}) {
        ExpectSameAsCellByCell(std::string("h\r\n") + input + "z,\"y\"\r\n");
        ExpectSameAsCellByCell(input);
    }
}

TEST_F(DocumentRows, RandomQuotedFilesAsCellByCell)
{
    // Rows of plain and quoted cells, with doubled quotes, text after a closing quote, quotes
    // inside plain cells and line breaks inside quotes.
    std::mt19937 rng(7);
    const char* pieces[] = {"a", "bc", "\"", "\"\"", "x\"y", "\r\n", "\n", "\r", " ", "é", "\xff"};
    for (int file = 0; file < 300; ++file) {
        std::string input;
        const int rows = static_cast<int>(rng() % 6);
        for (int row = 0; row < rows; ++row) {
            const int cells = 1 + static_cast<int>(rng() % 5);
            for (int cell = 0; cell < cells; ++cell) {
                if (cell > 0)
                    input += ',';
                const bool quoted = rng() % 2 == 0;
                if (quoted)
                    input += '"';
                for (int piece = static_cast<int>(rng() % 4); piece > 0; --piece)
                    input += pieces[rng() % (quoted ? 11 : 2)];
                if (quoted) {
                    input += '"';
                    if (rng() % 6 == 0)
                        input += "tail";
                }
            }
            input += rng() % 5 == 0 ? "\n" : "\r\n";
        }
        ExpectSameAsCellByCell(input, ',', false, file % 2 == 0);
    }
}

// The rows of a narrow first window are split in a small scratch, which the wider windows
// after it grow: a row longer than any before must find room in it (the sanitizer build
// reports a write past its end otherwise).
TEST_F(DocumentRows, AWiderWindowGrowsTheRowScratch)
{
    const std::string input = "a,b\r\ncd,ef\r\n" + std::string(50, 'g') + ",h\r\n" + std::string(30, 'i') + ",j,k\r\n"
                            + "\"l\r\nm\",n\r\n" + std::string(40, 'o') + "\r\n";
    const testing_support::Table expected = Read(input, 1, ',', false, false);
    for (std::size_t first = 4; first <= 16; ++first) {
        TCSVDocument doc;
        TWindowedStream stream(input, 100, first);
        doc.SetEvenRowWidths(false);
        doc.ReadFromStream(stream);
        EXPECT_EQ(TableOf(doc), expected) << "first window " << first;
    }
}

TEST_F(DocumentRows, RandomFilesAsCellByCell)
{
    std::mt19937 rng(99);
    const std::string pool = std::string("aaaaaaaaaaaaaaaaaaaaé,,,;|\"\r\n\n\r\n  \t\xff") + '\0';
    for (int file = 0; file < 200; ++file) {
        std::string input(rng() % 300, 'a');
        for (char& c : input)
            c = pool[rng() % pool.size()];
        ExpectSameAsCellByCell(input, ",;|"[file % 3], file % 5 == 0, file % 2 == 0);
    }
}

} // namespace
} // namespace quillon::csv
