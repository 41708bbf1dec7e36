#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/ondisk/FileRowIndex.h"

namespace quillon::grid {

class TRowStore;

// Reads the file rows of a table left in its file ahead of a walk through them, on threads of
// its own: while the walk looks at one batch of rows, the next ones are read and split, and
// rows out of the file's order (a sorted table) are read by several threads at once. The
// batches come in the table's order. The table must not change while it lives.
class TRowReadAhead {
public:
    // One batch: table rows Begin .. End - 1, and of them the rows of the file, in order, as
    // the table shows them (the rows held in memory are the table's own): the first
    // FileRowCount of FileRows, whose room the next batches in the slot use again.
    // Bytes holds what the work on the batch made of it.
    static constexpr std::uint64_t AllFileRows = ~std::uint64_t(0);
    // FileRowsEnd: the rows of the file from this one on are left out of the batch.
    struct TBatch {
        std::size_t Begin = 0;
        std::size_t End = 0;
        std::uint64_t FileRowsEnd = AllFileRows;
        csv::TRowList FileRows;
        std::size_t FileRowCount = 0;
        std::string Bytes;
    };
    // What is done with a batch on the thread that read it, once it is read (for example, its
    // rows formatted for a save). It may not change the table.
    using TBatchWork = std::function<void(TBatch& batch)>;

    // Reads from table row `first` on with `threads` threads, each of which does `work` (if
    // any) on the batches it read; with no threads, each batch is read and worked on when it
    // is asked for. The rows of the file from `fileRowsEnd` on are left out.
    TRowReadAhead(const TRowStore& rows, std::size_t first, unsigned threads, TBatchWork work = {},
                  std::uint64_t fileRowsEnd = AllFileRows);
    // Stops the threads, whatever they were reading.
    ~TRowReadAhead();
    TRowReadAhead(const TRowReadAhead&) = delete;
    TRowReadAhead& operator=(const TRowReadAhead&) = delete;

    // The next batch, once it is read; null after the last. A read that failed throws here,
    // in its turn. The batch before is given back.
    const TBatch* Next();

    // The threads a walk through a large table takes: the machine's cores but one for the
    // walk itself, at most four.
    [[nodiscard]] static unsigned ThreadsToUse();

private:
    struct TSlot {
        TBatch Batch;
        std::size_t Sequence = 0;
        bool Ready = false;
        std::exception_ptr Error;
    };

    void Stop();
    // What each thread does: claims the next batch and reads it, until none is left.
    void Read(TFileRowIndex::TReader& reader);
    // Claims the next batch for `slot`; false when none is left or the walk is over. The
    // lock is held.
    bool Claim(TSlot*& slot);

    // Reads the batch and does the work on it.
    void Fill(TFileRowIndex::TReader& reader, TBatch& batch) const;

    const TRowStore& m_rows;
    TBatchWork m_work;
    std::uint64_t m_fileRowsEnd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Batches claimed by a thread, at most m_slots.size() ahead of those given out: for each
    // thread SlotsPerThread (TOnDiskBuffers) read ahead, and the one the walk looks at.
    std::vector<TSlot> m_slots;
    std::size_t m_claimed = 0;
    std::size_t m_given = 0;    // batches given to the walk
    std::size_t m_released = 0; // and of them those it is done with: all but the last
    std::size_t m_nextRow;      // where the next batch claimed begins
    bool m_stop = false;
    std::exception_ptr m_failure; // of a thread that could not start reading
    std::vector<std::thread> m_threads;
    // Without threads, the walk's own reader reads each batch when it is asked for.
    std::optional<TFileRowIndex::TReader> m_reader;
};

} // namespace quillon::grid
