/*
 * Counts candidate delimiters over a whole line, quoted parts included, and reads such a line from
 * the start of a file.
 */
#include "text/SeparatorGuess.h"

#include <algorithm>

#include "io/FileStream.h"

namespace quillon::text {

char GuessSeparator(std::string_view line)
{
    static constexpr char Candidates[] = {',', ';', '*', '|', ':', '$', '\t'};
    char result = ',';
    std::ptrdiff_t most = 0;
    for (const char candidate : Candidates) {
        const auto count = std::count(line.begin(), line.end(), candidate);
        if (count > most) {
            most = count;
            result = candidate;
        }
    }
    return result;
}

std::string ReadFirstLine(const std::string& fileName)
{
    const auto file = io::TFileStream::OpenForReading(fileName);
    std::string line;
    char c = 0;
    // The size is tested before reading, so no byte beyond the limit is fetched; a failed or empty
    // read ends the line too.
    while (line.size() < FirstLineLimit && file->ReadByte(c) == 1 && c != '\r' && c != '\n')
        line.push_back(c);
    return line;
}

} // namespace quillon::text
