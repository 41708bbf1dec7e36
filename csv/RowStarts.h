#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "csv/HugePageAllocator.h"

namespace quillon::csv {

// The offsets at which rows begin in a text, one a row, in rising order. Each takes 4 bytes:
// its low 32 bits, while a short list says at which rows the offsets pass each further
// 4 GiB. A file of 100,000,000 rows then needs 400 MB for them rather than 800.
class TRowStarts {
public:
    // `start` is at least the last one.
    void push_back(std::uint64_t start)
    {
        const std::uint64_t high = start >> 32;
        while (m_highFrom.size() < high)
            m_highFrom.push_back(m_low.size());
        m_low.push_back(static_cast<std::uint32_t>(start));
    }
    [[nodiscard]] std::uint64_t operator[](std::size_t row) const
    {
        // The rows where the offsets pass a multiple of 4 GiB: a few for any file.
        std::uint64_t high = 0;
        while (high < m_highFrom.size() && m_highFrom[high] <= row)
            ++high;
        return high << 32 | m_low[row];
    }
    [[nodiscard]] std::uint64_t back() const { return (*this)[m_low.size() - 1]; }

    [[nodiscard]] std::size_t size() const { return m_low.size(); }
    [[nodiscard]] bool empty() const { return m_low.empty(); }
    void reserve(std::size_t rows) { m_low.reserve(rows); }
    [[nodiscard]] std::size_t capacity() const { return m_low.capacity(); }
    // Bytes the list takes.
    [[nodiscard]] std::size_t MemoryBytes() const
    {
        return m_low.capacity() * sizeof(std::uint32_t) + m_highFrom.capacity() * sizeof(std::size_t);
    }

    bool operator==(const TRowStarts& other) const { return m_low == other.m_low && m_highFrom == other.m_highFrom; }

private:
    std::vector<std::uint32_t, THugePageAllocator<std::uint32_t>> m_low;
    // m_highFrom[h] is the first row whose offset is at least (h + 1) * 4 GiB.
    std::vector<std::size_t> m_highFrom;
};

} // namespace quillon::csv
