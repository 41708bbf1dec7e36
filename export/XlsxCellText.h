#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::exports {

// A cell's text as the content of a worksheet's <t> element, which readers turn back into the
// text: XML's markup characters escaped, and the control characters other than tab and line
// feed, which XML cannot carry or would change (CR), as "_xHHHH_", the format's own escape.
// Besides:
// - bytes that begin no well-formed UTF-8 sequence become U+FFFD, one each, and so do
//   U+FFFE and U+FFFF, which XML 1.0 cannot carry, and NUL, which no Excel cell holds;
// - the underscore of a "_xHHHH_" in the text becomes "_x005F_", the escaped underscore,
//   so that readers show the text as it is instead of the character it would name.
class TXlsxCellText {
public:
    static void AppendXml(std::string& xml, std::string_view cell);

    // Whether readers keep the text's white space only when told to: it starts or ends with
    // some.
    [[nodiscard]] static bool HasOuterSpace(std::string_view cell);

    // The text's length in UTF-16 code units as readers see it, Excel's measure of a cell's
    // length; an escaped underscore counts as the 7 characters it stands for.
    [[nodiscard]] static std::size_t Units(std::string_view cell);
};

} // namespace quillon::exports
