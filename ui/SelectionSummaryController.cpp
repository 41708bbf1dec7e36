/*
 * Keeps the selection panel in step with the grid by counting the selected cells again after each
 * change. Every change signal ends in Changed, which cancels the running pass and starts a zero
 * timer; the timer calls Refresh, which feeds the cells into m_summary through m_pass. When the
 * pass finishes, ShowSummary writes the figures to the panel.
 */
#include "ui/SelectionSummaryController.h"

#include <QItemSelectionModel>

#include "ui/FigureText.h"
#include "ui/Messages.h"
#include "ui/ModelChanges.h"

namespace quillon::ui {

TSelectionSummaryController::TSelectionSummaryController(view::TStringGrid& grid, TStatusPanels& panels,
                                                         QObject* parent)
    : QObject(parent), m_grid(grid), m_panels(panels)
{
    m_refresh.setSingleShot(true);
    // A zero interval fires once the event loop is reached again, and restarting it merges a burst
    // of signals into one count.
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &TSelectionSummaryController::Refresh);
    connect(&m_pass, &TCellPass::Finished, this, &TSelectionSummaryController::ShowSummary);
    // A failed pass clears the panel, so "Counting..." does not stay there.
    connect(&m_pass, &TCellPass::Failed, this, [this] { m_panels.SetPanelText(TStatusPanels::SelectionPanel, {}); });
    OnAnyChange(m_grid.Table(), *this, [this] { Changed(); });
    OnAnyChange(m_grid.Filter(), *this, [this] { Changed(); });
    connect(&m_grid, &view::TStringGrid::SelectionChanged, this, [this] { Changed(); });
    connect(&m_grid, &view::TStringGrid::CurrentCellChanged, this, [this] { Changed(); });
}

void TSelectionSummaryController::Changed()
{
    // Cancelled right away, not in Refresh, so the pass reads no more cells of a table that has
    // just changed.
    m_pass.Cancel();
    m_refresh.start();
}

void TSelectionSummaryController::Refresh()
{
    // A direct call makes a pending timer needless; without this the same selection would be
    // counted twice.
    m_refresh.stop();
    // The pass must stop before the summary is reset, because its callback writes through
    // m_summary.
    m_pass.Cancel();
    m_summary.reset();
    const grid::TGridTable& table = m_grid.Table();
    const grid::TCellRange range = m_grid.Selection();
    const bool inside = range.Left >= 0 && range.Top >= 0 && range.Right < table.ColCount()
        && range.Bottom < table.RowCount() && range.Left <= range.Right && range.Top <= range.Bottom;
    // The selection may not fit the table, for instance after rows were removed; that and a single
    // cell leave the panel empty.
    if (!inside || (range.Left == range.Right && range.Top == range.Bottom)) {
        m_panels.SetPanelText(TStatusPanels::SelectionPanel, {});
        return;
    }
    // Both ends count: columns 2 to 4 make 3.
    m_summary.emplace(range.Right - range.Left + 1);
    m_pass.Start(table, m_grid.Filter(), range,
                 [this](int column, std::string_view cell) { m_summary->Add(column, cell); });
    // Checked after Start, as a small selection may already be finished and its figures must not
    // be overwritten.
    if (m_pass.Running())
        m_panels.SetPanelText(TStatusPanels::SelectionPanel, Messages::Counting);
}

// Runs only from Finished, when m_summary holds a value. Without numbers only the cell count is
// shown, since a mean, least or greatest would have no meaning.
void TSelectionSummaryController::ShowSummary()
{
    const grid::TNumberStats numbers = m_summary->Numbers();
    const QString count = CountText(m_summary->Cells());
    m_panels.SetPanelText(TStatusPanels::SelectionPanel,
                          numbers.Count() == 0
                              ? Messages::SelectionCount(count)
                              : Messages::SelectionSummary(count, FigureText(numbers.Sum()), FigureText(numbers.Mean()),
                                                           FigureText(numbers.Min()), FigureText(numbers.Max())));
}

} // namespace quillon::ui
