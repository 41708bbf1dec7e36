/*
 * Builds the filter tool bar and turns use of its controls into two signals: Changed when the
 * filter should be applied again, CloseRequested when the bar should go. It filters nothing
 * itself; a listener reads Text, Column and RegularExpression back. Typed text goes through the
 * single-shot timer m_wait, while Return, the column list and the check box signal at once.
 */
#include "ui/FilterBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace quillon::ui {

TFilterBar::TFilterBar(QWidget* parent)
    : QToolBar(tr("Filter"), parent), m_text(new QLineEdit(this)), m_column(new QComboBox(this)),
      m_regularExpression(new QCheckBox(tr("Regular expression"), this)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("FilterBar1"));
    setMovable(false);
    addWidget(new QLabel(tr("Filter: "), this));
    m_text->setObjectName(QStringLiteral("FilterText"));
    m_text->setPlaceholderText(tr("text the row holds"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(200);
    // Keys go to the text field while it has the focus, so the bar sees Escape only through this
    // filter.
    m_text->installEventFilter(this);
    addWidget(m_text);
    addWidget(new QLabel(tr(" in "), this));
    m_column->setObjectName(QStringLiteral("FilterColumn"));
    m_column->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addWidget(m_column);
    m_regularExpression->setObjectName(QStringLiteral("FilterRegularExpression"));
    addWidget(m_regularExpression);
    addSeparator();
    m_count->setObjectName(QStringLiteral("FilterCount"));
    addWidget(m_count);
    QAction* close = addAction(tr("Close"));
    close->setToolTip(tr("Show all rows (Escape)"));
    connect(close, &QAction::triggered, this, &TFilterBar::CloseRequested);

    m_wait.setSingleShot(true);
    m_wait.setInterval(150);
    connect(&m_wait, &QTimer::timeout, this, &TFilterBar::Changed);
    // A change restarts the 150 ms wait: keys at 0, 100 and 200 ms give one Changed at about 350
    // ms. A SetText that alters the text takes the same way.
    connect(m_text, &QLineEdit::textChanged, this, [this] { m_wait.start(); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        // Without the stop, a wait still running would signal the same text a second time.
        m_wait.stop();
        emit Changed();
    });
    connect(m_column, &QComboBox::currentIndexChanged, this, [this] { emit Changed(); });
    connect(m_regularExpression, &QCheckBox::toggled, this, [this] { emit Changed(); });
    SetColumns({});
}

bool TFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit CloseRequested();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

QString TFilterBar::Text() const
{
    return m_text->text();
}

void TFilterBar::SetText(const QString& text)
{
    m_text->setText(text);
}

int TFilterBar::Column() const
{
    // Entry 0 is "All columns", so entry 3 is table column 2 and entry 0 gives -1. SetColumn adds
    // the one back.
    return m_column->currentIndex() - 1;
}

void TFilterBar::SetColumn(int column)
{
    m_column->setCurrentIndex(column + 1);
}

void TFilterBar::SetColumns(const QStringList& names)
{
    // Clearing and refilling moves the current index, and without the blocker that would emit
    // Changed for a mere new list of names.
    const QSignalBlocker blocker(m_column);
    const int chosen = m_column->currentIndex();
    m_column->clear();
    m_column->addItem(tr("All columns"));
    m_column->addItems(names);
    // The choice is kept by position, not by name. With entry 3 chosen and only two new names the
    // list has 3 entries, 0 to 2, so the choice falls back to "All columns"; the empty list of the
    // constructor (index -1) does too.
    m_column->setCurrentIndex(chosen >= 0 && chosen < m_column->count() ? chosen : 0);
}

bool TFilterBar::RegularExpression() const
{
    return m_regularExpression->isChecked();
}

void TFilterBar::SetRegularExpression(bool on)
{
    m_regularExpression->setChecked(on);
}

void TFilterBar::SetCountText(const QString& text)
{
    m_count->setText(text);
}

QString TFilterBar::CountText() const
{
    return m_count->text();
}

void TFilterBar::FocusText()
{
    m_text->setFocus();
    m_text->selectAll();
}

} // namespace quillon::ui
