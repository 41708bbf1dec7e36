#include "ui/StatusPanels.h"

#include "ui/SummaryLabel.h"

namespace quillon::ui {

TStatusPanels::TStatusPanels(QWidget* parent) : QStatusBar(parent)
{
    static constexpr int Widths[] = {100, 50, 50, 100, 0};
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        auto* label = i == SelectionPanel ? new TSummaryLabel(this) : new QLabel(this);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        const bool stretches = i == FileNamePanel;
        // The file name takes the rest of the bar; a long path must not push the others aside.
        if (stretches) {
            label->setMinimumWidth(Widths[i]);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else if (i == CellPanel) {
            // The current cell of a million-row table ("X:1000001  Y:10") is wider than the
            // panel: it grows to show the whole position rather than cut it.
            label->setMinimumWidth(Widths[i]);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        } else if (i == SelectionPanel) {
            // As wide as its figures where there is room (TSummaryLabel); hidden while there
            // are none.
            label->hide();
        } else if (i == EncodingPanel) {
            // Names like "UTF-16 LE BOM" are wider than the panel's least width.
            label->setMinimumWidth(Widths[i]);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        } else {
            label->setFixedWidth(Widths[i]);
        }
        addWidget(label, stretches ? 1 : 0);
        m_panels[i] = label;
    }
}

void TStatusPanels::SetPanelText(int panel, const QString& text)
{
    QLabel* label = m_panels.at(static_cast<std::size_t>(panel));
    label->setText(text);
    if (panel == SelectionPanel) {
        label->setVisible(!text.isEmpty());
        // A narrow window shows the first figures only; the tip shows them all.
        label->setToolTip(text);
    }
}

} // namespace quillon::ui
