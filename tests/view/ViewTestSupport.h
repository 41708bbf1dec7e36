#pragma once

// Shared by the view tests: a shown grid on a table of named cells with planned column
// widths, keys sent to whatever has the focus (the grid or its open cell editor), and the
// view's whole state as one comparable value.

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/grid/GridTestSupport.h"
#include "view/StringGrid.h"

namespace quillon::view::testing_support {

using grid::TCellRange;
using grid::testing_support::NamedCells;
using grid::testing_support::Table;

inline std::string Describe(const TCellRange& r)
{
    std::ostringstream text;
    text << '{' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '}';
    return text.str();
}

// What the user sees and where they are.
struct TViewSnapshot {
    Table Cells;
    int FixedRows = 0;
    int Col = -1;
    int Row = -1;
    TCellRange Selection;
    std::vector<int> Widths;
    bool operator==(const TViewSnapshot&) const = default;
};

inline void PrintTo(const TViewSnapshot& s, std::ostream* os)
{
    *os << grid::testing_support::Visible(s.Cells) << " fixed " << s.FixedRows << " current (" << s.Col << ','
        << s.Row << ") selection " << Describe(s.Selection) << " widths";
    for (const int width : s.Widths)
        *os << ' ' << width;
}

inline TViewSnapshot Snapshot(TStringGrid& grid)
{
    TViewSnapshot s{grid::testing_support::TableOf(grid.Table()), grid.Table().FixedRows(), grid.CurrentCol(),
                    grid.CurrentRow(), grid.Selection(), {}};
    for (int col = 0; col < grid.Table().ColCount(); ++col)
        s.Widths.push_back(grid.ColWidths(col));
    return s;
}

// A grid on screen (offscreen) with the focus, 4 columns x 6 rows of named cells, columns
// 60, 70, 80 and 90 pixels wide.
class ShownGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(600, 400);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid::testing_support::Fill(grid.Table(), NamedCells(4, 6));
        for (int col = 0; col < 4; ++col)
            grid.SetColWidths(col, 60 + 10 * col);
    }

    // Sends a key to the widget with the focus, as the keyboard does.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, key, modifiers);
    }
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &grid;
            QTest::keyClicks(target, QString(c));
        }
    }
    void GoTo(int col, int row)
    {
        grid.SetCurrentRow(row);
        grid.SetCurrentCol(col);
    }

    TStringGrid grid;
    grid::testing_support::ModelChecker checker{&grid.Table()};
};

} // namespace quillon::view::testing_support
