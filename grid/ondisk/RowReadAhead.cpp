/*
 * Worker threads claim consecutive batches under one mutex, read them with it released, and mark
 * them ready in a ring of slots from which the walk takes them by sequence number. The order
 * therefore holds whichever thread finishes first. Asking for a batch gives back the one before,
 * which frees its slot for another claim. Without threads, the walk claims and reads each batch
 * itself.
 */
#include "grid/ondisk/RowReadAhead.h"

#include <algorithm>
#include <utility>

#include "grid/ondisk/OnDiskBuffers.h"
#include "grid/ondisk/RowStore.h"

namespace quillon::grid {

unsigned TRowReadAhead::ThreadsToUse()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown: 0 or 1 core gives 1 thread, 4
    // give 3, 16 give 4.
    return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, 4U);
}

TRowReadAhead::TRowReadAhead(const TRowStore& rows, std::size_t first, unsigned threads, TBatchWork work,
                             std::uint64_t fileRowsEnd)
    : m_rows(rows), m_work(std::move(work)), m_fileRowsEnd(fileRowsEnd),
      m_slots(TOnDiskBuffers::InForce().SlotsPerThread * std::max(threads, 1U) + 1), m_nextRow(first)
{
    if (threads == 0) {
        m_reader.emplace(*rows.File());
        return;
    }
    try {
        for (unsigned t = 0; t < threads; ++t) {
            m_threads.emplace_back([this] {
                try {
                    TFileRowIndex::TReader reader(*m_rows.File());
                    Read(reader);
                } catch (...) { // no room for a reader: the walk hears of it
                    const std::lock_guard lock(m_mutex);
                    m_failure = std::current_exception();
                    m_changed.notify_all();
                }
            });
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, and destroying a joinable
        // thread ends the program, so those already started are joined here.
        Stop();
        throw;
    }
}

TRowReadAhead::~TRowReadAhead()
{
    Stop();
}

void TRowReadAhead::Stop()
{
    {
        // Set under the lock, so that a thread between testing its wait condition and falling
        // asleep cannot miss it.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

bool TRowReadAhead::Claim(TSlot*& slot)
{
    if (m_stop || m_nextRow >= m_rows.size())
        return false;
    const std::size_t sequence = m_claimed++;
    // With 3 threads and 2 slots for each there are 7 slots, so batch 9 goes into slot 2.
    slot = &m_slots[sequence % m_slots.size()];
    slot->Sequence = sequence;
    slot->Ready = false;
    slot->Error = nullptr;
    slot->Batch.Begin = m_nextRow;
    slot->Batch.End = m_rows.BatchEnd(m_nextRow);
    slot->Batch.FileRowsEnd = m_fileRowsEnd;
    m_nextRow = slot->Batch.End;
    return true;
}

void TRowReadAhead::Fill(TFileRowIndex::TReader& reader, TBatch& batch) const
{
    batch.FileRowCount = m_rows.ReadFileRows(reader, batch.Begin, batch.End, batch.FileRowsEnd, batch.FileRows);
    if (m_work)
        m_work(batch);
}

void TRowReadAhead::Read(TFileRowIndex::TReader& reader)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A slot is free once the walk is done with the batch it held.
        m_changed.wait(lock, [this] {
            return m_stop || m_nextRow >= m_rows.size() || m_claimed < m_released + m_slots.size();
        });
        TSlot* slot = nullptr;
        if (!Claim(slot))
            return;
        lock.unlock();
        try {
            Fill(reader, slot->Batch);
        } catch (...) {
            slot->Error = std::current_exception();
        }
        lock.lock();
        slot->Ready = true;
        if (slot->Error)
            m_nextRow = m_rows.size(); // nothing after a failed read is claimed
        m_changed.notify_all();
    }
}

const TRowReadAhead::TBatch* TRowReadAhead::Next()
{
    if (m_reader) {
        TSlot* slot = nullptr;
        if (!Claim(slot))
            return nullptr;
        Fill(*m_reader, slot->Batch);
        return &slot->Batch;
    }
    std::unique_lock lock(m_mutex);
    if (m_released < m_given) {
        m_released = m_given;
        m_changed.notify_all();
    }
    const std::size_t sequence = m_given;
    TSlot& slot = m_slots[sequence % m_slots.size()];
    // The slot may still hold an older batch, also marked ready, hence the check of its number.
    const auto ready = [&] { return slot.Ready && slot.Sequence == sequence; };
    // With no rows left to claim, a claimed count equal to this number means the batch will never
    // come; a higher one means it is still being read.
    m_changed.wait(lock, [&] {
        return ready() || m_failure || (m_nextRow >= m_rows.size() && m_claimed == sequence);
    });
    if (!ready() && m_failure)
        std::rethrow_exception(m_failure);
    if (!ready())
        return nullptr;
    ++m_given;
    if (slot.Error)
        std::rethrow_exception(slot.Error);
    return &slot.Batch;
}

} // namespace quillon::grid
