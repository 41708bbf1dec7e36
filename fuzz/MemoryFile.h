#pragma once

#include <string>
#include <string_view>

namespace quillon::fuzz {

// A file that lives in memory (memfd_create), under a path that opens it like any file: the
// targets hand their inputs to the loading code as files without writing or syncing anything
// on a file system.
class TMemoryFile {
public:
    explicit TMemoryFile(const char* name);
    ~TMemoryFile();
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    // Makes `bytes` the file's content and returns the path that opens it.
    const std::string& Write(std::string_view bytes);

private:
    int m_fd;
    std::string m_path;
};

} // namespace quillon::fuzz
