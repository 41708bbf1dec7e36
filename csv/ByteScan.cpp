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

const char* Bytewise(const char* begin, const char* end, char a, char b, char c)
{
    for (const char* at = begin; at != end; ++at) {
        if (*at == a || *at == b || *at == c)
            return at;
    }
    return end;
}

#ifdef QUILLON_X86

// Bytes of a 16-byte block that equal a, b or c, one bit each.
inline unsigned MatchesIn(__m128i block, __m128i a, __m128i b, __m128i c)
{
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, a), _mm_cmpeq_epi8(block, b)),
                                      _mm_cmpeq_epi8(block, c));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

const char* Sse2(const char* begin, const char* end, char a, char b, char c)
{
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    const char* at = begin;
    for (; end - at >= 16; at += 16) {
        const unsigned hits = MatchesIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), va, vb, vc);
        if (hits != 0)
            return at + __builtin_ctz(hits);
    }
    return Bytewise(at, end, a, b, c);
}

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

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

#endif

using TScanFunction = const char* (*)(const char*, const char*, char, char, char);

TScanFunction FunctionOf(TByteScan scan)
{
#ifdef QUILLON_X86
    static const bool avx2 = HasAvx2();
    if (scan == TByteScan::Avx2 && avx2)
        return Avx2;
    if (scan == TByteScan::Sse2 || scan == TByteScan::Avx2)
        return Sse2;
#else
    (void)scan;
#endif
    return Bytewise;
}

TByteScan Chosen()
{
#ifdef QUILLON_X86
    return HasAvx2() ? TByteScan::Avx2 : TByteScan::Sse2;
#else
    return TByteScan::Bytewise;
#endif
}

const char* ResolveAndFind(const char* begin, const char* end, char a, char b, char c);

// The way in use, resolved on the first search: a pointer known when the program is loaded,
// so that a search is possible at any time.
std::atomic<TScanFunction> Current {ResolveAndFind};

const char* ResolveAndFind(const char* begin, const char* end, char a, char b, char c)
{
    TScanFunction expected = ResolveAndFind;
    Current.compare_exchange_strong(expected, FunctionOf(Chosen()));
    return Current.load(std::memory_order_relaxed)(begin, end, a, b, c);
}

TByteScan ScanOf(TScanFunction function)
{
#ifdef QUILLON_X86
    if (function == Avx2)
        return TByteScan::Avx2;
    if (function == Sse2)
        return TByteScan::Sse2;
#endif
    return function == Bytewise ? TByteScan::Bytewise : Chosen();
}

} // namespace

const char* FindFirstOf3(const char* begin, const char* end, char a, char b, char c)
{
    return Current.load(std::memory_order_relaxed)(begin, end, a, b, c);
}

const char* FindFirstOf3(TByteScan scan, const char* begin, const char* end, char a, char b, char c)
{
    return FunctionOf(scan)(begin, end, a, b, c);
}

TByteScan ChosenByteScan()
{
    return Chosen();
}

TByteScan UseByteScan(TByteScan scan)
{
    return ScanOf(Current.exchange(FunctionOf(scan)));
}

std::span<const TByteScan> AvailableByteScans()
{
    static const std::array<TByteScan, 3> all {TByteScan::Bytewise, TByteScan::Sse2, TByteScan::Avx2};
#ifdef QUILLON_X86
    return std::span<const TByteScan>(all).first(HasAvx2() ? 3 : 2);
#else
    return std::span<const TByteScan>(all).first(1);
#endif
}

} // namespace quillon::csv
