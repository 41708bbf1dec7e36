#pragma once

#include <string>
#include <string_view>

#include "grid/model/RecordBytes.h"

namespace quillon::grid {

class TGridTable;
class TTableChange;

// What `change` is about to do (with `undo`, its Undo), written down; empty when it cannot be
// (see TTableChange::Encode).
[[nodiscard]] TChangeRecord RecordOf(const TTableChange& change, bool undo);

// Makes again, through the table's own operations (which check every index), the change a
// record written by TTableChange::Encode describes. A damaged record fails with EGridError
// and changes nothing.
void MakeRecordedChange(TGridTable& table, std::string_view record);

} // namespace quillon::grid
