#pragma once

#include <cstddef>
#include <ctime>
#include <exception>
#include <functional>

#include <zip.h>

namespace quillon::exports {

// The bytes of one zip entry, made only as libzip pulls them while it writes the archive, so
// that a large entry never exists whole in memory. The entry's size is not known up front.
class TZipStreamSource {
public:
    // Puts the next bytes, at most `length` of them, at `out` and returns how many; 0 at the end.
    using TProducer = std::function<std::size_t(char* out, std::size_t length)>;

    explicit TZipStreamSource(TProducer produce);
    ~TZipStreamSource();
    TZipStreamSource(const TZipStreamSource&) = delete;
    TZipStreamSource& operator=(const TZipStreamSource&) = delete;

    // Adds the entry `name` to `archive`, its bytes read from this object, which must outlive
    // the archive's zip_close or zip_discard. Returns the entry's index, or -1.
    [[nodiscard]] zip_int64_t AddTo(zip_t* archive, const char* name);

    // What the producer threw while libzip read, thrown again; nothing when it threw nothing.
    void RethrowFailure() const;

private:
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Read(void* data, zip_uint64_t length);

    TProducer m_produce;
    zip_error_t m_error{};
    std::exception_ptr m_failure;
    std::time_t m_time;
    bool m_opened = false;
};

} // namespace quillon::exports
