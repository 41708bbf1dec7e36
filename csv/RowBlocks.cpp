#include "csv/RowBlocks.h"

#include "csv/HugePages.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace quillon::csv::RowBlocks {

namespace {

// A chunk is aligned to its size, so that a block finds its chunk's header by masking its
// address: one huge page.
constexpr std::size_t ChunkSize = HugePages::PageSize;
constexpr std::size_t BlockAlignment = alignof(std::uint32_t);

struct TChunkHeader {
    // Blocks cut from the chunk and not released, plus one while blocks are still cut from it.
    std::atomic<std::uint32_t> Users;
};
constexpr std::size_t HeaderSize = 16;
static_assert(sizeof(TChunkHeader) <= HeaderSize);

TChunkHeader* HeaderOf(char* chunk)
{
    return reinterpret_cast<TChunkHeader*>(chunk);
}

// Chunks given back are kept for the rows to come, up to SpareLimit of them (128 MiB): rows
// built after others were freed then write to pages the system need not find and clear
// again, which is much of what a load costs. They are marked free (MADV_FREE), so that the
// system may take their pages when memory runs short; until it does, they count as the
// program's, which is why there are not more of them.
constexpr std::size_t SpareLimit = 64;

class TSpareChunks {
public:
    char* Take() noexcept
    {
        const std::lock_guard lock(m_mutex);
        return m_count == 0 ? nullptr : m_chunks[--m_count];
    }
    // Takes every chunk kept, for giving them back.
    std::size_t TakeAll(std::array<char*, SpareLimit>& chunks) noexcept
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t count = m_count;
        std::copy_n(m_chunks.begin(), count, chunks.begin());
        m_count = 0;
        return count;
    }
    // False when the chunk is not kept: the list is full, or the system cannot mark it free.
    bool Keep(char* chunk) noexcept
    {
        const std::lock_guard lock(m_mutex);
        if (m_count == m_chunks.size() || ::madvise(chunk, ChunkSize, MADV_FREE) != 0)
            return false;
        m_chunks[m_count++] = chunk;
        return true;
    }

private:
    std::mutex m_mutex;
    std::array<char*, SpareLimit> m_chunks {};
    std::size_t m_count = 0;
};

TSpareChunks spareChunks;

char* NewChunk()
{
    char* chunk = spareChunks.Take();
    if (chunk == nullptr)
        chunk = HugePages::Map(ChunkSize);
    new (chunk) TChunkHeader{1};
    return chunk;
}

void DropUser(char* chunk) noexcept
{
    if (HeaderOf(chunk)->Users.fetch_sub(1, std::memory_order_acq_rel) == 1 && !spareChunks.Keep(chunk))
        HugePages::Unmap(chunk, ChunkSize);
}

// The chunk blocks are cut from, one per thread; its own use ends when it is full.
class TCursor {
public:
    ~TCursor()
    {
        if (m_chunk != nullptr)
            DropUser(m_chunk);
    }

    char* Cut(std::size_t size)
    {
        if (m_chunk == nullptr || ChunkSize - m_used < size) {
            char* chunk = NewChunk();
            if (m_chunk != nullptr)
                DropUser(m_chunk);
            m_chunk = chunk;
            m_used = HeaderSize;
        }
        char* block = m_chunk + m_used;
        m_used += size;
        HeaderOf(m_chunk)->Users.fetch_add(1, std::memory_order_relaxed);
        return block;
    }

private:
    char* m_chunk = nullptr;
    std::size_t m_used = 0;
};

thread_local TCursor cursor;

} // namespace

char* Allocate(std::size_t size)
{
    // Without chunks of our own, every block comes from malloc.
    if (!HugePages::OwnMappings || size == 0 || size > MaxBlockSize)
        return nullptr;
    return cursor.Cut((size + BlockAlignment - 1) & ~(BlockAlignment - 1));
}

void Release(char* block) noexcept
{
    DropUser(reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(block) & ~(ChunkSize - 1)));
}

void ReleaseSpareChunks() noexcept
{
    std::array<char*, SpareLimit> chunks;
    const std::size_t count = spareChunks.TakeAll(chunks);
    for (std::size_t index = 0; index < count; ++index)
        HugePages::Unmap(chunks[index], ChunkSize);
}

} // namespace quillon::csv::RowBlocks
