#include "ui/FontColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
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
    // Escape or Enter there closes this dialog, not the part alone.
    connect(m_fonts, &QDialog::rejected, this, &QDialog::reject);
    connect(m_fonts, &QDialog::accepted, this, &QDialog::accept);

    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(Messages::FontColorLabel, this);
    colorLabel->setBuddy(m_colorButton);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();
    connect(m_colorButton, &QPushButton::clicked, this, &TFontColorDialog::PickColor);
    SetColor(initial.Color);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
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

void TFontColorDialog::PickColor()
{
    QColorDialog dialog(m_color, this);
    dialog.setWindowTitle(Messages::ColorDialogTitle);
    if (dialog.exec() == QDialog::Accepted)
        SetColor(dialog.selectedColor());
}

} // namespace quillon::ui
