/*
 * Builds one name per column in column order, so a position in the list is also the column's
 * index; row 0 serves as header only while rows are fixed.
 */
#include "ui/ColumnNames.h"

#include "ui/Messages.h"

namespace quillon::ui {

QStringList ColumnNames(const grid::TGridTable& table)
{
    QStringList names;
    for (int col = 0; col < table.ColCount(); ++col) {
        const std::string_view header = table.FixedRows() > 0 ? table.Cells(col, 0) : std::string_view();
        names << (header.empty() ? Messages::ColumnName(col)
                                 : QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size())));
    }
    return names;
}

} // namespace quillon::ui
