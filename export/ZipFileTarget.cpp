/*
 * Lets libzip write an archive into m_file: OpenArchive hands libzip a source whose commands all
 * arrive in Callback. Steps on the stream run inside Guarded, which keeps a thrown exception in
 * m_failure and gives libzip -1 with m_error set. After zip_close, RethrowFailure brings back the
 * kept exception, and the old file is replaced only by the separate call to Commit.
 */
#include "export/ZipFileTarget.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "io/StreamErrors.h"

namespace quillon::exports {

TZipFileTarget::TZipFileTarget(const std::string& fileName) : m_file(fileName)
{
    zip_error_init(&m_error);
}

TZipFileTarget::~TZipFileTarget()
{
    zip_error_fini(&m_error);
}

zip_t* TZipFileTarget::OpenArchive(zip_error_t* error)
{
    zip_source_t* source = zip_source_function_create(&TZipFileTarget::Callback, this, error);
    if (source == nullptr)
        return nullptr;
    zip_t* archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, error);
    // zip_open_from_source owns the source only when it succeeds, so after a failure it must be
    // freed here.
    if (archive == nullptr)
        zip_source_free(source);
    return archive;
}

void TZipFileTarget::RethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void TZipFileTarget::Commit()
{
    m_file.Commit();
}

template <typename Step>
zip_int64_t TZipFileTarget::Guarded(Step step)
{
    // No exception may cross libzip's C frames.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        // libzip carries only error codes, so the exception itself is kept; a later one overwrites
        // it.
        m_failure = std::current_exception();
        zip_error_set(&m_error, ZIP_ER_MEMORY, 0);
    } catch (...) {
        m_failure = std::current_exception();
        zip_error_set(&m_error, ZIP_ER_WRITE, 0);
    }
    return -1;
}

zip_int64_t TZipFileTarget::Seek(void* data, zip_uint64_t length)
{
    const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &m_error);
    if (args == nullptr)
        return -1;
    return Guarded([&]() -> zip_int64_t {
        io::TFileStream& stream = m_file.Stream();
        zip_int64_t base = 0;
        if (args->whence == SEEK_CUR)
            base = static_cast<zip_int64_t>(stream.WritePosition());
        else if (args->whence != SEEK_SET) // libzip writes from the start: there is no known end
            throw io::EWriteError();
        const zip_int64_t target = base + args->offset;
        // From position 100, SEEK_CUR with offset -30 gives 70, while -130 gives -30 and is
        // refused before the unsigned cast could make it a huge position.
        if (target < 0)
            throw io::EWriteError();
        stream.SeekForWriting(static_cast<std::uint64_t>(target));
        return 0;
    });
}

zip_int64_t TZipFileTarget::Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& target = *static_cast<TZipFileTarget*>(self);
    switch (command) {
    // libzip reads ZIP_ER_READ with ENOENT as "file does not exist", which ZIP_CREATE accepts;
    // another error would make opening fail.
    case ZIP_SOURCE_STAT:
        // No archive is there to read: the new one starts empty.
        zip_error_set(&target.m_error, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_FREE:
        // The file is put in place by Commit() and removed by the destructor when it is not.
        return 0;
    case ZIP_SOURCE_WRITE:
        return target.Guarded([&] {
            target.m_file.Stream().WriteBuffer(static_cast<const char*>(data), static_cast<std::size_t>(length));
            return static_cast<zip_int64_t>(length);
        });
    case ZIP_SOURCE_SEEK_WRITE:
        return target.Seek(data, length);
    case ZIP_SOURCE_TELL_WRITE:
        return target.Guarded([&] { return static_cast<zip_int64_t>(target.m_file.Stream().WritePosition()); });
    case ZIP_SOURCE_ERROR:
        // libzip asks for this after a -1, so each failing path must set m_error first.
        return zip_error_to_data(&target.m_error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // The mask includes the read commands too; those fall to the default case and are refused.
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        zip_error_set(&target.m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace quillon::exports
