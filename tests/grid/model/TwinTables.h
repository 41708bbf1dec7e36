/*
 * Draws one random edit and applies it to two grid tables, so that a caller can compare them after
 * each step. Sizes are read from the first table alone, so both must have the same column and row
 * counts on entry. The random values of an edit are drawn before it is handed to the tables, which
 * gives both the same arguments. An edit that the current size has no room for leaves both tables
 * as they were.
 */
#pragma once

#include <random>
#include <string>
#include <vector>

#include "grid/sort/RowSort.h"
#include "grid/model/GridTable.h"

namespace quillon::grid::testing_support {

// One random operation, the same on both tables, which must read alike: a cell or a rectangle
// written or pasted, lines inserted, removed, moved or copied, a row's texts set, or the rows sorted by
// one text column or by two keys of other kinds, each table sorting its own rows.
inline void RandomOperation(std::mt19937& random, TGridTable& ragged, TGridTable& padded)
{
    // Gives 0 to below - 1, and 0 without a draw when below is zero or less, which also avoids a
    // modulo by zero.
    const auto pick = [&](int below) { return below <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(below)); };
    const int cols = ragged.ColCount();
    const int rows = ragged.RowCount();
    const TAxis axis = random() % 2 == 0 ? TAxis::Columns : TAxis::Rows;
    const int lines = ragged.LineCount(axis);
    // Runs the edit on ragged, then padded; a draw inside it would give the two tables different
    // values.
    const auto both = [&](auto operation) {
        operation(ragged);
        operation(padded);
    };
    switch (random() % 10) {
    case 0:
        if (cols > 0 && rows > 0) {
            const int col = pick(cols);
            const int row = pick(rows);
            const std::string text = random() % 2 == 0 ? std::string() : std::string("set").append(std::to_string(pick(100)));
            both([&](TGridTable& t) { t.SetCells(col, row, text); });
        }
        break;
    case 1:
        if (cols > 0 && rows > 0) {
            const int left = pick(cols);
            const int top = pick(rows);
            // Right and Bottom are inclusive: with 5 columns and left 3, pick(2) adds 0 or 1, so
            // Right stays at most 4.
            const TCellRange range{left, top, left + pick(cols - left), top + pick(rows - top)};
            const std::string text = random() % 2 == 0 ? std::string() : std::string("fill");
            both([&](TGridTable& t) { t.FillRect(range, text); });
        }
        break;
    case 2: {
        // The index may equal lines, which appends; on an empty axis it is 0.
        const int index = pick(lines + 1);
        const int count = 1 + pick(3);
        both([&](TGridTable& t) { t.InsertLines(axis, index, count); });
        break;
    }
    case 3:
        if (lines > 1) {
            const int first = pick(lines);
            const int count = 1 + pick(std::min(3, lines - first));
            both([&](TGridTable& t) { t.DeleteLines(axis, first, count); });
        }
        break;
    // Two labels make a move twice as likely as other edits.
    case 4:
    case 5:
        if (lines > 1) {
            const int count = 1 + pick(std::min(3, lines - 1));
            // Both positions leave room for the whole block: with 5 lines and a count of 2, each
            // is 0 to 3.
            const int first = pick(lines - count + 1);
            const int to = pick(lines - count + 1);
            both([&](TGridTable& t) { t.MoveLines(axis, first, count, to); });
        }
        break;
    case 6:
        if (lines > 0) {
            const int source = pick(lines);
            const int index = pick(lines + 1);
            both([&](TGridTable& t) { t.DuplicateLine(axis, source, index); });
        }
        break;
    case 7:
        if (cols > 0 && rows > 0) {
            // A paste: a text of its own in each cell, some empty.
            const int left = pick(cols);
            const int top = pick(rows);
            const TCellRange range{left, top, left + pick(std::min(cols - left, 3)), top + pick(rows - top)};
            std::vector<std::string> texts;
            // One text for each cell: columns 1 to 2 and rows 0 to 3 take 8.
            for (int i = (range.Right - left + 1) * (range.Bottom - top + 1); i > 0; --i)
                texts.push_back(random() % 3 == 0 ? std::string() : "paste" + std::to_string(pick(5)));
            both([&](TGridTable& t) { t.SetRectTexts(range, texts); });
        }
        break;
    case 8:
        if (cols > 0 && rows > 1) {
            const int col = pick(cols);
            const bool ascending = random() % 2 == 0;
            // The order is worked out per table, so a sort that depends on how the rows are stored
            // shows up as a difference.
            both([&](TGridTable& t) { t.PermuteRows(0, SortedRowOrder(t.Rows(), 0, col, ascending)); });
        }
        break;
    case 9:
        if (cols > 0 && rows > 1) {
            // Both keys may name the same column.
            const TSortKeys keys{{pick(cols), random() % 2 == 0, TSortKind::Number},
                                 {pick(cols), random() % 2 == 0, TSortKind::Natural}};
            both([&](TGridTable& t) { t.PermuteRows(0, SortedRowOrder(t.Rows(), 0, keys)); });
        }
        break;
    default:
        if (cols > 0 && rows > 0) {
            const int row = pick(rows);
            std::vector<std::string> texts(static_cast<std::size_t>(cols));
            texts[static_cast<std::size_t>(pick(cols))] = "row";
            both([&](TGridTable& t) { t.SetRowTexts(row, texts); });
        }
        break;
    }
}

} // namespace quillon::grid::testing_support
