/*
 * Wraps payloads in checksummed frames and reads them back from a descriptor. FillHead writes a
 * payload's first ten bytes and Framed puts length and checksum before it. Read goes the other
 * way: it walks the frames that follow the header, recomputes each checksum and has ParsePayload
 * turn the bytes into a record. It stops at the first frame that fails a check, so the caller gets
 * the longest good run from the start. Numbers are stored in the machine's own byte order.
 */
#include "view/JournalFile.h"

#include <cstring>

#include <unistd.h>

#include "view/Crc32c.h"

namespace quillon::view::JournalFile {

namespace {

// Reads `size` bytes at `offset`, or fewer at the file's end.
std::string ReadAt(int fd, std::uint64_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
        // An error ends the read just as the file's end does; callers notice either by the short
        // string.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

template <typename Int>
Int Load(const char* bytes)
{
    // Copied rather than cast, because the bytes need not be aligned: the time starts at byte 1 of
    // a payload.
    Int value{};
    std::memcpy(&value, bytes, sizeof(Int));
    return value;
}

} // namespace

std::string Framed(std::string_view payload)
{
    std::string framed(FrameBytes, '\0');
    const std::uint64_t size = payload.size();
    std::memcpy(framed.data(), &size, sizeof(size));
    // The length is summed first and its CRC carried on into the payload; Read has to go in the
    // same order.
    std::uint32_t crc = Crc32c(framed.data(), sizeof(size));
    crc = Crc32c(payload.data(), payload.size(), crc);
    std::memcpy(framed.data() + sizeof(size), &crc, sizeof(crc));
    framed.append(payload);
    return framed;
}

std::string Payload(TRecordKind kind, std::int64_t timeMs, bool cleanAfter, std::string_view data)
{
    std::string payload(PayloadHead, '\0');
    payload.reserve(PayloadHead + data.size());
    payload.append(data);
    FillHead(payload, kind, timeMs, cleanAfter);
    return payload;
}

void FillHead(std::string& payload, TRecordKind kind, std::int64_t timeMs, bool cleanAfter)
{
    payload[0] = static_cast<char>(kind);
    std::memcpy(payload.data() + 1, &timeMs, sizeof(timeMs));
    payload[9] = cleanAfter ? 1 : 0;
}

std::optional<TRecord> ParsePayload(std::string payload)
{
    if (payload.size() < PayloadHead)
        return std::nullopt;
    const auto kind = static_cast<TRecordKind>(payload[0]);
    // Takes Base and HeaderRow as the lowest and highest kinds, so a kind added after HeaderRow
    // must move this bound too.
    if (kind < TRecordKind::Base || kind > TRecordKind::HeaderRow)
        return std::nullopt;
    TRecord record;
    record.Kind = kind;
    record.TimeMs = Load<std::int64_t>(payload.data() + 1);
    record.CleanAfter = payload[9] != 0;
    record.Payload = std::move(payload);
    return record;
}

std::optional<TContents> Read(int fd)
{
    if (ReadAt(fd, 0, Header.size()) != Header)
        return std::nullopt;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0)
        return std::nullopt;
    TContents contents;
    std::uint64_t offset = Header.size();
    contents.GoodEnd = offset;
    for (;;) {
        const std::string frame = ReadAt(fd, offset, FrameBytes);
        if (frame.size() < FrameBytes)
            break;
        // With the end at 100 and a frame at 27, a payload may have at most 100 - 27 - 12 = 61
        // bytes.
        const auto size = Load<std::uint64_t>(frame.data());
        // A torn length may claim anything: no more than the file holds is read.
        if (size > static_cast<std::uint64_t>(end) - offset - FrameBytes)
            break;
        std::string payload = ReadAt(fd, offset + FrameBytes, static_cast<std::size_t>(size));
        if (payload.size() != size)
            break;
        std::uint32_t crc = Crc32c(frame.data(), sizeof(std::uint64_t));
        crc = Crc32c(payload.data(), payload.size(), crc);
        if (crc != Load<std::uint32_t>(frame.data() + sizeof(std::uint64_t)))
            break;
        std::optional<TRecord> record = ParsePayload(std::move(payload));
        // The first record must be a base and no later one may be: the two sides differ in exactly
        // those two bad cases.
        if (!record || (contents.Records.empty() != (record->Kind == TRecordKind::Base)))
            break;
        contents.Records.push_back(std::move(*record));
        offset += FrameBytes + size;
        contents.Ends.push_back(offset);
        contents.GoodEnd = offset;
    }
    // A header without a whole base record leaves nothing to start from, so it counts as no
    // journal.
    if (contents.Records.empty())
        return std::nullopt;
    return contents;
}

} // namespace quillon::view::JournalFile
