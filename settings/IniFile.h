#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QString>

namespace quillon::settings {

// An INI file read whole and written whole. Section and key names match in any letter
// case; what the file holds keeps its place and its comments, new keys go to the end of
// their section and new sections to the end of the file.
class TIniFile {
public:
    // What the entries start as: what the file holds, or nothing (a file the program writes
    // whole, whatever it held).
    enum class TStart { FromFile, Empty };
    // A missing file reads as an empty one; a file that exists but cannot be read fails
    // with "Unable to open file "path"".
    explicit TIniFile(QString path, TStart start = TStart::FromFile);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The value as written, empty included; none for a missing key.
    [[nodiscard]] std::optional<std::string> Read(const char* section, const char* key) const;
    void Write(const char* section, const char* key, const std::string& value);
    // Removes the key, if there; a section it leaves empty goes with it.
    void Delete(const char* section, const char* key);
    // Replaces the file; on failure the old file is left as it was and the error names it.
    void Save() const;

private:
    QString m_path;
    struct TEntries; // the parsed file
    std::unique_ptr<TEntries> m_entries;
};

} // namespace quillon::settings
