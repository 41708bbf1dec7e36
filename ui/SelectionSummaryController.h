#pragma once

#include <optional>

#include <QObject>
#include <QTimer>

#include "grid/profile/SelectionSummary.h"
#include "ui/CellPass.h"
#include "ui/StatusPanels.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// The status bar's summary of the selection, as a spreadsheet shows it: the count of the
// selected cells (the shown ones under a filter) and, of those holding numbers, their sum,
// average, least and greatest. Shown for two cells or more. A small selection is counted
// at once; a larger one between the window's events (TCellPass), the panel saying
// "Counting..." meanwhile. Any change of the table, the filter or the selection drops the
// count under way and starts again.
class TSelectionSummaryController : public QObject {
    Q_OBJECT

public:
    TSelectionSummaryController(view::TStringGrid& grid, TStatusPanels& panels, QObject* parent = nullptr);

    [[nodiscard]] bool Counting() const { return m_pass.Running(); }
    // Counting, or about to count again after a change.
    [[nodiscard]] bool Busy() const { return m_pass.Running() || m_refresh.isActive(); }
    // Counts the selection now (or starts counting it).
    void Refresh();

private:
    // Drops the count under way; counts again once the change is over.
    void Changed();
    void ShowSummary();

    view::TStringGrid& m_grid;
    TStatusPanels& m_panels;
    TCellPass m_pass;
    std::optional<grid::TSelectionSummary> m_summary;
    QTimer m_refresh;
};

} // namespace quillon::ui
