#pragma once

#include <string>
#include <string_view>

namespace quillon::grid {

// Appends to `key` the bytes whose plain byte order is the natural order of `text`: the
// text order of the Sort command (a-z folded onto A-Z), except that a run of ASCII digits
// counts by its value, so that "file2" comes before "file10" and "a007" beside "a7".
// A run becomes '0' (below every other digit's byte, above the bytes that sort before
// digits), its length without leading zeros (one byte up to 254, else 0xFF and four bytes)
// and those digits: longer numbers sort after shorter ones, equal lengths by their digits.
void AppendNaturalKey(std::string_view text, std::string& key);

} // namespace quillon::grid
