#pragma once

#include <cstdlib>
#include <string>

namespace quillon::io {

// The folder for the program's temporary files: $TMPDIR, else /tmp.
[[nodiscard]] inline std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

} // namespace quillon::io
