#pragma once

#include <string_view>

namespace quillon::grid {

class TGridTable;

// Makes again, through the table's own operations (which check every index), the change a
// record written by TTableChange::Encode describes. A damaged record fails with EGridError
// and changes nothing.
void MakeRecordedChange(TGridTable& table, std::string_view record);

} // namespace quillon::grid
