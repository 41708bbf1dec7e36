#include "grid/files/MemoryEstimate.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <sstream>

#include "csv/CSVRow.h"
#include "grid/base/GridMessages.h"

namespace quillon::grid {

namespace {

// A row's own share: its entry in the row list and the rounding of its block.
constexpr std::uint64_t BytesPerRow = sizeof(csv::TCSVRow) + 8;
constexpr std::uint64_t BytesPerCell = sizeof(std::uint32_t);
// The load's passing needs (the row being parsed, the lists while they move) and what the
// count in the sample may miss.
constexpr double Margin = 1.25;
constexpr std::uint64_t Unlimited = std::numeric_limits<std::uint64_t>::max();

// A number from the start of a file such as /proc/meminfo's "MemAvailable:" line, in bytes.
std::uint64_t FieldOf(const std::string& fileName, const std::string& field, std::uint64_t unit)
{
    std::ifstream file(fileName);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(field, 0) != 0)
            continue;
        std::istringstream value(line.substr(field.size()));
        std::uint64_t number = 0;
        if (value >> number)
            return number * unit;
    }
    return Unlimited;
}

// What the control group's memory limit leaves (cgroup v2), or Unlimited.
std::uint64_t ControlGroupRoom()
{
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    while (std::getline(membership, line)) {
        if (line.rfind("0::", 0) != 0)
            continue;
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        std::ifstream maxFile(folder + "/memory.max");
        std::ifstream currentFile(folder + "/memory.current");
        std::uint64_t max = 0;
        std::uint64_t current = 0;
        if (!(maxFile >> max) || !(currentFile >> current))
            return Unlimited; // "max", or no memory controller
        return max > current ? max - current : 0;
    }
    return Unlimited;
}

// What the address-space limit leaves, or Unlimited.
std::uint64_t AddressSpaceRoom()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return Unlimited;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

std::string Megabytes(std::uint64_t bytes)
{
    return std::to_string((bytes + 999999) / 1000000) + " MB";
}

constexpr std::uint64_t NotAssumed = ~std::uint64_t(0);
std::atomic<std::uint64_t> s_assumed{NotAssumed};

} // namespace

TAssumedMemory::TAssumedMemory(std::uint64_t bytes) : m_previous(s_assumed.exchange(bytes)) {}

TAssumedMemory::~TAssumedMemory()
{
    s_assumed = m_previous;
}

void CheckMemoryForChange(std::uint64_t needed)
{
    const std::uint64_t available = MemoryAvailableToProcess();
    if (needed > available)
        throw EGridError(GridMessages::ChangeNeedsMemory(Megabytes(needed), Megabytes(available)));
}

TTableCounts EstimatedCounts(const io::TKeptStartFile& file, char delimiter)
{
    const std::string_view sample = file.Start();
    if (sample.empty())
        return {};
    // A line break that ends the start ends its last row: no row follows it there.
    const std::uint64_t open = sample.back() == '\n' ? 0 : 1;
    std::uint64_t rows = open;
    std::uint64_t cells = open;
    for (const char c : sample) {
        rows += c == '\n' ? 1 : 0;
        cells += c == '\n' || c == delimiter ? 1 : 0;
    }
    const double scale = static_cast<double>(file.Size()) / static_cast<double>(sample.size());
    return {static_cast<std::uint64_t>(scale * static_cast<double>(rows)),
            static_cast<std::uint64_t>(scale * static_cast<double>(cells))};
}

std::uint64_t EstimatedTableBytes(const io::TKeptStartFile& file, const TTableCounts& counts)
{
    if (counts.Rows == 0)
        return 0;
    const std::uint64_t bytes = file.Size() + counts.Cells * BytesPerCell + counts.Rows * BytesPerRow;
    return static_cast<std::uint64_t>(static_cast<double>(bytes) * Margin);
}

std::uint64_t MemoryAvailableToProcess()
{
    if (const std::uint64_t assumed = s_assumed; assumed != NotAssumed)
        return assumed;
    return std::min({FieldOf("/proc/meminfo", "MemAvailable:", 1024), AddressSpaceRoom(), ControlGroupRoom()});
}

void CheckTableLimits(const io::TKeptStartFile& file, const TTableCounts& counts,
                      const csv::TTableLimits::TLimits& limits)
{
    if (counts.Rows > limits.Rows)
        throw EGridError(GridMessages::TooManyRows(file.FileName(), counts.Rows, limits.Rows));
}

void CheckMemoryForLoad(const io::TKeptStartFile& file, const TTableCounts& counts, std::uint64_t available)
{
    const std::uint64_t needed = EstimatedTableBytes(file, counts);
    if (needed > available)
        throw EGridError(GridMessages::NotEnoughMemory(file.FileName(), Megabytes(needed), Megabytes(available)));
}

} // namespace quillon::grid
