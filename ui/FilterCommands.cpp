#include "ui/FilterCommands.h"

#include <QLocale>

#include <algorithm>

#include "ui/Messages.h"

namespace quillon::ui {

TFilterCommands::TFilterCommands(view::TStringGrid& grid, TFilterBar& bar, std::function<void(bool)> filteredChanged)
    : m_grid(grid), m_bar(bar), m_filteredChanged(std::move(filteredChanged))
{
    // The count follows rows removed or put back, shown or not, and rows filtered again.
    const auto recount = [this] { ShowCount(); };
    QObject::connect(&grid.Table(), &QAbstractItemModel::rowsInserted, &m_bar, recount);
    QObject::connect(&grid.Table(), &QAbstractItemModel::rowsRemoved, &m_bar, recount);
    QObject::connect(&grid.Table(), &QAbstractItemModel::modelReset, &m_bar, recount);
    QObject::connect(&grid.Filter(), &QAbstractItemModel::layoutChanged, &m_bar, recount);
}

void TFilterCommands::Show()
{
    const grid::TGridTable& table = m_grid.Table();
    QStringList names;
    for (int col = 0; col < table.ColCount(); ++col) {
        const std::string_view header = table.FixedRows() > 0 ? table.Cells(col, 0) : std::string_view();
        names << (header.empty() ? Messages::ColumnName(col)
                                 : QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size())));
    }
    m_bar.SetColumns(names);
    m_bar.show();
    m_bar.FocusText();
    ShowCount();
}

void TFilterCommands::Apply()
{
    view::TRowFilterModel& filter = m_grid.Filter();
    const QByteArray text = m_bar.Text().toUtf8();
    if (text.isEmpty())
        filter.SetRowFilter(std::nullopt);
    else
        filter.SetRowFilter(grid::TRowFilter{text.toStdString(), m_bar.Column()});
    ShowCount();
    m_filteredChanged(filter.IsFiltered());
}

void TFilterCommands::Close()
{
    {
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
    const QLocale english(QLocale::English);
    const int passing = m_grid.Filter().PassingRowCount();
    const int all = std::max(m_grid.Table().RowCount() - 1, 0);
    m_bar.SetCountText(Messages::FilterCount(english.toString(passing), english.toString(all)));
}

} // namespace quillon::ui
