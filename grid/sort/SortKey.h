#pragma once

#include <vector>

namespace quillon::grid {

// How the texts of a sort key's column are ordered.
enum class TSortKind {
    // Byte by byte with a-z folded onto A-Z (CompareTextAscii).
    Text,
    // By the number a cell holds (NumberIn); cells that hold none come after the numbers, in
    // text order, in either direction.
    Number,
    // Text order with runs of digits compared by their value: "file2" before "file10".
    Natural,
    // Byte by byte as they are, nothing folded: for keys that are already other keys' order
    // in bytes (TSortBytes). Not one the Sort dialog offers.
    Bytes,
};

// One key of a sort: rows are ordered by the first key, rows equal there by the second, and
// so on; rows equal in every key keep their order.
struct TSortKey {
    int Col = 0;
    bool Ascending = true;
    TSortKind Kind = TSortKind::Text;
    bool operator==(const TSortKey&) const = default;
};
using TSortKeys = std::vector<TSortKey>;

// A byte as the text order sees it: a-z as A-Z, every other byte as it is.
[[nodiscard]] constexpr unsigned char SortFolded(unsigned char byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

} // namespace quillon::grid
