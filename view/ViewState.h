#pragma once

#include <vector>

#include "grid/model/CellRange.h"

namespace quillon::view {

// What an undo step gives back besides the table: where the user was.
struct TViewState {
    int Col = -1; // current cell in table coordinates; -1: none
    int Row = -1;
    grid::TCellRange Selection;
    bool HasSelection = false;
    std::vector<int> Widths; // column widths; empty when the step changed no columns
};

// The view whose state undo steps keep.
class IViewStateKeeper {
public:
    virtual ~IViewStateKeeper() = default;
    [[nodiscard]] virtual TViewState CaptureViewState() const = 0;
    virtual void RestoreViewState(const TViewState& state) = 0;
};

} // namespace quillon::view
