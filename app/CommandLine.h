#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon::app {

// What the command line asks for.
struct TCommandLine {
    enum class TMode { Editor, Help, Dump, Convert };
    TMode Mode = TMode::Editor;
    std::vector<std::string> Files; // Editor: at most one; Dump: one; Convert: two
    std::optional<char> Delimiter;
};

// Thrown for a command line that cannot be carried out; the text is the one line shown.
class ECommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[nodiscard]] TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// comma, semicolon, pipe, asterisk, colon, dollar, tab, or the one character itself.
[[nodiscard]] std::optional<char> DelimiterFromName(const std::string& name);

[[nodiscard]] const char* HelpText();

} // namespace quillon::app
