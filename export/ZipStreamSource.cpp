/*
 * Feeds one zip entry to libzip from a producer function. Open ties Callback to this object;
 * libzip later opens the source, reads until a read returns 0, and closes it. m_produced counts
 * the bytes handed over, so that Read can hold them against the announced size. A producer's
 * exception is kept in m_failure while libzip sees -1, and RethrowFailure brings it back once
 * libzip has returned.
 */
#include "export/ZipStreamSource.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace quillon::exports {

TZipStreamSource::TZipStreamSource(TProducer produce, std::optional<std::uint64_t> size)
    : m_produce(std::move(produce)), m_size(size), m_time(std::time(nullptr))
{
    zip_error_init(&m_error);
}

TZipStreamSource::~TZipStreamSource()
{
    zip_error_fini(&m_error);
}

zip_source_t* TZipStreamSource::Open(zip_t* archive)
{
    return zip_source_function(archive, &TZipStreamSource::Callback, this);
}

void TZipStreamSource::RethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

zip_int64_t TZipStreamSource::Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& source = *static_cast<TZipStreamSource*>(self);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // The bytes can be made once only: a second reading would silently give nothing.
        if (source.m_opened) {
            zip_error_set(&source.m_error, ZIP_ER_INTERNAL, 0);
            return -1;
        }
        source.m_opened = true;
        return 0;
    case ZIP_SOURCE_READ:
        return source.Read(data, length);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.m_error);
        if (stat == nullptr)
            return -1;
        zip_stat_init(stat);
        // Only fields flagged in `valid` count for libzip: the time is always given, the size only
        // when the constructor got one. The time was taken at construction, so repeated queries
        // agree.
        stat->valid = ZIP_STAT_MTIME;
        stat->mtime = source.m_time;
        if (source.m_size) {
            stat->valid |= ZIP_STAT_SIZE;
            stat->size = *source.m_size;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.m_error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands ends at -1. Seeking is not among them, so the entry can only be
        // read from front to back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source.m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_int64_t TZipStreamSource::Read(void* data, zip_uint64_t length)
{
    // No exception may cross libzip's C frames: it is kept and thrown again after zip_close.
    try {
        const std::size_t count = m_produce(static_cast<char*>(data), static_cast<std::size_t>(length));
        // With a size of 10, reads of 6 and 4 followed by 0 pass. A further byte makes 11 and
        // fails at once, and an end after the first 6 fails because 6 is not 10.
        m_produced += count;
        // A size told up front that the bytes do not match would leave a broken entry.
        if (m_size && (m_produced > *m_size || (count == 0 && m_produced != *m_size)))
            throw std::logic_error("The zip entry's bytes differ from its size");
        return static_cast<zip_int64_t>(count);
    } catch (const std::bad_alloc&) {
        m_failure = std::current_exception();
        zip_error_set(&m_error, ZIP_ER_MEMORY, 0);
    } catch (...) {
        m_failure = std::current_exception();
        zip_error_set(&m_error, ZIP_ER_INTERNAL, 0);
    }
    return -1;
}

} // namespace quillon::exports
