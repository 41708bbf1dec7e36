#pragma once

#include <string>
#include <string_view>

namespace quillon::app {

// `bytes` as a JSON string literal: valid UTF-8 passes through, control characters are
// \u00XX escapes, and every byte that is not part of valid UTF-8 is \u00XX of its value.
void AppendJsonString(std::string& out, std::string_view bytes);

} // namespace quillon::app
