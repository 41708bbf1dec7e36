/*
 * Appends little-endian records to one string and fills in each record's length once its data is
 * there. BeginRecord notes where the record starts, the number and text methods append to the end,
 * and EndRecord goes back to the length field. One start is remembered, so a record has to be
 * ended before the next begins.
 */
#include "export/BiffBuilder.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace quillon::exports {

void TBiffBuilder::BeginRecord(std::uint16_t type)
{
    m_recordStart = m_bytes.size();
    U16(type);
    // Holds the length's place until EndRecord.
    U16(0);
}

void TBiffBuilder::EndRecord()
{
    const std::size_t length = RecordDataSize();
    if (length > MaxRecordData)
        throw std::logic_error("BIFF record longer than 8224 bytes");
    // The check above keeps the length within two bytes: 300 (0x012C) is stored as 2C 01.
    m_bytes[m_recordStart + 2] = static_cast<char>(length & 0xFF);
    m_bytes[m_recordStart + 3] = static_cast<char>(length >> 8);
}

void TBiffBuilder::EmptyRecord(std::uint16_t type)
{
    BeginRecord(type);
    EndRecord();
}

void TBiffBuilder::U16(std::uint16_t value)
{
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    m_bytes.append(bytes, 2);
}

void TBiffBuilder::U32(std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    m_bytes.append(bytes, 4);
}

void TBiffBuilder::Compressed(std::u16string_view units)
{
    const std::size_t at = m_bytes.size();
    m_bytes.resize(at + units.size());
    char* out = m_bytes.data() + at;
    for (const char16_t unit : units)
        *out++ = static_cast<char>(unit);
}

void TBiffBuilder::Uncompressed(std::u16string_view units)
{
    const std::size_t at = m_bytes.size();
    m_bytes.resize(at + 2 * units.size());
    char* out = m_bytes.data() + at;
    // A little-endian machine already holds the units in the stream's byte order, so they are
    // copied whole.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, units.data(), 2 * units.size());
    } else {
        for (const char16_t unit : units) {
            *out++ = static_cast<char>(unit & 0xFF);
            *out++ = static_cast<char>(unit >> 8);
        }
    }
}

void TBiffBuilder::PatchU32(std::size_t offset, std::uint32_t value)
{
    // Overwrites without growing the string: all four bytes from `offset` must already exist.
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace quillon::exports
