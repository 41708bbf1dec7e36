/*
 * Searches a byte range for the first of three given bytes, or lists the separators that come
 * before the first quote, CR or LF. Each search exists bytewise and, on x86, in 16-byte and
 * 32-byte block forms, which hand the tail they cannot fill to the next narrower form. A table
 * pairs the two searches of each width, and the public functions call through the table in use or
 * through one named by the caller. The table in use is a shared atomic pointer, resolved from the
 * processor on first need and replaceable while running.
 */
#include "csv/ByteScan.h"

#include <array>
#include <atomic>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLON_X86 1
#endif

namespace quillon::csv {

namespace {

// Returns `end` when nothing matches, as it does for an empty range. The SSE2 search also ends
// here, with its last 0 to 15 bytes.
const char* Bytewise(const char* begin, const char* end, char a, char b, char c)
{
    for (const char* at = begin; at != end; ++at) {
        if (*at == a || *at == b || *at == c)
            return at;
    }
    return end;
}

// Offsets from `base` of the set bits of `mask`, the bits of a block at `block`.
inline std::size_t PutOffsets(std::uint32_t mask, const char* block, const char* base, std::uint32_t* out)
{
    // Offsets are 32 bits wide, so the scanned range must stay below 4 GiB from `base`.
    const auto first = static_cast<std::uint32_t>(block - base);
    std::size_t count = 0;
    while (mask != 0) {
        out[count++] = first + static_cast<std::uint32_t>(__builtin_ctz(mask));
        // Clears the lowest set bit, so offsets come out in rising order: mask 10100 in binary
        // gives 2, then 4, on top of `first`.
        mask &= mask - 1;
    }
    return count;
}

// The list functions append to offsets[count...] the separators' offsets from `base`.
const char* ListBytewise(const char* base, const char* begin, const char* end, char separator, char quote,
                         std::uint32_t* offsets, std::size_t& count)
{
    // The stop test comes before the separator test, so a byte that is both ends the scan and is
    // not listed. The block versions keep the same rule through Below.
    for (const char* at = begin; at != end; ++at) {
        if (*at == quote || *at == '\r' || *at == '\n')
            return at;
        if (*at == separator)
            offsets[count++] = static_cast<std::uint32_t>(at - base);
    }
    return end;
}

#ifdef QUILLON_X86

// Bytes of a 16-byte block that equal a, b or c, one bit each.
inline unsigned MatchesIn(__m128i block, __m128i a, __m128i b, __m128i c)
{
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, a), _mm_cmpeq_epi8(block, b)),
                                      _mm_cmpeq_epi8(block, c));
    // Bit i stands for byte i of the block, so counting the trailing zeros of the mask gives the
    // position of the first match.
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

const char* Sse2(const char* begin, const char* end, char a, char b, char c)
{
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    const char* at = begin;
    // A block is loaded only when 16 bytes remain, so nothing past `end` is read; the loads need
    // no alignment.
    for (; end - at >= 16; at += 16) {
        const unsigned hits = MatchesIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), va, vb, vc);
        if (hits != 0)
            return at + __builtin_ctz(hits);
    }
    return Bytewise(at, end, a, b, c);
}

// The attribute enables AVX2 instructions for this function alone, so it may run only on a
// processor that has them. WayOf checks this before handing it out.
__attribute__((target("avx2"))) const char* Avx2(const char* begin, const char* end, char a, char b, char c)
{
    const __m256i va = _mm256_set1_epi8(a);
    const __m256i vb = _mm256_set1_epi8(b);
    const __m256i vc = _mm256_set1_epi8(c);
    const char* at = begin;
    for (; end - at >= 32; at += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(block, va), _mm256_cmpeq_epi8(block, vb)), _mm256_cmpeq_epi8(block, vc));
        const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
        if (mask != 0)
            return at + __builtin_ctz(mask);
    }
    // A tail of fewer than 32 bytes: 16 at a time, then one by one.
    return Sse2(at, end, a, b, c);
}

// Separators are taken up to the first stop in the block; the bits below it.
inline std::uint32_t Below(std::uint32_t stops)
{
    // Zero is handled apart because __builtin_ctz(0) is undefined; all bits are then kept. With
    // stops 101000 in binary the lowest stop is bit 3, and (1 << 3) - 1 = 111 keeps bytes 0 to 2.
    return stops == 0 ? ~std::uint32_t(0) : (std::uint32_t(1) << __builtin_ctz(stops)) - 1;
}

const char* ListSse2(const char* base, const char* begin, const char* end, char separator, char quote,
                     std::uint32_t* offsets, std::size_t& count)
{
    const __m128i vs = _mm_set1_epi8(separator);
    const __m128i vq = _mm_set1_epi8(quote);
    const __m128i vr = _mm_set1_epi8('\r');
    const __m128i vn = _mm_set1_epi8('\n');
    const char* at = begin;
    for (; end - at >= 16; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto stops = static_cast<std::uint32_t>(MatchesIn(block, vq, vr, vn));
        const auto separators = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, vs)));
        // Appends after what is already listed, which may come from the AVX2 loop. `offsets` needs
        // room for every separator before the stop, at worst one per byte scanned.
        count += PutOffsets(separators & Below(stops), at, base, offsets + count);
        if (stops != 0)
            return at + __builtin_ctz(stops);
    }
    return ListBytewise(base, at, end, separator, quote, offsets, count);
}

__attribute__((target("avx2"))) const char* ListAvx2(const char* base, const char* begin, const char* end,
                                                     char separator, char quote, std::uint32_t* offsets,
                                                     std::size_t& count)
{
    const __m256i vs = _mm256_set1_epi8(separator);
    const __m256i vq = _mm256_set1_epi8(quote);
    const __m256i vr = _mm256_set1_epi8('\r');
    const __m256i vn = _mm256_set1_epi8('\n');
    const char* at = begin;
    for (; end - at >= 32; at += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(block, vq), _mm256_cmpeq_epi8(block, vr)), _mm256_cmpeq_epi8(block, vn));
        const auto stops = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
        const auto separators = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, vs)));
        // `base` stays at the start of the whole range while `at` moves. In a 40-byte range, a
        // separator at byte 35 falls to the bytewise tail and is still listed as 35.
        count += PutOffsets(separators & Below(stops), at, base, offsets + count);
        if (stops != 0)
            return at + __builtin_ctz(stops);
    }
    // A tail of fewer than 32 bytes: 16 at a time, then one by one.
    return ListSse2(base, at, end, separator, quote, offsets, count);
}

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

#endif

using TFindFunction = const char* (*)(const char*, const char*, char, char, char);
using TListFunction = const char* (*)(const char*, const char*, const char*, char, char, std::uint32_t*, std::size_t&);

// One way of scanning: its two searches.
struct TScanWay {
    TByteScan Scan;
    TFindFunction Find;
    TListFunction List;
};

// These tables live as long as the program, so references and pointers to them can be kept freely.
constexpr TScanWay BytewiseWay {TByteScan::Bytewise, Bytewise, ListBytewise};
#ifdef QUILLON_X86
constexpr TScanWay Sse2Way {TByteScan::Sse2, Sse2, ListSse2};
constexpr TScanWay Avx2Way {TByteScan::Avx2, Avx2, ListAvx2};
#endif

const TScanWay& WayOf(TByteScan scan)
{
#ifdef QUILLON_X86
    static const bool avx2 = HasAvx2();
    if (scan == TByteScan::Avx2 && avx2)
        return Avx2Way;
    // A request for AVX2 on a processor without it gets SSE2 instead of failing.
    if (scan == TByteScan::Sse2 || scan == TByteScan::Avx2)
        return Sse2Way;
#else
    (void)scan;
#endif
    return BytewiseWay;
}

TByteScan Chosen()
{
#ifdef QUILLON_X86
    return HasAvx2() ? TByteScan::Avx2 : TByteScan::Sse2;
#else
    return TByteScan::Bytewise;
#endif
}

// The way in use, null until the first search resolves it: a value known when the program
// is loaded, so that a search is possible at any time.
std::atomic<const TScanWay*> Current {nullptr};

const TScanWay& CurrentWay()
{
    const TScanWay* way = Current.load(std::memory_order_relaxed);
    if (way == nullptr) [[unlikely]] {
        const TScanWay* expected = nullptr;
        // Stores only if the pointer is still null, so a way set meanwhile by UseByteScan is not
        // overwritten. The load that follows picks up whichever was stored.
        Current.compare_exchange_strong(expected, &WayOf(Chosen()));
        way = Current.load(std::memory_order_relaxed);
    }
    return *way;
}

} // namespace

const char* FindFirstOf3(const char* begin, const char* end, char a, char b, char c)
{
    return CurrentWay().Find(begin, end, a, b, c);
}

const char* FindFirstOf3(TByteScan scan, const char* begin, const char* end, char a, char b, char c)
{
    return WayOf(scan).Find(begin, end, a, b, c);
}

// Returns the first quote, CR or LF, or `end` if there is none. `count` is reset here because the
// list functions only append.
const char* ListSeparators(const char* begin, const char* end, char separator, char quote, std::uint32_t* offsets,
                           std::size_t& count)
{
    count = 0;
    return CurrentWay().List(begin, begin, end, separator, quote, offsets, count);
}

const char* ListSeparators(TByteScan scan, const char* begin, const char* end, char separator, char quote,
                           std::uint32_t* offsets, std::size_t& count)
{
    count = 0;
    return WayOf(scan).List(begin, begin, end, separator, quote, offsets, count);
}

TByteScan ChosenByteScan()
{
    return Chosen();
}

TByteScan UseByteScan(TByteScan scan)
{
    // Resolves the current way first, so there is a former choice to return even before any
    // search. The caller can pass it back to restore it.
    const TScanWay& before = CurrentWay();
    Current.store(&WayOf(scan));
    return before.Scan;
}

std::span<const TByteScan> AvailableByteScans()
{
    static const std::array<TByteScan, 3> all {TByteScan::Bytewise, TByteScan::Sse2, TByteScan::Avx2};
#ifdef QUILLON_X86
    // The array runs from narrowest to widest, so what the processor supports is a prefix of it.
    // Being static, it outlives the returned span.
    return std::span<const TByteScan>(all).first(HasAvx2() ? 3 : 2);
#else
    return std::span<const TByteScan>(all).first(1);
#endif
}

} // namespace quillon::csv
