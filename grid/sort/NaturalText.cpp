/*
 * Turns a text into bytes whose plain comparison counts digit runs by value: AppendNaturalKey
 * folds the other bytes one at a time and rewrites each run, with AppendLength writing its length.
 */
#include "grid/sort/NaturalText.h"

#include <cstdint>

#include "grid/sort/SortKey.h"

namespace quillon::grid {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void AppendLength(std::size_t length, std::string& key)
{
    if (length < 0xFF) {
        key.push_back(static_cast<char>(length));
        return;
    }
    // The highest byte goes first, so that longer lengths compare greater: 255 becomes FF 00 00 00
    // FF.
    key.push_back(static_cast<char>(0xFF));
    const auto value = static_cast<std::uint32_t>(length);
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

void AppendNaturalKey(std::string_view text, std::string& key)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (!IsDigit(c)) {
            key.push_back(static_cast<char>(SortFolded(static_cast<unsigned char>(c))));
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        std::size_t first = at;
        while (first < end && text[first] == '0')
            ++first;
        // A run of zeros alone keeps length 0 and no digits, below 1; "007" gives '0', 01, '7'.
        key.push_back('0');
        AppendLength(end - first, key);
        key.append(text.substr(first, end - first));
        at = end;
    }
}

} // namespace quillon::grid
