#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "io/Stream.h"

namespace quillon::fuzz {

// Bytes read in blocks of a few bytes, each in a buffer of its own that the next block frees:
// a reader meets a block's end everywhere, and one that keeps a view into a block it has
// left reads freed memory, which the sanitizer reports.
class TChoppedStream final : public io::TStream {
public:
    // `bytes` must outlive the stream; `blockSize` is at least 1.
    TChoppedStream(std::string_view bytes, std::size_t blockSize) : m_bytes(bytes), m_blockSize(blockSize) {}

    void SeekToStart() override;
    std::size_t Write(const char*, std::size_t) override { return 0; }
    [[nodiscard]] std::uint64_t BytesAheadHint() const override { return m_bytes.size() - m_next + Buffered().size(); }

protected:
    bool Refill() override;

private:
    std::string_view m_bytes;
    std::size_t m_blockSize;
    std::size_t m_next = 0;
    std::unique_ptr<char[]> m_block;
};

} // namespace quillon::fuzz
