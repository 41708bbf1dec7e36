// --convert onto a file its owner may not write: refused with the file named, in every output
// format, and the file keeps its bytes. The owner's bits decide here (csv::TFileFaults), as
// they do for every user but root; main() prints the message as the run's one line. A file
// past the table's limits is refused before anything is written.

#include <set>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "io/FileFaults.h"
#include "io/StreamErrors.h"
#include "csv/TableLimits.h"
#include "export/HtmlExport.h"
#include "export/XlsWriter.h"
#include "export/XmlExport.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::app {
namespace {

using quillon::testing::ErrorMessage;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

class ConvertOntoAReadOnlyFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ConvertOntoAReadOnlyFile, IsRefusedAndLeavesIt)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "a,b\r\n1,2\r\n");
    const std::string out = dir.File(GetParam());
    WriteWholeFile(out, "old");
    ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
    const TCommandLine command = ParseCommandLine({"--convert", dir.File("in.csv"), out});

    std::string message;
    {
        const io::TFileFaults asOwner({.OwnerBitsOnly = true});
        message = ErrorMessage<io::EFReadOnlyError>([&] { RunConvert(command, exports::THtmlLook()); });
    }
    EXPECT_EQ(message, "Unable to write file \"" + out + "\": it is read-only");
    EXPECT_EQ(ReadWholeFile(out), "old");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.csv", GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertOntoAReadOnlyFile,
                         ::testing::Values("out.csv", "out.html", "out.xml", "out.ods", "out.xls", "out.xlsx"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

// A table past the most rows or cells a table holds (lowered here) is refused before
// anything is written: the output file keeps its bytes, or is not made.
TEST(ConvertPastTheTableLimits, IsRefusedAndWritesNothing)
{
    TempFolder dir;
    WriteWholeFile(dir.File("rows.csv"), "a\r\nb\r\nc\r\n");
    WriteWholeFile(dir.File("cells.csv"), "a,b\r\nc,d,e\r\n");
    WriteWholeFile(dir.File("old.xls"), "old");
    const csv::TTableLimits limits({.Rows = 2, .Columns = 2});

    EXPECT_EQ(ErrorMessage<grid::EGridError>([&] {
                  RunConvert(ParseCommandLine({"--convert", dir.File("rows.csv"), dir.File("old.xls")}), exports::THtmlLook());
              }),
              grid::GridMessages::TooManyRows(dir.File("rows.csv"), 3, 2));
    EXPECT_EQ(ErrorMessage<grid::EGridError>([&] {
                  RunConvert(ParseCommandLine({"--convert", dir.File("cells.csv"), dir.File("new.csv")}), exports::THtmlLook());
              }),
              grid::GridMessages::TooManyColumns(dir.File("cells.csv"), 2));
    EXPECT_EQ(ReadWholeFile(dir.File("old.xls")), "old");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"rows.csv", "cells.csv", "old.xls"}));
}

// The exports of a conversion read as it goes are those of the loaded table, byte for byte:
// written row by row (HTML) or a column at a time (XML), and twice over (XLS).
class ConvertAsRead : public ::testing::TestWithParam<const char*> {};

TEST_P(ConvertAsRead, ExportsWhatTheLoadedTableExports)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "Name,Qty,Note\r\nM\xC3\xBCller,007\r\n\"a,b\",1,\"x\r\ny\"\r\n,,\r\nlast\r\n");
    const std::string streamed = dir.File(std::string("streamed.") + GetParam());
    RunConvert(ParseCommandLine({"--convert", in, streamed}), exports::THtmlLook());

    grid::TGridTable table;
    (void)grid::OpenGridFile(table, in, std::nullopt, std::nullopt);
    const std::string loaded = dir.File(std::string("loaded.") + GetParam());
    const std::string format = GetParam();
    if (format == "html")
        exports::ExportHtml(table, exports::THtmlLook(), exports::NamePart(in), loaded);
    else if (format == "xml")
        exports::ExportXml(table, exports::ShortDateToday(), loaded);
    else
        exports::ExportXls(table, loaded);
    EXPECT_TRUE(ReadWholeFile(streamed) == ReadWholeFile(loaded)) << "the " << format << " files differ";
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertAsRead, ::testing::Values("html", "xml", "xls"));

} // namespace
} // namespace quillon::app
