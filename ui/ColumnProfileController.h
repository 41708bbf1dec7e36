#pragma once

#include <optional>

#include <QObject>
#include <QTimer>

#include "grid/profile/ColumnProfile.h"
#include "ui/CellPass.h"
#include "ui/ColumnProfilePanel.h"
#include "view/StringGrid.h"

class QAction;
class QDockWidget;
class QMainWindow;

namespace quillon::ui {

// View > Column profile: a side panel with the profile of the current column (its shown
// rows under a filter), worked out between the window's events (TCellPass) with Cancel in
// the panel. It follows the current column, the filter and every change of the table:
// each drops the pass under way and starts another. Nothing is worked out while the panel
// is hidden. The panel's window close button unchecks the menu item.
class TColumnProfileController : public QObject {
    Q_OBJECT

public:
    TColumnProfileController(QMainWindow& window, view::TStringGrid& grid, QAction& toggle);

    // Shows or hides the panel, as the menu item's check mark says.
    void Toggle();
    void Cancel();
    [[nodiscard]] bool Running() const { return m_pass.Running(); }
    // Running, or about to run again after a change.
    [[nodiscard]] bool Busy() const { return m_pass.Running() || m_refresh.isActive(); }
    // The column the figures shown (or being worked out) are of; -1 for none.
    [[nodiscard]] int Col() const { return m_col; }
    [[nodiscard]] TColumnProfilePanel& Panel() { return *m_panel; }
    [[nodiscard]] QDockWidget& Dock() { return *m_dock; }
    // Starts the pass over the current column now.
    void Refresh();

private:
    // Drops the pass under way; starts again once the change is over.
    void Changed();
    [[nodiscard]] QString ColumnCaption(int col) const;
    [[nodiscard]] bool Shown() const;

    view::TStringGrid& m_grid;
    QAction& m_toggle;
    QDockWidget* m_dock;
    TColumnProfilePanel* m_panel;
    TCellPass m_pass;
    std::optional<grid::TColumnProfile> m_profile;
    int m_col = -1;
    QString m_caption;
    QTimer m_refresh;
};

} // namespace quillon::ui
