#pragma once

#include <map>

#include <QMainWindow>

#include "view/StringGrid.h"
#include "ui/Dialogs.h"
#include "ui/FileCommands.h"
#include "ui/MainState.h"
#include "ui/StatusPanels.h"

class QMenu;
class QToolBar;

namespace quillon::ui {

// The main window: the grid, the menu bar, the grid's pop-up menu, the tool bar and the
// status bar. Handlers are thin: each runs guarded and hands the work to a controller.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(IDialogs& dialogs, QWidget* parent = nullptr);

    [[nodiscard]] view::TStringGrid& StringGrid1() { return *m_grid; }
    [[nodiscard]] TStatusPanels& StatusBar1() { return *m_statusBar; }
    [[nodiscard]] TMainState& State() { return m_state; }
    [[nodiscard]] QMenu* PopupMenu1() { return m_popupMenu; }
    [[nodiscard]] QToolBar* ToolBar1() { return m_toolBar; }
    // The action of a menu item by its name ("MenuItemSave"); null for an unknown name.
    [[nodiscard]] QAction* Action(const QString& name) const;

    void MenuItemNewClick();
    void MenuItemOpenCSVClick();
    void MenuItemSaveClick();
    void MenuItemSaveAsClick();
    void MenuItemQuitClick();
    void MenuItemUndoClick();
    void MenuItemRedoClick();
    void FormDropFiles(const QStringList& fileNames);
    void OpenFromCommandLine(const QString& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildGrid();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    // Runs a command: first stores what is typed in an open cell editor, as Enter would,
    // then the handler; an error is shown and the window goes on.
    void Guarded(const std::function<void()>& handler);
    void ShowUndoState();

    IDialogs& m_dialogs;
    TMainState m_state;
    view::TStringGrid* m_grid;
    TStatusPanels* m_statusBar;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_popupMenu = nullptr;
    std::map<QString, QAction*> m_actions;
    TFileCommands m_fileCommands;
};

} // namespace quillon::ui
