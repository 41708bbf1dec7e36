#pragma once

#include <cstddef>
#include <string>

#include "io/Progress.h"
#include "export/StreamedXml.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// The content.xml of a spreadsheet holding the table on one sheet, "Worksheet", every cell
// a text cell. The XML is made a few rows at a time as it is read, never whole.
class TOdsContent {
public:
    // The table must stay unchanged while the content is read. The rows made are reported to
    // `progress`, whose cancel comes out of Read().
    explicit TOdsContent(const grid::IReadOnlyTable& table, io::IProgress& progress = io::NoProgress());

    // Puts the next bytes of the XML, at most `length` of them, at `out` and returns how
    // many; 0 once everything was read.
    [[nodiscard]] std::size_t Read(char* out, std::size_t length) { return m_xml.Read(out, length); }

private:
    TStreamedXml m_xml;
};

} // namespace quillon::exports
