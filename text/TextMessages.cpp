/*
 * Builds the message naming the encoding that cannot hold a table's characters.
 */
#include "text/TextMessages.h"

namespace quillon::text::TextMessages {

std::string TextNotInEncoding(const std::string& encoding)
{
    return "The table holds characters that cannot be written in " + encoding + ".";
}

} // namespace quillon::text::TextMessages
