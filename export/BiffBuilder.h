#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace quillon::exports {

// A BIFF8 stream built in memory, record by record: each record is a 2-byte type, a 2-byte
// length and its data ([MS-XLS] 2.1.4 Record), numbers little-endian. The whole stream is
// kept so that an offset known only later (a sheet's position) can be written back.
class TBiffBuilder {
public:
    // The most data one record holds; longer data goes on in Continue records.
    static constexpr std::size_t MaxRecordData = 8224;

    // Starts a record; its length is written by EndRecord.
    void BeginRecord(std::uint16_t type);
    // Fails (std::logic_error) when the record's data went past MaxRecordData.
    void EndRecord();
    // Data written so far into the open record.
    [[nodiscard]] std::size_t RecordDataSize() const { return m_bytes.size() - m_recordStart - 4; }
    // A record without data.
    void EmptyRecord(std::uint16_t type);

    void U8(std::uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    // Each code unit as one byte (all of them below 256) or as two.
    void Compressed(std::u16string_view units);
    void Uncompressed(std::u16string_view units);
    // Text of characters below 256, one byte each.
    void Ascii(std::string_view text) { m_bytes.append(text); }

    // Puts `value` at `offset`, where U32 reserved it earlier.
    void PatchU32(std::size_t offset, std::uint32_t value);

    // Position of the next byte in the stream.
    [[nodiscard]] std::size_t Size() const { return m_bytes.size(); }
    // The stream, leaving the builder empty.
    [[nodiscard]] std::string TakeBytes() { return std::move(m_bytes); }
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }

private:
    std::string m_bytes;
    std::size_t m_recordStart = 0;
};

} // namespace quillon::exports
