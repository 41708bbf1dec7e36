/*
 * Declares the message for text that an encoding cannot represent.
 */
#pragma once

#include <string>

namespace quillon::text::TextMessages {

std::string TextNotInEncoding(const std::string& encoding);

} // namespace quillon::text::TextMessages
