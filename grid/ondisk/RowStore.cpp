// A table's rows: held in memory, or for a table left in its file their places (a file row
// or a held row), taken out, put back, shifted and reordered without reading the file.
#include "grid/ondisk/RowStore.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>

#include "csv/HugePages.h"
#include "csv/ListRoom.h"
#include "grid/ondisk/ListMoves.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/ondisk/OnDiskBuffers.h"

namespace quillon::grid {

TRowStore::TRowStore() = default;

TRowStore::TRowStore(csv::TRowList rows) : m_held(std::move(rows)) {}

TRowStore::TRowStore(std::shared_ptr<TFileRowIndex> file, int colCount) : m_file(std::move(file))
{
    m_places.resize(m_file->RowCount());
    std::iota(m_places.begin(), m_places.end(), std::uint32_t(0));
    m_columns.resize(static_cast<std::size_t>(colCount));
    std::iota(m_columns.begin(), m_columns.end(), 0);
    m_overlays.resize(m_columns.size());
}

TRowStore::~TRowStore() = default;
TRowStore::TRowStore(TRowStore&& other) noexcept = default;
TRowStore& TRowStore::operator=(TRowStore&& other) noexcept = default;

void TRowStore::TakeFoundRows()
{
    const auto found = static_cast<std::size_t>(m_file->RowCount());
    // Once for the rows the index expects, so that the places are not copied at every call.
    csv::MakeRoom(m_places, found - std::min(found, m_places.size()), m_file->ReservedRows());
    for (std::size_t row = m_places.size(); row < found; ++row)
        m_places.push_back(static_cast<std::uint32_t>(row));
}

csv::TCSVRow& TRowStore::Edit(std::size_t row)
{
    if (!m_file)
        return m_held[row];
    std::uint32_t& place = m_places[row];
    if ((place & HeldFlag) == 0) {
        csv::TCSVRow copy = FileRow(row);
        csv::MakeRoom(m_heldFrom, 1);
        m_held.push_back(std::move(copy));
        m_heldFrom.push_back(place);
        place = HeldFlag | static_cast<std::uint32_t>(m_held.size() - 1);
    }
    return m_held[static_cast<std::size_t>(place & ~HeldFlag)];
}

TRowSpan TRowStore::Take(std::size_t first, std::size_t count)
{
    TRowSpan span;
    if (m_file) {
        const auto begin = m_places.begin() + static_cast<std::ptrdiff_t>(first);
        span.Places.assign(begin, begin + static_cast<std::ptrdiff_t>(count));
        m_places.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
        return span;
    }
    const auto begin = m_held.begin() + static_cast<std::ptrdiff_t>(first);
    span.Rows.assign(std::make_move_iterator(begin), std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(count)));
    m_held.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    return span;
}

void TRowStore::ReserveFor(const TRowSpan& span)
{
    csv::MakeRoom(m_held, span.Rows.size());
    if (m_file) {
        csv::MakeRoom(m_heldFrom, span.Rows.size());
        csv::MakeRoom(m_places, span.size());
    }
}

void TRowStore::Put(std::size_t index, TRowSpan&& span)
{
    ReserveFor(span);
    if (!m_file) {
        m_held.insert(m_held.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(span.Rows.begin()),
                      std::make_move_iterator(span.Rows.end()));
        return;
    }
    if (span.Places.empty()) {
        // New rows: held in memory from the start.
        span.Places.reserve(span.Rows.size());
        for (csv::TCSVRow& row : span.Rows) {
            m_held.push_back(std::move(row));
            m_heldFrom.push_back(NotFromFile);
            span.Places.push_back(HeldFlag | static_cast<std::uint32_t>(m_held.size() - 1));
        }
    }
    m_places.insert(m_places.begin() + static_cast<std::ptrdiff_t>(index), span.Places.begin(), span.Places.end());
}

void TRowStore::Shift(std::size_t first, std::size_t count, std::size_t to)
{
    if (m_file)
        Rotate(m_places, first, count, to);
    else
        Rotate(m_held, first, count, to);
}

void TRowStore::Reorder(std::size_t first, const std::vector<int>& order, TReorder how)
{
    if (m_file) {
        // Gathered into a new list by a few threads, each asking for places some way ahead:
        // following the permutation's cycles in place waits on memory at every step, some
        // 20 s for a hundred million rows.
        // Written in order, so small pages do: asking for huge ones makes the kernel compact
        // memory at every fault while the page cache is full, some 0.8 s for 400 MB.
        std::vector<std::uint32_t> reordered(m_places.size());
        std::copy(m_places.begin(), m_places.begin() + static_cast<std::ptrdiff_t>(first), reordered.begin());
        std::copy(m_places.begin() + static_cast<std::ptrdiff_t>(first + order.size()), m_places.end(),
                  reordered.begin() + static_cast<std::ptrdiff_t>(first + order.size()));
        const auto gather = [&](std::size_t begin, std::size_t end) {
            constexpr std::size_t Ahead = 32;
            for (std::size_t i = begin; i < end; ++i) {
                const std::size_t other = first + static_cast<std::size_t>(order[i]);
                if (how == TReorder::Gather) {
                    if (i + Ahead < end)
                        __builtin_prefetch(&m_places[first + static_cast<std::size_t>(order[i + Ahead])]);
                    reordered[first + i] = m_places[other];
                } else {
                    if (i + Ahead < end)
                        __builtin_prefetch(&reordered[first + static_cast<std::size_t>(order[i + Ahead])], 1);
                    reordered[other] = m_places[first + i];
                }
            }
        };
        constexpr std::size_t RowsForAThread = std::size_t{1} << 20;
        const std::size_t threads = std::min<std::size_t>(TRowReadAhead::ThreadsToUse(), order.size() / RowsForAThread + 1);
        const std::size_t share = order.size() / threads;
        const auto endOf = [&](std::size_t t) { return t + 1 == threads ? order.size() : (t + 1) * share; };
        std::vector<std::thread> helpers;
        helpers.reserve(threads);
        std::size_t started = 1;
        try {
            for (; started < threads; ++started)
                helpers.emplace_back(gather, started * share, endOf(started));
        } catch (const std::system_error&) {
            // No thread to be had: this one gathers the rest.
            gather(started * share, order.size());
        }
        gather(0, endOf(0));
        for (std::thread& helper : helpers)
            helper.join();
        m_places = std::move(reordered);
        return;
    }
    csv::TRowList reordered;
    reordered.reserve(order.size());
    // The rows are gathered from all over the list: asking for those some places ahead keeps
    // memory busy instead of waiting on it.
    constexpr std::size_t Ahead = 16;
    if (how == TReorder::Gather) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + Ahead < order.size())
                __builtin_prefetch(&m_held[first + static_cast<std::size_t>(order[i + Ahead])]);
            reordered.push_back(std::move(m_held[first + static_cast<std::size_t>(order[i])]));
        }
    } else {
        reordered.resize(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + Ahead < order.size())
                __builtin_prefetch(&reordered[static_cast<std::size_t>(order[i + Ahead])], 1);
            reordered[static_cast<std::size_t>(order[i])] = std::move(m_held[first + i]);
        }
    }
    std::move(reordered.begin(), reordered.end(), m_held.begin() + static_cast<std::ptrdiff_t>(first));
}

std::size_t TRowStore::MemoryBytes() const
{
    std::size_t bytes = csv::RowsMemoryBytes(m_held);
    if (!m_file)
        return bytes;
    bytes += m_places.capacity() * sizeof(std::uint32_t) + m_columns.capacity() * sizeof(int) + m_file->MemoryBytes();
    for (const TColumnOverlay& overlay : m_overlays)
        bytes += sizeof(TColumnOverlay) + overlay.HeapBytes();
    for (const TPage& page : m_pages)
        bytes += csv::RowsMemoryBytes(page.Rows);
    return bytes;
}

} // namespace quillon::grid
