// The row starts of a file of many gigabytes: each kept in 4 bytes, read back whole on
// either side of every 4 GiB, a span of several 4 GiB between two rows included.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "csv/RowStarts.h"

namespace quillon::csv {
namespace {

TEST(RowStarts, ReadBackEveryOffsetPastEachFourGibibytes)
{
    constexpr std::uint64_t G4 = std::uint64_t(1) << 32;
    const std::vector<std::uint64_t> offsets = {0,          1,          G4 - 1,     G4,         G4,     G4 + 7,
                                                2 * G4 - 1, 5 * G4 + 3, 5 * G4 + 3, 6 * G4 - 2, 6 * G4, 10 * G4 + 1};
    TRowStarts starts;
    starts.reserve(offsets.size());
    for (const std::uint64_t offset : offsets)
        starts.push_back(offset);
    ASSERT_EQ(starts.size(), offsets.size());
    for (std::size_t row = 0; row < offsets.size(); ++row)
        EXPECT_EQ(starts[row], offsets[row]) << "row " << row;
    EXPECT_EQ(starts.back(), 10 * G4 + 1);
    // The low parts and the list of a few passes.
    EXPECT_LT(starts.MemoryBytes(), offsets.size() * sizeof(std::uint32_t) + 10 * sizeof(std::size_t) + 64);
}

} // namespace
} // namespace quillon::csv
