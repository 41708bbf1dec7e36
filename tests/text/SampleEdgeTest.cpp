// The encoding guess looks at the file's first MiB only: a character cut at that sample's
// end is no fault of the file, while the same bytes at a whole file's end are.

#include <cstddef>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "text/EncodingGuess.h"
#include "text/FileIntro.h"
#include "tests/support/TestFiles.h"

namespace quillon::text {
namespace {

using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

// `unit` (ASCII) as a UTF-16 code unit.
std::string Unit(char unit, bool bigEndian)
{
    return bigEndian ? std::string{'\0', unit} : std::string{unit, '\0'};
}

// Rows of UTF-16 text up to `end` bytes, then U+1F600, whose surrogates lie either side of it.
std::string Utf16PairAcross(std::size_t end, bool bigEndian)
{
    std::string bytes;
    for (std::size_t row = 0; bytes.size() + 2 < end; ++row)
        for (const char c : std::string("ab,") + static_cast<char>('0' + row % 10) + "\r\n")
            bytes += Unit(c, bigEndian);
    bytes.resize(end - 2);
    bytes.resize(end - 2 - (end - 2) % 2);
    const std::string high = bigEndian ? std::string("\xD8\x3D") : std::string("\x3D\xD8");
    const std::string low = bigEndian ? std::string("\xDE\x00", 2) : std::string("\x00\xDE", 2);
    bytes += high + low;
    bytes += Unit('\r', bigEndian) + Unit('\n', bigEndian);
    return bytes;
}

// Rows of `word` and a number, `end` bytes of them (no character cut), then `tail`.
std::string RowsThen(const std::string& word, std::size_t end, const std::string& tail)
{
    std::string bytes;
    for (std::size_t row = 0; bytes.size() < end; ++row)
        bytes += word + "," + std::to_string(row) + "\r\n";
    bytes.resize(end);
    while (static_cast<unsigned char>(bytes.back()) >= 0x80)
        bytes.pop_back();
    bytes.resize(end, 'x');
    return bytes + tail;
}

struct EdgeCase {
    const char* name;
    std::string bytes;
    std::string encoding; // its name
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class SampleEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SampleEdge, GuessesTheFilesEncoding)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), GetParam().bytes);
    const TFileIntro intro = ReadFileIntro(dir.File("in.csv"));
    EXPECT_EQ(intro.Encoding.Name, GetParam().encoding);
    EXPECT_FALSE(intro.Encoding.ByteOrderMark);
}

INSTANTIATE_TEST_SUITE_P(
    Text, SampleEdge,
    ::testing::Values(
        // The sample ends inside a character: the file goes on past it.
        EdgeCase{"Utf16LePairCutAtTheSampleEnd", Utf16PairAcross(EncodingSampleLimit, false), "UTF-16 LE"},
        EdgeCase{"Utf16BePairCutAtTheSampleEnd", Utf16PairAcross(EncodingSampleLimit, true), "UTF-16 BE"},
        EdgeCase{"Utf8CutAtTheSampleEnd", RowsThen("caf\xC3\xA9", EncodingSampleLimit - 2, "\xE2\x82\xAC\r\n"),
                 "UTF-8"},
        EdgeCase{"Utf8LeadByteAtTheSampleEnd",
                 RowsThen("caf\xC3\xA9", EncodingSampleLimit - 1, "\xE2\x82\xAC\r\n"), "UTF-8"},
        // The whole file is the sample: what ends it is a character of an 8-bit encoding ("Ã",
        // "â‚"), or bytes of no encoding, read as they are.
        EdgeCase{"FileOfTheSampleEndingInAHighSurrogate",
                 Utf16PairAcross(EncodingSampleLimit, false).substr(0, EncodingSampleLimit), "UTF-8"},
        EdgeCase{"ShortFileEndingInALeadByte", "name,city\r\nJohn,Paris\r\nMarie,\xC3", "Windows-1252"},
        EdgeCase{"ShortFileEndingInTwoOfThreeBytes", "word,other\r\nsome text here,more text\r\nend,\xE2\x82",
                 "Windows-1252"},
        EdgeCase{"ShortUtf16EndingInAHighSurrogate",
                 std::string("a\0,\0b\0\r\0\n\0" "1\0,\0\x3D\xD8", 16), "UTF-8"},
        EdgeCase{"ShortUtf16OfAnOddLength", std::string("a\0,\0b\0\r\0\n\0" "1\0,\0x", 15), "UTF-8"}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::text
