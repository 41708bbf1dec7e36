#pragma once

#include <exception>
#include <string>

#include <zip.h>

#include "io/ReplacingFile.h"

namespace quillon::exports {

// The file an archive is written to, handed to libzip as the archive's source: libzip's
// writes, its moves back to fill in a header and its final commit land in a TReplacingFile,
// so an archive is replaced like every other file the program writes, and fails the same way.
class TZipFileTarget {
public:
    // Fails with "Unable to create file "name"" as TReplacingFile does.
    explicit TZipFileTarget(const std::string& fileName);
    ~TZipFileTarget();
    TZipFileTarget(const TZipFileTarget&) = delete;
    TZipFileTarget& operator=(const TZipFileTarget&) = delete;

    // A new, empty archive on this file; null with `error` set when libzip refuses it. This
    // object must outlive the archive's zip_close or zip_discard.
    [[nodiscard]] zip_t* OpenArchive(zip_error_t* error);

    // What writing threw while libzip wrote, thrown again; nothing when it threw nothing.
    void RethrowFailure() const;

    // Puts the written archive in place of the old file (after a successful zip_close).
    void Commit();

private:
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Seek(void* data, zip_uint64_t length);
    // Runs a write step; an exception is kept for RethrowFailure and libzip sees a write error.
    template <typename Step>
    zip_int64_t Guarded(Step step);

    io::TReplacingFile m_file;
    zip_error_t m_error{};
    std::exception_ptr m_failure;
};

} // namespace quillon::exports
