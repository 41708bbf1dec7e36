#pragma once

#include <QString>

#include "grid/model/GridTable.h"

namespace quillon::grid {

// Gathers every change made in a scope into one undo step named `name`. When an error
// leaves the scope, what was changed up to then is still recorded, so it can be undone.
class TChangeStepScope {
public:
    TChangeStepScope(TGridTable& table, const QString& name) : m_table(table) { m_table.BeginStep(name); }
    ~TChangeStepScope() { m_table.EndStep(); }
    TChangeStepScope(const TChangeStepScope&) = delete;
    TChangeStepScope& operator=(const TChangeStepScope&) = delete;

private:
    TGridTable& m_table;
};

} // namespace quillon::grid
