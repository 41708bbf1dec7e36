#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/sort/SortKey.h"

namespace quillon::grid {

// A row's sort keys as one text whose plain byte order is the order SortedRowOrder gives by
// those keys (rows whose texts are equal keeping their order), so that rows sorted in pieces
// can be merged by comparing bytes. Each key in turn: a text or a natural order's key with
// its zero bytes escaped and an end that sorts before any byte, a number as its bits after a
// byte that puts the cells holding none after it; every byte complemented for a key sorted
// descending.
class TSortBytes {
public:
    // `marks` holds each Number key's decimal mark, as its column's cells speak for it
    // (TDecimalMarkVote), in the order of the keys; the other keys have none.
    TSortBytes(TSortKeys keys, std::vector<char> marks);

    // Appends the keys of `row` to `out`.
    void Append(const csv::TCSVRow& row, std::string& out);

private:
    static void AppendText(std::string_view text, bool folded, bool ascending, std::string& out);

    TSortKeys m_keys;
    std::vector<char> m_marks;
    std::string m_scratch;
};

} // namespace quillon::grid
