#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "io/Progress.h"

namespace quillon::exports {

// An XML document of a start, one element a row and an end, made a few rows at a time as it is
// read, never whole: what a zip entry streams from.
class TStreamedXml {
public:
    // Appends row `row`'s XML.
    using TAppendRow = std::function<void(std::string& xml, int row)>;

    // The rows made are reported to `progress` as the units after `before` of `total`; a cancel
    // comes out of Read().
    TStreamedXml(std::string start, int rows, TAppendRow appendRow, std::string end, io::IProgress& progress,
                 std::uint64_t before, std::uint64_t total);

    // Puts the next bytes of the XML, at most `length` of them, at `out` and returns how
    // many; 0 once everything was read.
    [[nodiscard]] std::size_t Read(char* out, std::size_t length);

private:
    void Refill();

    std::string m_start;
    std::string m_end;
    int m_rows;
    TAppendRow m_appendRow;
    io::IProgress& m_progress;
    std::uint64_t m_before;
    std::uint64_t m_total;
    std::string m_buffer;
    std::size_t m_offset = 0;
    int m_nextRow = -1; // -1: the start is still to come; m_rows: the end
    bool m_done = false;
};

} // namespace quillon::exports
