/*
 * Computes CRC-32C with the SSE4.2 instruction where the processor has it, else with a table built
 * at compile time. Both helpers work on the bare register; the public functions invert it on the
 * way in and out, so a returned value can be passed back in to carry on with the next piece.
 */
#include "view/Crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace quillon::view {

namespace {

constexpr std::uint32_t Polynomial = 0x82F63B78; // reflected

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // For i = 128, seven shifts bring the bit down to 1 and the eighth gives Polynomial, so
        // Table[128] is 0x82F63B78.
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? Polynomial : 0);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> Table = MakeTable();

std::uint32_t ByTable(const unsigned char* bytes, std::size_t size, std::uint32_t crc)
{
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ Table[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

#if defined(__x86_64__)
// A permutation of a big table's rows is hundreds of megabytes: the instruction reads them
// some twenty times as fast as the table.
__attribute__((target("sse4.2"))) std::uint32_t ByInstruction(const unsigned char* bytes, std::size_t size,
                                                               std::uint32_t crc)
{
    std::uint64_t wide = crc;
    for (; size >= 8; bytes += 8, size -= 8) {
        // The bytes may lie at any address; memcpy reads them without needing alignment.
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        wide = _mm_crc32_u64(wide, word);
    }
    // The instruction leaves the upper 32 bits zero, so nothing is lost.
    auto narrow = static_cast<std::uint32_t>(wide);
    for (; size > 0; ++bytes, --size)
        narrow = _mm_crc32_u8(narrow, *bytes);
    return narrow;
}
#endif

} // namespace

std::uint32_t Crc32c(const void* data, std::size_t size, std::uint32_t crc)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    crc = ~crc;
#if defined(__x86_64__)
    // Asked once and kept: ByInstruction would crash on a processor without SSE4.2.
    static const bool hasInstruction = __builtin_cpu_supports("sse4.2");
    crc = hasInstruction ? ByInstruction(bytes, size, crc) : ByTable(bytes, size, crc);
#else
    crc = ByTable(bytes, size, crc);
#endif
    return ~crc;
}

std::uint32_t Crc32cPortable(const void* data, std::size_t size, std::uint32_t crc)
{
    return ~ByTable(static_cast<const unsigned char*>(data), size, ~crc);
}

} // namespace quillon::view
