/*
 * Builds a zip archive through libzip in two stages: the Add methods only register sources, and
 * zip_close in Close reads them and writes the archive to the target. Close commits the target
 * last, so a failure before that leaves it uncommitted. Error codes from libzip are turned into
 * exceptions by Fail.
 */
#include "export/ZipArchiveWriter.h"

#include <new>

#include "io/StreamErrors.h"

namespace quillon::exports {

TZipArchiveWriter::TZipArchiveWriter(const std::string& fileName) : m_fileName(fileName), m_target(fileName)
{
    zip_error_t error;
    zip_error_init(&error);
    m_archive.reset(m_target.OpenArchive(&error));
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!m_archive)
        Fail(code);
}

void TZipArchiveWriter::AddText(const char* name, std::string_view text, zip_uint32_t level)
{
    Add(name, zip_source_buffer(m_archive.get(), text.data(), text.size(), 0), level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
        level);
}

void TZipArchiveWriter::AddStream(const char* name, TZipStreamSource& source, zip_uint32_t level)
{
    Add(name, source.Open(m_archive.get()), ZIP_CM_DEFLATE, level);
    m_streams.push_back(&source);
}

void TZipArchiveWriter::AddCopy(const char* name, zip_t* archive, zip_uint64_t index, zip_uint32_t level)
{
    Add(name, zip_source_zip(m_archive.get(), archive, index, 0, 0, 0), ZIP_CM_DEFLATE, level);
}

void TZipArchiveWriter::Add(const char* name, zip_source_t* source, zip_int32_t method, zip_uint32_t level)
{
    zip_int64_t index = -1;
    if (source != nullptr) {
        index = zip_file_add(m_archive.get(), name, source, ZIP_FL_ENC_GUESS);
        // libzip takes the source over only when the add succeeds; otherwise it is still owned
        // here.
        if (index < 0)
            zip_source_free(source);
    }
    // The index is tested first, so a null source or a failed add never reaches the compression
    // call.
    if (index < 0 || zip_set_file_compression(m_archive.get(), static_cast<zip_uint64_t>(index), method, level) != 0)
        Fail(zip_error_code_zip(zip_get_error(m_archive.get())));
}

void TZipArchiveWriter::Close()
{
    // A failed zip_close leaves the archive open, so its error can still be read below and
    // m_archive discards it later.
    if (zip_close(m_archive.get()) != 0) {
        // Exceptions kept by the streams, then by the target, go first, as they tell more than
        // libzip's code.
        for (const TZipStreamSource* stream : m_streams)
            stream->RethrowFailure();
        m_target.RethrowFailure();
        Fail(zip_error_code_zip(zip_get_error(m_archive.get())));
    }
    // Closed: the archive is freed.
    static_cast<void>(m_archive.release());
    m_target.Commit();
}

void TZipArchiveWriter::Fail(int code) const
{
    switch (code) {
    case ZIP_ER_MEMORY:
        throw std::bad_alloc();
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_CLOSE:
        throw io::EWriteError();
    default:
        throw io::EFCreateError(m_fileName);
    }
}

} // namespace quillon::exports
