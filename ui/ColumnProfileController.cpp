/*
 * Keeps a docked panel showing the profile of the grid's current column. Changes of the table, the
 * filter or the current column go through Changed, which drops the running pass and arms a timer;
 * the timer leads to Refresh, which starts a new pass. The pass feeds each cell to m_profile, and
 * its signals move the panel from progress to figures or to a failure message. The menu item's
 * check mark decides whether this work goes on.
 */
#include "ui/ColumnProfileController.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QScrollArea>

#include "ui/ColumnNames.h"
#include "ui/Messages.h"
#include "ui/ModelChanges.h"

namespace quillon::ui {

namespace {

// Tells when the user closes the dock with its own button (a hide by the program is no close).
class TCloseWatch : public QObject {
public:
    TCloseWatch(QObject* parent, std::function<void()> closed) : QObject(parent), m_closed(std::move(closed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_closed();
        // The event is passed on, so the dock still closes after the callback has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_closed;
};

} // namespace

TColumnProfileController::TColumnProfileController(QMainWindow& window, view::TStringGrid& grid, QAction& toggle)
    : QObject(&window), m_grid(grid), m_toggle(toggle), m_dock(new QDockWidget(Messages::ColumnProfileCaption, &window)),
      m_panel(new TColumnProfilePanel)
{
    m_dock->setObjectName(QStringLiteral("ColumnProfileDock"));
    m_dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The panel is taller than a small window: it scrolls rather than squeezes.
    auto* scroll = new QScrollArea(m_dock);
    // Lets the panel take the width of the dock; setWidget then gives the scroll area ownership of
    // the panel, which was made without a parent.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_panel);
    m_dock->setWidget(scroll);
    window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->hide();
    m_dock->installEventFilter(new TCloseWatch(this, [this] {
        m_toggle.setChecked(false);
        Cancel();
    }));

    m_refresh.setSingleShot(true);
    // A single shot of 0 ms fires once control is back in the event loop. Several changes made by
    // one command thus restart the timer and end in one Refresh.
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &TColumnProfileController::Refresh);
    connect(m_panel, &TColumnProfilePanel::CancelRequested, this, &TColumnProfileController::Cancel);
    connect(&m_pass, &TCellPass::Advanced, this, [this](int percent) { m_panel->ShowRunning(m_caption, percent); });
    connect(&m_pass, &TCellPass::Finished, this, [this] { m_panel->ShowFigures(m_caption, m_profile->Figures()); });
    connect(&m_pass, &TCellPass::Failed, this,
            [this](const QString& why) { m_panel->ShowNothing(m_caption, Messages::ProfileFailed(why)); });
    OnAnyChange(m_grid.Table(), *this, [this] { Changed(); });
    OnAnyChange(m_grid.Filter(), *this, [this] { Changed(); });
    // The number of fixed rows sets where the profiled range begins, so a change of it needs a new
    // pass too.
    connect(&m_grid.Table(), &grid::TGridTable::FixedRowsChanged, this, [this] { Changed(); });
    connect(&m_grid, &view::TStringGrid::CurrentCellChanged, this, [this] {
        // Moving up or down within the column keeps the pass and its figures; a different column
        // starts over.
        if (Shown() && m_grid.CurrentCol() != m_col)
            Changed();
    });
}

bool TColumnProfileController::Shown() const
{
    return m_toggle.isChecked();
}

void TColumnProfileController::Toggle()
{
    m_dock->setVisible(Shown());
    if (Shown())
        Refresh();
    else
        Cancel();
}

void TColumnProfileController::Cancel()
{
    // A restart still waiting is dropped as well, or the timer would start a pass after the
    // cancel.
    m_refresh.stop();
    // With no pass under way, finished figures stay on the panel instead of giving way to the
    // cancelled message.
    if (!m_pass.Running())
        return;
    m_pass.Cancel();
    m_panel->ShowNothing(m_caption, Messages::ProfileCancelled);
}

void TColumnProfileController::Changed()
{
    if (!Shown())
        return;
    // The pass stops at once, not when the timer fires, so that no slice goes on with a walk begun
    // before the change.
    m_pass.Cancel();
    m_refresh.start();
}

QString TColumnProfileController::ColumnCaption(int col) const
{
    // value() gives an empty name for an index outside the list.
    const QString name = ColumnNames(m_grid.Table()).value(col);
    return m_grid.Filter().IsFiltered() ? Messages::ProfileFiltered(name) : name;
}

void TColumnProfileController::Refresh()
{
    // A direct call, as from Toggle, does the work of a waiting restart, which would otherwise run
    // the pass a second time.
    m_refresh.stop();
    // The pass's visit and its Finished handler dereference m_profile, so no pass may be left
    // running once it is reset; the return for no column leaves it empty.
    m_pass.Cancel();
    m_profile.reset();
    const grid::TGridTable& table = m_grid.Table();
    const int col = m_grid.CurrentCol();
    m_col = col >= 0 && col < table.ColCount() ? col : -1;
    if (m_col < 0) {
        m_caption.clear();
        m_panel->ShowNothing({}, Messages::ProfileNoColumn);
        return;
    }
    m_caption = ColumnCaption(m_col);
    m_profile.emplace();
    // Caption, profile and running state must be in place before Start: a small range is walked
    // inside that call, and Finished then shows the figures before it returns. Shown afterwards,
    // the running state would cover them.
    m_panel->ShowRunning(m_caption, 0);
    // The range leaves out the fixed rows and includes its last row: with 1 fixed row and 10 rows
    // in all, it covers rows 1 to 9.
    m_pass.Start(table, m_grid.Filter(), {m_col, table.FixedRows(), m_col, table.RowCount() - 1},
                 [this](int, std::string_view cell) { m_profile->Add(cell); });
}

} // namespace quillon::ui
