// A table left on disk reads its rows from its file, so a save over that file where the folder
// takes no new file is refused rather than written in place: the file stays as it was, the
// table keeps its edits, and a save under another name writes them. A loaded table holds its
// rows, and is still written in place there. Root may write any folder, so the folder's refusal
// of new files comes from csv::TFileFaults as well as from its permissions.

#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "io/FileFaults.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/TableOnDisk.h"

namespace quillon::grid {
namespace {

using testing_support::CacheHomeGuard;
using testing_support::ErrorMessage;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const std::string Source = "name,size\r\npear,3\r\napple,10\r\n";
const std::string Edited = "name,size\r\npear,30\r\napple,10\r\n";

class OwnFileSave : public ::testing::Test {
protected:
    // Opens the file in a folder made read-only (kept so through the fault while it lives),
    // left on disk or loaded, and edits one cell.
    void Open(std::uint64_t leaveOnDiskFrom)
    {
        WriteWholeFile(m_path, Source);
        const TLeaveOnDisk leave(leaveOnDiskFrom);
        (void)OpenGridFile(m_table, m_path, ',', std::nullopt);
        m_table.SetCells(1, 1, "30");
        ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0555), 0);
    }

    TempFolder m_folder;
    TempFolder m_other;
    TempFolder m_cache; // where the in-place writer keeps its copy of the old bytes
    const CacheHomeGuard m_cacheHome{m_cache.Path().string()};
    const std::string m_path = m_folder.File("big.csv");
    TGridTable m_table;
};

TEST_F(OwnFileSave, OnDiskOverItsFileIsRefusedAndSaveAsWritesTheEdits)
{
    Open(0);
    ASSERT_TRUE(m_table.Rows().OnFile());
    {
        const io::TFileFaults noNewFiles({.RefuseTemporaryFiles = true});
        EXPECT_EQ(ErrorMessage<ENotWrittenInPlace>([&] { SaveGridToFile(m_table, ',', m_path); }),
                  GridMessages::NotWrittenInPlace(m_path));
    }
    EXPECT_EQ(ReadWholeFile(m_path), Source);
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"big.csv"});
    EXPECT_EQ(m_table.Cells(1, 1), "30");

    // The rows still read from the file, as it was: every save under another name succeeds.
    for (const char* name : {"first.csv", "second.csv"}) {
        const std::string other = m_other.File(name);
        SaveGridToFile(m_table, ',', other);
        EXPECT_EQ(ReadWholeFile(other), Edited) << name;
    }
    // And once the folder takes a new file again, so does the save over the table's own.
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
    SaveGridToFile(m_table, ',', m_path);
    EXPECT_EQ(ReadWholeFile(m_path), Edited);
}

TEST_F(OwnFileSave, LoadedOverItsFileIsWrittenInPlace)
{
    Open(1 << 30);
    ASSERT_FALSE(m_table.Rows().OnFile());
    struct stat before {};
    ASSERT_EQ(::stat(m_path.c_str(), &before), 0);
    {
        const io::TFileFaults noNewFiles({.RefuseTemporaryFiles = true});
        SaveGridToFile(m_table, ',', m_path);
    }
    struct stat after {};
    ASSERT_EQ(::stat(m_path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // the same file, written over
    EXPECT_EQ(ReadWholeFile(m_path), Edited);
}

} // namespace
} // namespace quillon::grid
