#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "csv/CSVRow.h"
#include "grid/base/GridMessages.h"
#include "grid/model/CellRange.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// A change written down for the journal: its bytes, then a large tail left where the change
// keeps it (a sort's order: hundreds of megabytes), shared rather than copied until written.
struct TChangeRecord {
    std::string Bytes;
    std::shared_ptr<const void> TailOwner;
    std::string_view Tail;
    [[nodiscard]] std::size_t size() const { return Bytes.size() + Tail.size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] std::string Whole() const { return Bytes + std::string(Tail); }
};

// Little-endian fields appended to a byte string: how a change is written down so that it
// can be made again after the program ended without a save.
class TRecordWriter {
public:
    explicit TRecordWriter(std::string& bytes) : m_bytes(bytes) {}
    explicit TRecordWriter(TChangeRecord& record) : m_bytes(record.Bytes), m_record(&record) {}

    template <typename Int>
    void Put(Int value)
    {
        static_assert(std::is_integral_v<Int> || std::is_enum_v<Int>);
        // x86-64 and every target Qt 6 runs on here are little-endian: the bytes go as they lie.
        char raw[sizeof(Int)];
        std::memcpy(raw, &value, sizeof(Int));
        m_bytes.append(raw, sizeof(Int));
    }
    void PutText(std::string_view text)
    {
        Put<std::uint64_t>(text.size());
        m_bytes.append(text);
    }
    void PutRange(const TCellRange& range)
    {
        for (const int bound : {range.Left, range.Top, range.Right, range.Bottom})
            Put<std::int32_t>(bound);
    }
    // Every cell of the row, as many as it holds.
    void PutRow(const csv::TCSVRow& row)
    {
        Put<std::int32_t>(row.Width());
        for (int i = 0; i < row.Width(); ++i)
            PutText(row.TextView(i));
    }
    void PutBytes(const void* data, std::size_t size) { m_bytes.append(static_cast<const char*>(data), size); }
    // The record's last bytes, which `owner` keeps alive: shared into a change's record,
    // copied into a byte string. Nothing may follow them.
    void PutSharedTail(std::shared_ptr<const void> owner, const void* data, std::size_t size)
    {
        if (m_record == nullptr) {
            PutBytes(data, size);
            return;
        }
        m_record->TailOwner = std::move(owner);
        m_record->Tail = std::string_view(static_cast<const char*>(data), size);
    }
    // Room for `size` more bytes at once, for a record of hundreds of megabytes.
    void Reserve(std::size_t size) { m_bytes.reserve(m_bytes.size() + size); }
    void PutFormat(const text::TTextFormat& format)
    {
        PutText(format.Encoding.Name);
        PutText(format.Encoding.IconvName);
        Put<std::uint8_t>(format.Encoding.ByteOrderMark ? 1 : 0);
        Put<std::uint8_t>(format.LineEnding == text::TLineEnding::Lf ? 1 : 0);
        Put<std::uint8_t>(format.CellLineBreaksAsRead ? 1 : 0);
    }

private:
    std::string& m_bytes;
    TChangeRecord* m_record = nullptr;
};

// Reads what a TRecordWriter wrote; a record cut short or out of shape fails with
// EGridError rather than reading past its end.
class TRecordReader {
public:
    explicit TRecordReader(std::string_view bytes) : m_bytes(bytes) {}

    template <typename Int>
    [[nodiscard]] Int Get()
    {
        Int value{};
        std::memcpy(&value, Take(sizeof(Int)).data(), sizeof(Int));
        return value;
    }
    [[nodiscard]] std::string_view GetText()
    {
        const auto size = Get<std::uint64_t>();
        return Take(size);
    }
    [[nodiscard]] TCellRange GetRange()
    {
        TCellRange range;
        range.Left = Get<std::int32_t>();
        range.Top = Get<std::int32_t>();
        range.Right = Get<std::int32_t>();
        range.Bottom = Get<std::int32_t>();
        return range;
    }
    [[nodiscard]] csv::TCSVRow GetRow()
    {
        const auto width = Get<std::int32_t>();
        if (width < 0 || static_cast<std::uint64_t>(width) > m_bytes.size() / sizeof(std::uint64_t))
            Malformed();
        csv::TCSVRow row;
        for (int i = 0; i < width; ++i)
            row.AppendNewCell(GetText());
        return row;
    }
    [[nodiscard]] text::TTextFormat GetFormat()
    {
        text::TTextFormat format;
        format.Encoding.Name = std::string(GetText());
        format.Encoding.IconvName = std::string(GetText());
        format.Encoding.ByteOrderMark = Get<std::uint8_t>() != 0;
        format.LineEnding = Get<std::uint8_t>() != 0 ? text::TLineEnding::Lf : text::TLineEnding::CrLf;
        format.CellLineBreaksAsRead = Get<std::uint8_t>() != 0;
        return format;
    }
    // A count of items of at least `itemBytes` each that the rest of the record can hold.
    [[nodiscard]] std::size_t GetCount(std::size_t itemBytes)
    {
        const auto count = Get<std::uint64_t>();
        if (itemBytes > 0 && count > m_bytes.size() / itemBytes)
            Malformed();
        return static_cast<std::size_t>(count);
    }
    [[nodiscard]] std::string_view Take(std::size_t size)
    {
        if (size > m_bytes.size())
            Malformed();
        const std::string_view taken = m_bytes.substr(0, size);
        m_bytes.remove_prefix(size);
        return taken;
    }
    [[nodiscard]] bool AtEnd() const { return m_bytes.empty(); }

    [[noreturn]] static void Malformed() { throw EGridError(GridMessages::JournalRecordMalformed); }

private:
    std::string_view m_bytes;
};

} // namespace quillon::grid
