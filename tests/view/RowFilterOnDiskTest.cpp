// A table on disk under a filter whose file another program rewrote: the filter cannot read
// the rows to filter them again after a move or a sort. The change still happens as one step
// on the history, the filter goes off with every row shown, the failure is told once through
// the table's ReadFailed, and undo takes back exactly that change, into the right rows.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "tests/grid/GridTestSupport.h"
#include "tests/support/OtherProgram.h"
#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/model/GridTable.h"
#include "view/RowFilterModel.h"
#include "view/UndoHistory.h"

namespace quillon::view {
namespace {

using grid::TAxis;
using grid::TGridTable;
using grid::TRowFilter;
using grid::testing_support::ModelChecker;
using grid::testing_support::ReadWholeFile;
using grid::testing_support::TempFolder;
using grid::testing_support::WriteWholeFile;

// More rows than the table keeps read (TRowStore::PageCount pages of rows), so that filtering
// them again reads the file. Names of one width ("r00001,Koeln"), odd rows in Koeln.
constexpr int RowsBelowHeader = 6000;
std::string Name(char letter, int row)
{
    const std::string digits = std::to_string(row);
    return letter + std::string(5 - digits.size(), '0') + digits;
}
std::string City(int row) { return row % 2 == 1 ? "Koeln" : "Bonn"; }
std::string SourceBytes()
{
    std::string bytes = "name,city\r\n";
    for (int row = 1; row <= RowsBelowHeader; ++row)
        bytes += Name('r', row) + "," + City(row) + "\r\n";
    return bytes;
}
const std::string Source = SourceBytes();
// As long as Source, with a quote where each name began: the bytes no longer split into the
// rows indexed, so a read of several fails at once, before the table's next look at the
// file's time of writing.
std::string RewrittenBytes()
{
    std::string bytes = Source;
    for (std::size_t at = bytes.find("\nr"); at != std::string::npos; at = bytes.find("\nr", at))
        bytes[++at] = '"';
    return bytes;
}
const std::string Rewritten = RewrittenBytes();
// Source with the city of row 2 edited before the file was rewritten (held in memory).
std::string EditedBytes()
{
    std::string bytes = Source;
    const std::string row = Name('r', 2) + "," + City(2);
    bytes.replace(bytes.find(row), row.size(), Name('r', 2) + ",Bern");
    return bytes;
}

struct TChangeCase {
    const char* Name;
    std::function<void(TGridTable&)> Change;
};

class FilterOverAChangedFile : public ::testing::TestWithParam<TChangeCase> {
protected:
    void SetUp() override
    {
        WriteWholeFile(m_path, Source);
        {
            const grid::TLeaveOnDisk always(0);
            (void)grid::OpenGridFile(m_table, m_path, ',', std::nullopt);
        }
        ASSERT_TRUE(m_table.Rows().OnFile());
        m_table.SetFixedRows(1);
        ASSERT_EQ(::stat(m_path.c_str(), &m_read), 0);
        m_filter.SetRowFilter(TRowFilter{"koeln", 1});
        ASSERT_EQ(m_filter.rowCount(), RowsBelowHeader / 2);
        m_table.SetCells(1, 2, "Bern");
        ASSERT_EQ(m_history.Count(), 1);
        testing::WriteInPlace(m_path, Rewritten);
    }
    // The file as the table read it: its bytes and its time of writing, which its reads check.
    void PutTheFileBack()
    {
        WriteWholeFile(m_path, Source);
        const timespec times[2] = {m_read.st_atim, m_read.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
    }

    [[nodiscard]] std::string SavedBytes()
    {
        const std::string saved = m_folder.File("saved.csv");
        grid::SaveGridToFile(m_table, ',', saved);
        return ReadWholeFile(saved);
    }

    TempFolder m_folder;
    const std::string m_path = m_folder.File("big.csv");
    struct stat m_read {};
    TGridTable m_table;
    TUndoHistory m_history{m_table};
    TRowFilterModel m_filter{m_table};
    ModelChecker m_tableChecker{&m_table};
    ModelChecker m_filterChecker{&m_filter};
};

TEST_P(FilterOverAChangedFile, TheChangeIsOneStepAndUndoTakesItBack)
{
    QSignalSpy readFailed(&m_table, &TGridTable::ReadFailed);

    EXPECT_NO_THROW(GetParam().Change(m_table));

    EXPECT_EQ(m_history.Count(), 2);
    EXPECT_FALSE(m_history.IsClean());
    EXPECT_FALSE(m_filter.IsFiltered());
    EXPECT_EQ(m_filter.rowCount(), m_table.rowCount());
    QCoreApplication::processEvents();
    EXPECT_EQ(readFailed.count(), 1);

    m_history.Undo();
    EXPECT_EQ(m_history.Count(), 2);
    EXPECT_TRUE(m_history.CanRedo());
    PutTheFileBack();
    // Saved, the rows are read afresh from the file, not from those read while it was changed.
    EXPECT_EQ(SavedBytes(), EditedBytes());
    m_history.Undo(); // the edit, into the row it was made in
    EXPECT_EQ(SavedBytes(), Source);
}

INSTANTIATE_TEST_SUITE_P(
    TableOnDisk, FilterOverAChangedFile,
    ::testing::Values(TChangeCase{"MoveRows", [](TGridTable& table) { table.MoveLines(TAxis::Rows, 4, 2, 1); }},
                      TChangeCase{"Sort",
                                  [](TGridTable& table) {
                                      const grid::TChangeStepScope step(table, QStringLiteral("Sort"));
                                      // The second half first: runs of rows that are read a page at a time.
                                      std::vector<int> halvesSwapped(RowsBelowHeader);
                                      for (int i = 0; i < RowsBelowHeader; ++i)
                                          halvesSwapped[static_cast<std::size_t>(i)] = (i + RowsBelowHeader / 2) % RowsBelowHeader;
                                      table.PermuteRows(1, std::move(halvesSwapped));
                                  }}),
    [](const ::testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::view
