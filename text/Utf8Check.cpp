#include "text/Utf8Check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quillon::text {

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
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F}; // nothing above U+10FFFF
    return {0, 0, 0};
}

// A sequence at `at`: its length when well formed, 0 when broken, and -1 when it is sound
// as far as `text` goes but cut off by its end.
int SequenceAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const TLead lead = LeadOf(byte(at));
    if (lead.Length == 0)
        return 0;
    for (int k = 1; k < lead.Length; ++k) {
        if (at + k >= text.size())
            return -1;
        const unsigned char low = k == 1 ? lead.Low : 0x80;
        const unsigned char high = k == 1 ? lead.High : 0xBF;
        if (byte(at + k) < low || byte(at + k) > high)
            return 0;
    }
    return lead.Length;
}

} // namespace

bool IsAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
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
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // ASCII, eight bytes at a time.
        if (i + 8 <= size && IsAscii(text.substr(i, 8))) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = SequenceAt(text, i);
        if (length <= 0)
            return length < 0 && mayBeCut;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    return static_cast<std::size_t>(std::max(SequenceAt(text, at), 0));
}

std::size_t AppendCharacterOrReplacement(std::string& out, std::string_view text, std::size_t at)
{
    const std::size_t length = Utf8SequenceLength(text, at);
    const bool nonCharacter = length == 3 && text.substr(at, 2) == "\xEF\xBF"
                           && (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
    if (length == 0 || nonCharacter) {
        out += ReplacementCharacter;
        return std::max<std::size_t>(length, 1);
    }
    out.append(text.substr(at, length));
    return length;
}

char32_t Utf8CodePoint(std::string_view text, std::size_t at, std::size_t length)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    // The lead byte keeps 5, 4 or 3 bits for sequences of 2, 3 or 4 bytes; each further byte 6.
    char32_t codePoint = byte(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    return codePoint;
}

} // namespace quillon::text
