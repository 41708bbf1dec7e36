#pragma once

// A random script of the commands a user gives, the same for a seed on any run: cell edits,
// pastes that grow the table, fills and clears, replace-all over scattered cells, rows and
// columns inserted, removed, moved and copied, sorts, duplicate removal, deletes of rows a
// filter shows (a step of several removals), the header row switched, undo and redo, and
// now and then a text of megabytes pasted into a cell, whose record a kill can tear. The
// crash tests run it in a program they kill and again beside it, to know what each record
// the journal kept stands for.

#include <random>
#include <string>
#include <vector>

#include "grid/changes/ChangeStepScope.h"
#include "grid/DuplicateRows.h"
#include "grid/sort/RowSort.h"
#include "grid/model/GridTable.h"
#include "view/UndoHistory.h"

namespace quillon::testing {

class TJournalScript {
public:
    explicit TJournalScript(unsigned seed) : m_random(seed) {}

    void Step(grid::TGridTable& table, view::TUndoHistory& history)
    {
        const int cols = table.ColCount();
        const int rows = table.RowCount();
        const grid::TAxis axis = Pick(2) == 0 ? grid::TAxis::Columns : grid::TAxis::Rows;
        const int lines = table.LineCount(axis);
        switch (Pick(17)) {
        case 0:
        case 1:
            if (cols > 0 && rows > 0)
                table.SetCells(Pick(cols), Pick(rows), Text());
            break;
        case 2:
            if (cols > 0 && rows > 0) {
                // A paste from the current cell, growing the table to the right and down.
                const grid::TChangeStepScope step(table, QStringLiteral("Paste cells"));
                const int left = Pick(cols);
                const int top = Pick(rows);
                const int width = 1 + Pick(3);
                const int height = 1 + Pick(3);
                if (left + width > cols)
                    table.InsertLines(grid::TAxis::Columns, cols, left + width - cols);
                if (top + height > rows)
                    table.InsertLines(grid::TAxis::Rows, rows, top + height - rows);
                std::vector<std::string> texts;
                for (int i = 0; i < width * height; ++i)
                    texts.push_back(Text());
                table.SetRectTexts({left, top, left + width - 1, top + height - 1}, texts);
            }
            break;
        case 3:
            if (cols > 0 && rows > 0) {
                const int left = Pick(cols);
                const int top = Pick(rows);
                table.FillRect({left, top, left + Pick(cols - left), top + Pick(rows - top)}, Pick(2) == 0 ? "" : Text());
            }
            break;
        case 4:
            if (cols > 0 && rows > 0) {
                std::vector<grid::TCellPosition> cells;
                csv::TCSVRow texts;
                for (int i = 1 + Pick(4); i > 0; --i) {
                    cells.push_back({Pick(cols), Pick(rows)});
                    texts.AppendNewCell(Text());
                }
                table.SetCellList(std::move(cells), std::move(texts));
            }
            break;
        case 5:
            table.InsertLines(axis, Pick(lines + 1), 1 + Pick(2));
            break;
        case 6:
            if (lines > 1) {
                const int first = Pick(lines);
                table.DeleteLines(axis, first, 1 + Pick(std::min(2, lines - first)));
            }
            break;
        case 7:
            if (lines > 1) {
                const int count = 1 + Pick(std::min(2, lines - 1));
                table.MoveLines(axis, Pick(lines - count + 1), count, Pick(lines - count + 1));
            }
            break;
        case 8:
            if (lines > 0)
                table.DuplicateLine(axis, Pick(lines), Pick(lines + 1));
            break;
        case 9:
            if (cols > 0 && rows > 2) {
                const int first = table.FixedRows();
                const grid::TSortKeys keys{{Pick(cols), Pick(2) == 0, Pick(2) == 0 ? grid::TSortKind::Text : grid::TSortKind::Number}};
                const grid::TChangeStepScope step(table, QStringLiteral("Sort"));
                table.PermuteRows(first, grid::SortedRowOrder(table.Rows(), first, keys));
            }
            break;
        case 10:
            if (rows > 2) {
                const grid::TChangeStepScope step(table, QStringLiteral("Remove duplicate rows"));
                grid::RemoveRows(table, grid::DuplicateRows(table, table.FixedRows()));
            }
            break;
        case 11:
            if (rows > 3) {
                // The rows a filter shows, removed: one removal each, last first, as one step.
                const grid::TChangeStepScope step(table, QStringLiteral("Remove rows"));
                for (int row = rows - 1 - Pick(2); row >= table.FixedRows(); row -= 2 + Pick(3))
                    table.DeleteLines(grid::TAxis::Rows, row, 1);
            }
            break;
        case 12:
            table.SetFixedRows(table.HeaderRowOn() ? 0 : 1);
            break;
        case 13:
        case 14:
            history.Undo();
            break;
        case 15:
            history.Redo();
            break;
        case 16:
            // A long text pasted into a cell: a record of megabytes, which a kill can tear.
            if (cols > 0 && rows > 0)
                table.SetCells(Pick(cols), Pick(rows), std::string(std::size_t{1} << (18 + Pick(3)), static_cast<char>('a' + Pick(26))));
            break;
        }
    }

private:
    int Pick(int below) { return below <= 0 ? 0 : static_cast<int>(m_random() % static_cast<unsigned>(below)); }
    std::string Text()
    {
        static const char* const Texts[] = {"", "7", "12", "Oslo", "a,b", "\"quoted\"", "line\r\nbreak", "Zürich", "-3.5"};
        return Texts[Pick(9)] + std::string(Pick(3) == 0 ? std::to_string(Pick(100)) : "");
    }

    std::mt19937 m_random;
};

} // namespace quillon::testing
