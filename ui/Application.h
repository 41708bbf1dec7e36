#pragma once

#include <string>

namespace quillon::ui {

// Starts the editor's window and runs it until it closes; opens `fileName` first when given.
int RunEditor(int& argc, char** argv, const std::string& fileName);

} // namespace quillon::ui
