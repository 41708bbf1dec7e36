// Writes a CSV file of realistic data for the benchmarks: a header line, then N rows of
// 10 columns (ids, names with accents, cities, prices, quantities, dates, product codes,
// short comments, states). Of all cells, about 5 % hold a comma, 0.5 % a quote and 0.2 %
// a line break (CR LF), all three written between quotes; rows end with CR LF. The seed
// is fixed: the same arguments give the same bytes on every run. About 100 bytes a row.
//
//     quillon_generate_csv OUT.csv --rows N [--seed S] [--no-header] [--stats]

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "SampleData.h"

using namespace quillon::bench;

namespace {

// Parts per million of a text column's cells; the text columns are half of all columns,
// so these are twice the share of all cells.
constexpr std::uint32_t LineBreakPpm = 4000;
constexpr std::uint32_t QuotePpm = 10000;
constexpr std::uint32_t CommaPpm = 100000;

bool IsTextColumn(int col)
{
    return col == 1 || col == 2 || col == 3 || col == 8 || col == 9;
}

TCellKind ChooseKind(TRandom& random, int col)
{
    if (!IsTextColumn(col))
        return TCellKind::Plain;
    const std::uint32_t roll = random.PerMillion();
    if (roll < LineBreakPpm)
        return TCellKind::LineBreak;
    if (roll < LineBreakPpm + QuotePpm)
        return TCellKind::Quote;
    if (roll < LineBreakPpm + QuotePpm + CommaPpm)
        return TCellKind::Comma;
    return TCellKind::Plain;
}

[[noreturn]] void Usage(const char* message)
{
    if (message != nullptr)
        std::fprintf(stderr, "quillon_generate_csv: %s\n", message);
    std::fprintf(stderr, "usage: quillon_generate_csv OUT.csv --rows N [--seed S] [--no-header] [--stats]\n");
    std::exit(2);
}

bool ParseNumber(const char* text, std::uint64_t& value)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && text[0] != '-';
}

} // namespace

int main(int argc, char** argv)
{
    const char* outName = nullptr;
    std::uint64_t rows = 0;
    std::uint64_t seed = 20240611;
    bool rowsGiven = false;
    bool header = true;
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rows") {
            if (i + 1 >= argc || !ParseNumber(argv[++i], rows))
                Usage("--rows needs a number");
            rowsGiven = true;
        } else if (arg == "--seed") {
            if (i + 1 >= argc || !ParseNumber(argv[++i], seed))
                Usage("--seed needs a number");
        } else if (arg == "--no-header") {
            header = false;
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "-h" || arg == "--help") {
            Usage(nullptr);
        } else if (!arg.empty() && arg[0] == '-') {
            Usage("unknown option");
        } else if (outName == nullptr) {
            outName = argv[i];
        } else {
            Usage("only one output file");
        }
    }
    if (outName == nullptr || !rowsGiven)
        Usage(nullptr);

    // Written under a temporary name and renamed at the end, so that an interrupted run
    // never leaves a file that looks complete.
    const std::string tempName = std::string(outName) + ".part";
    std::FILE* out = std::fopen(tempName.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "quillon_generate_csv: cannot create %s: %s\n", tempName.c_str(), std::strerror(errno));
        return 1;
    }

    std::string buffer;
    buffer.reserve(1 << 21);
    auto flush = [&] {
        if (std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size()) {
            std::fprintf(stderr, "quillon_generate_csv: write error on %s\n", tempName.c_str());
            std::exit(1);
        }
        buffer.clear();
    };

    if (header) {
        for (std::size_t col = 0; col < ColumnNames.size(); ++col) {
            if (col > 0)
                buffer.push_back(',');
            buffer += ColumnNames[col];
        }
        buffer += "\r\n";
    }

    TRandom random(seed);
    std::uint64_t kindCount[4] = {};
    std::uint64_t bytes = 0;
    for (std::uint64_t row = 1; row <= rows; ++row) {
        for (int col = 0; col < static_cast<int>(ColumnNames.size()); ++col) {
            if (col > 0)
                buffer.push_back(',');
            const TCellKind kind = ChooseKind(random, col);
            ++kindCount[static_cast<int>(kind)];
            AppendCsvCell(buffer, CellText(random, col, row, kind));
        }
        buffer += "\r\n";
        if (buffer.size() >= (1 << 20)) {
            bytes += buffer.size();
            flush();
        }
    }
    bytes += buffer.size();
    flush();
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "quillon_generate_csv: write error on %s\n", tempName.c_str());
        return 1;
    }
    if (std::rename(tempName.c_str(), outName) != 0) {
        std::fprintf(stderr, "quillon_generate_csv: cannot rename %s to %s: %s\n", tempName.c_str(), outName,
                     std::strerror(errno));
        return 1;
    }

    if (stats) {
        const double cells = static_cast<double>(rows) * static_cast<double>(ColumnNames.size());
        auto share = [&](TCellKind kind) {
            return cells > 0 ? 100.0 * static_cast<double>(kindCount[static_cast<int>(kind)]) / cells : 0.0;
        };
        std::fprintf(stderr,
                     "%s: %llu rows, %llu bytes (%.1f bytes a row); cells with a comma %.2f %%, "
                     "a quote %.2f %%, a line break %.2f %%\n",
                     outName, static_cast<unsigned long long>(rows), static_cast<unsigned long long>(bytes),
                     rows > 0 ? static_cast<double>(bytes) / static_cast<double>(rows) : 0.0,
                     share(TCellKind::Comma), share(TCellKind::Quote), share(TCellKind::LineBreak));
    }
    return 0;
}
