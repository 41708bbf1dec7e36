#include "grid/profile/DistinctEstimate.h"

#include <bit>
#include <cmath>
#include <functional>

namespace quillon::grid {

std::uint64_t TDistinctEstimate::Hash(std::string_view text)
{
    // The library's hash, through a SplitMix64 finish, so that the low bits (the register)
    // and the high bits (the run of zeros) are independent.
    std::uint64_t x = std::hash<std::string_view>{}(text);
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

void TDistinctEstimate::AddHash(std::uint64_t hash)
{
    const std::size_t index = hash & (Registers - 1);
    const std::uint64_t rest = hash >> IndexBits;
    // The position of the first 1 bit in the 50 bits left, counted from 1.
    const int rank = rest == 0 ? 64 - IndexBits + 1 : std::countr_zero(rest) + 1;
    if (rank > m_registers[index])
        m_registers[index] = static_cast<std::uint8_t>(rank);
}

std::uint64_t TDistinctEstimate::Estimate() const
{
    constexpr double m = static_cast<double>(Registers);
    const double alpha = 0.7213 / (1.0 + 1.079 / m);
    double sum = 0.0;
    std::size_t zeros = 0;
    for (const std::uint8_t rank : m_registers) {
        sum += std::ldexp(1.0, -rank);
        zeros += rank == 0 ? 1 : 0;
    }
    double estimate = alpha * m * m / sum;
    // Few texts: counting the empty registers is closer (linear counting).
    if (estimate <= 2.5 * m && zeros > 0)
        estimate = m * std::log(m / static_cast<double>(zeros));
    return static_cast<std::uint64_t>(std::llround(estimate));
}

} // namespace quillon::grid
