#pragma once

#include <QColor>
#include <QDialog>

#include "ui/Dialogs.h"

class QFontDialog;
class QPushButton;

namespace quillon::ui {

// The font dialog: Qt's choice of face, style, size and effects, and below it the colour of
// the text, a button that shows the colour and opens the colour dialog on it. Qt's own font
// dialog has no colour.
class TFontColorDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFontColorDialog(const TFontChoice& initial, QWidget* parent = nullptr);

    [[nodiscard]] TFontChoice Choice() const;
    void SetColor(const QColor& color);
    // The button that opens the colour dialog.
    [[nodiscard]] QPushButton* ColorButton() const { return m_colorButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PickColor();

    QFontDialog* m_fonts;
    QPushButton* m_colorButton;
    QColor m_color;
};

} // namespace quillon::ui
