#include "csv/RowBlocks.h"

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
// address. 2 MiB matches a huge page.
constexpr std::size_t ChunkSize = std::size_t(2) << 20;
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

char* MapChunk()
{
    // Over-map by one chunk and cut the unaligned ends off.
    void* mapped = ::mmap(nullptr, 2 * ChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + ChunkSize - 1) & ~(ChunkSize - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + 2 * ChunkSize - (aligned + ChunkSize); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + ChunkSize), tail);
    char* chunk = reinterpret_cast<char*>(aligned);
    // One huge page where the system gives them on request: a walk through the rows of a
    // sorted table then misses the address cache far less.
    ::madvise(chunk, ChunkSize, MADV_HUGEPAGE);
    return chunk;
}

char* NewChunk()
{
    char* chunk = spareChunks.Take();
    if (chunk == nullptr)
        chunk = MapChunk();
    new (chunk) TChunkHeader{1};
    return chunk;
}

void DropUser(char* chunk) noexcept
{
    if (HeaderOf(chunk)->Users.fetch_sub(1, std::memory_order_acq_rel) == 1 && !spareChunks.Keep(chunk))
        ::munmap(chunk, ChunkSize);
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

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_ADDRESS_SANITIZER 1
#endif
#endif

char* Allocate(std::size_t size)
{
#if defined(QUILLON_ADDRESS_SANITIZER)
    // Under AddressSanitizer every block comes from malloc, whose bounds it checks; it does
    // not see inside chunks of its own mapping.
    (void)size;
    return nullptr;
#else
    if (size == 0 || size > MaxBlockSize)
        return nullptr;
    return cursor.Cut((size + BlockAlignment - 1) & ~(BlockAlignment - 1));
#endif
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
        ::munmap(chunks[index], ChunkSize);
}

void AdviseHugePages(void* begin, std::size_t size) noexcept
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + ChunkSize - 1) & ~(ChunkSize - 1);
    const std::uintptr_t end = (start + size) & ~(ChunkSize - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace quillon::csv::RowBlocks
