#include <ostream>
#include <string>

#include "app/Commands.h"
#include "grid/files/FileRows.h"
#include "grid/search/CellReplacer.h"

namespace quillon::app {

namespace {

// The lines go out in blocks, not one write a line.
constexpr std::size_t OutBlock = 64 * 1024;

void Flush(std::string& lines, std::ostream& out)
{
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    lines.clear();
}

} // namespace

TFindOutcome RunFind(const TCommandLine& command, std::ostream& out)
{
    // The matcher of Find and Replace: it alone knows a whole cell and a regular expression.
    const grid::TCellReplacer matcher(command.FindText, {}, command.MatchCase, command.WholeCell, command.Regex);
    grid::TFileRows rows(command.Files[0], command.Delimiter, std::nullopt);
    bool found = false;
    std::string lines;
    std::uint64_t row = 0;
    while (const csv::TCSVRow* cells = rows.Next()) {
        ++row;
        const int width = cells->Width();
        for (int col = matcher.FirstCandidateIn(*cells, 0, width); col >= 0;
             col = matcher.FirstCandidateIn(*cells, col + 1, width)) {
            if (command.WholeCell && !matcher.Matches(cells->TextView(col)))
                continue;
            found = true;
            lines += '[';
            lines += std::to_string(row);
            lines += ", ";
            lines += std::to_string(col + 1);
            lines += "]\n";
        }
        if (lines.size() >= OutBlock)
            Flush(lines, out);
    }
    Flush(lines, out);
    out.flush();
    return {found, matcher.CellsGivenUp()};
}

} // namespace quillon::app
