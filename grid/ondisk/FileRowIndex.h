#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "csv/CSVParser.h"
#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "csv/RowBoundaries.h"
#include "csv/RowReader.h"
#include "grid/ondisk/FileIdentity.h"

namespace quillon::grid {

// The rows of a file left on disk: where each one begins, found in one pass over the file (at
// once, or a block at a time), and any span of them read again and split when it is needed,
// cell for cell as a load of the whole file splits them. The index takes 4 bytes a row. For
// text the load reads as it lies (UTF-8 or ASCII, a byte-order mark skipped by `origin`).
// The file is read with pread, never mapped, so that a file cut short by another program is a
// failed read and not a signal; a file that is no longer the one indexed (its size, its time
// of change differ) fails every read: with EFileCutShort when it is shorter than it was, else
// with FileChangedWhileRead's message.
class TFileRowIndex {
public:
    // Indexes the file from `origin` with the dialect's delimiter, quote and trimming, and reads
    // its rows with the whole dialect. The bytes read are reported to `progress`, whose cancel
    // stops the pass. Fails with "Unable to open file "name"" or "Stream read error".
    TFileRowIndex(const std::string& fileName, const csv::TCSVHandler& dialect, std::uint64_t origin,
                  io::IProgress& progress = io::NoProgress());
    // The same, but nothing is read yet: ScanMore indexes the file a piece at a time, and the
    // rows found so far can be read meanwhile, so that the first screen does not wait for the
    // whole file.
    struct TScanLater {};
    TFileRowIndex(const std::string& fileName, const csv::TCSVHandler& dialect, std::uint64_t origin, TScanLater);
    ~TFileRowIndex();
    TFileRowIndex(const TFileRowIndex&) = delete;
    TFileRowIndex& operator=(const TFileRowIndex&) = delete;

    // Indexes up to `blocks` more blocks (of 4 MiB, TOnDiskBuffers); true once the whole file is indexed.
    bool ScanMore(std::uint64_t blocks = 1);
    [[nodiscard]] bool Complete() const { return m_complete; }
    // The bytes indexed so far, of FileBytes().
    [[nodiscard]] std::uint64_t ScannedBytes() const { return m_scanned; }
    [[nodiscard]] std::uint64_t FileBytes() const { return static_cast<std::uint64_t>(m_identity.Size); }

    [[nodiscard]] const std::string& FileName() const { return m_fileName; }
    // The file as it was when opened.
    [[nodiscard]] const TFileIdentity& Identity() const { return m_identity; }
    // The rows indexed, each from its start to its end; before Complete(), the row being read
    // is not one of them yet.
    [[nodiscard]] std::uint64_t RowCount() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    // The most cells a row indexed so far has.
    [[nodiscard]] std::uint64_t Widest() const { return m_boundaries.Widest(); }
    // Where row `row` begins in the file; RowCount() gives the file's end (before Complete(),
    // the start of the row being read).
    [[nodiscard]] std::uint64_t RowStart(std::uint64_t row) const { return m_starts[row]; }
    // The rows the index has room for: the file's rows as its first block suggests.
    [[nodiscard]] std::size_t ReservedRows() const { return m_starts.capacity(); }
    // Bytes the index takes.
    [[nodiscard]] std::size_t MemoryBytes() const { return m_starts.MemoryBytes(); }

    // What a read of rows works with: a parser of the index's dialect and room for the bytes.
    // Threads that read at once take one each; so does a read that goes on while `take`
    // may read other rows.
    class TReader {
    public:
        explicit TReader(const TFileRowIndex& index);
        ~TReader();
        TReader(const TReader&) = delete;
        TReader& operator=(const TReader&) = delete;

    private:
        friend class TFileRowIndex;
        csv::TCSVParser m_parser;
        // The rows are given one at a time: they share one room, so that reading rows again
        // and again takes no memory of the chunks a loaded table's rows are cut from.
        csv::TRowReader m_rows;
        std::string m_bytes;
        // The file opened again for this reader, so that threads reading single rows at once
        // do not all count their reads on one open file; the index's own where that fails.
        int m_fd;
        bool m_ownFd = false;
    };

    // Reads rows first .. first + count - 1 (within RowCount) in one read and gives each, in
    // order, to `take` with its number; a row is valid during its call only. A row wider than
    // the table's limit fails with ETableLimitPassed, as in a load. With a reader of its own,
    // a thread may read while others do.
    using TTakeRow = std::function<void(std::uint64_t row, const csv::TCSVRow& cells)>;
    void ReadRows(TReader& reader, std::uint64_t first, std::uint64_t count, const TTakeRow& take) const;
    // The same with the index's own reader, or a new one where `take` reads rows itself.
    void ReadRows(std::uint64_t first, std::uint64_t count, const TTakeRow& take) const;

    // Fails when the file is no longer the one indexed: with EFileCutShort (FileCutShort's
    // message, from the first row that passes its new end) when it is shorter than it was, else
    // with FileChangedWhileRead's message. ReadRows checks at most every CheckEvery, and a
    // file cut short fails any read past its end at once. A file saved under its name by another program
    // leaves the rows readable from the one indexed, which stays open.
    void CheckUnchanged() const;
    // Fails the same way, or with FileReplaced's message, when the file's name no longer leads
    // to the file indexed, or to the one the table last saved there: a save over it would lose
    // what another program saved.
    void CheckNameUnchanged() const;
    // Takes the file as another program cut it short: the rows before its new end read on, and
    // a read of any after it fails with EFileCutShort. Nothing for a file that is as indexed;
    // a file changed otherwise fails as CheckUnchanged does. Not while rows are being read.
    void TakeCut() const;
    // The rows that can be read: all of them, or those before a cut taken.
    [[nodiscard]] std::uint64_t ReadableRows() const { return m_cut ? m_cut->FirstLost : RowCount(); }
    // The table saved itself under the file's name: the rows are read on from the file as it
    // was, and the new file under the name is no change.
    void NameTakenBySave() const;

private:
    // Opens the file and notes what it is.
    void Open();
    // Makes room in the index for the rows of the file's `bytes` from its first `scanned`.
    void ReserveFor(std::uint64_t bytes, std::size_t scanned);
    void ReadExactly(int fd, char* out, std::size_t size, std::uint64_t offset) const;
    // The first row that does not end within the file's first `size` bytes.
    [[nodiscard]] std::uint64_t FirstRowPast(std::uint64_t size) const;
    // Throws what tells how the file became `now` (none when it cannot be asked).
    [[noreturn]] void FailChanged(const std::optional<TFileIdentity>& now) const;
    [[noreturn]] void FailCut(std::uint64_t firstLost) const;

    std::string m_fileName;
    int m_fd = -1;
    TFileIdentity m_identity;
    // The dialect the rows are split with, its settings copied.
    csv::TCSVParser m_parser;
    // The reader of ReadRows without one, and whether a read through it is under way.
    mutable std::unique_ptr<TReader> m_reader;
    mutable bool m_readerBusy = false;
    csv::TRowBoundaries m_boundaries;
    std::uint64_t m_origin;
    std::uint64_t m_scanned;
    // The pass reads blocks of this size: few calls, and the progress moves often.
    std::size_t m_scanBlock;
    std::unique_ptr<char[]> m_block; // while the pass goes on
    bool m_complete = false;
    // What the file's name leads to: the file indexed, or the table's last save.
    mutable std::optional<TFileIdentity> m_nameLeadsTo;
    // The file as another program cut it, once taken so, and the first row it lost.
    struct TCut {
        TFileIdentity Identity;
        std::uint64_t FirstLost = 0;
    };
    mutable std::optional<TCut> m_cut;
    // A check costs a system call, as much as the read of a row.
    static constexpr std::chrono::milliseconds CheckEvery{50};
    // In the steady clock's ticks; threads that read at once share it.
    mutable std::atomic<std::chrono::steady_clock::rep> m_nextCheck{0};
    // Every row's start, then (once complete) the file's end.
    csv::TRowStarts m_starts;
};

} // namespace quillon::grid
