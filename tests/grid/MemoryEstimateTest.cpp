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
#include "grid/GridFile.h"
#include "grid/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/MemoryEstimate.h"

namespace quillon::grid {
namespace {

using testing_support::ErrorMessage;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// The text is a function rather than a string, so a shape's megabytes are built only when its own
// test runs and are freed after it. The lambdas in the list capture nothing, which is what lets
// them convert to a plain function pointer.
struct ShapeCase {
    const char* name;
    std::string (*text)();
};

std::string Repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// The shapes vary how many cells and rows a byte of file turns into. The wide one is the trap for
// a rows-times-width estimate: its first line has 100,001 cells and 500,000 one-cell rows follow,
// some fifty billion cells if multiplied out.
const ShapeCase kShapes[] = {
    {"long_rows", [] { return Repeated("1042,Zoë Müller,Lyon,19.99,3,2024-05-01,SKU-88812,\"says \"\"ok\"\", fine\",open\r\n", 40000); }},
    {"one_character_rows", [] { return Repeated("x\n", 1500000); }},
    {"empty_lines", [] { return Repeated("\r\n", 1000000); }},
    {"wide_first_line_over_short_rows", [] { return std::string(100000, ',') + "\n" + Repeated("y\n", 500000); }},
    {"only_delimiters", [] { return Repeated(std::string(50, ',') + "\n", 20000); }},
};

class MemoryEstimate : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MemoryEstimate, CoversWhatTheTableTakesWithoutOverstatingItWildly)
{
    TempFolder folder;
    const std::string path = folder.File("shape.csv");
    WriteWholeFile(path, GetParam().text());
    const std::uint64_t estimate = EstimatedTableBytes(*text::OpenForLoading(path), ',');
    TGridTable table;
    LoadGridFromFile(table, path, ',');
    const std::uint64_t real = table.MemoryBytes();
    EXPECT_GE(estimate, real);
    // The upper bound is three times the real size plus 1,048,576 bytes; the fixed part keeps
    // small tables from failing on overhead. A table of 10,000,000 bytes may be estimated at
    // 31,048,576 at most.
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
    const std::uint64_t needed = EstimatedTableBytes(*file, ',');
    // The needed figure is rounded up to whole millions of bytes, so 2,000,001 would read "3 MB";
    // the 1,500,000 bytes left are expected as "2 MB".
    EXPECT_EQ(ErrorMessage<EGridError>([&] { CheckMemoryForLoad(*file, ',', 1500000); }),
              GridMessages::NotEnoughMemory(path, std::to_string((needed + 999999) / 1000000) + " MB", "2 MB"));
    // Exactly as much left as needed is enough: the boundary itself must be accepted.
    EXPECT_NO_THROW(CheckMemoryForLoad(*file, ',', needed));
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
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Each path of the child ends in _exit, which runs no destructors and no exit handlers, so the
    // folder and the remaining tests stay the parent's business.
    if (child == 0) {
        TGridTable table;
        LoadGridFromFile(table, small, ',');
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        // The first number in statm is the whole address space in pages. The limit is that plus 64
        // MiB, measured after the small table is loaded: 50,000 pages of 4096 bytes would give
        // 271,908,864.
        const rlimit limit{pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            LoadGridFromFile(table, big, ',');
            ::_exit(1);
        } catch (const EGridError& error) {
            // A failure of another type, such as std::bad_alloc, goes to the last handler and
            // exits with 2.
            const bool named = std::string(error.what()).find("needs about") != std::string::npos;
            ::_exit(named && table.RowCount() == 1 && table.Cells(0, 0) == "kept" ? 0 : 2);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit; a child killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace quillon::grid
