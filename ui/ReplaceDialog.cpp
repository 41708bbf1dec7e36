/*
 * Collects what to find and what to put in its place, and announces a clicked action through the
 * signal Pressed; it searches nothing itself. The receiver can take the fields as they stand from
 * Request. Meanwhile the problem label follows the text and the regular expression box, and the
 * scope buttons follow the window's selection through the function given to SetSelectionQuery.
 */
#include "ui/ReplaceDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "grid/search/RegexMatcher.h"

namespace quillon::ui {

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(this)), m_replacement(new QLineEdit(this)),
      m_matchCase(new QCheckBox(tr("Match case"), this)), m_wholeCell(new QCheckBox(tr("Whole cell"), this)),
      m_regularExpression(new QCheckBox(tr("Regular expression"), this)), m_problem(new QLabel(this)),
      m_inTable(new QRadioButton(tr("Whole table"), this)), m_inSelection(new QRadioButton(tr("Selection"), this))
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(tr("Replace"));
    // The window must stay usable beside the dialog, since the user may select other cells while
    // it is open.
    setModal(false);
    m_text->setObjectName(QStringLiteral("ReplaceText"));
    m_replacement->setObjectName(QStringLiteral("ReplaceWith"));
    m_regularExpression->setObjectName(QStringLiteral("ReplaceRegularExpression"));
    m_regularExpression->setToolTip(tr("In the replacement, \\1 to \\99 stand for what the groups captured"));
    m_problem->setObjectName(QStringLiteral("ReplaceProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    m_inTable->setObjectName(QStringLiteral("ReplaceInTable"));
    m_inSelection->setObjectName(QStringLiteral("ReplaceInSelection"));
    // The two radio buttons share the dialog as parent, which makes Qt treat them as exclusive:
    // checking one unchecks the other.
    m_inTable->setChecked(true);
    // Stays disabled until FollowSelection learns that several cells are selected.
    m_inSelection->setEnabled(false);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Find what:"), m_text);
    fields->addRow(tr("Replace with:"), m_replacement);

    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeCell);
    options->addWidget(m_regularExpression);
    options->addStretch(1);

    auto* scope = new QHBoxLayout;
    scope->addWidget(new QLabel(tr("Replace all in:"), this));
    scope->addWidget(m_inTable);
    scope->addWidget(m_inSelection);
    scope->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<QString, TReplaceAction> actions[] = {{tr("Find next"), TReplaceAction::FindNext},
                                                          {tr("Replace"), TReplaceAction::Replace},
                                                          {tr("Replace all"), TReplaceAction::ReplaceAll}};
    for (const auto& [caption, action] : actions) {
        auto* button = new QPushButton(caption, this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take Enter. With this off, Enter means Find next even while Replace all has
        // the focus.
        button->setAutoDefault(false);
        button->setDefault(action == TReplaceAction::FindNext);
        // The lambda holds its own copy of the action, because the array is gone by the time a
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, action = action] { emit Pressed(action); });
        buttons->addWidget(button);
    }
    auto* close = new QPushButton(tr("Close"), this);
    close->setAutoDefault(false);
    // Hiding keeps the widgets, so the texts and marks are still there if the dialog is shown
    // again.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addWidget(m_problem);
    layout->addLayout(scope);
    layout->addLayout(buttons);

    // Both signals are needed: the same text can be a bad pattern or plain text, depending on the
    // box.
    connect(m_text, &QLineEdit::textChanged, this, &TReplaceDialog::ShowPatternProblem);
    connect(m_regularExpression, &QCheckBox::toggled, this, &TReplaceDialog::ShowPatternProblem);
}

TReplaceRequest TReplaceDialog::Request() const
{
    // The values go in by position. Four of them are bools in a row, so a swapped pair would
    // compile and silently change the search.
    return {m_text->text(),          m_replacement->text(),          m_matchCase->isChecked(),
            m_wholeCell->isChecked(), m_regularExpression->isChecked(), m_inSelection->isChecked()};
}

void TReplaceDialog::SetSelectionQuery(std::function<bool()> severalCellsSelected)
{
    m_severalCellsSelected = std::move(severalCellsSelected);
    FollowSelection();
}

void TReplaceDialog::FollowSelection()
{
    // Without a query the answer counts as no.
    const bool several = m_severalCellsSelected && m_severalCellsSelected();
    m_inSelection->setEnabled(several);
    // Only the yes or no is compared, not which cells are selected. Going from one cell to several
    // picks Selection; going from several to several others leaves a user's Whole table alone; one
    // cell or none forces Whole table, as Selection is then disabled.
    if (several != m_severalSelectedBefore || !several)
        (several ? m_inSelection : m_inTable)->setChecked(true);
    m_severalSelectedBefore = several;
}

// Qt sends ActivationChange on losing the front as well as on gaining it, so the test for the
// active window lets only the gain through.
void TReplaceDialog::changeEvent(QEvent* event)
{
    // Coming to the front after the user selected cells in the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FollowSelection();
    QDialog::changeEvent(event);
}

void TReplaceDialog::ShowPatternProblem()
{
    // An empty problem stands for a valid pattern or for plain text, and hides the label.
    const std::string problem =
        m_regularExpression->isChecked() ? grid::RegexProblem(m_text->text().toStdString()) : std::string();
    m_problem->setText(QString::fromStdString(problem));
    m_problem->setVisible(!problem.empty());
}

} // namespace quillon::ui
