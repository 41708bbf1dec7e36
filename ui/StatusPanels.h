#pragma once

#include <array>

#include <QLabel>
#include <QStatusBar>

namespace quillon::ui {

// The status bar's panels: the current cell, the delimiter, the file name and the file's
// encoding; after them the selection's summary, shown only while it says something.
class TStatusPanels : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusPanels(QWidget* parent = nullptr);

    [[nodiscard]] QString PanelText(int panel) const { return m_panels.at(panel)->text(); }
    void SetPanelText(int panel, const QString& text);
    // A command's outcome, shown over the panels for a few seconds.
    void ShowNote(const QString& text) { showMessage(text, NoteMs); }
    static constexpr int NoteMs = 8000;

    static constexpr int CellPanel = 0;
    static constexpr int DelimiterPanel = 1;
    static constexpr int FileNamePanel = 2;
    static constexpr int EncodingPanel = 3;
    static constexpr int SelectionPanel = 4;

private:
    std::array<QLabel*, 5> m_panels{};
};

} // namespace quillon::ui
