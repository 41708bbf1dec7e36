#pragma once

#include <QDialog>

#include "ui/Dialogs.h"

class QCheckBox;
class QLineEdit;

namespace quillon::ui {

// The replace dialog: the text to find, its replacement, "Match case", "Whole cell", and
// "Find next", "Replace" and "Replace all". It stays open while the user works in the window.
class TReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    [[nodiscard]] TReplaceRequest Request() const;

signals:
    void Pressed(ui::TReplaceAction action);

private:
    QLineEdit* m_text;
    QLineEdit* m_replacement;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeCell;
};

} // namespace quillon::ui
