// The large blocks ask the system for huge pages and go back to it when freed: what the
// kernel records of each mapping (/proc/self/smaps: "hg" among its VmFlags for MADV_HUGEPAGE)
// and whether an address is still mapped (mincore) tell.

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "csv/HugePageAllocator.h"
#include "csv/RowBlocks.h"

namespace quillon::csv {
namespace {

constexpr std::size_t HugePage = HugePages::PageSize;

std::uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Whether the page holding `pointer` belongs to a mapping of this process.
bool IsMapped(const void* pointer)
{
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void* page = reinterpret_cast<void*>(Address(pointer) & ~(pageSize - 1));
    if (::mincore(page, 1, &resident) == 0)
        return true;
    EXPECT_EQ(errno, ENOMEM);
    return false;
}

// Whether the mapping that holds `pointer` was asked for huge pages.
bool AskedForHugePages(const void* pointer)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long begin = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &begin, &end) == 2) {
            inside = Address(pointer) >= begin && Address(pointer) < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) {
            std::istringstream flags(line.substr(8));
            std::string flag;
            while (flags >> flag)
                if (flag == "hg")
                    return true;
            return false;
        }
    }
    ADD_FAILURE() << "no mapping holds " << pointer;
    return false;
}

TEST(HugePages, AMappedBlockIsAlignedAskedForHugePagesAndGoesBackWhenUnmapped)
{
    char* block = HugePages::Map(2 * HugePage);
    EXPECT_EQ(Address(block) % HugePage, 0u);
    EXPECT_TRUE(AskedForHugePages(block));
    EXPECT_TRUE(AskedForHugePages(block + 2 * HugePage - 1));
    block[0] = 'a';
    block[2 * HugePage - 1] = 'z';

    HugePages::Unmap(block, 2 * HugePage);

    EXPECT_FALSE(IsMapped(block));
    EXPECT_FALSE(IsMapped(block + 2 * HugePage - 1));
}

TEST(HugePages, AdviceCoversTheWholeHugePagesInsideARangeAndNothingAround)
{
    const std::size_t size = 6 * HugePage;
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* aligned = reinterpret_cast<char*>((Address(mapped) + HugePage - 1) & ~(HugePage - 1));

    // From just past a huge page's start to just past the start of the fourth after it.
    HugePages::Advise(aligned + 4096, 3 * HugePage);

    EXPECT_FALSE(AskedForHugePages(aligned + 4096));
    EXPECT_TRUE(AskedForHugePages(aligned + HugePage));
    EXPECT_TRUE(AskedForHugePages(aligned + 3 * HugePage - 1));
    EXPECT_FALSE(AskedForHugePages(aligned + 3 * HugePage));
    ::munmap(mapped, size);
}

TEST(HugePages, ReserveAsksForHugePagesForTheNewRoom)
{
    std::vector<std::uint64_t> list;
    HugePages::Reserve(list, 4 * HugePage / sizeof(std::uint64_t));
    ASSERT_GE(list.capacity(), 4 * HugePage / sizeof(std::uint64_t));
    // At least two whole huge pages lie inside room of four.
    const std::uintptr_t inside = (Address(list.data()) + HugePage - 1) & ~(HugePage - 1);
    EXPECT_TRUE(AskedForHugePages(reinterpret_cast<const void*>(inside)));
    EXPECT_TRUE(AskedForHugePages(reinterpret_cast<const void*>(inside + HugePage)));
}

TEST(HugePages, TheAllocatorMapsALargeVectorOnItsOwnAndGivesItBack)
{
    const void* large = nullptr;
    {
        std::vector<char, THugePageAllocator<char>> list(3 * HugePage, 'x');
        large = list.data();
        // Own mappings except under AddressSanitizer, which checks only blocks of its own.
        EXPECT_EQ(Address(large) % HugePage == 0 && AskedForHugePages(large), HugePages::OwnMappings);
        std::vector<char, THugePageAllocator<char>> small(1000, 'y');
        EXPECT_EQ(small.back(), 'y');
    }
    if (HugePages::OwnMappings) {
        EXPECT_FALSE(IsMapped(large));
    }
}

// Free row chunks are kept for the next rows until ReleaseSpareChunks gives them back, as a
// table freed before the next load does (grid's ReleaseFreedMemory).
TEST(RowBlocks, AFreeChunkIsKeptUntilTheSpareChunksAreReleased)
{
    if (!HugePages::OwnMappings) {
        EXPECT_EQ(RowBlocks::Allocate(64), nullptr);
        return;
    }
    // Blocks until two chunks have begun after the one in use: the first of them holds blocks
    // of this test only.
    const auto chunkOf = [](const char* block) { return Address(block) & ~(HugePage - 1); };
    std::vector<char*> blocks{RowBlocks::Allocate(RowBlocks::MaxBlockSize)};
    std::vector<std::uintptr_t> chunks{chunkOf(blocks.back())};
    while (chunks.size() < 3) {
        blocks.push_back(RowBlocks::Allocate(RowBlocks::MaxBlockSize));
        if (chunkOf(blocks.back()) != chunks.back())
            chunks.push_back(chunkOf(blocks.back()));
    }
    for (char* block : blocks)
        RowBlocks::Release(block);
    const auto* chunk = reinterpret_cast<const char*>(chunks[1]);
    EXPECT_TRUE(IsMapped(chunk));

    RowBlocks::ReleaseSpareChunks();

    EXPECT_FALSE(IsMapped(chunk));
}

} // namespace
} // namespace quillon::csv
