// The memory a load will need, estimated before reading, against what the table really
// takes; and a load refused when the process has not that much left.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "text/FileIntro.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/files/MemoryEstimate.h"

namespace quillon::grid {
namespace {

using testing_support::ErrorMessage;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

struct ShapeCase {
    const char* name;
    // A function rather than a string, so the megabytes of text are built only when the case runs;
    // lambdas without captures convert to this pointer type.
    std::string (*text)();
};

// Adds no separator, so each caller puts the line break in the line; zero times gives an empty
// text.
std::string Repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// Each shape puts the cost somewhere else: in text, in rows or in empty cells. With the wide first
// line, counting rows times its width would give 500,001 times 100,001, about 50 billion cells,
// for some 1.1 MB of file. Lines of 50 commas hold 51 empty cells each, 1,020,000 in all.
const ShapeCase kShapes[] = {
    {"long_rows", [] { return Repeated("1042,Zoë Müller,Lyon,19.99,3,2024-05-01,SKU-88812,\"says \"\"ok\"\", fine\",open\r\n", 40000); }},
    {"one_character_rows", [] { return Repeated("x\n", 1500000); }},
    {"empty_lines", [] { return Repeated("\r\n", 1000000); }},
    {"wide_first_line_over_short_rows", [] { return std::string(100000, ',') + "\n" + Repeated("y\n", 500000); }},
    {"only_delimiters", [] { return Repeated(std::string(50, ',') + "\n", 20000); }},
};

class MemoryEstimate : public ::testing::TestWithParam<ShapeCase> {};

// The estimate is made from the file before the load, then held against the bytes the loaded table
// reports.
TEST_P(MemoryEstimate, CoversWhatTheTableTakesWithoutOverstatingItWildly)
{
    TempFolder folder;
    const std::string path = folder.File("shape.csv");
    WriteWholeFile(path, GetParam().text());
    const auto file = text::OpenForLoading(path);
    const std::uint64_t estimate = EstimatedTableBytes(*file, EstimatedCounts(*file, ','));
    TGridTable table;
    LoadGridFromFile(table, path, ',');
    const std::uint64_t real = table.MemoryBytes();
    // An estimate below this could let through a load that does not fit.
    EXPECT_GE(estimate, real);
    // The extra 1 MiB keeps small tables from failing over fixed costs; a table of 10,000,000
    // bytes may be estimated at up to 31,048,576.
    EXPECT_LE(estimate, 3 * real + (1 << 20));
}

INSTANTIATE_TEST_SUITE_P(Shapes, MemoryEstimate, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryCheck, RefusesAFileTooLargeForWhatIsLeftNamingBothFigures)
{
    TempFolder folder;
    const std::string path = folder.File("big.csv");
    WriteWholeFile(path, Repeated("abc,def\n", 250000)); // 2 MB
    const auto file = text::OpenForLoading(path);
    const TTableCounts counts = EstimatedCounts(*file, ',');
    const std::uint64_t needed = EstimatedTableBytes(*file, counts);
    // The need is rounded up to whole megabytes of 1,000,000 bytes, so 2,000,001 would read 3 MB;
    // the 1,500,000 left reads 2 MB.
    EXPECT_EQ(ErrorMessage<EGridError>([&] { CheckMemoryForLoad(*file, counts, 1500000); }),
              GridMessages::NotEnoughMemory(path, std::to_string((needed + 999999) / 1000000) + " MB", "2 MB"));
    // Having exactly as much as needed is enough; the limit is inclusive.
    EXPECT_NO_THROW(CheckMemoryForLoad(*file, counts, needed));
}

// The rows are counted in the file's start and scaled to its size: a whole start gives the
// exact count (no row after the last line break), a start of half the file half of it.
struct RowLimitCase {
    const char* name;
    std::string text;
    std::uint64_t rows; // as counted
};

void PrintTo(const RowLimitCase& c, std::ostream* os) { *os << c.name; }

class TableLimitsCheck : public ::testing::TestWithParam<RowLimitCase> {};

// Tries the limit from both sides: as many rows as counted pass, and one fewer is refused with
// both numbers in the message.
TEST_P(TableLimitsCheck, RefusesMoreRowsThanTheLimitNamingBoth)
{
    TempFolder folder;
    const std::string path = folder.File("rows.csv");
    WriteWholeFile(path, GetParam().text);
    const auto file = text::OpenForLoading(path);
    const std::uint64_t rows = GetParam().rows;
    const TTableCounts counts = EstimatedCounts(*file, ',');

    EXPECT_NO_THROW(CheckTableLimits(*file, counts, {.Rows = rows, .Columns = 1}));
    EXPECT_EQ(ErrorMessage<EGridError>([&] { CheckTableLimits(*file, counts, {.Rows = rows - 1, .Columns = 1}); }),
              GridMessages::TooManyRows(path, rows, rows - 1));
}

// The second text has three line breaks but four rows, as its last line counts without one. The
// third is 2 MiB of equal lines, so 524,288 rows in its first half scale to exactly 1,048,576;
// lines of uneven length would give only an approximate count.
INSTANTIATE_TEST_SUITE_P(
    Files, TableLimitsCheck,
    ::testing::Values(RowLimitCase{"whole_start", "a,b\r\nc,d\r\ne,f\r\n", 3},
                      RowLimitCase{"no_line_break_at_the_end", "a\nb\nc\nd", 4},
                      RowLimitCase{"start_of_half_the_file", Repeated("x\n", 1 << 20), 1 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableLimitsCheck, MessagesNameTheFiguresGrouped)
{
    EXPECT_EQ(GridMessages::TooManyRows("big.csv", 3000000000u, 2147483647u),
              "The file \"big.csv\" has more rows than Quillon can hold (about 3,000,000,000; at most 2,147,483,647).");
    // A row count of 0 means that no figure is known, and the message then leaves out the "about"
    // part.
    EXPECT_EQ(GridMessages::TooManyRows("big.csv", 0, 1000), "The file \"big.csv\" has more rows than Quillon can hold (at most 1,000).");
    EXPECT_EQ(GridMessages::TooManyColumns("wide.csv", 2147483647u),
              "The file \"wide.csv\" has a row of more cells than Quillon can hold (at most 2,147,483,647 in a row).");
}

// The limit is set in a child process, which reports by its exit status: 0 refused with the
// message and the table kept, 1 loaded, 2 failed otherwise.
TEST(MemoryCheck, ALoadUnderAnAddressSpaceLimitIsRefusedAndKeepsThePreviousTable)
{
    TempFolder folder;
    const std::string small = folder.File("small.csv");
    const std::string big = folder.File("big.csv");
    WriteWholeFile(small, "kept\n");
    WriteWholeFile(big, Repeated("\n", 20000000)); // twenty million rows: hundreds of megabytes
    // The limit would stay on the whole test process, so it is set in a child. The files are
    // written before the fork, and the child inherits their paths.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TGridTable table;
        // Loaded before the limit is set, so there is a previous table to keep.
        LoadGridFromFile(table, small, ',');
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        // The first number in statm is the process's address space in pages. The limit is that
        // plus 64 MiB, so it does not depend on the size of the test program: 5,000 pages of 4,096
        // bytes give 20,480,000 + 67,108,864 = 87,588,864.
        const rlimit limit{pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        // Each way out is _exit, which runs no destructors or exit handlers, so the child cannot
        // clean up the folder it shares with the parent or go on into gtest.
        try {
            LoadGridFromFile(table, big, ',');
            ::_exit(1);
        } catch (const EGridError& error) {
            // The wording is checked because another EGridError would not prove that the memory
            // check refused the file.
            const bool named = std::string(error.what()).find("needs about") != std::string::npos;
            ::_exit(named && table.RowCount() == 1 && table.Cells(0, 0) == "kept" ? 0 : 2);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this must hold before the next
    // check.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace quillon::grid
