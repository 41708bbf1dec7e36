#pragma once

#include <optional>
#include <string>
#include <utility>

#include "grid/ondisk/FileIdentity.h"

namespace quillon::grid {

// The version of a table's file the table knows: the file as it was read, or as the table last
// wrote it. Compared with what the name leads to now, it tells whether another program wrote
// the file, cut it short or saved another one under its name since.
class TFileVersion {
public:
    // No file, or one that has no versions (a pipe): nothing is ever changed.
    TFileVersion() = default;
    TFileVersion(std::string fileName, std::optional<TFileIdentity> identity)
        : m_fileName(std::move(fileName)), m_identity(identity)
    {
    }

    [[nodiscard]] const std::string& FileName() const { return m_fileName; }
    [[nodiscard]] const std::optional<TFileIdentity>& Identity() const { return m_identity; }

    // The regular file the name leads to now, if any.
    [[nodiscard]] std::optional<TFileIdentity> AtNameNow() const
    {
        return m_fileName.empty() ? std::nullopt : TFileIdentity::OfFileAt(m_fileName);
    }
    // True when `now` (what the name leads to) is another version than the one known. A file
    // that is gone is no change: there is nothing of anyone's to lose in writing it.
    [[nodiscard]] bool ChangedTo(const std::optional<TFileIdentity>& now) const
    {
        return m_identity && now && !(*now == *m_identity);
    }
    [[nodiscard]] bool ChangedElsewhere() const { return ChangedTo(AtNameNow()); }

private:
    std::string m_fileName;
    std::optional<TFileIdentity> m_identity;
};

} // namespace quillon::grid
