#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::exports {

// A cell's text made ready for libxlsxwriter's worksheet_write_string, which takes a C string
// and writes it into the sheet's XML as it is, but for XML's markup characters and the
// control characters other than tab and line feed (those it writes as "_xHHHH_", which
// readers turn back into the character). What it leaves alone is mended here:
// - bytes that begin no well-formed UTF-8 sequence become U+FFFD, one each, and so do
//   U+FFFE and U+FFFF, which XML 1.0 cannot carry, and NUL, which no Excel cell holds and
//   which would end the C string;
// - the underscore of a "_xHHHH_" in the text becomes "_x005F_", the escaped underscore,
//   so that readers show the text as it is instead of the character it would name.
class TXlsxCellText {
public:
    // The prepared text, valid until the next call.
    [[nodiscard]] const char* Prepare(std::string_view cell);

    // The prepared text's length in UTF-16 code units, Excel's measure of a cell's length;
    // an escaped underscore counts as the 7 characters written. libxlsxwriter refuses a text
    // longer than Excel's limit by its own count, which is never more than this one.
    [[nodiscard]] static std::size_t Units(std::string_view cell);

private:
    std::string m_text;
};

} // namespace quillon::exports
