#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>

#include "csv/CSVRow.h"

namespace quillon::grid {

// The table the grid shows and edits. Every change to the table goes through these
// operations: they check their indices, keep every row exactly ColCount cells wide,
// mark the table modified and tell the view with one notification per operation.
// Rows below FixedRows are the model's rows; a fixed row 0 is the view's header.
class TGridTable : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TGridTable(QObject* parent = nullptr);

    // The grid contract.
    [[nodiscard]] std::string_view Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);
    [[nodiscard]] int ColCount() const { return m_colCount; }
    void SetColCount(int count);
    [[nodiscard]] int RowCount() const { return static_cast<int>(m_rows.size()); }
    void SetRowCount(int count);
    [[nodiscard]] int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);
    void InsertColumn(int index);
    void InsertRow(int index);
    void DeleteColumn(int index);
    void DeleteRow(int index);
    [[nodiscard]] std::vector<std::string> RowTexts(int row) const;
    void SetRowTexts(int row, const std::vector<std::string>& texts);
    void ClearRow(int row);
    // Nestable; while locked, changes are gathered into one reset sent at the last unlock.
    void LockRedraw();
    void UnlockRedraw();

    // Replaces the whole table by `rows`, each of which must be `colCount` cells wide.
    void AdoptRows(std::vector<csv::TCSVRow>&& rows, int colCount);
    // Exchanges the rows with `other` without telling anyone: for a writer that reads them
    // in place. The caller swaps them back before anything else touches the table.
    void ExchangeRows(std::vector<csv::TCSVRow>& other) { m_rows.swap(other); }

    // Changed since the last New, load or save.
    [[nodiscard]] bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // The file the table came from started with a UTF-8 byte-order mark.
    [[nodiscard]] bool HasByteOrderMark() const { return m_hasByteOrderMark; }
    void SetHasByteOrderMark(bool value) { m_hasByteOrderMark = value; }

    // Bytes held by the table.
    [[nodiscard]] std::size_t MemoryBytes() const;

    // The model.
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void FixedRowsChanged();

private:
    void CheckCell(int col, int row) const;
    void CheckLine(int index, int count) const;
    // Runs `change`, which alters the table's shape, inside a model reset (or the open
    // reset of a lock).
    void Reshape(const std::function<void()>& change);
    // Moves table rows so that old row r becomes row newRowOf(r), keeping the view's
    // current cell and selection on their content.
    void RemapRows(const std::function<void()>& change, const std::function<int(int)>& newRowOf);
    // Tells the view that cells first..last of `row` changed (or notes it while locked).
    void CellsChanged(int row, int first, int last);
    void Touch() { m_modified = true; }

    std::vector<csv::TCSVRow> m_rows;
    int m_colCount = 0;
    int m_fixedRows = 0;
    bool m_modified = false;
    bool m_hasByteOrderMark = false;
    int m_lockDepth = 0;
    bool m_resetOpen = false;
    bool m_dataDirty = false;
};

} // namespace quillon::grid
