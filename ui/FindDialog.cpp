/*
 * Lays out the modeless find dialog and reports its Find button through FindPressed; the search
 * itself is done by the listener, which reads Text and MatchCase. The dialog is hidden rather than
 * destroyed on Cancel, so the text and the option are still there when it is shown again.
 */
#include "ui/FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillon::ui {

TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(this)), m_matchCase(new QCheckBox(tr("Match case"), this))
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(tr("Find"));
    setModal(false);

    // This layout and the two below are made without a parent; addLayout hands them to the layout
    // that holds them, which then owns them.
    auto* textRow = new QHBoxLayout;
    auto* label = new QLabel(tr("Find what:"), this);
    label->setBuddy(m_text);
    textRow->addWidget(label);
    textRow->addWidget(m_text, 1);

    auto* wholeWord = new QCheckBox(tr("Whole word only"), this);
    // The box is neither kept in a member nor readable through the class, so enabling it alone
    // would change no search.
    wholeWord->setEnabled(false);
    auto* options = new QVBoxLayout;
    options->addWidget(wholeWord);
    options->addWidget(m_matchCase);

    auto* direction = new QGroupBox(tr("Direction"), this);
    auto* up = new QRadioButton(tr("Up"), direction);
    auto* down = new QRadioButton(tr("Down"), direction);
    down->setChecked(true);
    // Disabling the group disables both radio buttons in it, with Down left checked as the
    // direction the search takes.
    direction->setEnabled(false);
    auto* directions = new QHBoxLayout(direction);
    directions->addWidget(up);
    directions->addWidget(down);

    auto* choices = new QHBoxLayout;
    choices->addLayout(options);
    choices->addWidget(direction);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* find = buttons->addButton(tr("Find"), QDialogButtonBox::AcceptRole);
    find->setObjectName(QStringLiteral("FindButton"));
    // As the default button, Find is also pressed by Enter in the text field, so a search can be
    // repeated from the keyboard.
    find->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Find searches and leaves the dialog open; only Cancel closes it.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFindDialog::FindPressed);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(choices);
    layout->addWidget(buttons);
}

QString TFindDialog::Text() const
{
    return m_text->text();
}

void TFindDialog::SetText(const QString& text)
{
    m_text->setText(text);
}

bool TFindDialog::MatchCase() const
{
    return m_matchCase->isChecked();
}

void TFindDialog::SetMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

} // namespace quillon::ui
