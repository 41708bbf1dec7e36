#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillon::csv {

// Finding the first of three bytes in a run of text: the parser's search for the end of a
// plain run (the delimiter or the quote, CR, LF). Vector instructions look at 16 or 32
// bytes at once; which ones is chosen once, from what the processor offers.
enum class TByteScan {
    Bytewise, // one byte at a time, on every machine: the reference
    Sse2,     // 16 bytes at a time, every x86-64
    Avx2,     // 32 bytes at a time, where the processor has AVX2
};

// The first byte of [begin, end) equal to a, b or c; end when there is none.
[[nodiscard]] const char* FindFirstOf3(const char* begin, const char* end, char a, char b, char c);

// The same with a given way of scanning, for comparing them; a way the machine lacks
// scans bytewise.
[[nodiscard]] const char* FindFirstOf3(TByteScan scan, const char* begin, const char* end, char a, char b, char c);

// The separators of a run of plain cells, in one pass: writes the offset from `begin` of
// every `separator` before the first quote, CR or LF of [begin, end) to `offsets`, which has
// room for end - begin of them, and their number to `count`; returns that first quote, CR
// or LF, or end when there is none.
const char* ListSeparators(const char* begin, const char* end, char separator, char quote, std::uint32_t* offsets,
                           std::size_t& count);
const char* ListSeparators(TByteScan scan, const char* begin, const char* end, char separator, char quote,
                           std::uint32_t* offsets, std::size_t& count);

// The way FindFirstOf3 scans on this machine.
[[nodiscard]] TByteScan ChosenByteScan();

// Makes FindFirstOf3 and ListSeparators, and so the parser, scan the given way from now on (a way the machine
// lacks scans bytewise); returns the way it scanned before. For comparing the ways in the
// tests and the benchmarks.
TByteScan UseByteScan(TByteScan scan);

// The ways this machine can scan, Bytewise first.
[[nodiscard]] std::span<const TByteScan> AvailableByteScans();

} // namespace quillon::csv
