#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "io/Stream.h"
#include "text/Iconv.h"
#include "text/TextEncoding.h"

namespace quillon::text {

// Text that the encoding it is written in has no form for.
class EUnencodableText : public std::runtime_error {
public:
    explicit EUnencodableText(const TTextEncoding& encoding);
};

// Takes UTF-8 and writes it to `target` (not owned) in `encoding`, in blocks. A character the
// encoding cannot carry fails the writing with EUnencodableText; nothing is replaced.
class TEncodingStream final : public io::TStream {
public:
    TEncodingStream(io::TStream& target, const TTextEncoding& encoding);

    void SeekToStart() override {}
    std::size_t Write(const char* data, std::size_t count) override;
    // Writes what is held; fails when the text ends inside a character.
    void Finish();

protected:
    bool Refill() override { return false; }

private:
    // Encodes the held bytes into the target, keeping a character cut at their end.
    void Drain(bool last);

    static constexpr std::size_t BufferSize = 64 * 1024;

    io::TStream& m_target;
    TTextEncoding m_encoding;
    TIconv m_encoder;
    std::unique_ptr<char[]> m_held;
    std::unique_ptr<char[]> m_encoded;
};

} // namespace quillon::text
