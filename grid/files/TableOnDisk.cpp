/*
 * Holds one process-wide size that decides which files stay on disk, and fills a table from such a
 * file while its rows are still being found. AdoptFileOnDisk indexes a first block, hands the
 * index to the table, then goes on extending it and refreshing the table from time to time. A
 * failure after the handover restores the previous content; one before it finds the table
 * untouched.
 */
#include "grid/files/TableOnDisk.h"

#include <chrono>
#include <memory>

#include <unistd.h>

#include "csv/CSVParser.h"
#include "csv/TableLimits.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/base/GridMessages.h"

namespace quillon::grid {

namespace {

constexpr std::chrono::milliseconds ShowFoundRowsEvery{250};

std::uint64_t QuarterOfMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a figure it cannot tell, which the casts below would turn into a huge
    // size; 1 GiB is used then. With 4,194,304 pages of 4096 bytes (16 GiB) the result is 4 GiB.
    if (pages <= 0 || pageSize <= 0)
        return std::uint64_t(1) << 30;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4;
}

std::uint64_t& LeaveFrom()
{
    static std::uint64_t from = QuarterOfMemory();
    return from;
}

} // namespace

TLeaveOnDisk::TLeaveOnDisk(std::uint64_t fromBytes) : m_previous(LeaveFrom())
{
    LeaveFrom() = fromBytes;
}

TLeaveOnDisk::~TLeaveOnDisk()
{
    // Undoes any SetFrom made during the object's life as well. Nested objects must end in reverse
    // order, or an outer value is lost.
    LeaveFrom() = m_previous;
}

std::uint64_t TLeaveOnDisk::From()
{
    return LeaveFrom();
}

void TLeaveOnDisk::SetFrom(std::uint64_t fromBytes)
{
    LeaveFrom() = fromBytes;
}

bool OpensOnDisk(std::uint64_t bytes, const text::TTextFormat& format)
{
    return bytes >= TLeaveOnDisk::From() && format.Encoding.IsUtf8();
}

void AdoptFileOnDisk(TGridTable& table, const std::string& fileName, char delimiter, const text::TTextFormat& format,
                     io::IProgress& progress)
{
    csv::TCSVParser dialect;
    dialect.SetSeparatorChar(delimiter);
    dialect.SetKeepCellLineBreaks(format.CellLineBreaksAsRead);
    const auto limits = csv::TTableLimits::InForce();
    const auto index = std::make_shared<TFileRowIndex>(fileName, dialect, format.Encoding.Mark().size(),
                                                       TFileRowIndex::TScanLater{});
    // Indexes a block more, and refuses a file past the table's limits where it shows.
    const auto scanMore = [&] {
        // Reported before the block is read, so a cancel thrown here costs no further scanning.
        progress.Advance(index->ScannedBytes(), index->FileBytes());
        bool complete = false;
        try {
            complete = index->ScanMore();
        } catch (const csv::ETableLimitPassed& error) {
            throw EGridError(GridMessages::TooManyColumns(fileName, error.Limit()));
        }
        // Tested after each block, so a file past the limit is refused without indexing the rest.
        if (index->RowCount() > limits.Rows)
            throw EGridError(GridMessages::TooManyRows(fileName, index->RowCount(), limits.Rows));
        if (index->Widest() > limits.Columns)
            throw EGridError(GridMessages::TooManyColumns(fileName, limits.Columns));
        return complete;
    };
    // Stays outside the try below: the table has not been changed yet, so there is nothing to put
    // back.
    bool complete = scanMore();
    // The first rows show at once; the rest join them as they are found, a few times a second.
    TTableContent previous = table.ShowRowsOnDisk(index, format);
    try {
        auto shown = std::chrono::steady_clock::now();
        while (!complete) {
            complete = scanMore();
            if (std::chrono::steady_clock::now() - shown >= ShowFoundRowsEvery) {
                table.ShowFoundRows();
                shown = std::chrono::steady_clock::now();
            }
        }
        progress.Advance(index->FileBytes(), index->FileBytes());
        // Shows the rows found since the last timed refresh.
        table.ShowFoundRows();
    } catch (...) {
        table.PutBack(std::move(previous));
        throw;
    }
    previous = {}; // freed before the memory goes back to the system
    // Comes after the try because `previous` is empty by now and could no longer be restored.
    table.KeepFoundRows();
}

} // namespace quillon::grid
