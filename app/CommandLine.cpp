/*
 * Turns the program's arguments into a checked TCommandLine, or throws ECommandLineError with the
 * message to show. ParseCommandLine walks the arguments once, storing settings and file names, and
 * judges how they fit together after the walk, so that an option may come before or after the mode
 * it belongs to. Names of delimiters and formats pass through small translators that return
 * nullopt for an unknown name and leave the message to the caller. For a conversion the format is
 * settled last, so that RunConvert can dereference it without a test.
 */
#include "app/CommandLine.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quillon::app {

namespace {

// The value after the option at `i`, which moves onto it.
const std::string& ValueOf(const std::vector<std::string>& arguments, std::size_t& i)
{
    // The value is taken whatever it looks like: in --find --regex FILE the text searched for is
    // --regex. The index is left on the value, so callers quote arguments[i] when they refuse it.
    if (i + 1 >= arguments.size())
        throw ECommandLineError(arguments[i] + " needs a value");
    return arguments[++i];
}

} // namespace

// Works byte by byte: a newline, 0x0A, splits into 0 and 10 and comes out as \x0a. A backslash
// already in the text is not doubled, so the result is for reading, not for turning back.
std::string Printable(const std::string& text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20; as unsigned it passes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<char> DelimiterFromName(const std::string& name)
{
    static const std::pair<const char*, char> Names[] = {
        {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"asterisk", '*'},
        {"colon", ':'}, {"dollar", '$'},    {"tab", '\t'},
    };
    for (const auto& [text, delimiter] : Names)
        if (name == text)
            return delimiter;
    // One character means one byte here, so a letter that UTF-8 writes in two bytes is refused.
    // The quote and the line breaks are refused because they have their own meaning in CSV text.
    if (name.size() == 1 && name[0] != '"' && name[0] != '\r' && name[0] != '\n')
        return name[0];
    return std::nullopt;
}

// Matches lower case only: --to HTML is unknown, while a file named A.HTML works because
// FormatOfFile lowers the extension before it asks here.
std::optional<TCommandLine::TFormat> FormatFromName(const std::string& name)
{
    using F = TCommandLine::TFormat;
    static const std::pair<const char*, F> Names[] = {{"csv", F::Csv}, {"html", F::Html}, {"htm", F::Html},
                                                       {"xml", F::Xml}, {"ods", F::Ods},   {"xls", F::Xls},
                                                       {"xlsx", F::Xlsx}};
    for (const auto& [text, format] : Names)
        if (name == text)
            return format;
    return std::nullopt;
}

std::optional<TCommandLine::TFormat> FormatOfFile(const std::string& fileName)
{
    // The folders are cut off first, or the dot in data.v2/out would make v2/out the extension.
    const std::size_t slash = fileName.find_last_of('/');
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return TCommandLine::TFormat::Csv;
    // A name that ends in a dot gets an empty extension here, which names no format.
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // These are extensions of CSV files, not names of a format, so --to tsv is refused although
    // OUT.tsv is accepted.
    if (extension == "tab" || extension == "tsv" || extension == "txt")
        return TCommandLine::TFormat::Csv;
    return FormatFromName(extension);
}

// Expects the arguments without the program's own name, since whatever is no option counts as a
// file. Repeating --delimiter, --encoding, --line-ending or --to is no error: the last value wins.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    TCommandLine command;
    // Misuse can be judged only once the mode is known, as --regex may come before --find. The
    // names are kept in the order given, so the message names the first one.
    std::vector<std::string> convertOnly; // options given that only --convert takes
    std::vector<std::string> findOnly;    // and those only --find takes
    // LineEnding alone cannot tell an explicit crlf from its default, and the clash with
    // --keep-line-endings depends on that.
    bool lineEndingGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Stays bound to the option when ValueOf moves i on to the value, so the option's name can
        // still be compared and recorded afterwards.
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Leaves at once, so nothing after --help is checked and the files may be missing. An
            // error in an earlier argument is still thrown first.
            command.Mode = TCommandLine::TMode::Help;
            return command;
        }
        if (argument == "--dump" || argument == "--convert" || argument == "--find") {
            // Editor doubles as "no mode chosen yet", so the same mode given twice is refused as
            // well.
            if (command.Mode != TCommandLine::TMode::Editor)
                throw ECommandLineError("only one of --dump, --convert and --find may be given");
            command.Mode = argument == "--dump"      ? TCommandLine::TMode::Dump
                           : argument == "--convert" ? TCommandLine::TMode::Convert
                                                     : TCommandLine::TMode::Find;
            if (command.Mode == TCommandLine::TMode::Find)
                command.FindText = ValueOf(arguments, i);
        } else if (argument == "--sort") {
            // Tested before the key is read, so a fourth --sort gets this message even when its
            // key is malformed.
            if (command.SortKeys.size() == MaxSortKeys)
                throw ECommandLineError("--sort takes at most " + std::to_string(MaxSortKeys) + " keys");
            command.SortKeys.push_back(ParseSortKey(ValueOf(arguments, i)));
            convertOnly.push_back(argument);
        } else if (argument == "--header" || argument == "--keep-line-endings") {
            (argument == "--header" ? command.Header : command.KeepLineEndings) = true;
            convertOnly.push_back(argument);
        } else if (argument == "--regex" || argument == "--match-case" || argument == "--whole-cell") {
            (argument == "--regex" ? command.Regex : argument == "--match-case" ? command.MatchCase : command.WholeCell) = true;
            findOnly.push_back(argument);
        } else if (argument == "--delimiter" || argument == "--in-delimiter") {
            auto& delimiter = argument == "--delimiter" ? command.Delimiter : command.InDelimiter;
            delimiter = DelimiterFromName(ValueOf(arguments, i));
            if (!delimiter)
                throw ECommandLineError("unknown delimiter \"" + Printable(arguments[i])
                                        + "\" (use comma, semicolon, pipe, asterisk, colon, dollar, tab or one character)");
            // --delimiter is not recorded, as --dump and --find take it too; with the editor it is
            // refused after the loop.
            if (argument == "--in-delimiter")
                convertOnly.push_back(argument);
        } else if (argument == "--encoding" || argument == "--in-encoding") {
            auto& encoding = argument == "--encoding" ? command.Encoding : command.InEncoding;
            encoding = text::EncodingNamed(ValueOf(arguments, i));
            if (!encoding)
                throw ECommandLineError("unknown encoding \"" + Printable(arguments[i])
                                        + "\" (use UTF-8, UTF-16 LE, Windows-1252 and the like, with \" BOM\" for a mark)");
            convertOnly.push_back(argument);
        } else if (argument == "--line-ending") {
            const std::string& value = ValueOf(arguments, i);
            if (value != "crlf" && value != "lf")
                throw ECommandLineError("unknown line ending \"" + Printable(value) + "\" (use crlf or lf)");
            command.LineEnding = value == "lf" ? text::TLineEnding::Lf : text::TLineEnding::CrLf;
            lineEndingGiven = true;
            convertOnly.push_back(argument);
        } else if (argument == "--to") {
            // Not put into convertOnly: a Format that is set is itself the sign that --to was
            // given, until the default is filled in at the end.
            command.Format = FormatFromName(ValueOf(arguments, i));
            if (!command.Format)
                throw ECommandLineError("unknown format \"" + Printable(arguments[i])
                                        + "\" (use html, xml, ods, xls, xlsx or csv)");
        } else if (argument.size() > 1 && argument[0] == '-' && argument != "--") {
            throw ECommandLineError("unknown option \"" + Printable(argument) + "\" (see --help)");
        } else {
            command.Files.push_back(argument);
        }
    }
    // For the editor the count is compared with itself and always passes; the last part of the
    // test below is what limits it to one file.
    const std::size_t wanted = command.Mode == TCommandLine::TMode::Convert                                      ? 2
                               : command.Mode == TCommandLine::TMode::Dump || command.Mode == TCommandLine::TMode::Find ? 1
                                                                                                                    : command.Files.size();
    if (command.Files.size() != wanted || command.Files.size() > 2
        || (command.Mode == TCommandLine::TMode::Editor && command.Files.size() > 1))
        throw ECommandLineError(command.Mode == TCommandLine::TMode::Convert ? "--convert needs IN and OUT"
                                : command.Mode == TCommandLine::TMode::Dump  ? "--dump needs one FILE"
                                : command.Mode == TCommandLine::TMode::Find  ? "--find needs TEXT and one FILE"
                                                                             : "give at most one FILE to open");
    if (command.Mode == TCommandLine::TMode::Editor && command.Delimiter)
        throw ECommandLineError("--delimiter goes with --dump, --convert or --find");
    if (command.Mode != TCommandLine::TMode::Convert && command.Format)
        throw ECommandLineError("--to goes with --convert");
    if (command.Mode != TCommandLine::TMode::Convert && !convertOnly.empty())
        throw ECommandLineError(convertOnly.front() + " goes with --convert");
    if (command.Mode != TCommandLine::TMode::Find && !findOnly.empty())
        throw ECommandLineError(findOnly.front() + " goes with --find");
    // Only a conversion gets this far with Header set, as --header was recorded in convertOnly.
    if (command.Header && command.SortKeys.empty())
        throw ECommandLineError("--header goes with --sort");
    if (command.KeepLineEndings && lineEndingGiven)
        throw ECommandLineError("--keep-line-endings and --line-ending do not go together");
    // Needs the whole line read, because --header may come after --sort. Without it --sort 2
    // passes and --sort City does not.
    for (const TSortKeyText& key : command.SortKeys)
        if (!key.Column && !command.Header)
            throw ECommandLineError("--sort \"" + Printable(key.Given)
                                    + "\" names a header text, which needs --header (or give a column number counted from 1)");
    // The file count was checked above, so Files[1] exists. After this block a conversion has a
    // format, from --to or from the extension, or has failed.
    if (command.Mode == TCommandLine::TMode::Convert && !command.Format) {
        // Never a CSV file under a name that says something else.
        command.Format = FormatOfFile(command.Files[1]);
        if (!command.Format)
            throw ECommandLineError("no format is known for the extension of \"" + Printable(command.Files[1])
                                    + "\" (use --to html, xml, ods, xls, xlsx or csv, or an OUT ending in .csv, .tab,"
                                      " .tsv, .txt, .html, .htm, .xml, .ods, .xls or .xlsx)");
    }
    return command;
}

// The adjacent literals join into one constant string, valid for the whole run and not to be
// freed. Names, defaults and the limit of three keys are written out by hand, so a change to the
// tables, to MaxSortKeys or to the parser has to be repeated here.
const char* HelpText()
{
    return "Usage: quillon [FILE]\n"
           "       quillon --dump FILE [--delimiter D]\n"
           "       quillon --convert IN OUT [--delimiter D] [--to FORMAT] [--encoding NAME]\n"
           "                                [--line-ending crlf|lf | --keep-line-endings] [--in-delimiter D]\n"
           "                                [--in-encoding NAME] [--header] [--sort KEY ...]\n"
           "       quillon --find TEXT FILE [--regex] [--match-case] [--whole-cell] [--delimiter D]\n"
           "\n"
           "Quillon edits delimiter-separated text tables (.csv, .tab, .tsv, .txt).\n"
           "\n"
           "  FILE                 open FILE in the editor, its delimiter recognised\n"
           "  --dump FILE          print the table as read, one JSON array of cell texts per row\n"
           "                       (delimiter: --delimiter, default comma; no byte-order mark handling)\n"
           "  --convert IN OUT     load IN as the editor does (delimiter and encoding recognised) and save\n"
           "                       it as OUT with --delimiter D (default: the delimiter IN was read with),\n"
           "                       or exported as FORMAT: html, xml, ods, xls, xlsx or csv (default: by\n"
           "                       OUT's extension, the format's name, .htm for html, and .tab, .tsv, .txt\n"
           "                       or none for csv; any other is refused; the page's look comes from\n"
           "                       settings.ini beside quillon)\n"
           "  --delimiter D        comma, semicolon, pipe, asterisk, colon, dollar, tab, or one character\n"
           "  --encoding NAME      the encoding of a CSV OUT (default: IN's), such as UTF-8, UTF-16 LE,\n"
           "                       Windows-1252, ISO-8859-15, Shift_JIS, GB18030, Big5, KOI8-R or any\n"
           "                       name iconv knows; \"UTF-8 BOM\" and the like add a byte-order mark\n"
           "  --line-ending E      how the rows of a CSV OUT end: crlf (default) or lf\n"
           "  --keep-line-endings  end the rows of a CSV OUT as IN's end, and keep the line breaks in\n"
           "                       cells as IN has them (the window's Keep line endings)\n"
           "  --sort KEY           sort the rows as the window's Sort does, by up to three keys in turn:\n"
           "                       a column counted from 1, or with --header a text of the first row,\n"
           "                       then :text (default), :number or :natural, then :asc (default) or\n"
           "                       :desc, e.g. --sort 3:number:desc --sort \"Last name\"; rows with\n"
           "                       equal keys keep their order\n"
           "  --header             the first row is a header: it stays first and names the columns\n"
           "  --find TEXT FILE     print [row, column] (counted from 1) of every cell of FILE that holds\n"
           "                       TEXT, as the window's Find compares (case ignored), one per line;\n"
           "                       exit status 0 when one is found, 1 when none (delimiter: --delimiter,\n"
           "                       else recognised)\n"
           "  --regex              TEXT is a regular expression\n"
           "  --match-case         compare the case of letters too\n"
           "  --whole-cell         the cell is TEXT (or the expression's match), not just holds it\n"
           "  --in-delimiter D     read IN with this delimiter instead of the recognised one\n"
           "  --in-encoding NAME   read IN in this encoding instead of the recognised one\n"
           "  --help               show this text\n"
           "\n"
           "Errors end with one line on standard error and exit status 2.\n";
}

} // namespace quillon::app
