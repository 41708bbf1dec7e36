#pragma once

#include <string>
#include <string_view>

namespace quillon::fuzz {

// The folder the targets write their files in: made once per process under $TMPDIR (or
// /tmp), removed with its files when the process ends. A fuzz run points TMPDIR at a
// memory file system, since saving syncs every file it writes.
class TScratchFolder {
public:
    [[nodiscard]] static TScratchFolder& Instance();

    // The path of the file `name` in the folder.
    [[nodiscard]] std::string File(std::string_view name) const;
    // Writes `bytes` as the file `name` and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;

    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

private:
    TScratchFolder();
    ~TScratchFolder();

    std::string m_path;
};

// The whole content of the file at `path`.
[[nodiscard]] std::string ReadFileBytes(const std::string& path);

} // namespace quillon::fuzz
