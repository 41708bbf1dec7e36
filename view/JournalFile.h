#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::view {

// The recovery journal on disk: a header line, then records, each its payload's length
// (8 bytes), a CRC-32C of length and payload (4 bytes), and the payload. A record cut short
// or damaged by a crash ends the journal there; what comes before it stands.
namespace JournalFile {

inline constexpr std::string_view Header = "Quillon recovery journal 1\n";
inline constexpr std::size_t FrameBytes = 12;

// What a payload is.
enum class TRecordKind : std::uint8_t {
    Base = 1,      // what the table was when the journal began (always first)
    Step = 2,      // a step's changes
    Undo = 3,      // the newest step that can be undone was undone
    Redo = 4,      // the step that can be redone was redone
    HeaderRow = 5, // row 0 became the header, or stopped being it
};

// The bytes that go into the file for one payload.
[[nodiscard]] std::string Framed(std::string_view payload);

inline constexpr std::size_t PayloadHead = 10; // kind, time, clean

struct TRecord {
    TRecordKind Kind = TRecordKind::Base;
    std::int64_t TimeMs = 0; // when it was made, milliseconds since 1970
    bool CleanAfter = false; // the table was as saved after it
    std::string Payload;     // kept whole: a sort's record is hundreds of megabytes, copied once is enough
    [[nodiscard]] std::string_view Data() const { return std::string_view(Payload).substr(PayloadHead); }
};
// A payload, and the record a payload holds (none when it is out of shape).
[[nodiscard]] std::string Payload(TRecordKind kind, std::int64_t timeMs, bool cleanAfter, std::string_view data);
// Writes the head into the first PayloadHead bytes of `payload`, left free for it: a big
// record's data is not copied again behind its head.
void FillHead(std::string& payload, TRecordKind kind, std::int64_t timeMs, bool cleanAfter);
[[nodiscard]] std::optional<TRecord> ParsePayload(std::string payload);

struct TContents {
    std::vector<TRecord> Records;
    std::vector<std::uint64_t> Ends; // where each record ends in the file
    std::uint64_t GoodEnd = 0;       // where the last whole record ends: a torn one starts here
};
// The records of a journal read through `fd` from its start; none when it is no journal.
[[nodiscard]] std::optional<TContents> Read(int fd);

} // namespace JournalFile

} // namespace quillon::view
