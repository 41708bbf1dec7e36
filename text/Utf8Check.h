#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::text {

// U+FFFD, what stands for bytes that are not UTF-8 and for characters a format cannot carry.
inline constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Whether every byte of `text` is ASCII.
[[nodiscard]] bool IsAscii(std::string_view text);

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or code points past U+10FFFF);
// with `mayBeCut`, a character cut off at its end counts as valid.
[[nodiscard]] bool IsValidUtf8(std::string_view text, bool mayBeCut = false);

// The length of the well-formed UTF-8 sequence of two or more bytes at `at`, by the same
// rules; 0 for an ASCII byte, a byte that starts no sequence, or a sequence that is broken
// or cut off by the end of `text`.
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The code point of the well-formed sequence of `length` bytes (2 to 4) at `at`, as
// Utf8SequenceLength measured it.
[[nodiscard]] char32_t Utf8CodePoint(std::string_view text, std::size_t at, std::size_t length);

// Appends the character that starts with the byte at `at` (not ASCII) and returns how many
// bytes it took: a well-formed sequence as it is, U+FFFE and U+FFFF (EF BF BE, EF BF BF),
// which XML cannot carry, as one U+FFFD each, and a byte that begins no well-formed sequence
// as one U+FFFD.
std::size_t AppendCharacterOrReplacement(std::string& out, std::string_view text, std::size_t at);

} // namespace quillon::text
