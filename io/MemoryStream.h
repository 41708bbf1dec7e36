#pragma once

#include <string>

#include "io/Stream.h"

namespace quillon::io {

// A byte stream held in memory. Writing at a position inside the data overwrites it;
// writing past the end appends.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    void SeekToStart() override;
    std::size_t Write(const char* data, std::size_t count) override;
    [[nodiscard]] std::uint64_t BytesAheadHint() const override { return m_bytes.size() - Position(); }

    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }
    [[nodiscard]] std::size_t Position() const;
    void Clear();

protected:
    bool Refill() override;

private:
    void SyncPositionFromWindow();

    std::string m_bytes;
    std::size_t m_position = 0;
};

} // namespace quillon::io
