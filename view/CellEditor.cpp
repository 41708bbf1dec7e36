#include "view/CellEditor.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "grid/model/CellText.h"

namespace quillon::view {

namespace {

// Marks a block that continues the line of the block before it: a piece of a long line.
constexpr int PieceProperty = QTextFormat::UserProperty + 1;

bool IsPiece(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(PieceProperty);
}

QTextBlockFormat PieceFormat()
{
    QTextBlockFormat format;
    format.setProperty(PieceProperty, true);
    return format;
}

// Where the piece that starts at `at` ends: PieceCharacters on, but never inside a
// surrogate pair nor past the line's end.
qsizetype PieceEnd(QStringView line, qsizetype at)
{
    qsizetype end = std::min(at + TCellEditor::PieceCharacters, line.size());
    if (end < line.size() && line[end - 1].isHighSurrogate())
        --end;
    return end;
}

} // namespace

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
    return TextBetween(0, document()->characterCount() - 1);
}

QString TCellEditor::TextBetween(int from, int to) const
{
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !IsPiece(block))
            text.append(QLatin1Char('\n'));
        const int start = std::max(from - block.position(), 0);
        const int end = std::min(to - block.position(), block.length() - 1);
        text.append(QStringView(block.text()).mid(start, end - start));
    }
    return text;
}

void TCellEditor::Load(const QString& text, bool selectAll)
{
    m_loaded = true;
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    InsertText(cursor, text);
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
    cursor.movePosition(QTextCursor::End);
    if (selectAll)
        cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TCellEditor::InsertText(QTextCursor& cursor, QStringView text)
{
    // Runs of short lines go in whole, their breaks with them. A break makes a block that
    // inherits the format of the block it splits, so one that splits a piece is made on its
    // own, as a plain block.
    const auto insertRun = [&](QStringView run) {
        if (const qsizetype split = run.indexOf(u'\n'); split >= 0 && IsPiece(cursor.block())) {
            cursor.insertText(run.left(split).toString());
            cursor.insertBlock(QTextBlockFormat());
            run = run.mid(split + 1);
        }
        cursor.insertText(run.toString());
    };
    qsizetype runStart = 0;
    for (qsizetype lineStart = 0; lineStart <= text.size();) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        if (lineEnd - lineStart > PieceCharacters) {
            // Piece by piece: one block of millions of characters takes Qt half a minute and
            // the better part of a gigabyte to lay out.
            insertRun(text.mid(runStart, lineStart - runStart));
            const QStringView line = text.mid(lineStart, lineEnd - lineStart);
            for (qsizetype at = 0; at < line.size();) {
                const qsizetype end = PieceEnd(line, at);
                if (at > 0)
                    cursor.insertBlock(PieceFormat());
                cursor.insertText(line.mid(at, end - at).toString());
                at = end;
            }
            runStart = lineEnd;
        }
        lineStart = lineEnd + 1;
    }
    insertRun(text.mid(runStart));
}

void TCellEditor::InsertLineBreak()
{
    QTextCursor cursor = textCursor();
    InsertText(cursor, u"\n");
    setTextCursor(cursor);
}

void TCellEditor::keyPressEvent(QKeyEvent* event)
{
    // Between two pieces lies no character: Backspace and Delete step over the join first.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() && IsPiece(cursor.block())) {
            cursor.movePosition(QTextCursor::PreviousCharacter);
            setTextCursor(cursor);
        } else if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() && IsPiece(cursor.block().next())) {
            cursor.movePosition(QTextCursor::NextCharacter);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* TCellEditor::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void TCellEditor::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !source->hasText())
        return;
    QString text = source->text();
    grid::UnifyLineBreaks(text);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertText(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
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
