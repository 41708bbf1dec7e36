#pragma once

#include <functional>

#include "ui/Dialogs.h"

namespace quillon::ui {

// Runs one command handler. An error that escapes it is shown in an error box and the
// window keeps running; a cancel through a progress dialog ends the handler quietly. Returns
// true when the handler finished without an error or a cancel.
bool RunGuarded(IDialogs& dialogs, const std::function<void()>& handler);

} // namespace quillon::ui
