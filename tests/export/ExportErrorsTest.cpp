// The messages of a table too large for a format: the limit and the size, grouped in
// thousands, and the cell counted from 1; and those of a workbook that could not be made.

#include <gtest/gtest.h>

#include "export/ExportErrors.h"

namespace quillon::exports {
namespace {

TEST(ExportErrors, NameTheLimitAndTheTablesSize)
{
    EXPECT_EQ(TooManyLines("Excel format 8.0", "rows", 65536, 1000001),
              "Excel format 8.0 holds at most 65,536 rows; the table has 1,000,001.");
    EXPECT_EQ(TooManyLines("Excel format 8.0", "columns", 256, 300),
              "Excel format 8.0 holds at most 256 columns; the table has 300.");
    EXPECT_EQ(CellTooLong("Excel format 8.0", 32767, 1, 2, 40000),
              "Excel format 8.0 holds at most 32,767 characters in a cell; the cell in row 3, column 2 has 40,000.");
}

TEST(ExportErrors, NameTheTemporaryFolderOrTheLibrarysReason)
{
    EXPECT_EQ(TemporaryFilesFailed("/tmp"), "Unable to write the workbook's temporary files in \"/tmp\"");
    EXPECT_EQ(WorkbookFailed("Parameter validation error."), "The workbook could not be written: Parameter validation error.");
}

} // namespace
} // namespace quillon::exports
