#include "ui/ReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon::ui {

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(this)), m_replacement(new QLineEdit(this)),
      m_matchCase(new QCheckBox(tr("Match case"), this)), m_wholeCell(new QCheckBox(tr("Whole cell"), this))
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(tr("Replace"));
    setModal(false);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Find what:"), m_text);
    fields->addRow(tr("Replace with:"), m_replacement);

    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeCell);
    options->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<QString, TReplaceAction> actions[] = {{tr("Find next"), TReplaceAction::FindNext},
                                                          {tr("Replace"), TReplaceAction::Replace},
                                                          {tr("Replace all"), TReplaceAction::ReplaceAll}};
    for (const auto& [caption, action] : actions) {
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        button->setDefault(action == TReplaceAction::FindNext);
        connect(button, &QPushButton::clicked, this, [this, action = action] { emit Pressed(action); });
        buttons->addWidget(button);
    }
    auto* close = new QPushButton(tr("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addLayout(buttons);
}

TReplaceRequest TReplaceDialog::Request() const
{
    return {m_text->text(), m_replacement->text(), m_matchCase->isChecked(), m_wholeCell->isChecked()};
}

} // namespace quillon::ui
