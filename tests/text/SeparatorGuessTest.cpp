// Guessing the delimiter from a file's first line, and reading that line.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "io/StreamErrors.h"
#include "tests/support/TestFiles.h"
#include "text/SeparatorGuess.h"

namespace quillon::text {
namespace {

using testing::ErrorMessage;
using testing::TempFolder;
using testing::Visible;
using testing::WriteWholeFile;

// The name becomes the suffix of the generated test's name, so it must be unique within the suite
// and hold only letters and digits.
struct GuessCase {
    const char* name;
    std::string line;
    char expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its output
// instead of a dump of the struct's bytes.
void PrintTo(const GuessCase& c, std::ostream* os) { *os << c.name; }

class SeparatorGuess : public ::testing::TestWithParam<GuessCase> {};

TEST_P(SeparatorGuess, PicksTheMostFrequentCandidate)
{
    EXPECT_EQ(GuessSeparator(GetParam().line), GetParam().expected);
}

// The highest count wins and a tie goes by a fixed order of candidates, not by position in the
// line: "a|b*c" has one of each, yet gives '*'. In "a|b|c$d$e$f" three '$' beat two '|'. Quotes
// are not parsed, so the two semicolons inside them outvote the one comma outside. With no
// candidate at all the answer is a comma.
INSTANTIATE_TEST_SUITE_P(
    Text, SeparatorGuess,
    ::testing::Values(GuessCase{"SemicolonsOutnumberComma", "a;b;c,d", ';'},
                      GuessCase{"TieGoesToComma", "a,b;c", ','},
                      GuessCase{"TieAsteriskBeforePipe", "a|b*c", '*'},
                      GuessCase{"TieColonBeforeDollar", "a$b:c", ':'},
                      GuessCase{"TwoTabsOneComma", "a\tb\tc,d", '\t'},
                      GuessCase{"QuotedDelimitersCountToo", "\"a;b;c\",d", ';'},
                      GuessCase{"LaterCandidateWithMoreWins", "a|b|c$d$e$f", '$'},
                      GuessCase{"NoCandidate", "abc def", ','},
                      GuessCase{"EmptyLine", "", ','}),
    [](const ::testing::TestParamInfo<GuessCase>& info) { return std::string(info.param.name); });

// The expected text leaves out the line break itself.
struct FirstLineCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

void PrintTo(const FirstLineCase& c, std::ostream* os) { *os << c.name; }

class FirstLine : public ::testing::TestWithParam<FirstLineCase> {};

TEST_P(FirstLine, EndsAtTheFirstLineBreak)
{
    TempFolder dir;
    WriteWholeFile(dir.File("f.csv"), GetParam().bytes);
    EXPECT_EQ(Visible(ReadFirstLine(dir.File("f.csv"))), Visible(GetParam().expected));
}

// A CR alone ends the line too. A break at the very start gives an empty line, the same result as
// an empty file; the reader does not skip ahead to "a;b".
INSTANTIATE_TEST_SUITE_P(Text, FirstLine,
                         ::testing::Values(FirstLineCase{"CrLf", "a;b\r\nc,d,e\r\n", "a;b"},
                                           FirstLineCase{"LoneCr", "a|b\rc", "a|b"},
                                           FirstLineCase{"LoneLf", "x\ny", "x"},
                                           FirstLineCase{"NoLineBreak", "a,b", "a,b"},
                                           FirstLineCase{"EmptyFile", "", ""},
                                           FirstLineCase{"EmptyFirstLine", "\r\na;b", ""}),
                         [](const ::testing::TestParamInfo<FirstLineCase>& info) { return std::string(info.param.name); });

// Only EFOpenError is caught: another exception type escapes and fails the test, and no exception
// gives "", which does not match.
TEST(FirstLineErrors, MissingFileIsAnOpenError)
{
    TempFolder dir;
    const std::string name = dir.File("missing.csv");
    EXPECT_EQ(ErrorMessage<io::EFOpenError>([&] { (void)ReadFirstLine(name); }),
              "Unable to open file \"" + name + "\"");
}

} // namespace
} // namespace quillon::text
