#pragma once

#include <array>

#include <QLabel>
#include <QStatusBar>

namespace quillon::ui {

// The status bar's three panels: the current cell, the delimiter and the file name.
class TStatusPanels : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusPanels(QWidget* parent = nullptr);

    [[nodiscard]] QString PanelText(int panel) const { return m_panels.at(panel)->text(); }
    void SetPanelText(int panel, const QString& text) { m_panels.at(panel)->setText(text); }

    static constexpr int CellPanel = 0;
    static constexpr int DelimiterPanel = 1;
    static constexpr int FileNamePanel = 2;

private:
    std::array<QLabel*, 3> m_panels{};
};

} // namespace quillon::ui
