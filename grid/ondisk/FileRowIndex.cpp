#include "grid/ondisk/FileRowIndex.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "csv/RowReader.h"
#include "io/StreamErrors.h"
#include "csv/TableLimits.h"
#include "io/ViewStream.h"
#include "grid/base/GridMessages.h"
#include "grid/ondisk/OnDiskBuffers.h"

namespace quillon::grid {

TFileRowIndex::TFileRowIndex(const std::string& fileName, const csv::TCSVHandler& dialect, std::uint64_t origin,
                             TScanLater)
    : m_fileName(fileName), m_boundaries(dialect), m_origin(origin), m_scanned(origin),
      m_scanBlock(TOnDiskBuffers::InForce().ScanBlock)
{
    m_parser.TakeSettings(dialect);
    Open();
}

TFileRowIndex::TFileRowIndex(const std::string& fileName, const csv::TCSVHandler& dialect, std::uint64_t origin,
                             io::IProgress& progress)
    : TFileRowIndex(fileName, dialect, origin, TScanLater{})
{
    progress.Advance(m_scanned, FileBytes());
    while (!ScanMore())
        progress.Advance(m_scanned, FileBytes());
    progress.Advance(m_scanned, FileBytes());
}

TFileRowIndex::~TFileRowIndex()
{
    ::close(m_fd);
}

void TFileRowIndex::Open()
{
    m_fd = ::open(m_fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (m_fd >= 0)
            ::close(m_fd);
        throw io::EFOpenError(m_fileName);
    }
    m_identity = TFileIdentity::Of(status);
    m_scanned = std::min(m_origin, FileBytes());
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool TFileRowIndex::ScanMore(std::uint64_t blocks)
{
    const std::uint64_t size = FileBytes();
    if (!m_block && !m_complete)
        m_block.reset(new char[m_scanBlock]);
    for (; blocks > 0 && m_scanned < size; --blocks) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(m_scanBlock, size - m_scanned));
        ReadExactly(m_fd, m_block.get(), length, m_scanned);
        m_boundaries.Scan({m_block.get(), length}, m_scanned, m_starts);
        if (m_scanned == std::min(m_origin, size) && length < size - m_scanned)
            ReserveFor(size - m_scanned, length);
        m_scanned += length;
    }
    if (m_scanned == size && !m_complete) {
        m_starts.push_back(size);
        m_complete = true;
        m_block.reset();
    }
    return m_complete;
}

void TFileRowIndex::ReserveFor(std::uint64_t bytes, std::size_t scanned)
{
    // Rows as long as the first block's, and a twentieth more: the index grows once at most,
    // not by doublings that each hold the old and the new room.
    const double perByte = static_cast<double>(m_starts.size()) / static_cast<double>(scanned);
    m_starts.reserve(static_cast<std::size_t>(static_cast<double>(bytes) * perByte * 1.05) + 1024);
}

void TFileRowIndex::ReadExactly(int fd, char* out, std::size_t size, std::uint64_t offset) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            throw io::EReadError();
        if (read == 0) // shorter than it was: another program cut it
            FailChanged(TFileIdentity::OfDescriptor(m_fd));
        done += static_cast<std::size_t>(read);
    }
}

std::uint64_t TFileRowIndex::FirstRowPast(std::uint64_t size) const
{
    // Row r ends where row r + 1 begins.
    std::uint64_t low = 0;
    std::uint64_t high = RowCount();
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (m_starts[middle + 1] > size)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void TFileRowIndex::FailCut(std::uint64_t firstLost) const
{
    throw EFileCutShort(GridMessages::FileCutShort(m_fileName, firstLost), firstLost);
}

void TFileRowIndex::FailChanged(const std::optional<TFileIdentity>& now) const
{
    // The open file is the one indexed, whatever its name leads to: only its size tells a cut.
    if (now && now->Size < m_identity.Size)
        FailCut(FirstRowPast(static_cast<std::uint64_t>(now->Size)));
    throw EGridError(GridMessages::FileChangedWhileRead(m_fileName));
}

void TFileRowIndex::CheckUnchanged() const
{
    // Its bytes only: a save of ours under its name takes the name away, which moves its time of change.
    const auto now = TFileIdentity::OfDescriptor(m_fd);
    if (TFileIdentity::SameBytes(now, m_identity) || (m_cut && TFileIdentity::SameBytes(now, m_cut->Identity)))
        return;
    FailChanged(now);
}

void TFileRowIndex::CheckNameUnchanged() const
{
    CheckUnchanged();
    const auto named = TFileIdentity::OfPath(m_fileName);
    const TFileIdentity expected = m_nameLeadsTo.value_or(m_identity);
    if (TFileIdentity::SameBytes(named, expected) || (m_cut && !m_nameLeadsTo && TFileIdentity::SameBytes(named, m_cut->Identity)))
        return;
    if (named && (named->Device != expected.Device || named->Inode != expected.Inode))
        throw EGridError(GridMessages::FileReplaced(m_fileName));
    throw EGridError(GridMessages::FileChangedWhileRead(m_fileName));
}

void TFileRowIndex::TakeCut() const
{
    const auto now = TFileIdentity::OfDescriptor(m_fd);
    if (TFileIdentity::SameBytes(now, m_identity) || (m_cut && TFileIdentity::SameBytes(now, m_cut->Identity)))
        return;
    if (!now || now->Size >= m_identity.Size)
        FailChanged(now);
    m_cut = TCut{*now, FirstRowPast(static_cast<std::uint64_t>(now->Size))};
}

void TFileRowIndex::NameTakenBySave() const
{
    m_nameLeadsTo = TFileIdentity::OfPath(m_fileName);
}

TFileRowIndex::TReader::TReader(const TFileRowIndex& index)
    : m_rows(m_parser, csv::TTableLimits::InForce().Columns, csv::TCSVParser::TRowRoom::Reused), m_fd(index.m_fd)
{
    m_parser.TakeSettings(index.m_parser);
    // Through the descriptor, not the name: the very file indexed, whatever the name leads to.
    const int own = ::open(("/proc/self/fd/" + std::to_string(index.m_fd)).c_str(), O_RDONLY | O_CLOEXEC);
    const auto identity = TFileIdentity::OfDescriptor(own);
    if (own >= 0 && identity && TFileIdentity::SameBytes(identity, TFileIdentity::OfDescriptor(index.m_fd))) {
        m_fd = own;
        m_ownFd = true;
    } else if (own >= 0) {
        ::close(own);
    }
}

TFileRowIndex::TReader::~TReader()
{
    if (m_ownFd)
        ::close(m_fd);
}

void TFileRowIndex::ReadRows(std::uint64_t first, std::uint64_t count, const TTakeRow& take) const
{
    if (m_readerBusy) { // `take` reads rows too: the read under way keeps the reader
        TReader reader(*this);
        ReadRows(reader, first, count, take);
        return;
    }
    if (!m_reader)
        m_reader = std::make_unique<TReader>(*this);
    // Free again however the read ends.
    struct TBusy {
        bool& Flag;
        ~TBusy() { Flag = false; }
    };
    m_readerBusy = true;
    const TBusy busy{m_readerBusy};
    ReadRows(*m_reader, first, count, take);
}

void TFileRowIndex::ReadRows(TReader& reader, std::uint64_t first, std::uint64_t count, const TTakeRow& take) const
{
    if (count == 0)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    if (now >= m_nextCheck.load(std::memory_order_relaxed)) {
        CheckUnchanged();
        m_nextCheck.store(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(CheckEvery).count(),
                          std::memory_order_relaxed);
    }
    if (m_cut && first + count > m_cut->FirstLost)
        FailCut(m_cut->FirstLost);
    const std::uint64_t begin = m_starts[first];
    std::string& bytes = reader.m_bytes;
    bytes.resize(static_cast<std::size_t>(m_starts[first + count] - begin));
    ReadExactly(reader.m_fd, bytes.data(), bytes.size(), begin);
    // A row that begins with a line break is that line break alone: no cells at the text's
    // start, one empty cell after another row. Split on its own, the parser would take it for
    // the break before a first row: the parser starts past such rows.
    std::uint64_t row = first;
    csv::TCSVRow emptyLine;
    std::uint64_t rowStart = begin;
    while (row < first + count && (bytes[rowStart - begin] == '\r' || bytes[rowStart - begin] == '\n')) {
        emptyLine.Truncate(0);
        if (row > 0)
            emptyLine.AppendNewCell({});
        take(row, emptyLine);
        ++row;
        rowStart = m_starts[row];
    }
    if (row == first + count)
        return;
    io::TViewStream stream(std::string_view(bytes).substr(static_cast<std::size_t>(rowStart - begin)));
    reader.m_parser.OpenInput(stream);
    reader.m_rows.Restart(csv::TTableLimits::InForce().Columns);
    for (; row < first + count; ++row) {
        const csv::TCSVRow* cells = reader.m_rows.Next();
        if (cells == nullptr) // the bytes are the ones indexed: only a change makes fewer rows
            throw EGridError(GridMessages::FileChangedWhileRead(m_fileName));
        take(row, *cells);
    }
}

} // namespace quillon::grid
