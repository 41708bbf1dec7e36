#pragma once

#include <functional>

#include <QDialog>

#include "ui/Dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quillon::ui {

// The replace dialog: the text to find, its replacement, "Match case", "Whole cell",
// "Regular expression", where Replace all works (the whole table or the selection), and
// "Find next", "Replace" and "Replace all". It stays open while the user works in the window.
// A regular expression that is not valid is named under the fields as it is typed.
class TReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    [[nodiscard]] TReplaceRequest Request() const;
    // Asked whether several cells are selected each time the dialog comes to the front: the
    // scope follows the selection when that changes, and keeps the user's choice otherwise.
    void SetSelectionQuery(std::function<bool()> severalCellsSelected);
    // Looks at the selection now.
    void FollowSelection();

signals:
    void Pressed(ui::TReplaceAction action);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowPatternProblem();

    QLineEdit* m_text;
    QLineEdit* m_replacement;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeCell;
    QCheckBox* m_regularExpression;
    QLabel* m_problem;
    QRadioButton* m_inTable;
    QRadioButton* m_inSelection;
    std::function<bool()> m_severalCellsSelected;
    bool m_severalSelectedBefore = false;
};

} // namespace quillon::ui
