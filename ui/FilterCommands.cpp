/*
 * Joins the filter bar to the grid's row filter: Apply makes a filter of the bar's contents, Close
 * removes it, and signals from the table and the filter keep the count and column names current.
 * m_dropped marks a filter the model gave up by itself; ShowCount then says so in place of the
 * numbers until Apply or Close clears the mark.
 */
#include "ui/FilterCommands.h"

#include <QLocale>

#include <algorithm>

#include "grid/search/RegexMatcher.h"
#include "ui/ColumnNames.h"
#include "ui/Messages.h"

namespace quillon::ui {

TFilterCommands::TFilterCommands(view::TStringGrid& grid, TFilterBar& bar, IDialogs& dialogs, TStatusPanels& statusBar,
                                 std::function<void(bool)> filteredChanged)
    : m_grid(grid), m_bar(bar), m_dialogs(dialogs), m_statusBar(statusBar),
      m_filteredChanged(std::move(filteredChanged))
{
    // The count follows rows removed or put back, shown or not, and rows filtered again.
    const auto recount = [this] { ShowCount(); };
    // The bar is the context of these connections, so they end with it. The lambdas use this
    // object, which must therefore exist as long as they can be called.
    QObject::connect(&grid.Table(), &QAbstractItemModel::rowsInserted, &m_bar, recount);
    QObject::connect(&grid.Table(), &QAbstractItemModel::rowsRemoved, &m_bar, recount);
    QObject::connect(&grid.Table(), &QAbstractItemModel::modelReset, &m_bar, recount);
    QObject::connect(&grid.Filter(), &QAbstractItemModel::layoutChanged, &m_bar, recount);
    // The column list follows the header row's texts and the columns while the bar is shown.
    const auto rename = [this] {
        // A hidden bar is skipped, as Show fills the list anew anyway.
        if (m_bar.isVisibleTo(m_bar.parentWidget()))
            m_bar.SetColumns(ColumnNames(m_grid.Table()));
    };
    const grid::TGridTable* table = &grid.Table();
    QObject::connect(table, &grid::TGridTable::FixedRowsChanged, &m_bar, rename);
    QObject::connect(table, &QAbstractItemModel::headerDataChanged, &m_bar, rename);
    QObject::connect(table, &QAbstractItemModel::columnsInserted, &m_bar, rename);
    QObject::connect(table, &QAbstractItemModel::columnsRemoved, &m_bar, rename);
    QObject::connect(table, &QAbstractItemModel::columnsMoved, &m_bar, rename);
    QObject::connect(table, &QAbstractItemModel::modelReset, &m_bar, rename);
    grid.Filter().SetRefilterProgress([this] { return m_dialogs.StartProgress(Messages::FilteringProgress); });
    QObject::connect(&grid.Filter(), &view::TRowFilterModel::FilterDropped, &m_bar, [this] {
        // Set before ShowCount, which reads it.
        m_dropped = true;
        ShowCount();
        m_filteredChanged(false);
    });
}

void TFilterCommands::Show()
{
    m_bar.SetColumns(ColumnNames(m_grid.Table()));
    m_bar.show();
    m_bar.FocusText();
    ShowCount();
}

void TFilterCommands::Apply()
{
    view::TRowFilterModel& filter = m_grid.Filter();
    m_dropped = false;
    const std::string text = m_bar.Text().toStdString();
    if (text.empty()) {
        filter.SetRowFilter(std::nullopt);
    } else {
        const bool regex = m_bar.RegularExpression();
        // Typing an expression passes through texts that are none: the bar says so and the
        // rows shown stay.
        if (const std::string problem = regex ? grid::RegexProblem(text) : std::string(); !problem.empty()) {
            m_bar.SetCountText(QString::fromStdString(problem));
            // Leaves before SetRowFilter, so the former filter stays in force and
            // m_filteredChanged is not called.
            return;
        }
        {
            const auto progress = m_dialogs.StartProgress(Messages::FilteringProgress);
            filter.SetRowFilter(grid::TRowFilter{text, m_bar.Column(), regex}, *progress);
        }
        if (filter.CellsGivenUp() > 0)
            m_statusBar.ShowNote(Messages::CellsGivenUpNote(filter.CellsGivenUp()));
    }
    ShowCount();
    m_filteredChanged(filter.IsFiltered());
}

void TFilterCommands::Close()
{
    m_dropped = false;
    {
        // Emptying the text must not make the bar emit Changed; the filter is removed directly
        // below.
        const QSignalBlocker blocker(m_bar);
        m_bar.SetText({});
    }
    m_grid.Filter().SetRowFilter(std::nullopt);
    m_bar.hide();
    m_filteredChanged(false);
    m_grid.FocusGrid();
}

void TFilterCommands::ShowCount()
{
    if (m_dropped) {
        m_bar.SetCountText(Messages::FilterTurnedOff);
        return;
    }
    const QLocale english(QLocale::English);
    const int passing = m_grid.Filter().PassingRowCount();
    // One row is not counted: 101 rows in the table give 100, and an empty table gives 0 instead
    // of -1.
    const int all = std::max(m_grid.Table().RowCount() - 1, 0);
    m_bar.SetCountText(Messages::FilterCount(english.toString(passing), english.toString(all)));
}

} // namespace quillon::ui
