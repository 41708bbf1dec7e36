/*
 * Checks bytes for being ASCII or well-formed UTF-8. The UTF-8 check skips over ASCII with the
 * other function and looks up each remaining lead byte, whose entry gives the length and the
 * bounds for the byte after it.
 */
#include "grid/Utf8Check.h"

#include <cstdint>
#include <cstring>

namespace quillon::grid {

namespace {

// The lead byte's sequence length and the range its second byte must lie in.
struct TLead {
    int Length;
    unsigned char Low;
    unsigned char High;
};

TLead LeadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF}; // no overlong forms
    if (byte == 0xED)
        return {3, 0x80, 0x9F}; // no surrogates
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF};
    // A second byte below 0x90 would encode a code point under U+10000, which has a shorter form.
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F}; // nothing above U+10FFFF
    // Continuation bytes, 0xC0, 0xC1 and all from 0xF5 up cannot begin a character.
    return {0, 0, 0};
}

} // namespace

bool IsAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        // Copied, since the text need not be aligned for a 64-bit read. The mask then tests the
        // top bit of all eight bytes at once.
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080ull) != 0)
            return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

bool IsValidUtf8(std::string_view text, bool mayBeCut)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // ASCII, eight bytes at a time.
        if (i + 8 <= size && IsAscii(text.substr(i, 8))) {
            i += 8;
            continue;
        }
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const TLead lead = LeadOf(bytes[i]);
        if (lead.Length == 0)
            return false;
        for (int k = 1; k < lead.Length; ++k) {
            // The bytes before the cut have been checked by now: E2 82 at the end may pass as cut,
            // but E0 80 fails either way.
            if (i + k >= size)
                return mayBeCut;
            const unsigned char low = k == 1 ? lead.Low : 0x80;
            const unsigned char high = k == 1 ? lead.High : 0xBF;
            if (bytes[i + k] < low || bytes[i + k] > high)
                return false;
        }
        i += static_cast<std::size_t>(lead.Length);
    }
    return true;
}

} // namespace quillon::grid
