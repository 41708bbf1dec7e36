#pragma once

#include <QPlainTextEdit>

namespace quillon::view {

// The editor of one cell: one line, as in a spreadsheet, that grows downward over the
// cells below when the text has several lines. Line breaks are real while editing; the
// grid shows them as marks.
class TCellEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TCellEditor(QWidget* parent = nullptr);

    // The text with each line break as "\n". Unlike toPlainText(), it keeps no-break spaces.
    [[nodiscard]] QString Text() const;
    // Fills the editor once; `selectAll` so that typing replaces the text.
    void Load(const QString& text, bool selectAll);
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    void InsertLineBreak();
    // Places the editor over `cell`, as large as its text needs but inside `bounds`.
    void Place(const QRect& cell, const QRect& bounds);

private:
    void Fit();

    QRect m_cell;
    QRect m_bounds;
    bool m_loaded = false;
};

} // namespace quillon::view
