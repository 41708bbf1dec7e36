#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::grid {

// A run's file is written and read through a buffer of this size.
inline constexpr std::size_t SortRunBuffer = 1 << 20;

// One run's keys in their order, each with the row it comes from: a file of its own in the
// temporary folder (`folder`), nameless, gone with its descriptor. What fails to be written or
// read back throws csv::EStreamError with SortTemporaryFilesFailed's message.
class TSortRunFile {
public:
    explicit TSortRunFile(const std::string& folder);
    ~TSortRunFile();
    TSortRunFile(TSortRunFile&& other) noexcept;
    TSortRunFile(const TSortRunFile&) = delete;
    TSortRunFile& operator=(const TSortRunFile&) = delete;
    TSortRunFile& operator=(TSortRunFile&&) = delete;

    void Append(std::uint32_t row, std::string_view key);
    // Writes what is left; the keys are read back from the first after it.
    void Finish();
    // The next key and its row, from the first; false after the last. The key is valid until
    // the next call.
    bool Next(std::uint32_t& row, std::string_view& key);

private:
    [[noreturn]] void Fail() const;
    void Flush();
    // Makes at least `bytes` bytes from m_inBegin buffered; false at the file's end.
    bool Buffered(std::size_t bytes);

    std::string m_folder;
    int m_fd = -1;
    std::string m_out;
    std::uint64_t m_size = 0;
    std::string m_in;
    std::size_t m_inBegin = 0;
    std::uint64_t m_readAt = 0;
};

} // namespace quillon::grid
