#pragma once

#include <memory>
#include <string>

#include <zip.h>

namespace quillon::exports {

// The workbook libxlsxwriter made in the temporary folder, read back so that its parts go into
// the exported file around a sheet written here. libxlsxwriter does not check its writes into
// its temporary files: a package that cannot be read, or holds a part that came out empty or
// cut short (its XML does not end with its root element's end tag), fails with
// TemporaryFilesFailed's message for `folder`.
class TXlsxPackage {
public:
    TXlsxPackage(const std::string& path, const std::string& folder);

    [[nodiscard]] zip_t* Archive() const { return m_archive.get(); }
    [[nodiscard]] zip_uint64_t Parts() const { return m_parts; }
    [[nodiscard]] const char* Name(zip_uint64_t part) const;
    // The part's bytes, uncompressed.
    [[nodiscard]] std::string Read(zip_uint64_t part) const;

private:
    [[noreturn]] void Fail() const;

    std::string m_folder;
    std::unique_ptr<zip_t, void (*)(zip_t*)> m_archive{nullptr, &zip_discard};
    zip_uint64_t m_parts = 0;
};

} // namespace quillon::exports
