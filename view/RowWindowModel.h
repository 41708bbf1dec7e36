#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>

namespace quillon::view {

class TRowFilterModel;

// The shown rows that are on screen, as the model the grid's view reads: rows Top() ..
// Top() + Size() - 1 of the filter model. Qt's row header keeps a section and a pixel
// position in an int for every row of its model; a model of only the rows in sight lets the
// grid show any row count at any row height, and costs nothing per row of the table.
// Columns map one to one. Every change of the filter model's rows becomes a change of the
// window's content (a layout change that keeps persistent indexes, an open editor's among
// them, on their rows while those stay in sight) and of its row count at its end.
class TRowWindowModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TRowWindowModel(TRowFilterModel& rows, QObject* parent = nullptr);

    // The first shown row in the window, and how many rows the window holds at most.
    [[nodiscard]] int Top() const { return m_top; }
    [[nodiscard]] int Size() const { return m_size; }
    // Moves the window; a top past the last shown row is taken back to it.
    void SetWindow(int top, int size);

    // The shown row a window row shows, and the window row of a shown row (-1 out of sight).
    [[nodiscard]] int ShownRowOf(int windowRow) const { return m_top + windowRow; }
    [[nodiscard]] int WindowRowOf(int shownRow) const;
    [[nodiscard]] QModelIndex ShownIndex(const QModelIndex& windowIndex) const;
    [[nodiscard]] QModelIndex WindowIndex(const QModelIndex& shownIndex) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void WatchRows();
    void WatchColumns();
    // The window's rows are about to show other rows, or have begun to: persistent indexes
    // are carried on the shown rows they stand for.
    void ContentChanging();
    void ContentChanged();
    // Makes the row count the window reports agree with its top, size and the shown rows.
    void FitCount();
    [[nodiscard]] int CountFor(int top) const;

    TRowFilterModel& m_rows;
    int m_top = 0;
    int m_size = 0;
    int m_count = 0; // the rows reported: at most m_size
    int m_changing = 0; // nested announcements of a change of the shown rows
    QModelIndexList m_carriedFrom;
    QList<QPersistentModelIndex> m_carried;
};

} // namespace quillon::view
