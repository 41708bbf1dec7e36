/*
 * Keeps the row and column limits in two process-wide atomics, which a TTableLimits object
 * replaces while it lives and InForce() reads back.
 */
#include "csv/TableLimits.h"

#include <atomic>

namespace quillon::csv {

namespace {

// Atomic because a table may be read while another thread starts reading one.
std::atomic<std::uint64_t> g_rows{TTableLimits::TLimits().Rows};
std::atomic<std::uint64_t> g_columns{TTableLimits::TLimits().Columns};

void Put(const TTableLimits::TLimits& limits)
{
    g_rows = limits.Rows;
    g_columns = limits.Columns;
}

} // namespace

// m_previous is filled before Put overwrites the limits, so nested objects have to end in reverse
// order for the right values to return.
TTableLimits::TTableLimits(TLimits limits) : m_previous(InForce())
{
    Put(limits);
}

TTableLimits::~TTableLimits()
{
    Put(m_previous);
}

TTableLimits::TLimits TTableLimits::InForce()
{
    return {g_rows.load(), g_columns.load()};
}

ETableLimitPassed::ETableLimitPassed(TWhat what, std::uint64_t limit)
    : std::runtime_error(what == TWhat::Rows ? "The text has more rows than a table can hold."
                                             : "The text has a row of more cells than a table can hold."),
      m_what(what), m_limit(limit)
{
}

} // namespace quillon::csv
