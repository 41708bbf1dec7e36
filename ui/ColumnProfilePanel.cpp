/*
 * Shows one column's profile in one of three states: running, nothing to show, or finished
 * figures. Each state method sets the column name, the state text, the Cancel button, the two
 * lists and the histogram together, so nothing of the state before is left over. The lists are
 * kept as data in m_figures and m_top besides their labels, and the accessors read that data.
 * Cancel is passed on as a signal; the panel stops no work itself.
 */
#include "ui/ColumnProfilePanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/FigureText.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

QLabel* PlainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Column names and cell values come from the user's data. By default QLabel guesses the
    // format, and a value such as <b>x</b> would be drawn as markup instead of as it stands.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TColumnProfilePanel::TColumnProfilePanel(QWidget* parent)
    : QWidget(parent),
      m_column(PlainLabel(this)),
      m_state(PlainLabel(this)),
      m_cancel(new QPushButton(Messages::ProfileCancel, this)),
      m_figureGrid(new QGridLayout),
      m_topCaption(PlainLabel(this)),
      m_topGrid(new QGridLayout),
      m_histogram(new THistogramView(this))
{
    setObjectName(QStringLiteral("ColumnProfilePanel"));
    QFont bold = m_column->font();
    bold.setBold(true);
    m_column->setFont(bold);
    m_column->setWordWrap(true);
    m_topCaption->setFont(bold);
    m_topCaption->setText(Messages::ProfileMostFrequent);
    m_cancel->setObjectName(QStringLiteral("ProfileCancel"));
    // Only ShowRunning enables the button; the other two states disable it again.
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &TColumnProfilePanel::CancelRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_column);
    auto* stateRow = new QHBoxLayout;
    // The stretch gives the state text the spare width and keeps Cancel at the right edge.
    stateRow->addWidget(m_state, 1);
    stateRow->addWidget(m_cancel);
    layout->addLayout(stateRow);
    m_figureGrid->setHorizontalSpacing(12);
    m_figureGrid->setVerticalSpacing(1);
    layout->addLayout(m_figureGrid);
    layout->addWidget(m_histogram, 1);
    layout->addWidget(m_topCaption);
    m_topGrid->setHorizontalSpacing(12);
    m_topGrid->setVerticalSpacing(1);
    layout->addLayout(m_topGrid);
    layout->addStretch();
    // Starts in a defined state, which also hides the caption over the still empty list of
    // frequent values.
    ShowNothing({}, Messages::ProfileNoColumn);
}

void TColumnProfilePanel::SetRows(QGridLayout& grid, const std::vector<TFigureRow>& rows)
{
    // takeAt hands over the layout item but not its widget, so both are deleted here. It returns
    // null once the grid is empty, which ends the loop; old labels would otherwise stay visible
    // under the new ones.
    while (QLayoutItem* item = grid.takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QLabel* caption = PlainLabel(this);
        caption->setText(rows[i].first);
        QLabel* figure = PlainLabel(this);
        figure->setText(rows[i].second);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Row i of the list becomes grid row i, with the caption in column 0 and the figure,
        // aligned right, in column 1.
        grid.addWidget(caption, static_cast<int>(i), 0);
        grid.addWidget(figure, static_cast<int>(i), 1);
    }
}

void TColumnProfilePanel::ShowLists(const std::vector<TFigureRow>& figures, const std::vector<TFigureRow>& top)
{
    // Copies are kept because Figure, Figures and Top answer from them, and ShowRunning tests them
    // to see whether there is anything to clear.
    m_figures = figures;
    m_top = top;
    SetRows(*m_figureGrid, m_figures);
    SetRows(*m_topGrid, m_top);
    // The caption would stand over nothing when there are no frequent values.
    m_topCaption->setVisible(!m_top.empty());
}

void TColumnProfilePanel::ShowRunning(const QString& column, int percent)
{
    m_column->setText(column);
    m_state->setText(Messages::Profiling(percent));
    m_cancel->setEnabled(true);
    // This runs again with each progress report of a pass, so the lists are rebuilt only when they
    // still hold rows, as on the first report after finished figures.
    if (!m_figures.empty() || !m_top.empty())
        ShowLists({}, {});
    m_histogram->Clear();
}

void TColumnProfilePanel::ShowNothing(const QString& column, const QString& why)
{
    m_column->setText(column);
    m_state->setText(why);
    m_cancel->setEnabled(false);
    ShowLists({}, {});
    m_histogram->Clear();
}

void TColumnProfilePanel::ShowFigures(const QString& column, const grid::TColumnProfileFigures& figures)
{
    m_column->setText(column);
    // An empty state text marks the finished state; the figures speak for themselves.
    m_state->clear();
    m_cancel->setEnabled(false);
    ShowLists(FigureRows(figures), TopRows(figures));
    // A column of numbers without bins falls through to the bars of its most frequent values, so
    // front() and back() below are reached only with at least one bin.
    if (figures.Kind == grid::TColumnKind::Numbers && !figures.Bins.empty()) {
        std::vector<THistogramView::TBar> bars;
        for (const grid::THistogramBin& bin : figures.Bins)
            bars.push_back({FigureText(bin.Low), bin.Count});
        // Each bar is labelled with its bin's lower bound, so the upper end of the scale has to
        // come from the last bin. Bins 0 to 10 and 10 to 20 give bars labelled 0 and 10, and ends
        // of 0 and 20.
        m_histogram->ShowBins(std::move(bars), FigureText(figures.Bins.front().Low), FigureText(figures.Bins.back().High));
    } else {
        std::vector<THistogramView::TBar> bars;
        // The bars keep the order of figures.Top; an empty Top gives a histogram without bars.
        for (const grid::TValueCount& top : figures.Top)
            bars.push_back({ShortValue(top.Value), top.Count});
        m_histogram->ShowValues(std::move(bars));
    }
}

QString TColumnProfilePanel::Column() const
{
    return m_column->text();
}

QString TColumnProfilePanel::State() const
{
    return m_state->text();
}

QString TColumnProfilePanel::Figure(const QString& caption) const
{
    // The first row with exactly this caption wins. While a pass runs the list is empty, so every
    // caption gives an empty text.
    for (const TFigureRow& row : m_figures)
        if (row.first == caption)
            return row.second;
    return {};
}

} // namespace quillon::ui
