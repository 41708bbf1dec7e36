#include "ui/FontColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Messages.h"
#include "ui/QtDialogs.h"

namespace quillon::ui {

TFontColorDialog::TFontColorDialog(const TFontChoice& initial, QWidget* parent)
    : QDialog(parent), m_fonts(new QFontDialog(this)), m_colorButton(new QPushButton(this))
{
    setWindowTitle(Messages::FontDialogTitle);
    // Qt's dialog as a part of this one: its own buttons give way to this dialog's.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setCurrentFont(FontForDialog(initial.Font));
    // Escape or Enter there closes this dialog, not the part alone. The part takes Enter
    // in its lists as its own OK, elsewhere for a default button it does not have.
    connect(m_fonts, &QDialog::rejected, this, &QDialog::reject);
    connect(m_fonts, &QDialog::accepted, this, &QDialog::accept);
    m_fonts->installEventFilter(this);

    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(Messages::FontColorLabel, this);
    colorLabel->setBuddy(m_colorButton);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();
    connect(m_colorButton, &QPushButton::clicked, this, &TFontColorDialog::PickColor);
    // Enter means OK, not this button.
    m_colorButton->setAutoDefault(false);
    SetColor(initial.Color);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    m_fonts->setFocus();
}

TFontChoice TFontColorDialog::Choice() const
{
    return {FontFromDialog(m_fonts->currentFont()), m_color};
}

void TFontColorDialog::SetColor(const QColor& color)
{
    m_color = color;
    QPixmap swatch(24, 14);
    swatch.fill(color);
    m_colorButton->setIcon(QIcon(swatch));
    m_colorButton->setText(color.name());
}

bool TFontColorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fonts && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFontColorDialog::PickColor()
{
    QColorDialog dialog(m_color, this);
    dialog.setWindowTitle(Messages::ColorDialogTitle);
    if (dialog.exec() == QDialog::Accepted)
        SetColor(dialog.selectedColor());
}

} // namespace quillon::ui
