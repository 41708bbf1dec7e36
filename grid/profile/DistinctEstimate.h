#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillon::grid {

// How many different texts a stream held, estimated in 16 KiB whatever its length
// (HyperLogLog with 2^14 registers: about 0.8 % off, typically). For when the texts
// themselves no longer fit.
class TDistinctEstimate {
public:
    void Add(std::string_view text) { AddHash(Hash(text)); }
    // A text by its Hash.
    void AddHash(std::uint64_t hash);
    [[nodiscard]] std::uint64_t Estimate() const;

    // The 64-bit hash the registers are fed with, mixed well in every bit.
    [[nodiscard]] static std::uint64_t Hash(std::string_view text);

private:
    static constexpr int IndexBits = 14;
    static constexpr std::size_t Registers = std::size_t{1} << IndexBits;
    std::array<std::uint8_t, Registers> m_registers{};
};

} // namespace quillon::grid
