#pragma once

#include <cstddef>

namespace quillon::grid {

class TGridTable;
class TRecordWriter;

// One change to the table that can be taken back and made again. A change holds only what
// its other side needs: the rows it took out, the old texts of the cells it wrote, a
// permutation. Redo makes the change (also the first time); Undo takes it back. Both work
// on the table's storage directly, so they are never recorded again.
class TTableChange {
public:
    virtual ~TTableChange() = default;

    virtual void Redo(TGridTable& table) = 0;
    virtual void Undo(TGridTable& table) = 0;
    // Writes down what Redo (with `undo`, Undo) is about to do, before it does it, so that the
    // same operation can be made again from the record alone; false when it cannot be (it
    // would name rows or columns of a file that a save has since replaced).
    [[nodiscard]] virtual bool Encode(TRecordWriter& out, bool undo) const = 0;
    // Bytes the change keeps on the heap.
    [[nodiscard]] virtual std::size_t HeldBytes() const = 0;
    // Inserts, removes or moves columns (so the view's column widths are part of the step).
    [[nodiscard]] virtual bool ChangesColumns() const { return false; }
};

} // namespace quillon::grid
