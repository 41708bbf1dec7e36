/*
 * Moves cell text between the grid and the system clipboard. Copying reads the table and hands the
 * clipboard plain text, and for a selection an HTML table built from the same rows and columns.
 * Pasting a block runs in a fixed order: parse the clipboard into rows of cells, work out the
 * target range, check it, ask whether the step is allowed, and then grow and fill the table inside
 * one change step. The early returns leave the table as it was.
 */
#include "ui/ClipboardCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/RangeText.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

using TCells = std::vector<std::vector<std::string>>;

// The first table of an HTML clipboard (what LibreOffice and browsers put there), cell by
// cell; a line break in a cell as CR LF, as in every table.
TCells CellsOfHtml(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    TCells cells;
    // Looks at the frames directly under the root, in document order, and skips those that are not
    // tables. Without a table the result stays empty, which PasteCells takes as nothing to paste.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            std::vector<std::string>& target = cells.emplace_back();
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                QTextCursor cursor = cell.firstCursorPosition();
                // Keeping the anchor at the cell's first position selects the whole content of the
                // cell, several paragraphs included.
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QString text = cursor.selectedText();
                // Qt's selectedText gives U+2029 between paragraphs and U+2028 for a break inside
                // one, not newline characters, so both have to be turned into CR LF.
                text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
                text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
                target.push_back(text.toStdString());
            }
        }
        break;
    }
    return cells;
}

} // namespace

void TClipboardCommands::CopyCell()
{
    const std::string_view text = m_grid.Table().Cells(m_grid.CurrentCol(), m_grid.CurrentRow());
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TClipboardCommands::PasteCell()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return;
    const QByteArray text = data->text().toUtf8();
    grid::TGridTable& table = m_grid.Table();
    // The change below belongs to this named step, which stays open until the method returns.
    const grid::TChangeStepScope step(table, Messages::PasteStep);
    table.SetCells(m_grid.CurrentCol(), m_grid.CurrentRow(), std::string_view(text.constData(), text.size()));
}

void TClipboardCommands::CopySelection()
{
    const grid::TCellRange selection = m_grid.Selection();
    const grid::TGridTable& table = m_grid.Table();
    // An empty table leaves the clipboard's present content in place.
    if (table.ColCount() == 0 || table.RowCount() == 0)
        return;
    // Under a row filter, the rows shown.
    const std::vector<int> rows = m_grid.Filter().ShownRowsIn(selection.Top, selection.Bottom);
    // No parent and no delete: setMimeData below passes ownership to the clipboard.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(grid::CellsToTabText(table, rows, selection.Left, selection.Right)));
    data->setHtml(QString::fromStdString(grid::CellsToHtml(table, rows, selection.Left, selection.Right)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TClipboardCommands::PasteCells()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return;
    TCells cells;
    // Text wins when both forms are offered. An empty text counts as none, so the HTML table still
    // gets its turn.
    if (data->hasText() && !data->text().isEmpty()) {
        const QByteArray text = data->text().toUtf8();
        cells = grid::CellsOfText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } else if (data->hasHtml()) {
        cells = CellsOfHtml(data->html());
    }
    // The widest row sets the width of the pasted rectangle, since rows may differ in length.
    std::size_t width = 0;
    for (const auto& row : cells)
        width = std::max(width, row.size());
    if (cells.empty() || width == 0)
        return;
    grid::TGridTable& table = m_grid.Table();
    // Without a current cell an index may be negative; the paste then starts at the first column
    // or row.
    const int left = std::max(m_grid.CurrentCol(), 0);
    const int top = std::max(m_grid.CurrentRow(), 0);
    // Comes before the sizes are cast to int for the range and before the table is touched.
    grid::CheckCellsFit(left, top, width, cells.size());
    // Both ends are inclusive. Rows of 3 and 1 cells pasted at column 2, row 3 give width 3 and
    // the range 2, 3 to 4, 4.
    const grid::TCellRange range{left, top, left + static_cast<int>(width) - 1, top + static_cast<int>(cells.size()) - 1};
    std::vector<std::string> texts;
    texts.reserve(width * cells.size());
    for (const auto& row : cells) {
        // Flattens row by row and fills short rows with empty texts, so there is one text for each
        // cell of the range. In the example above that makes 6 texts, the last two empty, and
        // those two overwrite what their cells held.
        for (std::size_t col = 0; col < width; ++col)
            texts.push_back(col < row.size() ? row[col] : std::string());
    }
    std::size_t pastedBytes = 0;
    for (const std::string& text : texts)
        pastedBytes += text.size();
    // The row count passed is the one after growth. The question comes before the step opens, so a
    // refusal changes nothing.
    if (!m_grid.AllowStep(grid::CellsWriteSize(table, {range}, std::max(table.RowCount(), range.Bottom + 1), pastedBytes)))
        return;
    const grid::TChangeStepScope step(table, Messages::PasteCellsStep);
    // Growing happens inside the step, so it belongs to the paste, and before the texts are set,
    // so that the whole range exists by then. With 4 columns and Right at 4, the table gets 5.
    if (range.Right >= table.ColCount())
        table.SetColCount(range.Right + 1);
    if (range.Bottom >= table.RowCount())
        table.SetRowCount(range.Bottom + 1);
    table.SetRectTexts(range, texts);
}

} // namespace quillon::ui
