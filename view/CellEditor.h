#pragma once

#include <QPlainTextEdit>

namespace quillon::view {

// The editor of one cell: one line, as in a spreadsheet, that grows downward over the
// cells below when the text has several lines. Line breaks are real while editing; the
// grid shows them as marks. A line longer than PieceCharacters is shown in pieces of that
// length, one below the other: the editor lays out each piece on its own, so a cell of
// millions of characters opens at once. The pieces join again in Text() and in what is
// copied, and Backspace and Delete reach across a piece's end as across any character.
class TCellEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr qsizetype PieceCharacters = 1000;

    explicit TCellEditor(QWidget* parent = nullptr);

    // The text with each line break as "\n". Unlike toPlainText(), it keeps no-break spaces.
    [[nodiscard]] QString Text() const;
    // Fills the editor once; `selectAll` so that typing replaces the text.
    void Load(const QString& text, bool selectAll);
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    void InsertLineBreak();
    // Places the editor over `cell`, as large as its text needs but inside `bounds`.
    void Place(const QRect& cell, const QRect& bounds);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void Fit();
    // Inserts `text` at `cursor`, each "\n" a real line break (never a piece's end).
    void InsertText(QTextCursor& cursor, QStringView text);
    // The text from `from` to `to` (document positions), pieces joined.
    [[nodiscard]] QString TextBetween(int from, int to) const;

    QRect m_cell;
    QRect m_bounds;
    bool m_loaded = false;
};

} // namespace quillon::view
