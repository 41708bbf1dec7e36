/*
 * Builds a form with a delimiter field and a check box, fills both from the request passed in, and
 * hands the user's entries back through Request(). The state of OK is worked out from the field's
 * text, once during construction and again at each change.
 */
#include "ui/SplitDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Messages.h"

namespace quillon::ui {

TSplitDialog::TSplitDialog(const TSplitRequest& initial, QWidget* parent)
    : QDialog(parent), m_delimiter(new QLineEdit(initial.Delimiter, this)),
      m_regex(new QCheckBox(tr("Regular expression"), this))
{
    setObjectName(QStringLiteral("SplitDialog1"));
    setWindowTitle(Messages::SplitColumnTitle);
    m_delimiter->setObjectName(QStringLiteral("SplitDelimiter"));
    m_regex->setObjectName(QStringLiteral("SplitRegex"));
    m_regex->setChecked(initial.RegularExpression);
    auto* form = new QFormLayout;
    form->addRow(tr("Split at:"), m_delimiter);
    form->addRow(QString(), m_regex);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // Tests the text untrimmed, so a single space is a delimiter like any other and enables OK.
    const auto enableOk = [this, ok] { ok->setEnabled(!m_delimiter->text().isEmpty()); };
    // Called once by hand: textChanged reports later edits only, and the initial delimiter may be
    // empty.
    enableOk();
    connect(m_delimiter, &QLineEdit::textChanged, this, enableOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With the old delimiter selected, typing replaces it at once.
    m_delimiter->selectAll();
}

TSplitRequest TSplitDialog::Request() const
{
    return {m_delimiter->text(), m_regex->isChecked()};
}

} // namespace quillon::ui
