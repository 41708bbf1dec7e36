#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>

#include <zip.h>

namespace quillon::exports {

// The bytes of one zip entry, made only as libzip pulls them while it writes the archive, so
// that a large entry never exists whole in memory.
class TZipStreamSource {
public:
    // Puts the next bytes, at most `length` of them, at `out` and returns how many; 0 at the end.
    using TProducer = std::function<std::size_t(char* out, std::size_t length)>;

    // `size`: the bytes the producer makes, when known up front. libzip then writes a plain
    // entry, not a ZIP64 one, where the size allows; a producer that makes another number of
    // bytes fails the archive.
    explicit TZipStreamSource(TProducer produce, std::optional<std::uint64_t> size = std::nullopt);
    ~TZipStreamSource();
    TZipStreamSource(const TZipStreamSource&) = delete;
    TZipStreamSource& operator=(const TZipStreamSource&) = delete;

    // A libzip source for an entry of `archive` read from this object, which must outlive the
    // archive's zip_close or zip_discard; null when libzip has no memory for it.
    [[nodiscard]] zip_source_t* Open(zip_t* archive);

    // What the producer threw while libzip read, thrown again; nothing when it threw nothing.
    void RethrowFailure() const;

private:
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Read(void* data, zip_uint64_t length);

    TProducer m_produce;
    std::optional<std::uint64_t> m_size;
    std::uint64_t m_produced = 0;
    zip_error_t m_error{};
    std::exception_ptr m_failure;
    std::time_t m_time;
    bool m_opened = false;
};

} // namespace quillon::exports
