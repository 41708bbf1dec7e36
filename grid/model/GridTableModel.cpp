// The table as a Qt model: a fixed row 0 is the horizontal header, the other rows are the
// model's rows. Texts cross into Qt here, as display text (line breaks as marks, long texts
// cut) or as edit text (the whole text, real line breaks).
#include <exception>

#include "grid/model/CellText.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {

int TGridTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount() - FixedRows();
}

int TGridTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount();
}

QVariant TGridTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const std::string_view cell = ShownText(index.column(), index.row() + FixedRows());
    return role == Qt::DisplayRole ? CellToDisplay(cell) : CellToEdit(cell);
}

bool TGridTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Called from inside Qt's editing: an error becomes a signal, never an exception.
    try {
        SetCellFromEditor(index.column(), index.row() + FixedRows(), value.toString());
    } catch (const std::exception& error) {
        emit EditRejected(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void TGridTable::SetCellFromEditor(int col, int row, const QString& edited)
{
    CheckCell(col, row);
    SetCells(col, row, EditToCell(edited, m_content.Rows[row].TextView(col)));
}

std::string_view TGridTable::ShownText(int col, int row) const
{
    // Painting cannot take an exception: a file that can no longer be read shows empty
    // cells, and says why once, after the painting.
    try {
        return m_content.Rows[static_cast<std::size_t>(row)].TextView(col);
    } catch (const std::exception& error) {
        ReportReadFailure(error);
        return {};
    }
}

void TGridTable::ReportReadFailure(const std::exception& error) const
{
    if (m_readFailed)
        return;
    m_readFailed = true;
    auto* self = const_cast<TGridTable*>(this);
    QMetaObject::invokeMethod(
        self, [self, message = QString::fromUtf8(error.what())] { emit self->ReadFailed(message); },
        Qt::QueuedConnection);
}

QVariant TGridTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && FixedRows() > 0 && section >= 0 && section < ColCount())
        return CellToDisplay(ShownText(section, 0));
    if (orientation == Qt::Vertical)
        return section + FixedRows() + 1;
    return {};
}

Qt::ItemFlags TGridTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace quillon::grid
