/*
 * Reads the KEY of --sort in two stages. ParseSortKey works on the text alone, splitting it at
 * colons into a column number or header text and its suffixes. ResolveSortKeys needs the table as
 * well and finds the column of each key, counted from 0. Both report failure as ECommandLineError,
 * quoting the key.
 */
#include "app/SortKeyText.h"

#include <climits>
#include <vector>

#include "app/CommandLine.h"

namespace quillon::app {

namespace {

const char* const SuffixHint = " (use :text, :number or :natural, then :asc or :desc)";

// IsKind says which of the last two fields counts; the other holds a filler that is not read.
struct TSuffix {
    const char* Text;
    bool IsKind;
    grid::TSortKind Kind;
    bool Ascending;
};

constexpr TSuffix Suffixes[] = {
    {"text", true, grid::TSortKind::Text, true},     {"number", true, grid::TSortKind::Number, true},
    {"natural", true, grid::TSortKind::Natural, true}, {"asc", false, grid::TSortKind::Text, true},
    {"desc", false, grid::TSortKind::Text, false},
};

const TSuffix* SuffixNamed(const std::string& text)
{
    for (const TSuffix& suffix : Suffixes)
        if (text == suffix.Text)
            return &suffix;
    return nullptr;
}

// Empty text is no number, so :desc is treated as a header text and then refused for having no
// name.
bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

TSortKeyText ParseSortKey(const std::string& text)
{
    TSortKeyText key;
    key.Given = text;
    // A header text may hold a colon itself: only the known suffixes are taken off its end.
    // After a column number, whatever follows must be suffixes.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));
    const bool numbered = AllDigits(parts.front());
    std::size_t suffixesFrom = 1;
    // Walks back over known suffixes but never past the first piece. Time:UTC:desc has three
    // pieces and suffixesFrom drops from 3 to 2, leaving Time:UTC as the name; the key desc alone
    // means a column headed desc.
    if (!numbered) {
        suffixesFrom = parts.size();
        while (suffixesFrom > 1 && SuffixNamed(parts[suffixesFrom - 1]) != nullptr)
            --suffixesFrom;
    }
    bool kindGiven = false;
    bool directionGiven = false;
    for (std::size_t i = suffixesFrom; i < parts.size(); ++i) {
        const TSuffix* suffix = SuffixNamed(parts[i]);
        // Happens only after a column number, since the walk above stepped over known suffixes
        // alone.
        if (suffix == nullptr)
            throw ECommandLineError("unknown suffix \":" + Printable(parts[i]) + "\" in --sort \"" + Printable(text)
                                    + "\"" + SuffixHint);
        bool& given = suffix->IsKind ? kindGiven : directionGiven;
        // A kind must precede the direction: 3:number:desc passes, 3:desc:number does not.
        if (given || (suffix->IsKind && directionGiven))
            throw ECommandLineError("--sort \"" + Printable(text) + "\" gives its suffixes more than once or out of order"
                                    + SuffixHint);
        given = true;
        if (suffix->IsKind)
            key.Kind = suffix->Kind;
        else
            key.Ascending = suffix->Ascending;
    }
    if (numbered) {
        const std::string& digits = parts.front();
        // The length is tested first because std::stoi throws its own exception on overflow; nine
        // digits fit a 32-bit int.
        if (digits.size() > 9 || std::stoi(digits) == 0)
            throw ECommandLineError("--sort \"" + Printable(text) + "\" names no column (columns count from 1)");
        key.Column = std::stoi(digits);
        return key;
    }
    for (std::size_t i = 0; i < suffixesFrom; ++i)
        key.Name += (i > 0 ? ":" : "") + parts[i];
    if (key.Name.empty())
        throw ECommandLineError("--sort \"" + Printable(text) + "\" names no column (columns count from 1)");
    return key;
}

grid::TSortKeys ResolveSortKeys(const std::vector<TSortKeyText>& keys, const grid::IReadOnlyTable& table,
                                const std::string& fileName)
{
    grid::TSortKeys resolved;
    for (const TSortKeyText& key : keys) {
        int col = -1;
        if (key.Column) {
            // ParseSortKey refuses 0, so only the upper end is tested: with 4 columns, 4 becomes 3
            // and passes, 5 becomes 4 and fails.
            col = *key.Column - 1;
            if (col >= table.ColCount())
                throw ECommandLineError("--sort \"" + Printable(key.Given) + "\": \"" + Printable(fileName) + "\" has "
                                        + std::to_string(table.ColCount()) + " columns");
        } else {
            // The first column of that text, as the Sort dialog lists them from the left.
            for (int c = 0; c < table.ColCount() && col < 0 && table.RowCount() > 0; ++c)
                if (table.Cells(c, 0) == key.Name)
                    col = c;
            // Also the outcome for a table without rows, where no cell is compared.
            if (col < 0)
                throw ECommandLineError("--sort \"" + Printable(key.Given) + "\": no column of \"" + Printable(fileName)
                                        + "\" has the header \"" + Printable(key.Name) + "\"");
        }
        resolved.push_back({col, key.Ascending, key.Kind});
    }
    return resolved;
}

} // namespace quillon::app
