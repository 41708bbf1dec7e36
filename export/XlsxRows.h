#pragma once

#include <string>
#include <vector>

#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// The rows of a worksheet's <sheetData> as XML, one at a time: every cell holding text an
// inline text cell, whatever the text looks like, and an empty cell a blank one in its place,
// so that the sheet's used area is the table's even where its last rows or columns are empty.
class TXlsxRows {
public:
    explicit TXlsxRows(const grid::IReadOnlyTable& table);

    // Appends row `row`'s element.
    void Append(std::string& xml, int row) const;

private:
    const grid::IReadOnlyTable& m_table;
    // Each column's letters ("A", ..., "XFD"), which every cell's reference begins with.
    std::vector<std::string> m_columnNames;
};

} // namespace quillon::exports
