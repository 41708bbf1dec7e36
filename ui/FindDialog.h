#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace quillon::ui {

// The find dialog: the text to find, "Match case" and a Find button. It searches downward
// only and never by whole words, so those choices are shown but cannot be changed. It stays
// open while the user works in the window.
class TFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    [[nodiscard]] QString Text() const;
    void SetText(const QString& text);
    [[nodiscard]] bool MatchCase() const;
    void SetMatchCase(bool on);

signals:
    void FindPressed();

private:
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
};

} // namespace quillon::ui
