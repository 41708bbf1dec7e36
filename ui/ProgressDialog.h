#pragma once

#include <QProgressDialog>

#include <chrono>

#include "io/Progress.h"

namespace quillon::ui {

// The progress of a long command: an application-modal dialog with a bar and a Cancel button
// that shows itself once the work has run for half a second. The work runs on the window's
// own thread; each Advance lets the window repaint, at most every UpdateInterval, and throws
// csv::ECancelled once the user has cancelled.
class TProgressDialog final : public QProgressDialog, public io::IProgress {
public:
    static constexpr int ShowAfterMs = 500;
    static constexpr std::chrono::milliseconds UpdateInterval{50};

    TProgressDialog(const QString& label, QWidget* owner);

    void Advance(std::uint64_t done, std::uint64_t total) override;

private:
    std::chrono::steady_clock::time_point m_nextUpdate{};
};

} // namespace quillon::ui
