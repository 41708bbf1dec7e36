#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace quillon::csv {

// How many rows a table may have and how many cells one of its rows: the parser and the
// document count them in int, and so does the table model above. A load stops with
// ETableLimitPassed at the first row or cell past them, before anything counts further. Tests
// lower them while an object of this class lives, as TFileFaults makes a disk fail.
class TTableLimits {
public:
    struct TLimits {
        std::uint64_t Rows = std::numeric_limits<int>::max();
        std::uint64_t Columns = std::numeric_limits<int>::max();
    };

    explicit TTableLimits(TLimits limits);
    // Puts back the limits that were in force before.
    ~TTableLimits();
    TTableLimits(const TTableLimits&) = delete;
    TTableLimits& operator=(const TTableLimits&) = delete;

    [[nodiscard]] static TLimits InForce();

private:
    TLimits m_previous;
};

// A text with more rows, or a row with more cells, than the limits allow.
class ETableLimitPassed : public std::runtime_error {
public:
    enum class TWhat { Rows, Columns };
    ETableLimitPassed(TWhat what, std::uint64_t limit);

    [[nodiscard]] TWhat What() const { return m_what; }
    [[nodiscard]] std::uint64_t Limit() const { return m_limit; }

private:
    TWhat m_what;
    std::uint64_t m_limit;
};

} // namespace quillon::csv
