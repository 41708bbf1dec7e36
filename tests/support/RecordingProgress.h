#pragma once

// A progress that keeps every report and can stop the work at a planned one, and the check
// that a run's reports went steadily up to their total. Free of Qt, for every test folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "io/Cancelled.h"
#include "io/Progress.h"

namespace quillon::testing {

// Each report: done, total.
using TReports = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// At least one report; the same total throughout, above zero; done never less than before nor
// more than the total; and the last report says the whole total is done.
inline ::testing::AssertionResult RanToItsTotal(const TReports& reports)
{
    if (reports.empty())
        return ::testing::AssertionFailure() << "no report";
    std::string all;
    for (const auto& [done, total] : reports)
        all += " " + std::to_string(done) + "/" + std::to_string(total);
    const std::uint64_t total = reports.front().second;
    std::uint64_t before = 0;
    for (const auto& [done, reportTotal] : reports) {
        if (reportTotal != total || done < before || done > total)
            return ::testing::AssertionFailure() << "reports" << all;
        before = done;
    }
    if (total == 0 || before != total)
        return ::testing::AssertionFailure() << "reports" << all;
    return ::testing::AssertionSuccess() << "reports" << all;
}

class TRecordingProgress final : public io::IProgress {
public:
    // Throws ECancelled at the `cancelAtReport`-th report (from 1); 0: never.
    explicit TRecordingProgress(int cancelAtReport = 0) : m_cancelAt(cancelAtReport) {}

    void Advance(std::uint64_t done, std::uint64_t total) override
    {
        m_reports.emplace_back(done, total);
        if (static_cast<int>(m_reports.size()) == m_cancelAt)
            throw io::ECancelled();
    }

    [[nodiscard]] const TReports& Reports() const { return m_reports; }

private:
    int m_cancelAt;
    TReports m_reports;
};

} // namespace quillon::testing
