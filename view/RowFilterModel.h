#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>

#include "grid/model/Axis.h"
#include "grid/model/GridTable.h"
#include "grid/search/RowFilter.h"
#include "grid/search/ShownRows.h"

namespace quillon::view {

// The rows of the table that the grid shows, as a model over the table's model: every row,
// or under a row filter the first row (the file's header, fixed or not) and, of the rows
// below, those that pass. Without a filter it maps one to one and holds nothing. A filter is
// no step and no change to the table: Save writes every row.
// Each change of the table's rows becomes the change of the shown rows it makes: rows removed
// or put in leave the others shown or hidden as they were (a row put in is shown when it
// passes, an edited row stays shown); a move, a sort or a change of the header row filters
// the rows again, as one layout change that keeps the view's current cell on its table row.
// Filtering again reports to the progress that SetRefilterProgress starts; a cancel there (or
// memory that has run out) turns the filter off and shows every row, never part of a row set,
// and says so through FilterDropped. No handling of a change throws: rows that cannot be held
// or read turn the filter off.
class TRowFilterModel final : public QAbstractTableModel, public grid::IShownRows {
    Q_OBJECT

public:
    explicit TRowFilterModel(grid::TGridTable& table, QObject* parent = nullptr);

    // Shows the rows that pass `filter`, every row without one. The rows looked at are
    // reported to `progress`; a cancel there, or a regular expression that is not valid
    // (EGridError), leaves the rows shown as they were.
    void SetRowFilter(std::optional<grid::TRowFilter> filter, io::IProgress& progress = io::NoProgress());
    // Where filtering the rows again after a move, a sort or a new header row reports; none
    // reports nowhere.
    void SetRefilterProgress(std::function<std::unique_ptr<io::IProgress>()> start);
    [[nodiscard]] bool IsFiltered() const override { return m_filter.has_value(); }
    [[nodiscard]] const std::optional<grid::TRowFilter>& RowFilter() const { return m_filter; }
    // The rows below the header that are shown: all of them without a filter.
    [[nodiscard]] int ShownRowCount() const;
    // Of the rows below the first, how many pass the filter (all of them without one).
    [[nodiscard]] int PassingRowCount() const;
    // The cells the filter's regular expression gave up on when the rows were last filtered
    // in full (see TRegexMatcher): rows it may have hidden wrongly.
    [[nodiscard]] std::uint64_t CellsGivenUp() const { return m_cellsGivenUp; }
    // The table row that a model row shows, and the model row of a table row below the
    // header; for a hidden row, that of the next shown row (ShownRowCount when none follows).
    [[nodiscard]] int TableRowOf(int modelRow) const;
    [[nodiscard]] int ModelRowOf(int tableRow) const;
    [[nodiscard]] bool IsRowShown(int tableRow) const override;
    // The shown rows of first .. last, header rows included, in order.
    [[nodiscard]] std::vector<int> ShownRowsIn(int first, int last) const override;
    // The same as runs of adjacent rows, in order: what a command on a selection changes
    // under a filter, so that the hidden rows between shown ones stay as they are.
    [[nodiscard]] std::vector<grid::TLineSpan> ShownRunsIn(int first, int last) const;

    // The model.
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The table's lines are about to come, go or move, or the shown rows to be filtered again
    // (a view may let go of a selection too large to carry along cheaply).
    void ShapeChanging();
    // Filtering again was cancelled or could not be held: the filter is off, every row shown.
    void FilterDropped();

private:
    void WatchTable();
    void WatchRows();
    void WatchColumns();
    // The table's model row that a row of this model shows.
    [[nodiscard]] int SourceRowOf(int row) const;
    [[nodiscard]] QModelIndex SourceIndex(const QModelIndex& index) const;
    // The row of this model that shows the table's model row `sourceRow` or, when it is
    // hidden, the next shown row, else the last (-1 when none is shown).
    [[nodiscard]] int RowNear(int sourceRow) const;
    // Where the shown rows of the table's model rows first .. last lie among m_shown.
    [[nodiscard]] std::pair<int, int> ShownSpan(int first, int last) const;

    // The filter's verdicts. The first table row is shown when it is no header, pass or not.
    [[nodiscard]] bool IsFirstRow(int sourceRow) const;
    [[nodiscard]] bool Passes(const grid::TRowFilterMatcher& matcher, int sourceRow) const;
    // The table's model rows that `filter` shows now, in order.
    [[nodiscard]] grid::TPassingRows RowsShownNow(const grid::TRowFilter& filter,
                                                  io::IProgress& progress = io::NoProgress()) const;
    // The same for the filter set, under the refilter progress; none when they cannot be held
    // (the memory has run out), read (the table's file changed: told through the table's
    // ReadFailed), or the user cancelled.
    [[nodiscard]] std::optional<grid::TPassingRows> RowsShownNowIfHeld() const;
    // Takes `shown` as the rows shown.
    void Keep(grid::TPassingRows&& shown);
    // Turns the filter off without telling the view, which is being told already.
    void DropFilter();
    // Finds the shown rows again without telling the view, which is being told already; drops
    // the filter when they cannot be held, and then false.
    [[nodiscard]] bool FilterAgainQuietly();
    // Turns the filter off and shows every row: what is left when the shown rows cannot be held.
    void ShowAllRows();

    // The table's changes, turned into changes of the shown rows.
    void RowsRemoving(int first, int last);
    void RowsRemoved(int first, int last);
    void RowsInserting(int first);
    void RowsInserted(int first, int last);
    void LayoutChanging(QAbstractItemModel::LayoutChangeHint hint);
    void LayoutChanged(QAbstractItemModel::LayoutChangeHint hint);
    void CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    // Filters the rows again where they stand (a sort, a new header row): the shown rows
    // change as one layout change, nothing when they stay the same.
    void Refilter();
    // Room for `more` shown rows, made before the view is told, so that adding them cannot
    // fail; many rows put back one by one move the list a few times, not each time.
    void GrowShown(std::size_t more);
    void ShowRow(int position, int sourceRow);
    void HideRow(int sourceRow);
    // Shows the first table row when it is no header and has come first.
    void KeepFirstRowShown();

    grid::TGridTable& m_table;
    std::function<std::unique_ptr<io::IProgress>()> m_refilterProgress;
    std::optional<grid::TRowFilter> m_filter;
    std::vector<int> m_shown; // with a filter: the table's model rows shown, ascending
    std::uint64_t m_cellsGivenUp = 0;
    // Between a change's announcement and its end.
    std::pair<int, int> m_removing{0, 0};
    bool m_firstPushedAside = false;
    QModelIndexList m_layoutFrom;
    QList<QPersistentModelIndex> m_layoutSource;
};

} // namespace quillon::view
