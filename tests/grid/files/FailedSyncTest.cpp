// A save whose new file cannot be flushed to disk (fsync fails) fails with the file named,
// and leaves the old file byte for byte and nothing else behind, whether the new file had
// no name yet or a temporary one beside the old.

#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "io/FileFaults.h"
#include "io/StreamErrors.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {
namespace {

using testing_support::ErrorMessage;
using testing_support::Fill;
using testing_support::ReadWholeFile;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

struct SyncCase {
    const char* name;
    bool namelessFiles; // the folder takes files without a name
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class FailedSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(FailedSync, FailsTheSaveAndKeepsTheOldFile)
{
    TempFolder dir;
    const std::string name = dir.File("data.csv");
    const std::string old = "old,file\r\nwith,\"two\r\nrows\"\r\n";
    WriteWholeFile(name, old);
    TGridTable table;
    const Table cells{{"new", "table"}, {"1", "2"}};
    Fill(table, cells);

    std::string message;
    {
        const io::TFileFaults faults({.RefuseNamelessFiles = !GetParam().namelessFiles, .FailSyncs = true});
        message = ErrorMessage<io::EWriteError>([&] { SaveGridToFile(table, ',', name); });
    }
    EXPECT_EQ(message, "Stream write error: Input/output error (" + name + ")");
    EXPECT_EQ(ReadWholeFile(name), old);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"data.csv"}));
    EXPECT_EQ(TableOf(table), cells);
    // Once the disk flushes again, the same save goes through.
    SaveGridToFile(table, ',', name);
    EXPECT_EQ(ReadWholeFile(name), "new,table\r\n1,2\r\n");
}

INSTANTIATE_TEST_SUITE_P(Grid, FailedSync,
                         ::testing::Values(SyncCase{"NamelessNewFile", true}, SyncCase{"TemporaryNewFile", false}),
                         [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::grid
