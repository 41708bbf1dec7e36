#pragma once

#include <functional>

class QAbstractItemModel;
class QObject;

namespace quillon::ui {

// Calls `changed` at any change a model tells of: cells, rows or columns coming, going or
// moving, a new layout, a reset, a header's texts; as those that take something away begin
// and again at their end.
void OnAnyChange(const QAbstractItemModel& model, QObject& context, const std::function<void()>& changed);

} // namespace quillon::ui
