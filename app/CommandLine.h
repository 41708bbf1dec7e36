#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/SortKeyText.h"
#include "text/TextEncoding.h"

namespace quillon::app {

// What the command line asks for.
struct TCommandLine {
    enum class TMode { Editor, Help, Dump, Convert, Find };
    enum class TFormat { Csv, Html, Xml, Ods, Xls, Xlsx };
    TMode Mode = TMode::Editor;
    std::vector<std::string> Files; // Editor: at most one; Dump and Find: one; Convert: two
    std::optional<char> Delimiter;
    std::optional<TFormat> Format;  // Convert: --to, else by the output file's extension
    // Convert: how IN is read when recognising it goes wrong, and how a CSV OUT is written
    // (by default in IN's encoding, every row ending in CR LF).
    std::optional<char> InDelimiter;
    std::optional<text::TTextEncoding> InEncoding;
    std::optional<text::TTextEncoding> Encoding;
    text::TLineEnding LineEnding = text::TLineEnding::CrLf;
    // Convert: rows and the line breaks in cells written as IN has them (the window's "Keep
    // line endings"), instead of LineEnding.
    bool KeepLineEndings = false;
    // Convert: the rows in this order, the first row left first with Header.
    std::vector<TSortKeyText> SortKeys;
    bool Header = false;
    // Find: the text looked for and how cells are compared with it, as the window's Find.
    std::string FindText;
    bool Regex = false;
    bool MatchCase = false;
    bool WholeCell = false;
};

// --sort takes at most this many keys, as the Sort dialog does.
inline constexpr std::size_t MaxSortKeys = 3;

// Thrown for a command line that cannot be carried out; the text is the one line shown.
class ECommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `text` with its control bytes spelled out (\x0a), so that a message quoting it stays one line.
[[nodiscard]] std::string Printable(const std::string& text);

[[nodiscard]] TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// comma, semicolon, pipe, asterisk, colon, dollar, tab, or the one character itself.
[[nodiscard]] std::optional<char> DelimiterFromName(const std::string& name);

// html, xml, ods, xls, xlsx or csv.
[[nodiscard]] std::optional<TCommandLine::TFormat> FormatFromName(const std::string& name);
// The format a file's extension names, in any letter case: .csv, .tab, .tsv and .txt a CSV
// file, .html, .htm, .xml, .ods, .xls and .xlsx an export. A name without an extension (no dot
// but a leading one) is a CSV file; any other extension names no format.
[[nodiscard]] std::optional<TCommandLine::TFormat> FormatOfFile(const std::string& fileName);

[[nodiscard]] const char* HelpText();

} // namespace quillon::app
