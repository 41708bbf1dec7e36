#pragma once

#include <utility>

#include "grid/model/Axis.h"
#include "ui/Dialogs.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// The row and column commands. Each works on one axis, the twins of a pair differing only in
// their messages, and each is one undo step. Add and Duplicate work at the current line; the
// others on the selected span of lines.
class TLineCommands {
public:
    TLineCommands(view::TStringGrid& grid, IDialogs& dialogs) : m_grid(grid), m_dialogs(dialogs) {}

    // An empty line after the current one.
    void Add(grid::TAxis axis);
    // A copy of the current line after it.
    void Duplicate(grid::TAxis axis);
    // The selected lines, once the user has confirmed it.
    void Remove(grid::TAxis axis);
    // One selected line to the first place, one step back, one step on, to the last place.
    void MoveToStart(grid::TAxis axis);
    void MoveBack(grid::TAxis axis);
    void MoveOn(grid::TAxis axis);
    void MoveToEnd(grid::TAxis axis);
    // The span's first line to its last place, or its last line to its first place.
    void MoveFirstToLast(grid::TAxis axis);
    void MoveLastToFirst(grid::TAxis axis);
    // The span's first and last lines change places.
    void SwapEnds(grid::TAxis axis);

    // The first and last selected line: columns or rows of the selection.
    [[nodiscard]] std::pair<int, int> SelectedSpan(grid::TAxis axis) const;

private:
    [[nodiscard]] int CurrentLine(grid::TAxis axis) const;
    // The one selected line, or none (and the user told) when more are selected.
    [[nodiscard]] int SingleSelectedLine(grid::TAxis axis) const;
    void MoveSelectedLine(grid::TAxis axis, int to);
    void Rotate(grid::TAxis axis, bool firstToLast);

    view::TStringGrid& m_grid;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
