#include "view/CellEditor.h"

#include <algorithm>

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quillon::view {

TCellEditor::TCellEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    // A thin border shows where the editor ends when it grows over the cells below.
    setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid palette(highlight); }"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    connect(this, &QPlainTextEdit::textChanged, this, &TCellEditor::Fit);
}

QString TCellEditor::Text() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TCellEditor::Load(const QString& text, bool selectAll)
{
    m_loaded = true;
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    if (selectAll)
        cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TCellEditor::InsertLineBreak()
{
    textCursor().insertText(QStringLiteral("\n"));
}

void TCellEditor::Place(const QRect& cell, const QRect& bounds)
{
    m_cell = cell;
    m_bounds = bounds;
    Fit();
}

void TCellEditor::Fit()
{
    if (!m_cell.isValid())
        return;
    const QFontMetrics metrics(font());
    int widest = 0;
    // Measuring every line of a huge text would stall typing; the first lines decide.
    constexpr int MeasuredLines = 200;
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines < MeasuredLines; block = block.next(), ++lines)
        widest = std::max(widest, metrics.horizontalAdvance(block.text().left(1000)));
    lines = document()->blockCount();
    const int margin = 2 * static_cast<int>(document()->documentMargin()) + 4;
    const int width = std::clamp(widest + margin + metrics.averageCharWidth(), m_cell.width(),
                                 std::max(m_cell.width(), m_bounds.right() - m_cell.left()));
    const int height = std::clamp(lines * metrics.lineSpacing() + margin, m_cell.height(),
                                  std::max(m_cell.height(), m_bounds.bottom() - m_cell.top()));
    setGeometry(m_cell.left(), m_cell.top(), width, height);
}

} // namespace quillon::view
