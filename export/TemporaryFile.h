#pragma once

#include <string>

namespace quillon::exports {

// A new file of this process's own in the temporary folder, for a library that writes to a
// file it opens by name itself; the destructor removes it.
class TTemporaryFile {
public:
    // The temporary folder: $TMPDIR, else /tmp.
    [[nodiscard]] static std::string Folder();

    // An empty file named `prefix` and six random characters. Fails with
    // TemporaryFilesFailed's message when the folder takes no new file.
    explicit TTemporaryFile(const std::string& prefix);
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace quillon::exports
