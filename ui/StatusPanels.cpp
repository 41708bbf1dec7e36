#include "ui/StatusPanels.h"

namespace quillon::ui {

TStatusPanels::TStatusPanels(QWidget* parent) : QStatusBar(parent)
{
    static constexpr int Widths[] = {100, 50, 50};
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        const bool last = i + 1 == m_panels.size();
        // The last panel, the file name, takes the rest of the bar, as a status bar's last
        // part does; a long path must not push the others aside.
        if (last) {
            label->setMinimumWidth(Widths[i]);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else if (i == CellPanel) {
            // The current cell of a million-row table ("X:1000001  Y:10") is wider than the
            // panel: it grows to show the whole position rather than cut it.
            label->setMinimumWidth(Widths[i]);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        } else {
            label->setFixedWidth(Widths[i]);
        }
        addWidget(label, last ? 1 : 0);
        m_panels[i] = label;
    }
}

} // namespace quillon::ui
