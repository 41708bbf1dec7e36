#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <zip.h>

#include "export/ZipFileTarget.h"
#include "export/ZipStreamSource.h"

namespace quillon::exports {

// A new zip archive that replaces the file named once it is complete, as every file the
// program writes, its entries added in the order readers find them. libzip's failures become
// the program's messages: "Unable to create file "name"" for a file that cannot be made or
// put in place, "Stream write error" for one that cannot be written, std::bad_alloc, and
// what a streamed entry's producer threw.
class TZipArchiveWriter {
public:
    explicit TZipArchiveWriter(const std::string& fileName);
    TZipArchiveWriter(const TZipArchiveWriter&) = delete;
    TZipArchiveWriter& operator=(const TZipArchiveWriter&) = delete;

    // An entry of `text`, which must outlive this object, stored (`level` 0) or deflated.
    void AddText(const char* name, std::string_view text, zip_uint32_t level);
    // An entry read from `source`, which must outlive this object, deflated at `level` as it is read.
    void AddStream(const char* name, TZipStreamSource& source, zip_uint32_t level);
    // Entry `index` of `archive`, which must outlive this object, deflated again.
    void AddCopy(const char* name, zip_t* archive, zip_uint64_t index, zip_uint32_t level);

    // Writes the archive and puts it in place of the old file.
    void Close();

private:
    // Adds `source` (taken over, freed when it cannot be added) as `name`.
    void Add(const char* name, zip_source_t* source, zip_int32_t method, zip_uint32_t level);
    [[noreturn]] void Fail(int code) const;

    std::string m_fileName;
    // The archive goes to a temporary file beside the target, renamed over it once complete.
    TZipFileTarget m_target;
    std::unique_ptr<zip_t, void (*)(zip_t*)> m_archive{nullptr, &zip_discard};
    std::vector<const TZipStreamSource*> m_streams;
};

} // namespace quillon::exports
