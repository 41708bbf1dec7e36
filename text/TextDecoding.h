#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "io/Stream.h"
#include "text/Iconv.h"
#include "text/TextEncoding.h"

namespace quillon::text {

// Bytes that are not text in the encoding they are read in, or that would not be written
// back as they are: the reading stops rather than change a file.
class EUndecodableText : public std::runtime_error {
public:
    explicit EUndecodableText(std::uint64_t offset)
        : std::runtime_error("Bytes that are not text in the file's encoding."), m_offset(offset) {}
    // Where the first such byte lies, counted from the text's start (0-based).
    [[nodiscard]] std::uint64_t Offset() const { return m_offset; }

private:
    std::uint64_t m_offset;
};

// Decodes `bytes` into UTF-8 in `text`, as far as they decode and encode back to the same
// bytes (nothing, when a few shorter tries find no such start); true when that is all of
// them (but a character cut at the end, with `mayBeCut`).
bool DecodeText(std::string_view bytes, const TTextEncoding& encoding, bool mayBeCut, std::string& text);
[[nodiscard]] bool DecodesWithoutLoss(std::string_view bytes, const TTextEncoding& encoding, bool mayBeCut);

// Reads `source` (not owned), text in `encoding` after its byte-order mark, as UTF-8, in
// blocks. Each block must encode back to the very bytes it came from, or the reading fails
// with EUndecodableText.
class TDecodingStream final : public io::TStream {
public:
    TDecodingStream(io::TStream& source, const TTextEncoding& encoding);

    void SeekToStart() override;
    std::size_t Write(const char*, std::size_t) override { return 0; }

protected:
    bool Refill() override;

private:
    // Decodes from the start of `in` into [out, end) and returns how many bytes it used.
    std::size_t Decode(std::string_view in, char*& out, char* end);

    // A buffer of BufferSize, or less for a short source.
    [[nodiscard]] static std::size_t BufferFor(std::uint64_t sourceBytes);

    static constexpr std::size_t BufferSize = 256 * 1024;
    static constexpr std::size_t SmallBufferSize = 4 * 1024;

    io::TStream& m_source;
    TIconv m_decoder;
    TIconv m_encoder;
    std::size_t m_bufferSize;
    std::unique_ptr<char[]> m_buffer;
    std::string m_carry; // the start of a character that the source's block cut off
    std::string m_check;
    std::uint64_t m_offset = 0; // source bytes decoded so far
};

} // namespace quillon::text
