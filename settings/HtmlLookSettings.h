#pragma once

#include <QString>

#include "export/HtmlExport.h"

namespace quillon::settings {

// The look a page exported from the command line takes: the first start's look with the
// colours and the font size of the settings file read over it, in the window's order of
// reading and, as there, only up to the first value that cannot be read. A missing or
// unreadable file leaves the first start's look.
[[nodiscard]] exports::THtmlLook HtmlLookFromSettings(const QString& path);

} // namespace quillon::settings
