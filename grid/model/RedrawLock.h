#pragma once

#include "grid/model/GridTable.h"

namespace quillon::grid {

// Holds the table's redraw lock for a scope, also when an error leaves it.
class TRedrawLock {
public:
    explicit TRedrawLock(TGridTable& table) : m_table(table) { m_table.LockRedraw(); }
    ~TRedrawLock() { m_table.UnlockRedraw(); }
    TRedrawLock(const TRedrawLock&) = delete;
    TRedrawLock& operator=(const TRedrawLock&) = delete;

private:
    TGridTable& m_table;
};

} // namespace quillon::grid
