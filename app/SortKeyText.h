#pragma once

#include <optional>
#include <string>

#include "grid/sort/SortKey.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::app {

// One --sort KEY as given: a column counted from 1 (digits) or a header text, then
// optionally :text, :number or :natural and :asc or :desc (text ascending by default).
struct TSortKeyText {
    std::string Given;
    std::optional<int> Column; // counted from 1
    std::string Name;          // without Column: a text of the header row
    grid::TSortKind Kind = grid::TSortKind::Text;
    bool Ascending = true;
    bool operator==(const TSortKeyText&) const = default;
};

// Fails with ECommandLineError for a suffix that is not one of the five, or one of a kind
// given twice, and for a column of 0 or one too large to be one.
[[nodiscard]] TSortKeyText ParseSortKey(const std::string& text);

// The keys as the window's sort takes them, their columns found in `table` (a header text in
// its row 0). Fails with ECommandLineError for a column past the table's last one, or a header
// text no cell of row 0 is, naming `fileName`.
[[nodiscard]] grid::TSortKeys ResolveSortKeys(const std::vector<TSortKeyText>& keys, const grid::IReadOnlyTable& table,
                                              const std::string& fileName);

} // namespace quillon::app
